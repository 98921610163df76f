// `game_data`: the client's mirror of the player's state that the server owns, one object per
// application context (ctx.game_data).
//
// Two roads write the server-owned parts: the post-login download (game_data_download), which
// replaces each part whole, and the reply refresh (responseGameData), which applies the deltas
// any reply may carry. A few screens write through the setters after their own requests.
//
// Ownership. The collections a getter hands out are the stored tables themselves, held as
// std::shared_ptr<json>: a caller may patch them and every later reader sees it. A pointer into
// one of them (a config row, a record found by walking a map) is valid only until the next call
// that may insert into or erase from that container: read it, copy what must be kept.
//
// Snapshots. A card or equipment record taken through CardEntry or EquipEntry
// (getCardDataById, getEquipDataById and their by-index forms) is the stored record object
// until a reply replaces or removes it; the reply then stores a new record object under the id
// and the entry keeps the old one, unchanged and readable for as long as the entry is held.
// So a screen that keeps an entry across a request shows the record as it was before (the
// step-up, level-up and refine screens compare the two); the store's next lookup gives the
// new one. Until a reply replaces it, a patch through the entry patches the stored record.
//
// Loose typing. Ids are text in every collection; every lookup converts its argument to text
// (a number id becomes its printed form, 40 not 40.0). "Nothing" is a null json value: setters
// given nothing change nothing, lookups of what is not held give nothing (nullptr, an empty
// optional or an empty result record). Lists count from 1 where the game counts.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace host {
class util_json;
}

namespace game {

class AppContext;
using json = nlohmann::json;
using JsonPtr = std::shared_ptr<json>;
using TablePtr = std::shared_ptr<json>;

// An id argument: text as it stands, a number as the game prints it (40, 127.5), a json value
// by the same rule; nothing for a null json value or a table.
class Id {
 public:
  Id() = default;
  Id(std::string_view text) : text_(std::string(text)) {}
  Id(const char* text) : text_(std::string(text)) {}
  Id(const std::string& text) : text_(text) {}
  Id(std::string&& text) : text_(std::move(text)) {}
  template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
  Id(T number) : text_(numberId(static_cast<double>(number))) {}
  Id(const json& value);

  bool has() const { return text_.has_value(); }
  explicit operator bool() const { return has(); }
  // The text ("" for nothing).
  const std::string& str() const;

 private:
  static std::string numberId(double number);
  std::optional<std::string> text_;
};

// What keeps a handed-out record alive once a reply replaced or removed it in the store.
struct RecordPin;
using RecordPinPtr = std::shared_ptr<RecordPin>;

// A card as the lookups give it: the CardRecord in the store, its `character_detail` row (by
// `c_id`) and the `character_info` row (by that row's `character_id`). Empty when the card is
// not owned; the rows are null when the config lacks them. The record is a snapshot (see
// Snapshots above).
struct CardEntry {
  json* card = nullptr;
  const json* detail = nullptr;
  const json* info = nullptr;
  TablePtr detailTable, infoTable;  // keep the rows alive while the entry is held
  RecordPinPtr pin;                 // keeps the record alive while the entry is held
  explicit operator bool() const { return card != nullptr; }
};

// A piece as the lookups give it: the EquipRecord, its `equip` row (by `c_id`) and its
// `equip_info` row (by `equip_id`).
struct EquipEntry {
  json* equip = nullptr;
  const json* config = nullptr;
  const json* info = nullptr;
  TablePtr configTable, infoTable;
  RecordPinPtr pin;  // keeps the record (a snapshot) alive while the entry is held
  explicit operator bool() const { return equip != nullptr; }
};

// Where a piece is worn (equipInEquipPos).
struct EquipPlace {
  bool worn = false;
  std::optional<std::string> cardId;  // the card at that position, if any
  const json* row = nullptr;          // the equip_pos row of the position
  int position = 0;                   // TeamPosition 1..9
};

// The outcome of a rule check: a success flag, a code and the text shown to the player.
struct CheckResult {
  bool ok = false;
  int code = 0;
  std::string msg;
  std::optional<double> need_level;  // the member-advance check's "基地等级不足" only
};

// The chat's observer of the store (the chat module's data object, made by the factory the chat
// module installs): started once, told to update its state on later starts, closed on reset.
class ChatObserver {
 public:
  virtual ~ChatObserver() = default;
  virtual void startChat() = 0;
  virtual void updateState() = 0;
  virtual void close() = 0;
};

// A combiner red-point entry (combiner_id, and leaguer_id for member advances).
struct CombinerTip {
  std::string combiner_id;
  std::string leaguer_id;
};

class GameData {
 public:
  static constexpr int kTeamPositions = 9;
  static constexpr int kEquipSlots = 6;

  explicit GameData(AppContext& ctx);
  ~GameData();  // cancels the task of initGlobalScheduler
  GameData(const GameData&) = delete;
  GameData& operator=(const GameData&) = delete;

