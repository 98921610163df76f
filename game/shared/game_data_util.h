// `game_data_util`: the attribute rules of the game and the combat value built on them.
//
// A card kind's attributes at a level; the final attributes of an owned card with every bonus
// it earns in the player's line-up (chains, team battle master, assistants, the equipment worn
// at its position with suits and the equipment battle master, the leader skill, portraits);
// the attributes of an equipment piece; which battle-master rows the line-up and a position
// meet; and the combat values of cards, combiners and the whole line-up.
//
// The rules keep no state and cache nothing between calls: every call reads the player state
// (ctx.game_data) and the config tables as they are and returns fresh tables. Within one call
// the team-wide parts (battle master, assistants, leader skill) are computed once and shared by
// every card of that call.
//
// Arithmetic is in doubles. Percent bonuses act only on atk, pdef, mdef and hp, as
// floor(value x (100 + percent) / 100) after the flat values of the same step.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class AppContext;
class GameData;
class Id;
using json = nlohmann::json;

namespace rules {
struct Call;  // the tables and team-wide results of one call
}

// `CONFIG_TO_ATTRS_DICT`: the attribute names of indices 1 to 15, in order.
inline constexpr std::array<std::string_view, 15> CONFIG_TO_ATTRS_DICT = {
    "atk",  "pdef", "mdef", "hp",        "speed",      "accuracy",  "dodge",      "parry",
    "parp", "marp", "crit", "anti_crit", "crit_extra", "anti_hurt", "hp_recovery"};
// `ASSISTANT_BUFF_ATTRS_DICT`: the attributes of the percent indices 16 to 19.
inline constexpr std::array<std::string_view, 4> ASSISTANT_BUFF_ATTRS_DICT = {"atk", "pdef",
                                                                               "mdef", "hp"};
// The attributes that grow with level, and those fixed per card kind.
inline constexpr std::array<std::string_view, 5> BASE_ATTRS_LIST = {"atk", "pdef", "mdef", "hp",
                                                                     "speed"};
inline constexpr std::array<std::string_view, 10> SECOND_ATTRS_LIST = {
    "accuracy", "dodge", "parry", "parp", "marp", "crit", "anti_crit", "crit_extra", "anti_hurt",
    "hp_recovery"};

// The index (1..15) of an attribute name, or 0 for a name outside the fifteen.
int attrIndexOf(std::string_view name);

// An attribute table: attribute name -> value. The fifteen named attributes live in fixed
// slots; any other name a config or record brings is kept beside them. Absent names read 0.
class AttrTable {
 public:
  bool has(std::string_view name) const;
  double get(std::string_view name) const;
  void set(std::string_view name, double value);
  // Adds to the attribute (an absent one counts 0).
  void add(std::string_view name, double value);
  // By index 1..15 (any other index is no attribute: never present, never set).
  bool hasIndex(int index) const { return index >= 1 && index <= 15 && (present_ >> index) & 1u; }
  double getIndex(int index) const { return hasIndex(index) ? values_[index] : 0; }
  void setIndex(int index, double value) {
    if (index < 1 || index > 15) return;
    values_[index] = value;
    present_ |= 1u << index;
  }
  void addIndex(int index, double value) { setIndex(index, getIndex(index) + value); }

  bool empty() const { return present_ == 0 && extra_.empty(); }
  std::size_t size() const;
  // Every present attribute: the fifteen in index order, then the others in arrival order.
  template <class F>
  void forEach(F&& f) const {
    for (int i = 1; i <= 15; ++i) {
      if (hasIndex(i)) f(CONFIG_TO_ATTRS_DICT[i - 1], values_[i]);
    }
    for (const auto& [name, value] : extra_) f(std::string_view(name), value);
  }
  // `update_table`: each value of `other` added at its name, in place.
  AttrTable& addAll(const AttrTable& other);

  json toJson() const;
  // An object of name -> number; members that are no number are skipped.
  static AttrTable fromJson(const json& object);
  bool operator==(const AttrTable& other) const;

 private:
  std::array<double, 16> values_{};  // slot 0 unused
  std::uint32_t present_ = 0;
  std::vector<std::pair<std::string, double>> extra_;
};

// `AttrBuff`: attribute index -> summed value, built by adding config bonus lists into it.
// Indices 1..21 live in fixed slots; any other whole index is kept beside them.
class AttrBuff {
 public:
  static constexpr int kMaxIndex = 21;
  bool has(int index) const;
  double get(int index) const;
  void set(int index, double value);
  void add(int index, double value);
  // Each index of `other` added here.
  AttrBuff& merge(const AttrBuff& other);

  bool empty() const { return present_ == 0 && extra_.empty(); }
  std::size_t size() const;
  // Every present index, ascending within 1..21, then the others in arrival order.
  template <class F>
  void forEach(F&& f) const {
    for (int i = 1; i <= kMaxIndex; ++i) {
      if ((present_ >> i) & 1u) f(i, values_[i]);
    }
    for (const auto& [index, value] : extra_) f(index, value);
  }
  // An object keyed by the index as text ("1", "16").
  json toJson() const;
  bool operator==(const AttrBuff& other) const;

 private:
  std::array<double, kMaxIndex + 1> values_{};
  std::uint32_t present_ = 0;
  std::vector<std::pair<int, double>> extra_;
};

// A (quality, star, step) triple for the battle-master conditions.
using QualityStarStep = std::array<double, 3>;

// The other c_id and level a preview asks `getCardAttrsById` for (the base step only).
struct CardAttrsOverride {
  std::optional<json> c_id;
  std::optional<double> lv;
};

