// The small values beside the collections: review-mode closures, the server selection, the
// main-page parts, background stamina, the screen-data cache, the chat store and local data.
#include <algorithm>

#include "engine/platform/json.h"
#include "engine/platform/loose.h"
#include "engine/platform/preferences.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_data/detail.h"
#include "game/shared/debug.h"

namespace game {

// ---- review mode --------------------------------------------------------------------------

void GameData::updateInreviewByJsonData(const json& node) {
  // Closures only add up: an id named once stays closed even if a later reply no longer lists it.
  if (node.is_null()) return;
  for (const json& id : gd::asList(node)) {
    if (auto t = engine::loose::idText(id)) reviewClosed_[*t] = "close";
  }
}

bool GameData::isViewOpenByID(const Id& id) const {
  // A null id counts as open.
  return !(id && reviewClosed_.contains(id.str()));
}

// ---- servers ------------------------------------------------------------------------------

void GameData::setServerData(const json& list) {
  if (list.is_null()) return;
  servers_ = gd::asList(list);
  // The highest sort_id comes first, and the stable sort keeps servers with equal sort_id in the
  // order received. The first entry matters beyond display, since getServer falls back to it.
  std::stable_sort(servers_.begin(), servers_.end(), [](const json& a, const json& b) {
    return gd::numField(a, "sort_id") > gd::numField(b, "sort_id");
  });
}

void GameData::setServerId(const Id& id) {
  selServerId_ = id.str();
  ctx_.engine.prefs.setStringForKey("server_id", selServerId_);
  ctx_.engine.prefs.flush();
}

std::string GameData::getServerId() const {
  std::string stored = ctx_.engine.prefs.getStringForKey("server_id");
  // The stored preference wins over the value in memory, which serves only when nothing is stored.
  return stored.empty() ? selServerId_ : stored;
}

// Returns the selected record with its position counted from 1. The pointer refers into servers_,
// so it holds only until setServerData replaces the list.
std::pair<const json*, int> GameData::getServer() {
  if (selServerId_.empty()) selServerId_ = ctx_.engine.prefs.getStringForKey("server_id");
  int index = 0;
  for (const json& record : servers_) {
    ++index;
    if (gd::sameId(engine::loose::field(record, "server"), selServerId_)) return {&record, index};
  }
  // With no servers nothing is selected or saved, and the stored choice stays for when a list
  // arrives.
  if (servers_.empty()) return {nullptr, 1};
  // When the remembered server is not in the list, the first one is not just returned but also
  // selected and saved, so later calls agree with this one.
  setServerId(Id(engine::loose::field(servers_[0], "server")));
  return {&servers_[0], 1};
}

// ---- main page ----------------------------------------------------------------------------

namespace {
// Keeps absent and unusable apart: a missing key gives nothing, so the caller leaves its slot
// alone, while a present value that is no number gives 0. A value of 12.9 becomes 12.
std::optional<double> wholeNumber(const json& data, std::string_view key) {
  const json* v = engine::loose::find(data, key);
  if (!v) return std::nullopt;
  std::optional<double> n = engine::loose::toNumber(*v);
  return n ? std::optional<double>(std::trunc(*n)) : std::optional<double>(0);
}
}  // namespace

// Parts the reply lacks leave their slots as they were (also the ones the server always sends).
void GameData::updateMainPageByJsonData(const json& node) {
  if (node.is_null()) return;
  auto part = [&node](std::string_view key) -> const json& { return engine::loose::field(node, key); };
  updateInreviewByJsonData(part("inreview"));
  setActiveOpenData(part("actives"));
  setBuildingAbilityDataByJsonData(part("building_ability"));
  setPrivateBuildingDataByJsonData(part("private_building"));
  setResourceDataByJsonData(part("resource"));
  setNoticesDataByJsonData(part("notices"));
  setAlertsDataByJsonData(part("alerts"));
  if (auto v = wholeNumber(node, "arena_rank")) arenaRank_ = *v;
  if (auto v = wholeNumber(node, "arena_point")) arenaPoint_ = *v;
  if (auto v = wholeNumber(node, "online_award_expire")) onlineAwardExpire_ = *v;
  if (auto v = wholeNumber(node, "onlinw_awawrd_id")) onlineAwardId_ = *v;
  if (auto v = wholeNumber(node, "buy_ap_times")) buyApTimes_ = *v;
  // Unlike the slots above, this one is set back to 0 when the reply lacks the key.
  buyCmdrTimes_ = wholeNumber(node, "buy_cmdr_times").value_or(0);
  if (const json* shop = engine::loose::find(node, "shop")) shopData_ = gd::asMap(*shop);
  if (const json* v = engine::loose::find(node, "opening_award_expire")) {
    std::optional<double> n = engine::loose::toNumber(*v);
    // A value that is present but no number becomes 14; a missing key leaves the earlier value.
    openingAwardExpire_ = n ? std::trunc(*n) : 14;
  }
}

void GameData::setAlertsDataByJsonData(const json& node) {
  if (!node.is_null()) alerts_ = gd::asMap(node);
}

json GameData::getAlertsDataByKey(std::string_view key) const {
  return engine::loose::field(alerts_, key);
}

void GameData::printAllAlertsData() const { cclog("all alert data is ", dump_obj(alerts_)); }

void GameData::useLevelGiftByLevel(const Id& level) {
  json* gifts = gd::member(alerts_, "level_gift");
  if (!gifts || !gifts->is_object()) return;
  gifts->erase(level.str());
  // With the last gift gone the key goes too, so a reader asking for level_gift finds nothing
  // instead of an empty object.
  if (gifts->empty()) alerts_.erase("level_gift");
}

void GameData::setNoticesDataByJsonData(const json& node) {
  if (!node.is_null()) notices_ = gd::asMap(node);
}
void GameData::setActiveOpenData(const json& node) {
  if (!node.is_null()) openTable_ = node;
}
void GameData::setActiveDataByJsonData(const json& node) {
  if (!node.is_null()) activeData_ = node;
}
void GameData::setSelActiveDataByKeyAndValue(const Id& key, json value) {
  if (key) selActiveData_[key.str()] = std::move(value);
}
json GameData::getSelActiveDataByKey(const Id& key) const {
  return key ? engine::loose::field(selActiveData_, key.str()) : json();
}
void GameData::setShopData(const Id& id, json bought) {
  if (!id) return;
  // Missing levels are created on the way down, and one that is not an object is replaced by an
  // empty object. Other fields of an existing item are kept; only bought is overwritten.
  json& items = shopData_["items"];
  if (!items.is_object()) items = json::object();
  json& item = items[id.str()];
  if (!item.is_object()) item = json::object();
  item["bought"] = std::move(bought);
}

// ---- background stamina ---------------------------------------------------------------------

void GameData::didEnterBackground() { enterBackgroundTime_ = clockSeconds(); }

// Credits the stamina gained while away. The start time is not cleared here, so each call needs
// its own didEnterBackground before it; otherwise the same span is credited again.
void GameData::willEnterForeground() {
  json* ap = gd::member(*userStatus_, "action_point");
  if (!ap) return;
  const double elapsed = static_cast<double>(clockSeconds() - enterBackgroundTime_);
  // Only full periods count: with 300 seconds per point, 1000 seconds away give 3. The test on the
  // period length keeps a zero from being divided by.
  const double periods = actionPointAddTime_ > 0 ? std::floor(elapsed / actionPointAddTime_) : 0;
  // Without a stored maximum the current value serves as ceiling, so nothing is gained. With a
  // maximum of 50, 48 plus 3 stops at 50, while 60 stays 60.
  const double max = gd::numField(*userStatus_, "action_point_max", gd::num(*ap));
  // Never beyond the ceiling, and never lowered when the player already stands above it.
  const double now = gd::num(*ap);
  *ap = std::max(now, std::min(max, now + std::max(periods, 0.0)));
}

// ---- sweep log of the selected city (earlier design) ------------------------------------------

json& GameData::getSelCitySweepLogData() {
  // The reference points into selCityData_, so writes through it change the stored city, and it
  // ends when setSelCityDataByJsonData replaces that record.
  json& log = selCityData_["sweep_log"];
  if (!log.is_object()) log = json::object();
  return log;
}

void GameData::setSweepLogData(const Id& id, json value) {
  if (id) getSelCitySweepLogData()[id.str()] = std::move(value);
}

void GameData::addSelCitySweepLogDataByBuildingId(const Id& id) {
  if (!id) return;
  json& entry = getSelCitySweepLogData()[id.str()];
  entry = gd::num(entry) + 1;
}

// ---- new-item sets (earlier design; nothing adds to them) ------------------------------------

namespace {
bool inNewSet(const json& set, const Id& id) { return id && set.contains(id.str()); }
// The flag follows the set's own count member, not the number of ids it holds.
bool newSetFlag(const json& set) { return gd::numField(set, "count") > 0; }
}  // namespace
bool GameData::isNewCardFlagById(const Id& id) const { return inNewSet(newCardIds_, id); }
bool GameData::isNewEquipFlagById(const Id& id) const { return inNewSet(newEquipIds_, id); }
bool GameData::isNewItemFlagById(const Id& id) const { return inNewSet(newItemIds_, id); }
bool GameData::getNewCardFlag() const { return newSetFlag(newCardIds_); }
bool GameData::getNewEquipFlag() const { return newSetFlag(newEquipIds_); }
bool GameData::getNewItemFlag() const { return newSetFlag(newItemIds_); }

void GameData::setSelCityDataByJsonData(const json& node) {
  if (!node.is_null()) selCityData_ = gd::asMap(node);
}
void GameData::setSelNeutralCityDataByJsonData(const json& node) {
  if (!node.is_null()) selNeutralCityData_ = gd::asMap(node);
}

// ---- reads of the player record -----------------------------------------------------------

json GameData::getUserStatusDataByKey(std::string_view name) const {
  return engine::loose::field(*userStatus_, name);
}

// A record without exp_ball reads as 9999.
double GameData::getBallExp() const { return gd::numField(*userStatus_, "exp_ball", 9999); }

double GameData::getAvailableCardBackpackNum() const {
  // The result is not held at 0: a player with more cards than card_max gets a negative number.
  return gd::numField(*userStatus_, "card_max") - getCardsCount();
}

double GameData::getAvailableEquipBackpackNum() const {
  return gd::numField(*userStatus_, "equip_max") - getEquipCount();
}

// ---- screen-data cache ------------------------------------------------------------------------

void GameData::cacaheNetData(const Id& key, JsonPtr value) {
  if (!key) return;
  // A null value removes the entry instead of being stored, so a null from getCacheNetData for a
  // valid key means that nothing is cached.
  if (!value) {
    cache_.erase(key.str());
    return;
  }
  cache_[key.str()] = std::move(value);
}

JsonPtr GameData::getCacheNetData(const Id& key) const {
  if (!key) return nullptr;
  auto it = cache_.find(key.str());
  return it == cache_.end() ? nullptr : it->second;
}

void GameData::clearCacheNetData(const Id& key) {
  if (key) cache_.erase(key.str());
}

// ---- chat store -------------------------------------------------------------------------------

void GameData::addOneChat(const json& message) {
  if (!message.is_object()) return;
  const std::string flag = gd::textField(message, "pzrFlag");
  // Messages with other flags are dropped. Accepted ones all go to the world channel, and guild
  // and friend messages are stored a second time in their own channel; system messages appear in
  // world only.
  if (flag != "world" && flag != "system" && flag != "guild" && flag != "friend") return;
  insertOneChat("world", message);
  if (flag == "guild") insertOneChat("guild", message);
  if (flag == "friend") insertOneChat("friend", message);
}

void GameData::insertOneChat(std::string_view channel, const json& message) {
  json* record = gd::member(chatData_, channel);
  // Channels are not created on demand: without a record in chatData_ the message is dropped for
  // that channel.
  if (!record || !record->is_object()) return;
  json& list = (*record)["data"];
  const json& user = engine::loose::field(message, "user");
  const json* dsign = engine::loose::find(message, "dsign");
  for (auto it = list.begin(); it != list.end(); ++it) {
    // Duplicates are looked for among messages of the same sender only, so two players may post
    // the same text.
    if (engine::loose::field(*it, "user") != user) continue;
    // An equal dsign means this very message is stored already, so it is ignored and keeps its
    // place. A message without dsign is compared by content only.
    if (dsign && !dsign->is_null() && engine::loose::field(*it, "dsign") == *dsign) return;
    if (engine::loose::field(*it, "content") == engine::loose::field(message, "content")) {
      // The same text again: the earlier copy moves to the end as the new message.
      list.erase(it);
      // The length has not changed, so curMsg stays right. Returning at once also matters because
      // erase has invalidated the loop's iterator.
      list.push_back(message);
      return;
    }
  }
  // The limit comes from the store and is 20 when none is set.
  const int max = engine::loose::wholeInt(gd::numField(chatData_, "maxMsg", 20), 20);
  if (static_cast<int>(list.size()) >= max) {
    // The front holds the oldest message. With a limit of 20 and 20 stored, it is dropped and the
    // new one appended, which keeps the length at 20.
    list.erase(list.begin());
    list.push_back(message);
    (*record)["curMsg"] = max;
  } else {
    list.push_back(message);
    (*record)["curMsg"] = static_cast<int>(list.size());
  }
}

bool GameData::isCanChat(std::string_view channel) const {
  const double last = gd::numField(chatTime_, channel);
  // A last time of 0 stands for no message yet. After one at second 100, the channel is refused at
  // 109 and open again at 110. Asking does not start the wait; updateChatTime does.
  return last == 0 || static_cast<double>(clockSeconds()) - last >= 10;
}

void GameData::updateChatTime(std::string_view channel) {
  chatTime_[std::string(channel)] = clockSeconds();
}

// Gives the channel's whole record, with the messages under data and their number under curMsg,
// not the bare list.
const json* GameData::getChats(std::string_view channel) const {
  const json* record = engine::loose::find(chatData_, channel);
  return record && record->is_object() ? record : nullptr;
}

// The observer is made by the chat module's factory; the store only starts, updates and closes
// it.
void GameData::startChat() {
  // At most one observer is held, so starting again only refreshes the one that runs.
  if (chatObserver_) {
    chatObserver_->updateState();
    return;
  }
  if (!chatObserverFactory_) {
    cclog("startChat: no chat observer is installed");
    return;
  }
  // The observer is stored before it is started, so a startChat call made during its start finds
  // it and does not make a second one. If the factory returns null, the next call tries again.
  chatObserver_ = chatObserverFactory_();
  if (chatObserver_) chatObserver_->startChat();
}

void GameData::resetChatObserver() {
  // Forgotten before it is closed, so a close that starts the chat again makes a new one.
  std::shared_ptr<ChatObserver> observer = std::move(chatObserver_);
  // The local pointer keeps the observer alive until close has returned, even when nobody else
  // holds it.
  if (observer) observer->close();
}

// ---- local data -------------------------------------------------------------------------------

json GameData::getLocalGameData() const {
  return {{"m_task_btn_date", ctx_.engine.prefs.getStringForKey("m_task_btn_date")},
          {"shencundakaoyan", ctx_.engine.prefs.getStringForKey("shencundakaoyan")}};
}

// The preference store writes its file atomically on flush.
std::optional<std::string> GameData::updateLocalData(const json& key, const json& value,
                                                     bool force) {
  if (!key.is_string()) return std::nullopt;
  const std::string& k = key.get_ref<const std::string&>();
  // Decides between write and read. A null value without force only reads; with force it stores an
  // empty text, which is how an entry is blanked.
  if (!value.is_null() || force) {
    std::string text;
    // Objects and arrays are stored as JSON, other values as plain text, so the text returned for
    // a string has no JSON quotes.
    if (value.is_object() || value.is_array()) {
      text = engine::jsonEncode(value);
    } else if (!value.is_null()) {
      text = gd::text(value);
    }
    localData_[k] = text;
    ctx_.engine.prefs.setStringForKey(k, text);
    ctx_.engine.prefs.flush();
  }
  // The preference is read once per key and then served from localData_. A value written by
  // setUserLocalDataByKey goes to the preferences alone, so it does not show here once the key has
  // been loaded.
  if (!localData_.contains(k)) localData_[k] = ctx_.engine.prefs.getStringForKey(k);
  return localData_[k].get<std::string>();
}

json GameData::getUserLocalDataByKey(std::string_view key) const {
  std::string text = ctx_.engine.prefs.getStringForKey(key);
  if (text.empty()) return nullptr;
  // Text that does not decode gives null, the same answer as a missing entry.
  return engine::jsonDecode(text).value_or(json());
}

void GameData::setUserLocalDataByKey(std::string_view key, const json& value) {
  // Null is stored as an empty text, which getUserLocalDataByKey turns back into null.
  ctx_.engine.prefs.setStringForKey(key, value.is_null() ? std::string() : engine::jsonEncode(value));
  ctx_.engine.prefs.flush();
}

void GameData::setDataByKeyAndValue(const Id& key, json value) {
  if (key) freeSlots_[key.str()] = std::move(value);
}

json GameData::getDataByKey(const Id& key) const {
  return key ? engine::loose::field(freeSlots_, key.str()) : json();
}

void GameData::setMapWorldByJsonData(const json& node) {
  if (!node.is_null()) mapWorld_ = gd::asMap(node);
}

void GameData::setCommanderRecipeData(const Id& key, json value) {
  if (key) commander_[key.str()] = std::move(value);
}

void GameData::setCommanderAttrsByJsonData(const json& node) {
  // The attributes share commander_ with the recipe data, so a recipe stored under the key
  // commanderAttrs would overwrite them.
  if (!node.is_null()) commander_["commanderAttrs"] = gd::asMap(node);
}

json GameData::getCommanderAttrsData() const {
  const json* attrs = engine::loose::find(commander_, "commanderAttrs");
  // Callers get an empty object when nothing was loaded, so they can look up members without a
  // null test.
  return attrs ? *attrs : json::object();
}

}  // namespace game