  // Does nothing; the download calls it after a successful load.
  void init() {}

  // ---- cards ----------------------------------------------------------------------------
  // Replaces all cards with the map CardId -> CardRecord (not an object: no cards), then
  // re-orders the id list by the stored order.
  void setCardsByJsonData(const json& cards);
  // Adds or replaces one card (its `id` is the key); a new id is appended and marked new.
  // Does not re-sort.
  void updateOneCardDataByJsonData(const json& record);
  // Merges every record of the list in order, then re-sorts once.
  void updateMoreCardDataByJsonData(const json& records);
  // Removes one card (list and map) and, in every case, clears its new-card mark.
  void removeOneCardDataById(const Id& id);
  // Removes every id of a list (anything but a list is ignored); one pass over the id list.
  void removeMoreCardDataByIdTable(const json& ids);
  JsonPtr getCardsIdTable() const { return cardIds_; }
  int getCardsCount() const;
  JsonPtr getTableCardsData() const { return cards_; }
  CardEntry getCardDataById(const Id& id) const;
  // The i-th card of the ordered list (from 1); empty outside 1..count.
  CardEntry getCardDataByIndex(int index) const;
  std::optional<std::string> getCardIdByIndex(int index) const;
  std::optional<int> getIndexByCardId(const Id& id) const;
  // Stores the name (whatever it is) and re-orders: "default", "quality", "lv", "profession".
  // Any other name leaves the list as it stands.
  void cardsSortByTypeName(std::string_view name);
  const std::string& getCardSortType() const { return cardSortType_; }
  // Cards other than `exclude` with is_chosen 1, in neither the line-up nor the assistants,
  // by the record's quality then level, ascending.
  std::vector<json*> getEnhanceMaterialCards(const Id& exclude) const;
  // Ids of cards whose character_detail quality >= min and exchange_id > 0, map walk order.
  std::vector<std::string> getCardsDataByQuality(double minQuality) const;
  // Returns nothing: the star-up material picker of an earlier design.
  void getAddstarMaterialCards() const {}
  // Orders a caller's list of card ids in place by one of the four order names, with the keys
  // of cardsSortByTypeName (the record's `level`, the character_info profession, the same
  // groups); the stored order name stays. Ids not owned go last, keeping their order; any
  // other name leaves the list as it stands.
  void cardsSortByTypeNameWithTable(std::string_view name, json& ids) const;
  // Sets avail 2 on the card's skill slot s_<n>.
  void activationCardSkill(const Id& id, int slot);

  // ---- team and assistants --------------------------------------------------------------
  // A list of the nine entries (each stored as text); nothing changes nothing.
  void setTeamByJsonData(const json& list);
  JsonPtr getTeamData() const { return team_; }
  // Stores the list itself (shared with the caller, no checks).
  void setTeamData(JsonPtr list);
  // 1 <= position <= 10: the id as text at that position.
  void setTeamByPosAndCardId(int position, const Id& id);
  // Swaps two positions (both 1..12) and their equip_pos rows.
  void exchangeTeamDataByTwoPos(int a, int b);
  CardEntry getTeamCardDataByPos(int position) const;
  bool heroInTeamById(const Id& id) const;
  int getTeamFrontRowCount() const;
  bool getExchangeTeamDataByTwoPosFlag(int a, int b) const;
  void setAssistantByJsonData(const json& list);
  JsonPtr getAssistant() const { return assistant_; }
  void setAssistantData(JsonPtr list);
  bool heroInAssistantById(const Id& id) const;
  // Swaps two slots in place (both 1..12).
  void exchangeAssistantDataByTwoPos(int a, int b);
  // The slot as a number or numeric text.
  CardEntry getAssistantCardDataByPos(const json& slot) const;

