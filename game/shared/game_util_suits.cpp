// The suit part list of the suit pop, the representative piece of a part, the preview's suit
// bonus, and the older four-slot evaluation.
#include "game/shared/game_util_suits.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_config_field.h"
#include "game/game_data.h"
#include "game/shared/game_data_util_call.h"
#include "game/shared/game_util_preview.h"

namespace game {

namespace cf = game_config_field;
using rules::Call;
using rules::element;
using rules::field;
using rules::IdText;
using rules::listSize;
using rules::num;
using rules::numField;
using rules::sameId;

namespace {

// The part list [equip_id, quality]... of a suit; nullptr without a row or a list.
const json* partsOf(Call& call, const json* equipRow) {
  const json* parts = field(call.tables.row(cf::equip_suit, field(equipRow, "suit")), "part");
  return parts && parts->is_array() ? parts : nullptr;
}

}  // namespace

// A record passed in wins over the lookup by id, and the piece's own id is then read from it when
// equipId is empty. The result keeps the order of the config's part list, with malformed entries
// left out, so an index here need not match the index in the config.
std::vector<SuitPartEntry> GameUtilSuits::getSuitInfo(const Id& equipId, const json* record) const {
  std::vector<SuitPartEntry> out;
  Call call = rules::playerCall(ctx_);
  if (!record && equipId) record = call.equip(json(equipId.str()));
  if (!record) return out;
  const json* row = call.tables.row(cf::equip, field(record, "c_id"));
  const json* parts = partsOf(call, row);
  if (!parts) return out;
  const json& ownFamily = rules::fieldOr(row, "equip_id");
  const std::string pieceId = equipId ? equipId.str() : IdText(field(record, "id")).str();

  const json* pos = field(record, "pos");
  // A missing pos reads as -1, meaning not worn. Position 0 is a real position, the one
  // equipSortIsActive calls position 1.
  const bool worn = pos && num(*pos, -1) >= 0;
  const json* slots = worn ? call.slotsAt(IdText(*pos).view()) : nullptr;
  for (const json& part : *parts) {
    if (!part.is_array() || part.size() < 2) continue;
    const json& family = part[0];
    // The piece's own family is matched without regard to quality and needs no search of the
    // slots.
    if (sameId(family, ownFamily)) {
      out.push_back({pieceId, true, worn});
      continue;
    }
    // The entry starts as a missing part with its representative id; a match among the worn pieces
    // below replaces it whole.
    SuitPartEntry entry{judgeEquipUniqueId(family, num(part[1])), false, false};
    // A worn piece's other parts are looked for at its position, whatever their quality.
    for (std::size_t i = 0; worn && i < listSize(slots); ++i) {
      const json* other = call.slotPiece((*slots)[i]);
      if (other && sameId(rules::fieldOr(call.equipRowOf(*other), "equip_id"), family)) {
        entry = {IdText((*slots)[i]).str(), true, true};
        break;
      }
    }
    out.push_back(std::move(entry));
  }
  return out;
}

// Scans the whole equip table for each call and stops at the first row that fits. With rows of one
// family at quality 4, a row at step 1 is passed over and the one at step 0 gives its key.
std::optional<std::string> GameUtilSuits::judgeEquipUniqueId(const json& equipId, double quality) const {
  rules::Tables tables(rules::configSource(ctx_.config));
  const json* rows = tables.table(cf::equip);
  IdText family(equipId);
  if (!rows || !family) return std::nullopt;
  for (auto it = rows->begin(); it != rows->end(); ++it) {
    const json* row = &*it;
    // NAN equals nothing, so a row without a quality can't match, whatever quality is asked for.
    if (IdText(field(row, "equip_id")) == family.view() && numField(row, "quality", NAN) == quality &&
        numField(row, "step") == 0) {
      return it.key();
    }
  }
  return std::nullopt;
}

std::pair<bool, int> GameUtilSuits::equipSortIsActive(const Id& equipCid, int position) const {
  Call call = rules::playerCall(ctx_);
  const json* parts = equipCid ? partsOf(call, call.tables.row(cf::equip, equipCid.str())) : nullptr;
  // Callers count positions from 1 while the slot table is keyed from 0: position 1 reads the
  // slots under "0".
  const json* slots = call.slotsAt(std::to_string(position - 1));
  int count = 0;
  for (std::size_t p = 0; p < listSize(parts); ++p) {
    const json& part = (*parts)[p];
    if (!part.is_array() || part.size() < 2) continue;
    for (std::size_t i = 0; i < listSize(slots); ++i) {
      const json* piece = call.slotPiece((*slots)[i]);
      if (!piece) continue;
      const json* row = call.equipRowOf(*piece);
      if (sameId(rules::fieldOr(row, "equip_id"), part[0]) &&
          numField(row, "quality", NAN) == num(part[1], NAN)) {
        ++count;
      }
    }
  }
  return {count >= 2, count};
}

AttrTable GameUtilSuits::getEquipSuitAdd(const Id& equipCid, const AttrTable& base, bool inTeam,
                                         int position) const {
  AttrTable bonus;
  if (!inTeam) return bonus;
  // The matched count chooses the list: with 3 matches only effect_3 is read, and effect_2 adds
  // nothing.
  auto [active, count] = equipSortIsActive(equipCid, position);
  if (!active) return bonus;
  rules::Tables tables(rules::configSource(ctx_.config));
  const json* suit = tables.row(cf::equip_suit, rules::fieldOr(tables.row(cf::equip, equipCid.str()), "suit"));
  const json* effect = field(suit, fmt::format("effect_{}", count));
  for (std::size_t i = 0; i < listSize(effect); ++i) {
    // Each entry is worked out on the same unchanged base, so the entries add up and don't
    // compound.
    bonus.addAll(GameUtilPreview::getAllPropertyByTable(base, (*effect)[i]));
  }
  return bonus;
}

// Unlike the other methods, this one reads a part as the key of an equip row, not as a family and
// quality pair. A suit without exactly four parts gives the default result: count 0 and no bonus.
OldSuitResult GameUtilSuits::getEquipSuit(const Id& suitId, const json& wornIds, const json* pool) const {
  OldSuitResult r;
  Call call = rules::playerCall(ctx_);
  const json* suit = suitId ? call.tables.row(cf::suit, suitId.str()) : nullptr;
  const json* parts = field(suit, "part");
  if (listSize(parts) != 4) return r;
  for (std::size_t i = 0; i < 4; ++i) {
    const json* row = call.tables.row(cf::equip, (*parts)[i]);
    if (!row) continue;
    // Stands for the part while it is unmatched; a match below replaces it with the worn piece's
    // row.
    r.parts[i].itemCfg = *row;
    // The worn id of the part's slot; the older rows carry the slot as `sort`, else the
    // family's equip_info does.
    double sort = numField(row, "sort");
    if (sort == 0) sort = numField(call.tables.row(cf::equip_info, field(row, "equip_id")), "sort");
    const std::int64_t slot = engine::loose::wholeNumber(sort);
    // Sort counts from 1 and wornIds from 0, so sort 2 reads wornIds[1]. A sort below 1 has no
    // slot.
    const json* worn = slot >= 1 ? element(&wornIds, static_cast<std::size_t>(slot - 1)) : nullptr;
    if (!worn || sameId(*worn, "0")) continue;
    const json* record = nullptr;
    // A given pool is the only source: a piece it lacks stays unmatched, even when the player owns
    // it.
    if (pool) {
      if (pool->is_object()) {
        IdText key(*worn);
        auto it = key ? pool->find(key.view()) : pool->end();
        record = it != pool->end() ? &*it : nullptr;
      }
    } else {
      record = call.equip(*worn);
    }
    const json* wornRow = record ? call.equipRowOf(*record) : nullptr;
    // Only the family has to agree; quality plays no part here, while equipSortIsActive requires
    // it to be equal.
    if (wornRow && sameId(rules::fieldOr(wornRow, "equip_id"), rules::fieldOr(row, "equip_id"))) {
      ++r.count;
      r.parts[i] = {*wornRow, *record};
    }
  }
  for (int n = 2; n <= 4; ++n) {
    if (r.count < n) break;
    const json* effect = field(suit, fmt::format("effect_{}", n));
    // The lists add up: count 3 takes two entries from effect_2 and two from effect_3. Only
    // effect_4 gives up to four.
    const std::size_t take = std::min<std::size_t>(listSize(effect), n == 4 ? 4 : 2);
    for (std::size_t i = 0; i < take; ++i) {
      const json& e = (*effect)[i];
      if (!e.is_array() || e.size() < 2) continue;
      const int index = rules::wholeIndex(e[0]);
      // Attribute indices run from 1 to 5 and are stored from 0, so index 3 adds to bonus[2]; an
      // index outside that range is skipped.
      if (index >= 1 && index <= 5) r.bonus[index - 1] += num(e[1]);
    }
  }
  return r;
}

}  // namespace game