class GameDataUtil {
 public:
  explicit GameDataUtil(AppContext& ctx);
  GameDataUtil(const GameDataUtil&) = delete;
  GameDataUtil& operator=(const GameDataUtil&) = delete;

  // ---- bonus arithmetic ------------------------------------------------------------------
  // Adds every pair [index, value] of a bonus list to the buff (missing indices count 0); an
  // absent list or a pair that is no [number, number] adds nothing.
  static AttrBuff& updateBuff(const json& list, AttrBuff& buff);
  static AttrBuff updateBuff(const json& list);
  // Applies a buff to a table in place: indices 1..15 add flat values, 16..19 gather percents
  // of atk, pdef, mdef, hp, 20 and 21 of all four; then each of the four becomes
  // floor(value x (100 + percent) / 100), present afterwards even at 0 %.
  static AttrTable& calcAttrsBuff(const AttrBuff& buff, AttrTable& table);
  static AttrTable calcAttrsBuff(const AttrBuff& buff);
  // A new table: a copy of a with each value of b added (missing names count 0).
  static AttrTable add_table(const AttrTable& a, const AttrTable& b);
  // a with each value of b added in place.
  static AttrTable& update_table(AttrTable& a, const AttrTable& b);
  // (quality, star, step) compared in order: true when a is at least b.
  static bool compare_table(const QualityStarStep& a, const QualityStarStep& b);

  // ---- card attributes -------------------------------------------------------------------
  // The card kind at a level: base_X + growth_X x (level - 1) for the five base attributes and
  // the kind's ten secondary attributes; all fifteen present (a missing field counts 0).
  AttrTable getCardAttrsByCidAndLv(const Id& cid, double level) const;
  // The final attributes of an owned card (an empty table when it is not owned).
  AttrTable getCardAttrsById(const Id& cardId, const CardAttrsOverride& override = {}) const;
  // The chains complete for the attribute rule for the card at a position key ("0".."8"):
  // their ids as text, each once, in the card's chain order.
  std::vector<std::string> getCardChainByPos(std::string_view pos) const;
  // The battle_master ids achieved: the history, then the rows met now (ids as numbers).
  json getBattleMasterAcheivement() const;
  AttrTable getBattleMasterAttrs() const;
  // atk, pdef, mdef and hp totals of the active assistants, the same for every team card.
  AttrTable getAssistantBuff() const;
  // The leader card's leader-skill bonus list, or null.
  json getLeaderEffect() const;
  // The portrait bonuses; with a profession also the current portrait's bonuses for it.
  AttrBuff getHeadBuff(std::optional<double> profession = std::nullopt) const;

  // ---- equipment -------------------------------------------------------------------------
  AttrBuff getEquipAttrsByCidAndLv(const Id& cid, double level) const;
  // The owned piece at its c_id and level (an empty buff when it is not owned).
  AttrBuff getEquipAttrsById(const Id& equipId) const;
  // The equip_battle_master keys met at a position key: every slot filled and every piece at
  // least the row's (quality, star, step).
  json getEquipBattleMasterAcheivementByPos(std::string_view pos) const;
  // Suit id -> number of its parts worn at the position with exactly the part's quality.
  std::vector<std::pair<std::string, int>> getEquipSuitEffectByPos(std::string_view pos) const;
  // effect_2, effect_3 and effect_4 of each suit, cumulatively by its matched count.
  AttrBuff getSuitAffectAttrsByPos(std::string_view pos) const;
  // The attributes of the equipment worn at a position key, with suits, the card's star bonus
  // and the equipment battle master.
  AttrTable getEquipAttrsByPos(std::string_view pos) const;

  // ---- combat value ----------------------------------------------------------------------
  // kind 1: a card id, kind 2: a combiner id; 0 for any other kind.
  std::int64_t getCardCombatById(const Id& id, int kind, double multiplier = 1) const;
  // Every card of the alignment (reserves included) and every fielded combiner, each floored
  // before the sum.
  std::int64_t getTotalCombat() const;
  // `CombatValue`: the total the town's top bar showed last, kept for the whole run so that a
  // return to the town rolls from it (0: nothing shown yet).
  std::int64_t m_shownCombat = 0;

  // The combat value of a card with these final attributes.
  static std::int64_t cardCombatValue(const AttrTable& attrs, double multiplier = 1);
  // The combat value of a combiner with these server attributes.
  static std::int64_t combinerCombatValue(const json& attrs, double multiplier = 1);

 private:
  using Call = rules::Call;
  AttrTable cardAttrs(Call& call, const json& card, const CardAttrsOverride& override) const;
  AttrTable baseAttrs(Call& call, const json* cid, double level) const;
  std::vector<std::string> chainsAt(Call& call, std::string_view pos) const;
  json battleMasters(Call& call) const;
  AttrTable battleMasterAttrs(Call& call) const;
  AttrTable assistantBuff(Call& call) const;
  json leaderEffect(Call& call) const;
  AttrBuff headBuff(Call& call, std::optional<double> profession) const;
  struct Worn;
  Worn wornAt(Call& call, std::string_view pos) const;
  AttrBuff equipAttrs(Call& call, const json* equipRow, double level) const;
  json equipBattleMasters(Call& call, const Worn& worn) const;
  std::vector<std::pair<std::string, int>> suitCounts(Call& call, const Worn& worn) const;
  AttrBuff suitAttrs(Call& call, const Worn& worn) const;
  AttrTable equipAttrsAt(Call& call, std::string_view pos) const;
  std::int64_t combinerCombat(const Id& id, double multiplier) const;

  AppContext& ctx_;
};

}  // namespace game