  // ---- equipment and slots --------------------------------------------------------------
  void setEquipDataByJsonData(const json& equips);
  // Adds or replaces one piece; `key` (the member name in the update map) is the id.
  void updateOneEquipDataByJsonData(const std::string& key, const json& record);
  // Merges every member of a map id -> record, then re-sorts once.
  void updateMoreEquipDataByJsonData(const json& records);
  void removeOneEquipDataById(const Id& id);
  void removeMoreEquipDataByIdTable(const json& ids);
  // Stores the name as received (nothing stays nothing, and sorts as "default") and
  // re-orders: "default", "quality", "lv", "sort".
  void equipSortByTypeName(std::optional<std::string_view> name);
  const std::optional<std::string>& getEquipSortType() const { return equipSortType_; }
  JsonPtr getEquipData() const { return equips_; }
  JsonPtr getEquipIdTable() const { return equipIds_; }
  int getEquipCount() const;
  EquipEntry getEquipDataById(const Id& id) const;
  EquipEntry getEquipDataByIndex(int index) const;
  // The record of `pool` under the id and its `equip` row.
  std::pair<const json*, const json*> getEquipDataByIdFromPool(const Id& id,
                                                                 const json& pool) const;
  // An owned piece of that c_id (the last in map walk order) and the `equip` row of the c_id.
  std::pair<json*, const json*> getEquipDataByCId(const Id& cid) const;
  int getEquipCountByCid(const Id& cid, const Id& exclude) const;
  // Ids, in list order, of pieces whose type is not 0 and, unless `type` is nothing or -1,
  // equal to it.
  std::vector<std::string> getEquipDataByEquipType(std::optional<int> type) const;
  // Stores the map, each row cut to its first 6 slots.
  void setEquipPosDataByJsonData(const json& equipPos);
  JsonPtr getEquipPosData() const { return equipPos_; }
  void setEquipPosData(JsonPtr equipPos);
  // Where a piece of equipment type `slot` is worn: positions 1..9 in order, slot `slot` only.
  EquipPlace equipInEquipPos(std::optional<int> slot, const Id& equipId) const;
  int getEquipSuitActivedCount(int position, const Id& suitId) const;
  // Returns nothing, whatever it is given (an earlier design's query).
  void isEquipInTeamPosByEquipid(const json& /*equipId*/, const json& /*position*/) const {}
  // The six slots of the card's position (nullptr for an empty slot, the game's "0").
  std::array<json*, kEquipSlots> getEquipDataByCardId(const Id& cardId) const;
  void setEquipSortDataByJsonData(const json& node);
  void setFormationDataByJsonData(const json& node);
  JsonPtr getFormationData() const { return formation_; }
  // Replaces formation.own with the node's "own" when it has one.
  void updateOwnFormationDataByJsonData(const json& node);

  // ---- user status and stored records ---------------------------------------------------
  // Replaces the record (not an object: an empty one) and re-derives the stamina rate.
  void setUserStatusDataByJsonData(const json& status);
  JsonPtr getUserStatusData() const { return userStatus_; }
  void setUserStatusDataBackup();
  JsonPtr getUserStatusDataBackup() const { return userStatusBackup_; }
  json getActionPointValue() const;
  double getActionPointTime() const;
  double getActionPointAddTime() const { return actionPointAddTime_; }
  // Seconds until stamina (fuel) is full, as the screens count down: (max - now - 1) x rate +
  // the seconds left to the next point; nothing at or above the ceiling.
  std::optional<double> getActionPointFullTime() const;
  std::optional<double> getCmdrEnergyFullTime() const;
  double getMaxGuideIndex() const;
  void setLastRequestTime();
  std::int64_t getLastRequestTime() const { return lastRequestTime_; }
  std::int64_t getTimeDifference(std::optional<std::int64_t> time = std::nullopt) const;
  // Cancels the task it scheduled before (if any) and schedules one every second on the
  // director's scheduler that adds up the elapsed time. Nothing reads the total but tests.
  void initGlobalScheduler();
  double getGlobalSchedulerTime() const { return globalTime_; }

  void setBuildingAbilityDataByJsonData(const json& node);
  const json& getBuildingAbilityData() const { return buildingAbility_; }
  json getBuildingAbilityDataByKey(std::string_view key) const;
  void setResourceDataByJsonData(const json& node);
  const json& getResourceData() const { return resource_; }
  json getResourceDataByKey(std::string_view key) const;
  void setPrivateBuildingDataByJsonData(const json& node);
  const json& getPrivateBuildingData() const { return privateBuilding_; }
  void setHarborDataByJsonData(const json& node);
  const json& getHarborData() const { return harbor_; }
  void setLaboratoryDataByJsonData(const json& node);
  const json& getLaboratoryData() const { return laboratory_; }
  void setSchoolDataByJsonData(const json& node);
  const json& getSchoolData() const { return school_; }
  void setFactoryDataByJsonData(const json& node);
  const json& getFactoryData() const { return factory_; }
  void setDailyAwardDataByJsonData(const json& node);
  const json& getDailyAwardData() const { return dailyAward_; }
  bool getDailyAwardDataInit() const { return dailyAwardInit_; }
  void setGachaDataByJsonData(JsonPtr value) { gacha_ = std::move(value); }
  void setGachaDataByTable(JsonPtr value) { gacha_ = std::move(value); }
  JsonPtr getGachaData() const { return gacha_; }
  void setSelGuildDataByJsonData(const json& node);
  const json& getSelGuildData() const { return selGuild_; }
  void setGuildListDataByJsonData(const json& node);
  const json& getGuildListData() const { return guildList_; }

