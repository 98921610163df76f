// `game_data_util`: the attribute rules of the game and the combat value built on them.
//
// A card kind's attributes at a level; the final attributes of an owned card with every bonus
// it earns in the player's line-up (chains, team battle master, assistants, the equipment worn
// at its position with suits and the equipment battle master, the leader skill, portraits);
// the attributes of an equipment piece; which battle-master rows the line-up and a position
// meet; and the combat values of cards, combiners and the whole line-up.
//
// The rules themselves are game/rules/ (shared with the realm); these operations run them over
// the player state (ctx.game_data) and the config tables as they are, and return fresh tables.
// Nothing is kept or cached between calls. Within one call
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

#include "game/rules/attr_table.h"
#include "game/rules/card_attrs.h"
#include "game/rules/combat.h"

namespace game {

class AppContext;
class GameData;
class Id;
using json = nlohmann::json;


class GameDataUtil {
 public:
  explicit GameDataUtil(AppContext& ctx);
  GameDataUtil(const GameDataUtil&) = delete;
  GameDataUtil& operator=(const GameDataUtil&) = delete;

  // ---- bonus arithmetic (game/rules/attr_table.h) -----------------------------------------
  static AttrBuff& updateBuff(const json& list, AttrBuff& buff) { return rules::updateBuff(list, buff); }
  static AttrBuff updateBuff(const json& list) { return rules::updateBuff(list); }
  static AttrTable& calcAttrsBuff(const AttrBuff& buff, AttrTable& table) {
    return rules::calcAttrsBuff(buff, table);
  }
  static AttrTable calcAttrsBuff(const AttrBuff& buff) { return rules::calcAttrsBuff(buff); }
  // A new table: a copy of a with each value of b added (missing names count 0).
  static AttrTable add_table(const AttrTable& a, const AttrTable& b) {
    AttrTable out = a;
    out.addAll(b);
    return out;
  }
  // a with each value of b added in place.
  static AttrTable& update_table(AttrTable& a, const AttrTable& b) { return a.addAll(b); }
  static bool compare_table(const QualityStarStep& a, const QualityStarStep& b) {
    return rules::compare_table(a, b);
  }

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
  static std::int64_t cardCombatValue(const AttrTable& attrs, double multiplier = 1) {
    return rules::cardCombatValue(attrs, multiplier);
  }
  // The combat value of a combiner with these server attributes.
  static std::int64_t combinerCombatValue(const json& attrs, double multiplier = 1) {
    return rules::combinerCombatValue(attrs, multiplier);
  }

 private:
  AppContext& ctx_;
};

}  // namespace game
