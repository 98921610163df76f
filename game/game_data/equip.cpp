// Owned equipment, the six slots of every team position (equip_pos), equip_sort and formation.
#include <algorithm>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_data/detail.h"
#include "game/game_mark_data.h"
#include "game/shared/debug.h"

namespace game {

namespace {
// The equipment type of a piece: `sort` of the equip_info row of its equip_id.
double pieceType(const json& piece, const TablePtr& infoTable) {
  // A missing info row or sort field yields 0, which getEquipDataByEquipType treats as having no
  // type.
  return gd::numField(gd::row(infoTable, engine::loose::field(piece, "equip_id")), "sort");
}
}  // namespace

void GameData::setEquipDataByJsonData(const json& equips) {
  if (equips.is_null()) return;
  // Must run before the assignment below, because it is handed the old contents together with
  // their pins.
  releaseAllPinned(*equips_, equipPins_);
  *equips_ = gd::asMap(equips);
  json::array_t ids;
  ids.reserve(equips_->size());
  // The id list is rebuilt from the map keys, so both hold the same pieces; key order stands only
  // until the sort.
  for (auto it = equips_->begin(); it != equips_->end(); ++it) ids.emplace_back(it.key());
  *equipIds_ = std::move(ids);
  sortEquips();
  cclog("setEquipDataByJsonData count", static_cast<int>(equips_->size()));
}

// Shared by the single and batch updates. It does not call sortEquips, which lets the batch sort
// once after its last record.
void GameData::mergeEquip(const std::string& id, const json& record) {
  storeOwned(*equips_, *equipIds_, equipPins_, "equip", id, record);
}

void GameData::updateOneEquipDataByJsonData(const std::string& key, const json& record) {
  if (record.is_null()) return;
  mergeEquip(key, record);
}

void GameData::updateMoreEquipDataByJsonData(const json& records) {
  if (records.is_null()) return;
  if (records.is_object()) {
    for (auto it = records.begin(); it != records.end(); ++it) {
      // A null record is skipped and does not remove the piece.
      if (!it->is_null()) mergeEquip(it.key(), *it);
    }
  }
  sortEquips();
  cclog("updateMoreEquipDataByJsonData", static_cast<int>(records.size()), getEquipCount());
}

// A null id does nothing; otherwise the id goes through the same removal as a batch, as a list of
// one.
void GameData::removeOneEquipDataById(const Id& id) {
  if (id) removeOwned(*equips_, *equipIds_, equipPins_, "equip", {id.str()});
}

void GameData::removeMoreEquipDataByIdTable(const json& ids) {
  if (!ids.is_array()) return;
  // Ids may be given as numbers or text; idTexts drops entries that are neither usable.
  removeOwned(*equips_, *equipIds_, equipPins_, "equip", gd::idTexts(ids));
  cclog("equip count after removal", getEquipCount());
}

void GameData::equipSortByTypeName(std::optional<std::string_view> name) {
  // Passing no name clears the chosen order, and the list is sorted again in either case.
  equipSortType_ = name ? std::optional<std::string>(std::string(*name)) : std::nullopt;
  sortEquips();
}

// Counts the id list, not the map, which makes it the right bound for getEquipDataByIndex.
int GameData::getEquipCount() const { return static_cast<int>(equipIds_->size()); }

// An unknown or null id gives an empty entry. For a known piece, the config and info rows can
// still be nullptr when the tables lack them.
EquipEntry GameData::getEquipDataById(const Id& id) const {
  EquipEntry entry;
  if (!id) return entry;
  auto it = equips_->find(id.str());
  if (it == equips_->end()) return entry;
  entry.equip = &*it;
  entry.pin = pinRecord(equipPins_, id.str());
  // The table handles are stored beside the row pointers so that the rows stay alive as long as
  // the entry does.
  entry.configTable = config("equip");
  entry.config = gd::row(entry.configTable, engine::loose::field(*it, "c_id"));
  entry.infoTable = config("equip_info");
  entry.info = gd::row(entry.infoTable, engine::loose::field(*it, "equip_id"));
  return entry;
}

EquipEntry GameData::getEquipDataByIndex(int index) const {
  // Indexes start at 1: index 1 reads element 0 of the sorted id list, and anything outside 1 to
  // the count gives an empty entry.
  if (index < 1 || index > getEquipCount()) return {};
  return getEquipDataById(Id((*equipIds_)[index - 1]));
}

// Looks in the caller's pool instead of the owned map. The first pointer refers into that pool, so
// the pool must outlive it.
std::pair<const json*, const json*> GameData::getEquipDataByIdFromPool(const Id& id,
                                                                        const json& pool) const {
  if (!id || !pool.is_object()) return {nullptr, nullptr};
  auto it = pool.find(id.str());
  if (it == pool.end()) return {nullptr, nullptr};
  return {&*it, gd::row(config("equip"), engine::loose::field(*it, "c_id"))};
}

std::pair<json*, const json*> GameData::getEquipDataByCId(const Id& cid) const {
  if (!cid) return {nullptr, nullptr};
  json* found = nullptr;
  for (auto it = equips_->begin(); it != equips_->end(); ++it) {
    // The loop does not stop at a match, so with several pieces of the same c_id the last one in
    // key order is returned.
    if (gd::sameId(engine::loose::field(*it, "c_id"), cid.str())) found = &*it;
  }
  // The config row is looked up even when no such piece is owned, so the second pointer can be set
  // while the first is nullptr.
  return {found, gd::row(config("equip"), cid.str())};
}

// The type of a piece is read from equip_info (where the equipment order reads it), for the
// two queries below as well.
int GameData::getEquipCountByCid(const Id& cid, const Id& exclude) const {
  if (!cid) return 0;
  TablePtr equipTable = config("equip"), infoTable = config("equip_info");
  int count = 0;
  for (auto it = equips_->begin(); it != equips_->end(); ++it) {
    // The excluded piece is left out even if it matches and is not worn.
    if (it.key() == exclude.str()) continue;
    if (!gd::sameId(engine::loose::field(*it, "c_id"), cid.str())) continue;
    if (!gd::row(equipTable, cid.str())) continue;
    // The type doubles as the slot number, so only that slot is searched in each team position. A
    // type of 0 is no valid slot, and such a piece counts as not worn.
    const int type = engine::loose::wholeInt(pieceType(*it, infoTable));
    if (!equipInEquipPos(type, it.key()).worn) ++count;
  }
  return count;
}

std::vector<std::string> GameData::getEquipDataByEquipType(std::optional<int> type) const {
  std::vector<std::string> out;
  TablePtr infoTable = config("equip_info");
  // Walking the id list keeps the current equipment order in the result; ids without a record are
  // passed over.
  for (const json& id : *equipIds_) {
    const json* piece = id.is_string() ? gd::member(*equips_, id.get_ref<const std::string&>())
                                       : nullptr;
    if (!piece) continue;
    const double t = pieceType(*piece, infoTable);
    if (t == 0) continue;
    // No type or -1 accepts every type, but pieces of type 0 have already been dropped above.
    if (type && *type != -1 && t != *type) continue;
    out.push_back(id.get<std::string>());
  }
  return out;
}

void GameData::setEquipPosDataByJsonData(const json& equipPos) {
  if (equipPos.is_null()) return;
  json rows = gd::asMap(equipPos);
  for (json& row : rows) {
    // Surplus entries are cut off so that no row exceeds kEquipSlots; shorter rows keep their
    // length, and readers must check it.
    if (row.is_array() && row.size() > kEquipSlots) row.erase(row.begin() + kEquipSlots, row.end());
  }
  *equipPos_ = std::move(rows);
}

void GameData::setEquipPosData(JsonPtr equipPos) {
  // Adopts the caller's object without copying or trimming, so later changes through either
  // pointer are seen by both. Null keeps the present one.
  if (equipPos) equipPos_ = std::move(equipPos);
}

// Positions whose row is missing are skipped.
EquipPlace GameData::equipInEquipPos(std::optional<int> slot, const Id& equipId) const {
  EquipPlace place;
  if (!slot || !equipId || *slot < 1 || *slot > kEquipSlots) return place;
  for (int p = 1; p <= kTeamPositions; ++p) {
    // Positions count from 1 but the row keys count from 0: position 1 is stored under "0".
    const json* row = gd::member(*equipPos_, std::to_string(p - 1));
    if (!row || !row->is_array() || static_cast<int>(row->size()) < *slot) continue;
    // Slots also count from 1, so slot 3 reads element 2. The first position holding the piece
    // wins.
    if (gd::sameId((*row)[*slot - 1], equipId.str())) {
      place.worn = true;
      place.row = row;
      place.position = p;
      CardEntry card = getTeamCardDataByPos(p);
      // A position without a card still reports the piece as worn, only with cardId left unset.
      if (card) place.cardId = gd::textField(*card.card, "id");
      return place;
    }
  }
  return place;
}

// Counts the suit parts worn at one position. A missing position row or suit gives 0.
int GameData::getEquipSuitActivedCount(int position, const Id& suitId) const {
  const json* row = gd::member(*equipPos_, std::to_string(position - 1));
  const json* suit = gd::row(config("equip_suit"), suitId.str());
  if (!row || !row->is_array() || !suit) return 0;
  const json* parts = engine::loose::find(*suit, "part");
  if (!parts || !parts->is_array()) return 0;
  TablePtr equipTable = config("equip"), infoTable = config("equip_info");
  int count = 0;
  for (const json& part : *parts) {
    if (!part.is_array() || part.size() < 2) continue;
    // The first element of a part is an equip_id, and its info row tells which slot to look in.
    const int slot = engine::loose::wholeInt(gd::numField(gd::row(infoTable, part[0]), "sort"));
    if (slot < 1 || slot > static_cast<int>(row->size())) continue;
    const std::string worn = gd::text((*row)[slot - 1]);
    if (worn.empty() || worn == "0") continue;  // an empty slot never counts
    const json* piece = gd::member(*equips_, worn);
    if (!piece) continue;
    if (!gd::sameId(engine::loose::field(*piece, "equip_id"), gd::text(part[0]))) continue;
    const json* cfg = gd::row(equipTable, engine::loose::field(*piece, "c_id"));
    // Quality must be equal, not merely reached: a part [101, 4] counts for a worn piece of
    // equip_id 101 with quality 4, but not with quality 5.
    if (gd::numField(cfg, "quality") == gd::num(part[1])) ++count;
  }
  return count;
}

std::array<json*, GameData::kEquipSlots> GameData::getEquipDataByCardId(const Id& cardId) const {
  // All slots start as nullptr and stay so when the card is not in the team, the slot is empty or
  // the piece is not owned.
  std::array<json*, kEquipSlots> out{};
  std::optional<int> position = getTeamPosById(cardId);
  if (!position) return out;
  const json* row = gd::member(*equipPos_, std::to_string(*position - 1));
  if (!row || !row->is_array()) return out;
  // Bounded by both sizes, because a short row has fewer entries and a row set through
  // setEquipPosData is not trimmed.
  for (std::size_t s = 0; s < row->size() && s < out.size(); ++s) {
    const json& worn = (*row)[s];
    if (!worn.is_string() && !worn.is_number()) continue;
    out[s] = gd::member(*equips_, gd::text(worn));
  }
  return out;
}

void GameData::setEquipSortDataByJsonData(const json& node) {
  if (node.is_null()) return;
  // The value is kept as given, whatever its kind; only null is ignored.
  equipSort_ = node;
  cclog2(equipSort_, "equip_sort");
}

void GameData::setFormationDataByJsonData(const json& node) {
  // Null keeps the present formation, while any other value that is not an object empties it.
  if (node.is_null()) return;
  *formation_ = gd::asMap(node);
  cclog("formation", formation_->dump());
}

void GameData::updateOwnFormationDataByJsonData(const json& node) {
  const json* own = engine::loose::find(node, "own");
  if (!own) return;
  // Writing by key into a list or scalar would throw, so the formation is made an object first.
  // Its other keys are left alone.
  if (!formation_->is_object()) *formation_ = json::object();
  (*formation_)["own"] = *own;
}

}  // namespace game