  // Scratch values parked by screens (nothing before their first setter).
  void setHeroPos(int x, int y);
  std::optional<std::pair<int, int>> getHeroPos() const { return heroPos_; }
  void setForce(json value) { force_ = std::move(value); }
  const json& getForce() const { return force_; }
  void setBattleType(std::string name) { battleType_ = std::move(name); }
  const std::string& getBattleType() const { return battleType_; }
  void setMapType(json v) { mapType_ = std::move(v); }
  const json& getMapType() const { return mapType_; }
  void setSelCityId(json v) { selCityId_ = std::move(v); }
  const json& getSelCityId() const { return selCityId_; }
  void setSelBuildingId(json v) { selBuildingId_ = std::move(v); }
  const json& getSelBuildingId() const { return selBuildingId_; }
  void setSelNeutralCityId(json v) { selNeutralCityId_ = std::move(v); }
  const json& getSelNeutralCityId() const { return selNeutralCityId_; }
  void setSelNeutralBuildingId(json v) { selNeutralBuildingId_ = std::move(v); }
  const json& getSelNeutralBuildingId() const { return selNeutralBuildingId_; }
  void addOneNewButtonByBtnID(const Id& id);
  const json& getOpenButtonList() const { return openButtons_; }
  const json& getSkillIdTreeTab() const { return skillIdTree_; }
  json getChapterTabByKey(std::string_view key) const;
  // A show-once flag per key: see the .cpp.
  bool updateShowTips(std::string_view key, std::string_view action = {});
  // Records the cities of `map_main_story` opened at the player's level; see the .cpp.
  void judgeCityOpenChanged(bool initial);
  void resetNewOpenCityTab();
  const json& getNewOpenCityTab() const;
  json getNewOpenCityId() const;

  // ---- items ------------------------------------------------------------------------------
  void setItemsDataByJsonData(const json& items);
  // Replaces the item's stacks with the children read as whole numbers.
  void updateOneItemDataByJsonData(const std::string& cid, const json& stacks);
  void updateMoreItemDataByJsonData(const json& items);
  void removeMoreItemDataById(const json& ids);
  JsonPtr getItemsData() const { return items_; }
  int getItemsCount() const;
  double getItemCountByCid(const Id& cid) const;

  // ---- reply refresh --------------------------------------------------------------------
  // Runs on every reply that parsed, before its status is judged: the time of the last reply,
  // then (only with "data") data.inreview, the root's user_status and _client_cache_update.
  void responseGameData(const json& root);
  void responseGameData(const host::util_json& root);
  // Applies the state delta part by part in the fixed order; nothing does nothing.
  void clientCacheUpdate(const json& delta);
  // Merges the "_combiner" leaf: update entries replace records, then remove ids delete them.
  void updateCombinerData(const json& leaf);

  // ---- post-login download --------------------------------------------------------------
  // The members of the cards_open reply's data that the download requires.
  static const std::array<std::string_view, 5>& cardsOpenRequiredMembers();
  // Applies the data of the cards_open reply in the fixed order, each part replacing the
  // stored one. False, applying nothing, when the data is not an object or lacks a required
  // member (assistant, alignment, equip_pos, leader_card_id, assis_active).
  bool updateCardsOpenByJsonData(const json& data);

  // ---- servers, main page, review mode and small state ----------------------------------
  void updateInreviewByJsonData(const json& node);
  bool isViewOpenByID(const Id& id) const;
  void setServerData(const json& list);
  void setServerDataByJsonData(const json& node) { setServerData(node); }
  const json& getServerData() const { return servers_; }
  void setServerId(const Id& id);
  std::string getServerId() const;
  // The selected server record (nullptr with an empty list) and its index from 1.
  std::pair<const json*, int> getServer();
  void updateMainPageByJsonData(const json& node);
  void setAlertsDataByJsonData(const json& node);
  const json& getAlertsData() const { return alerts_; }
  const json& getAllAlertsData() const { return alerts_; }
  json getAlertsDataByKey(std::string_view key) const;
  void printAllAlertsData() const;
  void useLevelGiftByLevel(const Id& level);
  void setNoticesDataByJsonData(const json& node);
  const json& getNoticesData() const { return notices_; }
  void setActiveOpenData(const json& node);
  const json& getActiveOpenData() const { return openTable_; }
  void setActiveDataByJsonData(const json& node);
  const json& getActiveData() const { return activeData_; }
  void setSelActiveDataByKeyAndValue(const Id& key, json value);
  json getSelActiveDataByKey(const Id& key) const;
  void didEnterBackground();
  void willEnterForeground();
  json& getSelCitySweepLogData();
  void setSweepLogData(const Id& id, json value);
  void addSelCitySweepLogDataByBuildingId(const Id& id);

  // Fields other modules read and write by name. `m_runningData` is a scratch dictionary that
  // lives as long as the game (the campaign keeps "stageoffset" in it); the three tip and
  // card-change records start empty; `m_commander_type` starts "".
  JsonPtr m_runningData = std::make_shared<json>(json::object());
  json m_talreadyTips = json::object();
  json m_texchangedCardEquip = json::object();
  json m_ttrainfinishCard = json::object();
  std::string m_commander_type;

