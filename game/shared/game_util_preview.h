// The stat previews of `game_util`: the numbers screens show before the player commits. A card
// kind at a level; the full attribute preview of a card with its star, chain, equipment and
// suit bonuses; equipment and soldier attributes at a level; the gains of a step-up; the
// outcome of feeding cards to a card; the exp that fills a level; and the split of exp into
// exp items.
//
// The previews read the config tables and the player state only, keep nothing, and never
// round: screens floor the values when they print them. The full preview is a rule of its own,
// apart from the final attributes of GameDataUtil: no cultivation, battle masters, assistants,
// leader or portraits; card chains count per partner present (the preview chain rule); each
// percent entry adds its share of the base, unfloored; suits use only the list of the exact
// matched count (the preview suit rule); soldier refinement is not added.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/shared/game_data_util.h"

namespace game {

class AppContext;
class Id;
using json = nlohmann::json;

// The gains of a step-up, in the order the step-up screens read them.
struct StepUpGains {
  double hp = 0, speed = 0, atk = 0, mdef = 0, pdef = 0;
  bool operator==(const StepUpGains&) const = default;
};

// The base attributes of an owned card (pdef before mdef).
struct GaiShuData {
  double hp = 0, speed = 0, atk = 0, pdef = 0, mdef = 0;
  bool operator==(const GaiShuData&) const = default;
};

// Six values by ability id 1..6 (index 0 is id 1); unset ones are empty.
using SixValues = std::array<std::optional<double>, 6>;

// The older equipment ability record as the superseded screens show it. Names and values are
// "无" until the record has a sort.
struct EquipAttributeValue {
  std::string name1 = "无";
  json value1 = "无";
  std::string name2 = "无";
  json value2 = "无";
  std::string icon1 = "public_icon_phsc.png";
  std::string icon2 = "public_icon_hp.png";
};

// The feeding preview: the level reached, the exp within it, the exp that fills it and the
// money the feeding costs.
struct CardLevelPreview {
  double level = 0, exp = 0, need = 0, money = 0;
  bool operator==(const CardLevelPreview&) const = default;
};

class GameUtilPreview {
 public:
  explicit GameUtilPreview(AppContext& ctx) : ctx_(ctx) {}

  // base_X + (level - 1) x growth_X for the five base attributes, the secondary attributes
  // as the row gives them; all fifteen names present (a missing field counts 0).
  static AttrTable previewCardData(const json* detailRow, double level);
  // One bonus entry [index, value]: indices 1..15 give the value to their attribute, 16..19 give
  // value x 0.01 x the base's atk, pdef, mdef or hp, 20 all four; any other index nothing.
  static AttrTable getAllPropertyByTable(const AttrTable& base, const json& entry);
  // The fifteen names at 0 plus base + (level - 1) x growth of each flat ability.
  static AttrTable previewEquipPropertyData(const json* equipRow, double level);
  // previewEquipPropertyData plus the extra abilities, percents taken of the piece's own
  // values. The in-team flag and the position do not change the result.
  AttrTable getEquipPropertyByFujiaSort(const Id& equipCid, double level, bool inTeam = false,
                                        int position = 0) const;
  // A soldier's refinement row (refine "_" level) and extra abilities, by attribute index.
  AttrBuff getSoldierBaseAndExtPropertyData(const json* equipRow, double level) const;
  // The full card preview. `inTeam` is set only for a card whose character stands in the
  // alignment; `leaderSkin` (leader id and skin step) is accepted and not used.
  AttrTable getCardPropertyByChainEquipStepSkin(const Id& cid, double level, bool inTeam,
                                                const json& leaderSkin = json()) const;
  StepUpGains previewStepUpData(const Id& cid, double level) const;
  // A card table {level, c_id}.
  GaiShuData previewGaiShuData(const json& card) const;
  // Mode "equip_level_up": (level - 1) x growth; "equip_detail_data": base + that; at position
  // id (1..6) of the six values.
  static SixValues previewEquipChange(const json& ability, double level, std::string_view mode);
  SixValues previewEquipStepUpChange(const Id& equipCid, double level) const;
  // The record's two abilities at a level, named from EQUIP_ABILITY_TABLE.
  static EquipAttributeValue getEquipAttributeValue(const json& record, double level);
  // The exp that fills the card's level; a card table {level, quality, base_type}.
  double getLevelMaxExp(const json& card) const;
  // Feeding the listed owned cards to a card table {level, exp, quality, base_type}.
  CardLevelPreview previewCardLevel(const json& card, const json& materialIds) const;
  // The exp as exp items 10, 9, 8 and 7 (largest first): a list of [3, item id, count]; a
  // remainder below the smallest item is dropped.
  json disposeExpToItems(double exp) const;

 private:
  AppContext& ctx_;
};

}  // namespace game
