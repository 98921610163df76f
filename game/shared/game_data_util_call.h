// The player state and config tables one rule call reads, and the team-wide results it shares
// among the cards it computes. Made afresh by every public rule operation; nothing outlives it.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shared/game_data_util.h"
#include "game/shared/game_data_util_detail.h"

namespace game {
class AppContext;
class GameData;
}  // namespace game

namespace game::rules {

struct Call {
  explicit Call(AppContext& ctx);

  Tables tables;
  const GameData* data = nullptr;  // null while the context has no player state
  TablePtr team, assistant, equipPos, cards, equips;

  // Team-wide results, computed at most once per call.
  std::optional<AttrTable> battleMaster, assistants;
  std::optional<json> leader;
  std::optional<std::vector<std::string>> characters;

  // An entry that names a card ("0" open and "-1" locked do not).
  static bool holdsCard(const json& entry);
  // Owned records by id (nullptr when not owned).
  const json* card(const json& id) const;
  const json* equip(const json& id) const;
  // The alignment entry at a position 1..9, and the owned card standing there.
  const json* teamEntry(int position) const;
  const json* teamCard(int position) const;
  // The equip_pos row of a position key ("0".."8"), and the owned piece in a slot.
  const json* slotsAt(std::string_view pos) const;
  const json* slotPiece(const json& slot) const;
  // Config rows of records.
  const json* detailOf(const json& card);
  const json* characterIdOf(const json& card);
  const json* equipRowOf(const json& piece);
  const json* familyOf(const json& piece);
  // The characters of the alignment's cards (reserves included), as text.
  const std::vector<std::string>& teamCharacters();
};

}  // namespace game::rules