  double getArenaRank() const { return arenaRank_; }
  double getArenaPoint() const { return arenaPoint_; }
  double getOnlineExpire() const { return onlineAwardExpire_.value_or(-2); }
  double getOnlineExpireTimes() const { return onlineAwardId_.value_or(-2); }
  double getBuyActionTimes() const { return buyApTimes_; }
  void setBuyActionTimes(double times) { buyApTimes_ = times; }
  double getBuyCmdrTimes() const { return buyCmdrTimes_; }
  std::optional<double> getOpeningDayNum() const { return openingAwardExpire_; }
  const json& getShopData() const { return shopData_; }
  void setShopData(const Id& id, json bought);
  void setBackgroundMusicName(std::string name) { backgroundMusicName_ = std::move(name); }
  const std::string& getBackgroundMusicName() const { return backgroundMusicName_; }
  void setTempCombatValue(double v) { tempCombatValue_ = v; }
  double getTempCombatValue() const { return tempCombatValue_; }
  void setCurrentFightId(const Id& id) { currentFightId_ = id.str(); }
  const std::string& getCurrentFightId() const { return currentFightId_; }
  void setCurrChapterTypeName(std::string name) { currChapterTypeName_ = std::move(name); }
  const std::string& getCurrChapterTypeName() const { return currChapterTypeName_; }
  void setReMapBattleFlag(bool flag) { reMapBattleFlag_ = flag; }
  bool getReMapBattleFlag() const { return reMapBattleFlag_; }
  void setRecoverFlag(json flag) { recoverFlag_ = std::move(flag); }
  const json& getRecoverFlag() const { return recoverFlag_; }
  void resetNewCardIdTab() { newCardIds_ = {{"count", 0}}; }
  void resetNewEquipIdTab() { newEquipIds_ = {{"count", 0}}; }
  void resetNewItemIdTab() { newItemIds_ = {{"count", 0}}; }
  bool isNewCardFlagById(const Id& id) const;
  bool isNewEquipFlagById(const Id& id) const;
  bool isNewItemFlagById(const Id& id) const;
  bool getNewCardFlag() const;
  bool getNewEquipFlag() const;
  bool getNewItemFlag() const;
  void setSelCityDataByJsonData(const json& node);
  const json& getSelCityData() const { return selCityData_; }
  void setSelNeutralCityDataByJsonData(const json& node);
  const json& getSelNeutralCityData() const { return selNeutralCityData_; }

  // One field of the player record (nothing when absent).
  json getUserStatusDataByKey(std::string_view name) const;
  json getVipLevel() const { return getUserStatusDataByKey("vip"); }
  json getVipExp() const { return getUserStatusDataByKey("vip_exp"); }
  json getFreeTrainTimes() const { return getUserStatusDataByKey("free_train_times"); }
  double getBallExp() const;
  double getAvailableCardBackpackNum() const;
  double getAvailableEquipBackpackNum() const;

  // ---- screen-data cache, chat store, local data ----------------------------------------
  // Stores the value under the key (no key: nothing; no value: removes the entry). The value
  // is shared, never copied.
  void cacaheNetData(const Id& key, JsonPtr value);
  JsonPtr getCacheNetData(const Id& key) const;
  void clearCacheNetData(const Id& key);

  void addOneChat(const json& message);
  void insertOneChat(std::string_view channel, const json& message);
  bool isCanChat(std::string_view channel) const;
  void updateChatTime(std::string_view channel);
  // The channel record {curMsg, data}; nullptr for a channel the store does not hold.
  const json* getChats(std::string_view channel) const;
  // The chat module installs the factory of its observer; without one, startChat does
  // nothing (logged).
  void setChatObserverFactory(std::function<std::shared_ptr<ChatObserver>()> factory) {
    chatObserverFactory_ = std::move(factory);
  }
  // Without an observer: makes one and calls its startChat; with one: calls its updateState.
  void startChat();
  const std::shared_ptr<ChatObserver>& getChatObserver() const { return chatObserver_; }
  // Closes the observer when there is one and forgets it.
  void resetChatObserver();

  json getLocalGameData() const;
  // Mirrors the value (a table as its JSON text) under the key and writes it to the preference
  // store; returns the key's text (read from the preferences when not mirrored yet). A key
  // that is not text does nothing.
  std::optional<std::string> updateLocalData(const json& key, const json& value = nullptr,
                                             bool force = false);
  // A value kept on the device per key (through the preference store, as JSON text).
  json getUserLocalDataByKey(std::string_view key) const;
  void setUserLocalDataByKey(std::string_view key, const json& value);
  // The forced-guide record of the player: per team the info of its running forced guide, and
  // the current forced guide (null when none). setForceGuideInfo makes the info current and files
  // it under its "team"; null clears the current one. resetForceGuideInfo forgets one team.
  void resetForceGuideInfo(std::string_view team);
  void setForceGuideInfo(json info);
  const json& getForceGuideInfo() const { return forceGuideInfo_; }
  json getForceGuideInfoByTeam(std::string_view team) const;
  void setDataByKeyAndValue(const Id& key, json value);
  json getDataByKey(const Id& key) const;
  void setPhoneNum(std::string text) { phoneNum_ = std::move(text); }
  const std::string& getPhoneNum() const { return phoneNum_; }
  void setSDKAccount(json v) { sdkAccount_ = std::move(v); }
  const json& getSDKAccount() const { return sdkAccount_; }
  void setTreasure(json v) { treasure_ = std::move(v); }
  const json& getTreasure() const { return treasure_; }
  void setMapWorldByJsonData(const json& node);
  const json& getMapWorldData() const { return mapWorld_; }
  void setCommanderRecipeData(const Id& key, json value);
  const json& getCommanderRecipeData() const { return commander_; }
  void setCommanderAttrsByJsonData(const json& node);
  json getCommanderAttrsData() const;

