// The player record (user_status) with its stamina rate, the stored records of the earlier
// base-building design and the scratch values screens park in the store; and the items.
#include <limits>

#include "game/context.h"
#include "game/game_data.h"
#include "game/game_data/detail.h"
#include "game/shared/debug.h"
#include "game/shared/trackback.h"
#include "engine/core/director.h"
#include "engine/core/scheduler.h"

namespace game {

// Replaces the whole record instead of merging into it, so a field absent from the new status is
// gone afterwards. A null status changes nothing, the cached rate included.
void GameData::setUserStatusDataByJsonData(const json& status) {
  if (status.is_null()) return;
  // A new record object: a record handed out before stays as it was.
  userStatus_ = std::make_shared<json>(gd::asMap(status));
  // The rate is cached beside the record with 360 as its fallback. getActionPointTime multiplies
  // by this cached value, while getActionPointFullTime reads the field from the record again.
  actionPointAddTime_ = gd::numField(*userStatus_, "action_point_rate", 360);
}

// Copies the JSON value, not the pointer, so edits made through userStatus_ afterwards do not
// reach the backup.
void GameData::setUserStatusDataBackup() {
  userStatusBackup_ = std::make_shared<json>(*userStatus_);
}

json GameData::getActionPointValue() const {
  return engine::loose::field(*userStatus_, "action_point");
}

// Multiplies the missing points by the cached rate: 90 of 100 points at a rate of 360 gives 10 *
// 360 = 3600. The part of the current point that has already passed is not counted here;
// getActionPointFullTime takes that into account.
double GameData::getActionPointTime() const {
  if (!engine::loose::find(*userStatus_, "action_point_max")) return 0;
  return (gd::numField(*userStatus_, "action_point_max") -
          gd::numField(*userStatus_, "action_point")) *
         actionPointAddTime_;
}

namespace {
// Time until a refilling value reaches its maximum. The point now in progress needs just what is
// left of it, and the points after it need a full rate each, hence the minus one. With 7 of 10
// points, a rate of 360 and 100 left, that is 2 * 360 + 100 = 820. A value at or above the maximum
// answers nullopt, which callers can tell apart from a time of 0.
std::optional<double> fullTime(const json& status, const char* now, const char* max,
                               const char* rate, const char* left) {
  const double n = gd::numField(status, now), m = gd::numField(status, max);
  if (n >= m) return std::nullopt;
  return (m - n - 1) * gd::numField(status, rate) + gd::numField(status, left);
}
}  // namespace

std::optional<double> GameData::getActionPointFullTime() const {
  return fullTime(*userStatus_, "action_point", "action_point_max", "action_point_rate",
                  "action_point_update_left");
}

std::optional<double> GameData::getCmdrEnergyFullTime() const {
  return fullTime(*userStatus_, "cmdr_energy", "cmdr_energy_max", "cmdr_energy_update_rate",
                  "cmdr_energy_update_left");
}

// Answers the highest number among the guide's children, whatever their order. Without a guide, or
// with an empty one, the answer is -1; a child that is not a number also counts as -1 and so
// cannot win.
double GameData::getMaxGuideIndex() const {
  double best = -1;
  const json* guide = engine::loose::find(*userStatus_, "guide");
  if (guide) {
    gd::eachChild(*guide, [&best](const json& step) { best = std::max(best, gd::num(step, -1)); });
  }
  return best;
}

void GameData::setLastRequestTime() { lastRequestTime_ = clockSeconds(); }

// Seconds passed since the given time, positive for a time in the past. An explicit 0 is used as
// given; just an absent argument falls back to the last request.
std::int64_t GameData::getTimeDifference(std::optional<std::int64_t> time) const {
  return clockSeconds() - time.value_or(lastRequestTime_);
}

// The task captures the store; the store's destructor cancels it, so it never outlives it.
void GameData::initGlobalScheduler() {
  engine::Scheduler& scheduler = ctx_.engine.director.getScheduler();
  // A repeated call must drop the earlier task first, or two tasks would both add to globalTime_
  // and the clock would run at double speed.
  if (globalTimer_) scheduler.unschedule(globalTimer_);
  globalTimer_ = scheduler.schedule(
      guarded("global scheduler", [this](float dt) { globalTime_ += dt; }), 1.0f);
}

namespace {
// The stamp of the records the download fills: the device clock when they arrived.
void stamp(json& record) {
  // Writing a string key into a JSON array or number throws, so a record of another type stays
  // unstamped.
  if (record.is_object()) record["dataTime"] = clockSeconds();
}
json keyOf(const json& record, std::string_view key) { return engine::loose::field(record, key); }
}  // namespace

// A null node means no news and keeps the record already held; the setters that follow obey the
// same rule.
void GameData::setBuildingAbilityDataByJsonData(const json& node) {
  if (!node.is_null()) buildingAbility_ = gd::asMap(node);
}
json GameData::getBuildingAbilityDataByKey(std::string_view key) const {
  return keyOf(buildingAbility_, key);
}
void GameData::setResourceDataByJsonData(const json& node) {
  if (!node.is_null()) resource_ = gd::asMap(node);
}
json GameData::getResourceDataByKey(std::string_view key) const { return keyOf(resource_, key); }
void GameData::setPrivateBuildingDataByJsonData(const json& node) {
  if (!node.is_null()) privateBuilding_ = gd::asMap(node);
}
// The harbor node also carries three skill parts, which are handed on to their own setters. The
// early return on null therefore leaves those parts alone as well.
void GameData::setHarborDataByJsonData(const json& node) {
  if (node.is_null()) return;
  harbor_ = gd::asMap(node);
  stamp(harbor_);
  setLeaderSkillDataByJsonData(engine::loose::field(node, "leader_skill"));
  setAvailableSkillTreeDataByJsonData(engine::loose::field(node, "available_tree"));
  setAvailableSkillDataByJsonData(engine::loose::field(node, "available_skill"));
}
void GameData::setLaboratoryDataByJsonData(const json& node) {
  if (node.is_null()) return;
  laboratory_ = gd::asMap(node);
  stamp(laboratory_);
}
void GameData::setSchoolDataByJsonData(const json& node) {
  if (node.is_null()) return;
  school_ = gd::asMap(node);
  stamp(school_);
}
void GameData::setFactoryDataByJsonData(const json& node) {
  if (node.is_null()) return;
  factory_ = gd::asMap(node);
  stamp(factory_);
}
void GameData::setDailyAwardDataByJsonData(const json& node) {
  if (node.is_null()) return;
  dailyAward_ = gd::asMap(node);
  // Set after a record has been stored, so a null node does not mark the award data as
  // initialised.
  dailyAwardInit_ = true;
}
void GameData::setSelGuildDataByJsonData(const json& node) {
  if (!node.is_null()) selGuild_ = gd::asMap(node);
}
void GameData::setGuildListDataByJsonData(const json& node) {
  if (!node.is_null()) guildList_ = gd::asMap(node);
}

void GameData::setHeroPos(int x, int y) {
  cclog("setHeroPos", x, y);
  heroPos_ = std::make_pair(x, y);
}

// The object serves as a set of ids: adding an id twice rewrites the same true, and an empty id is
// ignored.
void GameData::addOneNewButtonByBtnID(const Id& id) {
  if (id) openButtons_[id.str()] = true;
}

// Returns a copy, and an empty object for an unknown key, so the caller can look up fields without
// testing for null first.
json GameData::getChapterTabByKey(std::string_view key) const {
  const json* v = engine::loose::find(chapterTab_, key);
  return v ? *v : json::object();
}

// The first call for a key stores true and answers true. Later: "have_show" stores false and
// answers false, "reset_show" forgets the key and answers false, anything else answers the flag.
bool GameData::updateShowTips(std::string_view key, std::string_view action) {
  cclog(showSthTips_.dump());
  const std::string k(key);
  // The lookup comes before the action is examined, so a first call with "have_show" or
  // "reset_show" also stores true and answers true.
  auto it = showSthTips_.find(k);
  if (it == showSthTips_.end()) {
    showSthTips_[k] = true;
    return true;
  }
  if (action == "have_show") {
    *it = false;
    return false;
  }
  if (action == "reset_show") {
    // With the key gone, the next call counts as a first call again and answers true.
    showSthTips_.erase(it);
    return false;
  }
  return engine::loose::truthy(*it);
}

// Cities of the campaign layout open at the player's level: rows whose open_level is at most
// the level and whose key is below 39. The records start empty when no reset made them.
void GameData::judgeCityOpenChanged(bool initial) {
  TablePtr story = config("map_main_story");
  if (!story || !story->is_object()) return;
  // Both references point into chapterTab_ for the whole loop. A JSON object is a std::map, so
  // adding the second key leaves the first reference valid.
  json& open = chapterTab_["openCityTab"];
  if (!open.is_object()) open = json::object();
  json& fresh = chapterTab_["newOpenCityTab"];
  if (!fresh.is_object()) fresh = {{"count", 0}};
  const double level = playerLevel();
  // Start value of the minimum search. It is also the fallback for a stage id that is not a
  // number, so such an id leaves the minimum unchanged.
  double least = 100000;
  bool any = false;
  for (auto it = story->begin(); it != story->end(); ++it) {
    std::optional<double> key = engine::loose::toNumber(std::string_view(it.key()));
    if (!key || *key >= 39 || gd::numField(*it, "open_level") > level) continue;
    const json& stage = engine::loose::field(*it, "stage_id");
    // The initial run records what is already open without reporting it as new.
    if (initial) {
      open[it.key()] = stage;
      continue;
    }
    // A recorded city is not counted again, so repeated calls at the same level add nothing.
    if (open.contains(it.key())) continue;
    open[it.key()] = stage;
    fresh[it.key()] = stage;
    fresh["count"] = gd::numField(fresh, "count") + 1;
    least = std::min(least, gd::num(stage, least));
    any = true;
  }
  // Holds the lowest stage id opened by this call: stages 301 and 205 give 205. The count, by
  // contrast, adds up over calls until resetNewOpenCityTab. A call that opens nothing keeps the
  // earlier id.
  if (any) fresh["selCityId"] = least;
}

// Assigning a fresh object drops the listed cities and selCityId together with the count.
void GameData::resetNewOpenCityTab() { chapterTab_["newOpenCityTab"] = {{"count", 0}}; }

const json& GameData::getNewOpenCityTab() const {
  return engine::loose::field(chapterTab_, "newOpenCityTab");
}

json GameData::getNewOpenCityId() const {
  return engine::loose::field(getNewOpenCityTab(), "selCityId");
}

// ---- items ------------------------------------------------------------------------------

void GameData::setItemsDataByJsonData(const json& items) {
  // The assignment below writes through items_, so holders of that pointer see the new items,
  // whereas the player record is swapped for a new object.
  if (items.is_null()) return;
  *items_ = gd::asMap(items);
  cclog("setItemsDataByJsonData count", static_cast<int>(items_->size()));
}

// Replaces one item's whole list of stacks. A child that cannot be read as a number becomes 0 and
// keeps its place, so getItemsCount still counts it.
void GameData::updateOneItemDataByJsonData(const std::string& cid, const json& stacks) {
  if (stacks.is_null()) return;
  json list = json::array();
  gd::eachChild(stacks, [&list](const json& child) {
    std::optional<double> n = engine::loose::toNumber(child);
    list.push_back(n ? engine::loose::wholeNumber(*n) : 0);
  });
  (*items_)[cid] = std::move(list);
}

// Items not named in the payload keep their stacks, and so does one whose value is null. Removing
// an item goes through removeMoreItemDataById.
void GameData::updateMoreItemDataByJsonData(const json& items) {
  if (!items.is_object()) return;
  for (auto it = items.begin(); it != items.end(); ++it) updateOneItemDataByJsonData(it.key(), *it);
}

void GameData::removeMoreItemDataById(const json& ids) {
  gd::eachChild(ids, [this](const json& id) {
    if (auto t = engine::loose::idText(id)) items_->erase(*t);
  });
}

// Counts stacks, not amounts: the lists [99, 99, 3] and [1] give 4.
int GameData::getItemsCount() const {
  int count = 0;
  for (const json& stacks : *items_) {
    if (stacks.is_array()) count += static_cast<int>(stacks.size());
  }
  return count;
}

// Adds up the amounts in one item's stacks: [99, 99, 3] gives 201. An entry that is itself an
// array counts by its length.
double GameData::getItemCountByCid(const Id& cid) const {
  if (!cid) return 0;
  const json* stacks = gd::member(*items_, cid.str());
  if (!stacks || !stacks->is_array()) return 0;
  double amount = 0;
  for (const json& entry : *stacks) {
    amount += entry.is_array() ? static_cast<double>(entry.size()) : gd::num(entry);
  }
  return amount;
}

}  // namespace game
