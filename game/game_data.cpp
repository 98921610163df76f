/*
 * Builds the player-state store of an application context and provides the small helpers around
 * it: id text, the clock, numeric reads of the player record, list membership and owned amounts.
 * Installation fills the context's slots, and from then on the free reply hook forwards each
 * parsed root to the store held there. Before installation that hook does nothing.
 */
#include "game/game_data.h"

#include "engine/core/director.h"
#include "engine/core/scheduler.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data/detail.h"
#include "game/game_data_download.h"
#include "game/game_mark_data.h"
#include "game/game_url_config.h"
#include "host/base/host_clock.h"
#include "host/base/util_json.h"

namespace game {

Id::Id(const json& value) : text_(engine::loose::idText(value)) {}

const std::string& Id::str() const {
  static const std::string empty;
  return text_ ? *text_ : empty;
}

std::string Id::numberId(double number) { return engine::loose::numberText(number); }

std::int64_t clockSeconds() { return host::getSystemTime() / 1000; }

GameData::GameData(AppContext& ctx) : ctx_(ctx) {
  lastRequestTime_ = clockSeconds();
  enterBackgroundTime_ = lastRequestTime_;
  // The channel value is copied into all three entries, so a message added to one channel's data
  // does not show up in the others.
  json channel = {{"curMsg", 0}, {"data", json::array()}};
  chatData_ = {{"maxMsg", 20}, {"world", channel}, {"guild", channel}, {"friend", channel}};
}

GameData::~GameData() {
  // A zero id means no task was scheduled; a running one must be cancelled here because it updates
  // a member of this object.
  if (globalTimer_) ctx_.engine.director.getScheduler().unschedule(globalTimer_);
}

TablePtr GameData::config(std::string_view name) const { return ctx_.config.getConfigTable(name); }

double GameData::playerMoney() const { return gd::numField(*userStatus_, "money"); }

double GameData::playerLevel() const { return gd::numField(*userStatus_, "level", 1); }

bool GameData::listHas(const JsonPtr& list, const std::string& id) {
  // A setter can store a list unchecked, so a null pointer or a non-array counts as not found.
  if (!list || !list->is_array()) return false;
  for (const json& entry : *list) {
    if (gd::sameId(entry, id)) return true;
  }
  return false;
}

bool GameData::inLineUpOrAssistants(const std::string& id) const {
  return listHas(team_, id) || listHas(assistant_, id);
}

// The owned amount of a reward tuple's good: items by count, money, coin, stamina and
// experience from the player record; kinds without an amount count 0.
double GameData::ownedGoods(const json& tuple) const {
  if (!tuple.is_array() || tuple.empty()) return 0;
  // For [3, 40, 5] the kind is 3 and the id 40, so the count held of item 40 is returned; the 5 is
  // not read. A one-element tuple gets a null id.
  const json& id = tuple.size() > 1 ? tuple[1] : json();
  switch (engine::loose::wholeInt(gd::num(tuple[0]))) {
    case 3: return getItemCountByCid(Id(id));
    case 4: return gd::numField(*userStatus_, "money");
    case 5: return gd::numField(*userStatus_, "coin");
    case 6: return gd::numField(*userStatus_, "action_point");
    case 7: return gd::numField(*userStatus_, "exp");
    default: return 0;
  }
}

std::optional<std::string> playerStateUrl(AppContext& ctx, std::string_view key) {
  if (!ctx.game_url) return std::nullopt;
  return ctx.game_url->getUrlForKey(key);
}

void responseGameData(AppContext& ctx, const host::util_json& root) {
  if (ctx.game_data) ctx.game_data->responseGameData(root);
}

void installPlayerState(AppContext& ctx) {
  ctx.game_mark_data = std::make_shared<GameMarkData>(ctx);
  ctx.game_data = std::make_shared<GameData>(ctx);
  ctx.game_data_download = std::make_shared<GameDataDownload>(ctx);
  // Captures the context by reference, so the context must outlive this callback. Each call
  // returns a new store and leaves ctx.game_data untouched until the caller assigns it.
  ctx.makeGameData = [&ctx] { return std::make_shared<GameData>(ctx); };
}

}  // namespace game