  // ---- combiners ------------------------------------------------------------------------
  void setCombinerByJsonData(const json& node);
  JsonPtr getCombinersData() const { return combiners_; }
  std::vector<std::string> getCombinersIdTable() const;
  // The owned record (nullptr when not owned) and the `combiner` row (an empty table when
  // the config has none).
  std::pair<const json*, const json*> getCombinersDataById(const Id& id) const;
  // Ids of the visible combiner rows (is_see 1) by sort_id ascending, computed once.
  const std::vector<std::string>& getCombinersAllIdTable();
  void setCombinerInUseByJsonData(const json& node);
  // The fielded list; nullptr before the first one arrives (read as empty).
  JsonPtr getCombinersInUseData() const { return combinersInUse_; }
  CheckResult isCombinerCanCombineById(const Id& id) const;
  CheckResult isCombinerCanAdvanceById(const Id& id) const;
  CheckResult isLeaguerCanAdvanceByIdAndLevel(const Id& memberId, double level) const;
  std::vector<CombinerTip> getCanCombCombinerTab() const;
  std::vector<CombinerTip> getCanAdvanceCombinerTab();
  std::vector<CombinerTip> getCanAdvanceLeaguer();
  std::vector<CombinerTip> getCanUseCombinerTab();
  // The first non-empty list of advance, synthesis, member advance, fieldable, with its flag
  // ("advance", "combiner", "leaguer_advance", "can_use"); nothing when all are empty.
  std::optional<std::pair<std::string, std::vector<CombinerTip>>> getCombinerTipData();
  // The cached "first_combiner_tips" entry as a one-element list, or an empty list.
  json getCanUserCombinerFirstTips() const;
  // The owned record's attrs (an empty table without them); nothing when not owned.
  std::optional<json> getCombinerServerNatureData(const Id& id) const;
  // base + growth x max(player level - 1, 0) for atk, parp, marp, crit, speed.
  std::optional<json> getCombinerBaseLevelNatureData(const Id& id) const;
  json getLeaguerNatureData(const Id& memberId, double level) const;
  json getCombinerAdvanceNatureData(const Id& id, double quality) const;
  // Without a quality the server attributes; with one, the preview of that quality step. The
  // natures' property ids are those of COMM_PROPERTY_TABLE (affected attribute names, rule 0
  // add or 1 multiply by one plus the value).
  std::optional<json> getCombinerNatureData(const Id& id,
                                            std::optional<double> quality = std::nullopt) const;

  // ---- item lists, material pickers, card queries ---------------------------------------
  json getPackItemData() const;
  std::pair<json, const json*> getOnePackItemData(const Id& cid, bool withConfig) const;
  int getPackItemCount() const;
  const json* getItemConfigById(const Id& cid) const;
  std::vector<std::string> getItemsIdTable() const;
  // (card fragment cids, equipment fragment cids), each by numeric cid ascending.
  std::pair<std::vector<std::string>, std::vector<std::string>> getPatchIdTable() const;
  // Sorts a list of item cids in place ("default", "quality", "count") and records the name.
  void itemsSortByTableAndTypeName(json& list, std::optional<std::string_view> name);
  const std::optional<std::string>& getItemSortType() const { return itemSortType_; }
  std::pair<std::string, double> getItemIdAndCountAt(int n) const;
  const json* getItemConfigByIndex(int index);
  struct StepUpMaterial {
    std::vector<json*> all, others, same;
  };
  StepUpMaterial getStepUpMaterial(const Id& masterId, double quality) const;
  std::vector<std::string> getEquipStepUpMaterial(const Id& id) const;
  int getCardCountByCid(const Id& cid, const Id& exclude) const;
  std::array<int, kEquipSlots> getNoUseEquipCountTab() const;
  bool getEquipGuideFlag() const;
  // True when two or more owned cards are of character 38 and one of them has reached the
  // `need_level` of the `evolution` row of its quality (the table the superseded player-data
  // module reads too); false without that table.
  bool getMaxLvCardFlag() const;
  std::pair<const json*, const json*> getCardConfigByCid(const Id& cid) const;
  json getMaxExpByLevel(const Id& cid, const Id& level) const;
  std::optional<std::string> getChapterByStage(const Id& stageId) const;
  // Red-dot smelting counts: (quality-2 count, quality-3 count).
  std::pair<int, int> getRongLianCardsCount() const;
  std::pair<int, int> getRongLianEquipsCount() const;

