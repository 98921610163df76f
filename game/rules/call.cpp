// The records and tables of one rule call.
#include "game/rules/call.h"

#include "game/game_config_field.h"

namespace game::rules {

namespace cf = game_config_field;

// With null records the early return leaves every table pointer empty and hasPlayer false, so the
// lookups below find nothing while the config tables stay usable.
Call::Call(TableSource source, const PlayerRecords* records) : tables(std::move(source)) {
  if (!records) return;
  // Assigns just the PlayerRecords base; tables and the cached team-wide results are left as they
  // were.
  static_cast<PlayerRecords&>(*this) = *records;
  hasPlayer = true;
}

const std::vector<std::string>& Call::teamCharacters() {
  if (characters) return *characters;
  // Set before the scan, so a team without cards is remembered as an empty list and not scanned
  // again.
  characters.emplace();
  if (team && team->is_array()) {
    for (const json& entry : *team) {
      const json* c = holdsCard(entry) ? card(entry) : nullptr;
      if (!c) continue;
      // Repeats are kept, since chainsAt tests only for membership.
      if (IdText id(characterIdOf(*c)); id) characters->push_back(id.str());
    }
  }
  return *characters;
}

namespace {
// An owned record by its id (nullptr when the records hold none of that id).
const json* owned(const TablePtr& records, const json& id) {
  if (!records || !records->is_object()) return nullptr;
  IdText key(id);
  if (!key) return nullptr;
  auto it = records->find(key.view());
  return it == records->end() ? nullptr : &*it;
}
}  // namespace

const json* Call::card(const json& id) const { return owned(cards, id); }
const json* Call::equip(const json& id) const { return owned(equips, id); }
const json* Call::combiner(const json& id) const { return owned(combiners, id); }

bool Call::holdsCard(const json& entry) {
  IdText id(entry);
  return id && id.view() != "0" && id.view() != "-1";
}

// Positions count from 1 and the array from 0: position key "0" is position 1, element 0.
const json* Call::teamEntry(int position) const { return element(team.get(), position - 1); }

const json* Call::teamCard(int position) const {
  const json* e = teamEntry(position);
  return e && holdsCard(*e) ? card(*e) : nullptr;
}

const json* Call::slotsAt(std::string_view pos) const {
  if (!equipPos || !equipPos->is_object()) return nullptr;
  auto it = equipPos->find(pos);
  // Rows that are no array are dropped here, so callers can loop over the slots and take their
  // size unchecked.
  return it == equipPos->end() || !it->is_array() ? nullptr : &*it;
}

const json* Call::slotPiece(const json& slot) const {
  IdText id(slot);
  if (!id || id.view() == "0") return nullptr;
  return equip(slot);
}

const json* Call::detailOf(const json& card) { return tables.row(cf::character_detail, field(&card, "c_id")); }

const json* Call::characterIdOf(const json& card) {
  // The record's own character_id wins; the config row is the fallback.
  if (const json* c = field(&card, "character_id")) return c;
  return field(detailOf(card), "character_id");
}

const json* Call::equipRowOf(const json& piece) { return tables.row(cf::equip, field(&piece, "c_id")); }

const json* Call::familyOf(const json& piece) {
  // Same precedence as characterIdOf; chains and suit parts both match on this family.
  if (const json* f = field(&piece, "equip_id")) return f;
  return field(equipRowOf(piece), "equip_id");
}

}  // namespace game::rules
