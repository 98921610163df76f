// The attribute rules over one call's records and tables (game/rules/call.h): a card kind at a
// level, the final attributes of an owned card with every bonus it earns in the player's
// line-up (chains, team battle master, assistants, the equipment worn at its position with
// suits and the equipment battle master, the leader skill, portraits) and the equipment's
// attributes. The client's `game_data_util` and the realm's combat value both read them.
//
// Arithmetic is in doubles. Percent bonuses act only on atk, pdef, mdef and hp, as
// floor(value x (100 + percent) / 100) after the flat values of the same step.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/rules/attr_table.h"
#include "game/rules/call.h"

namespace game {

// The other c_id and level a preview asks `getCardAttrsById` for (the base step only).
struct CardAttrsOverride {
  std::optional<json> c_id;
  std::optional<double> lv;
};

namespace rules {

// The line-up's positions, reserves included.
inline constexpr int kTeamPositions = 9;

// The card kind `cid` at a level: base_X + growth_X x (level - 1) for the five base attributes
// and the kind's ten secondary attributes; all fifteen present (a missing field counts 0).
AttrTable baseAttrs(Call& call, const json* cid, double level);
// The final attributes of an owned card record.
AttrTable cardAttrs(Call& call, const json& card, const CardAttrsOverride& override);
// The chains complete for the attribute rule for the card at a position key ("0".."8").
std::vector<std::string> chainsAt(Call& call, std::string_view pos);
// The battle_master ids achieved: the history, then the rows met now (ids as numbers).
json battleMasters(Call& call);
AttrTable battleMasterAttrs(Call& call);
// atk, pdef, mdef and hp totals of the active assistants, the same for every team card.
AttrTable assistantBuff(Call& call);
// The leader card's leader-skill bonus list, or null.
json leaderEffect(Call& call);
// The portrait bonuses; with a profession also the current portrait's bonuses for it.
AttrBuff headBuff(Call& call, std::optional<double> profession);

// The pieces worn at a position, each with its equip row, read once for all the position's
// rules.
struct Worn {
  struct Piece {
    const json* record;
    const json* row;
    const json* family;
  };
  std::vector<Piece> pieces;
  bool allSix = false;  // the six slots all hold an owned piece
};
Worn wornAt(Call& call, std::string_view pos);
// An equip row at a level.
AttrBuff equipAttrs(Call& call, const json* equipRow, double level);
// The equip_battle_master keys met by the worn pieces.
json equipBattleMasters(Call& call, const Worn& worn);
// Suit id -> number of its parts worn with exactly the part's quality.
std::vector<std::pair<std::string, int>> suitCounts(Call& call, const Worn& worn);
AttrBuff suitAttrs(Call& call, const Worn& worn);
// The attributes of the equipment worn at a position key, with suits, the card's star bonus
// and the equipment battle master.
AttrTable equipAttrsAt(Call& call, std::string_view pos);

}  // namespace rules
}  // namespace game