  // ---- leader, battle-master history, formation extras ----------------------------------
  void setLeaderIdByJsonData(std::optional<std::string> text);
  const std::optional<std::string>& getLeaderIdData() const { return leaderId_; }
  std::optional<std::pair<std::string, int>> getTeamLeaderId() const;
  std::optional<int> getTeamPosById(const Id& id) const;
  bool isLeaderById(const Id& id) const;
  void setBattleMasterHistByJsonData(const json& node);
  JsonPtr getBattleMasterHist() const { return battleMasterHist_; }
  void setBattleMasterHist(JsonPtr list) { battleMasterHist_ = std::move(list); }
  void setAssisActiveByJsonData(const json& value);
  void setAssisActiveData(JsonPtr list) { assisActive_ = std::move(list); }
  JsonPtr getAssisActiveData() const { return assisActive_; }
  void setOpenPositionDataByJsonData(const json& node);
  const json& getOpenPositionData() const { return openPosition_; }
  bool getOpenPositionFlagByIndex(const Id& index) const;
  void setLeaderSkillDataByJsonData(const json& node);
  const json& getLeaderSkillData() const { return leaderSkill_; }
  void setAvailableSkillTreeDataByJsonData(const json& node);
  const json& getAvailableSkillTreeData() const { return availableTree_; }
  void setAvailableSkillDataByJsonData(const json& node);
  const json& getAvailableSkillData() const { return availableSkill_; }
  void setBattleCardNumByJsonData(const json& node);
  const json& getBattleCardNumData() const { return battleCardNum_; }
  void resetBattleCardNumData();
  // (a delta raised position_num or alternate_num since the last reset, position_num)
  std::pair<bool, json> getOpenFormationAlertFlag() const;
  bool openActiveAlertFlag() const { return false; }  // m_active is never set
  const json& getEquipSortDataTab() const { return equipSort_; }
  // The leader-mode record (leader_c_id, leader_card_id, leader_lv, leader_in_use, leader),
  // the stored table itself: an empty map until the post-login download or a reply delta
  // brings one ("leader_info" of cards_open, leaf "cards"/"leader_info" of the delta).
  JsonPtr getLeaderInfoData() const { return leaderInfo_; }
  // Replaces the record's content in place, so holders see it (not a map: an empty one);
  // nothing changes nothing.
  void setLeaderInfoByJsonData(const json& node);
  // The ids of the owned leader cards (character_info is_leader 1), in card map order: the
  // same list on every call while the cards do not change.
  std::vector<std::string> getAllLeaderCardsId() const;
  // The current leader card of the team: the card at the first alignment position (1..9)
  // whose character is a leader; empty when the team holds none.
  CardEntry getLeaderCard() const;

 private:
  friend struct GameDataAccess;  // the families' helpers in game/game_data/

  TablePtr config(std::string_view name) const;
  void mergeCard(const json& record);
  void mergeEquip(const std::string& id, const json& record);
  void sortCards();
  void sortEquips();
  // The owned records of one family (cards, equipment) are a map id -> record, a list of the
  // ids in the family's order and red-dot marks of kind `markKind`. storeOwned replaces the
  // record of an owned id, or adds the id at the end of the list and marks the new record.
  // A record held by an entry is first handed to the entry's pin (see Snapshots).
  using RecordPins = std::unordered_map<std::string, std::weak_ptr<RecordPin>>;
  void storeOwned(json& records, json& idList, RecordPins& pins, std::string_view markKind,
                  const std::string& id, const json& record);
  // Removes a batch of ids from the list in one pass (order of the rest unchanged) and from the
  // map, clearing each id's mark whether or not it was owned.
  void removeOwned(json& records, json& idList, RecordPins& pins, std::string_view markKind,
                   const std::vector<std::string>& ids);
  // The pin of the record under `id` for an entry being handed out (one per record, shared).
  static RecordPinPtr pinRecord(RecordPins& pins, const std::string& id);
  // Before the record under `id` is replaced or erased: a live pin takes the record's map node
  // (its address stays valid), so the entries holding it keep reading it.
  static void releasePinned(json& records, RecordPins& pins, const std::string& id);
  // The same for every pinned record, before the whole map is replaced.
  static void releaseAllPinned(json& records, RecordPins& pins);
  double playerMoney() const;
  double playerLevel() const;
  double ownedGoods(const json& tuple) const;
  bool inLineUpOrAssistants(const std::string& id) const;
  static bool listHas(const JsonPtr& list, const std::string& id);

  AppContext& ctx_;
  std::uint64_t globalTimer_ = 0;  // engine::TimerId of initGlobalScheduler's task
  double globalTime_ = 0;

