// The player records and config tables one rule call reads, and the team-wide results it
// shares among the cards it computes. Made afresh by every rule operation; nothing outlives it.
// The client fills the records from its player store, the realm from the records it keeps:
// both are the objects of the cards_open reply (and user_status).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/attr_table.h"
#include "game/rules/rule_helpers.h"

namespace game::rules {

// The player's records the attribute and combat rules read (nullptr: none).
struct PlayerRecords {
  TablePtr team;              // alignment: the nine positions' entries, "0" open, "-1" locked
  TablePtr assistant;         // the assistant positions' entries
  TablePtr equipPos;          // equip_pos: position key "0".."8" -> the six slots' equip ids
  TablePtr cards;             // card id -> card record
  TablePtr equips;            // equip id -> equipment record
  TablePtr battleMasterHist;  // battle_master_hist: the battle-master ids met before
  TablePtr assisActive;       // assis_active: per assistant position, whether it is active
  TablePtr userStatus;        // user_status (the portraits)
  TablePtr combiners;         // combiner id -> combiner record
  TablePtr combinersInUse;    // combiner_in_use: the fielded combiner ids
  std::optional<std::string> leaderId;  // leader_card_id
};

struct Call : PlayerRecords {
  // Without records (nullptr) every rule finds no player: no cards, no bonuses.
  Call(TableSource source, const PlayerRecords* records);

  Tables tables;
  bool hasPlayer = false;

  // Team-wide results, computed at most once per call.
  std::optional<AttrTable> battleMaster, assistants;
  std::optional<json> leader;
  std::optional<std::vector<std::string>> characters;

  // An entry that names a card ("0" open and "-1" locked do not).
  static bool holdsCard(const json& entry);
  // Owned records by id (nullptr when not owned).
  const json* card(const json& id) const;
  const json* equip(const json& id) const;
  const json* combiner(const json& id) const;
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
