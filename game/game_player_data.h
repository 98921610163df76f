// `game_player_data`: the earlier card, team and equipment model, superseded by the live store
// `game_data`. Nothing opens it; it stays as a module of its own.
//
// Its data differs from the live store: an alignment of ten positions built from a two-list
// reply (1..5 from the first list, 6..8 from the first three entries of the second, 9 and 10
// locked), four equipment slots per position stored as text ("0" empty, positions "0".."9"),
// card kinds described by character_detail fields character_ID, quality, race and exchange_id,
// and card records carrying lv, evo and skill slots s_<n>. New cards of quality above 2 and
// every new piece are marked new here, with a running count. The item stacks it reads are the
// live store's.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class AppContext;
class Id;
using json = nlohmann::json;
using JsonPtr = std::shared_ptr<json>;

class GamePlayerData {
 public:
  static constexpr int kPositions = 10;
  static constexpr int kSlots = 4;

  // A card and its character_detail row (null when the config lacks it).
  struct CardEntry {
    json* card = nullptr;
    const json* detail = nullptr;
    std::shared_ptr<json> table;
    explicit operator bool() const { return card != nullptr; }
  };
  // A piece and its equip row.
  struct EquipEntry {
    json* equip = nullptr;
    const json* config = nullptr;
    std::shared_ptr<json> table;
    explicit operator bool() const { return equip != nullptr; }
  };
  // Where a piece is worn: the wearing card's name or "<position>号位", and the slot row.
  struct EquipPlace {
    bool worn = false;
    std::string owner;
    const json* row = nullptr;
  };

  explicit GamePlayerData(AppContext& ctx);

  // Creates the empty fields.
  void init();
  // The login download node: assistant, alignment, equip_pos, formation, open_position,
  // cards, equip, in that order.
  void updateCardsOpenByJsonData(const json& data);

  // ---- cards ----
  void setCardsByJsonData(const json& cards);
  void updateOneCardDataByJsonData(const json& record);
  void updateMoreCardDataByJsonData(const json& records);
  void removeOneCardDataById(const Id& id);
  void removeMoreCardDataByIdTable(const json& ids);
  // "default", "lv", "quality" or "profession"; the name is stored first.
  void cardsSortByTypeName(std::string_view name);
  // Sorts a caller's list of card ids in place by the same names.
  void cardsSortByTypeNameWithTable(std::string_view name, json& ids) const;
  const std::string& getCardSortType() const { return cardSortType_; }
  int getCardsCount() const;
  JsonPtr getCardsIdTable() const { return cardIds_; }
  JsonPtr getTableCardsData() const { return cards_; }
  CardEntry getCardDataById(const Id& id) const;
  CardEntry getCardDataByIndex(int index) const;
  std::optional<std::string> getCardIdByIndex(int index) const;
  std::optional<int> getIndexByCardId(const Id& id) const;
  // Ids of cards whose kind has quality >= min and exchange_id > 0.
  std::vector<std::string> getCardsDataByQuality(double minQuality) const;
  void activationCardSkill(const Id& id, int slot);
  bool isNewCardById(const Id& id) const;
  int getNewCardCount() const;

  // ---- team ----
  void setTeamByJsonData(const json& lists);
  void setTeamByPosAndCardId(int position, const Id& id);
  // Swaps two positions 1..10 and their equip_pos rows.
  void exchangeTeamDataByTwoPos(int a, int b);
  CardEntry getTeamCardDataByPos(int position) const;
  JsonPtr getTeamData() const { return team_; }
  void setTeamData(JsonPtr list) { team_ = std::move(list); }
  // Positions 1..5 whose entry is not "-1".
  int getTeamFrontRowCount() const;