  // cards
  JsonPtr cards_ = std::make_shared<json>(json::object());
  mutable RecordPins cardPins_, equipPins_;
  JsonPtr cardIds_ = std::make_shared<json>(json::array());
  std::string cardSortType_ = "default";
  // team
  JsonPtr team_ = std::make_shared<json>(json::array());
  JsonPtr assistant_ = std::make_shared<json>(json::array());
  // equipment
  JsonPtr equips_ = std::make_shared<json>(json::object());
  JsonPtr equipIds_ = std::make_shared<json>(json::array());
  std::optional<std::string> equipSortType_ = std::string("default");
  JsonPtr equipPos_ = std::make_shared<json>(json::object());
  json equipSort_ = json::object();
  JsonPtr formation_ = std::make_shared<json>(json::object());
  // user status and records
  JsonPtr userStatus_ = std::make_shared<json>(json::object());
  JsonPtr userStatusBackup_ = std::make_shared<json>(json::object());
  double actionPointAddTime_ = 180;
  std::int64_t lastRequestTime_ = 0;
  json buildingAbility_ = json::object(), resource_ = json::object(),
       privateBuilding_ = json::object(), harbor_ = json::object(), laboratory_ = json::object(),
       school_ = json::object(), factory_ = json::object(), selGuild_ = json::object(),
       guildList_ = json::object(), chapterTab_ = json::object(), skillIdTree_ = json::object(),
       openButtons_ = json::object(), showSthTips_ = json::object();
  json dailyAward_ = json::object();
  bool dailyAwardInit_ = false;
  JsonPtr gacha_ = std::make_shared<json>(json::object());
  std::optional<std::pair<int, int>> heroPos_;
  json force_, mapType_, selCityId_, selBuildingId_, selNeutralCityId_, selNeutralBuildingId_;
  std::string battleType_;
  // items
  JsonPtr items_ = std::make_shared<json>(json::object());
  std::optional<std::string> itemSortType_ = std::string("default");
  // small state
  json reviewClosed_ = json::object();
  json servers_ = json::array();
  std::string selServerId_;
  json alerts_ = json::object();
  double arenaRank_ = 0, arenaPoint_ = 0;
  std::optional<double> onlineAwardExpire_, onlineAwardId_, openingAwardExpire_;
  double buyApTimes_ = 0, buyCmdrTimes_ = 0;
  json shopData_ = json::object(), notices_ = json::object(), openTable_ = json::object(),
       activeData_ = json::object(), selActiveData_ = json::object(),
       selCityData_ = json::object(), selNeutralCityData_ = json::object();
  std::string backgroundMusicName_;
  double tempCombatValue_ = 0;
  std::string currentFightId_ = "-1";
  std::string currChapterTypeName_ = "normal";
  bool reMapBattleFlag_ = false;
  json recoverFlag_;
  json newCardIds_ = {{"count", 0}}, newEquipIds_ = {{"count", 0}}, newItemIds_ = {{"count", 0}};
  std::int64_t enterBackgroundTime_ = 0;
  // cache, chat, local data
  std::map<std::string, JsonPtr, std::less<>> cache_;
  json chatData_;
  json chatTime_ = {{"friend", 0}, {"guild", 0}, {"world", 0}};
  json localData_ = json::object();
  json freeSlots_ = json::object();
  std::string phoneNum_;
  json sdkAccount_, treasure_;
  json forceGuide_ = json::object(), forceGuideInfo_;
  json mapWorld_ = json::object();
  json commander_ = json::object();
  // combiners
  JsonPtr combiners_ = std::make_shared<json>(json::object());
  JsonPtr combinersInUse_;
  std::optional<std::vector<std::string>> visibleCombiners_;
  // leader and formation extras
  std::optional<std::string> leaderId_;
  JsonPtr battleMasterHist_ = std::make_shared<json>(json::array());
  JsonPtr assisActive_ = std::make_shared<json>(json::array());
  json openPosition_ = json::object(), leaderSkill_ = json::object(),
       availableTree_ = json::object(), availableSkill_ = json::object(),
       battleCardNum_ = json::object();
  JsonPtr leaderInfo_ = std::make_shared<json>(json::object());
  // chat observer
  std::function<std::shared_ptr<ChatObserver>()> chatObserverFactory_;
  std::shared_ptr<ChatObserver> chatObserver_;
};

// The hook of the request layer: refreshes the context's player state from a reply root that
// parsed (call it before judging the reply's status). Does nothing while the context has no
// player state.
void responseGameData(AppContext& ctx, const host::util_json& root);

// Creates the red-dot store, the player state and the post-login download of a context (in
// that order) and sets ctx.makeGameData, so enterMainScene can start the state afresh.
void installPlayerState(AppContext& ctx);

// The full URL of a request key through the context's game_url; nothing without one.
std::optional<std::string> playerStateUrl(AppContext& ctx, std::string_view key);

// The device clock in whole seconds (the host clock).
std::int64_t clockSeconds();

}  // namespace game