  // ---- equipment ----
  // "default", "lv", "quality" or "sort"; nothing sorts as "default".
  void equipSortByTypeName(std::optional<std::string_view> name);
  const std::optional<std::string>& getEquipSortType() const { return equipSortType_; }
  void setEquipDataByJsonData(const json& equips);
  void updateOneEquipDataByJsonData(const std::string& id, const json& record);
  void updateMoreEquipDataByJsonData(const json& records);
  void removeOneEquipDataById(const Id& id);
  void removeMoreEquipDataByIdTable(const json& ids);
  JsonPtr getEquipData() const { return equips_; }
  int getEquipCount() const;
  JsonPtr getEquipIdTable() const { return equipIds_; }
  EquipEntry getEquipDataById(const Id& id) const;
  EquipEntry getEquipDataByIndex(int index) const;
  // Pieces with a sort (no type or -1), else those of that sort, in list order.
  std::vector<std::string> getEquipDataByEquipType(std::optional<int> type) const;
  // Unworn pieces of that c_id other than `exclude`.
  int getEquipCountByCid(const Id& cid, const Id& exclude) const;
  bool isNewEquipById(const Id& id) const;
  int getNewEquipCount() const;

  void setEquipPosDataByJsonData(const json& equipPos);
  JsonPtr getEquipPosData() const { return equipPos_; }
  void setEquipPosData(JsonPtr equipPos) { equipPos_ = std::move(equipPos); }
  // Replaces the rows of the keys the node carries.
  void updateEquipPosData(const json& rows);
  EquipPlace equipInEquipPos(const Id& equipId) const;
  // The four slots of the card's position: records, or "0" for an empty slot.
  json getEquipDataByCardId(const Id& cardId) const;
  // Unworn pieces counted by sort 1..4.
  std::array<int, kSlots> getNoUseEquipCountTab() const;

  void setEquipSortDataByJsonData(const json& node);
  void setFormationDataByJsonData(const json& node);
  JsonPtr getFormationData() const { return formation_; }
  void updateOwnFormationDataByJsonData(const json& node);

  // ---- player record ----
  void setUserStatusDataByJsonData(const json& status);
  JsonPtr getUserStatusData() const { return userStatus_; }
  json getUserStatusDataByKey(std::string_view key) const;
  void printUserStatusData() const;
  // Seconds per stamina point: action_point_rate, else 360.
  double getActionPointAddTime() const { return actionPointAddTime_; }

  // ---- positions, assistants, battle numbers, items ----
  void setOpenPositionDataByJsonData(const json& node);
  const json& getOpenPositionData() const { return openPosition_; }
  bool getOpenPositionFlagByIndex(const Id& index) const;
  void setAssistantByJsonData(const json& list);
  JsonPtr getAssistant() const { return assistant_; }
  void setBattleCardNumByJsonData(const json& node);
  const json& getBattleCardNumData() const { return battleCardNum_; }
  std::pair<bool, json> getOpenFormationAlertFlag() const;
  // The item id and count of the n-th stack (from 1) of the live store's items, in table
  // order; ("0", 0) past the end.
  std::pair<std::string, double> getItemIdAndCountAt(int n) const;
  // More than one card of character 38 owned, one of them at the need_level of its quality's
  // `evolution` row.
  bool getMaxLvCardFlag() const;

 private:
  std::shared_ptr<json> config(std::string_view name) const;
  void mergeCard(const json& record);
  void mergeEquip(const std::string& id, const json& record);
  void sortCards();
  void sortEquips();
  bool worn(std::string_view id) const;

  AppContext& ctx_;
  JsonPtr cards_, cardIds_, team_, equips_, equipIds_, equipPos_, equipSort_, formation_,
      userStatus_, assistant_;
  std::string cardSortType_ = "default";
  std::optional<std::string> equipSortType_ = std::string("default");
  double actionPointAddTime_ = 360;
  json openPosition_ = json::array();
  json battleCardNum_ = json::object();
  json newCards_ = {{"count", 0}}, newEquips_ = {{"count", 0}};
};

}  // namespace game
