/*
 * Keeps the player's cards, equipment, team places and status record as json trees, and answers
 * lookups on them joined with config rows. Cards and equipment each live twice: a map from id to
 * record, and an ordered id list that index lookups and sorting work on, so an insert or removal
 * has to touch both. Places are counted from 1 by callers, while the team list and the
 * worn-equipment rows are keyed from 0. The sort methods build numeric keys from record, config
 * row and place, then rewrite the id list.
 */
#include "game/game_player_data.h"

#include <algorithm>

#include "game/context.h"
#include "game/game_config_field.h"
#include "game/game_data.h"
#include "game/shared/debug.h"
#include "game/rules/rule_helpers.h"

namespace game {

namespace cf = game_config_field;
using rules::field;
using rules::IdText;
using rules::num;
using rules::numField;
using rules::sameId;

namespace {

JsonPtr makeObject() { return std::make_shared<json>(json::object()); }
JsonPtr makeList() { return std::make_shared<json>(json::array()); }

// Linear scan by id text; a null or non-array list counts as not holding the id.
bool listHas(const JsonPtr& list, std::string_view id) {
  if (!list || !list->is_array()) return false;
  for (const json& e : *list) {
    if (sameId(e, id)) return true;
  }
  return false;
}

// Drops the first match alone and returns at once, since erase invalidates the iterator the loop
// runs on.
void removeFromList(json& list, std::string_view id) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (sameId(*it, id)) {
      list.erase(it);
      return;
    }
  }
}

// The result points into the table, so the caller must hold the table's shared_ptr for as long as
// it uses the row. A null table, a null key or an unusable id all give nullptr, which lets lookups
// be chained without checks in between.
const json* rowOf(const std::shared_ptr<json>& table, const json* key) {
  if (!table || !table->is_object() || !key) return nullptr;
  IdText k(*key);
  if (!k) return nullptr;
  auto it = table->find(k.view());
  return it == table->end() ? nullptr : &*it;
}

// A record's level: `lv` in this model, `level` in the live records.
double levelOf(const json& record) {
  // `lv` wins whenever it is present; `level` is read as the fallback.
  if (const json* lv = field(&record, "lv")) return num(*lv);
  return numField(&record, "level");
}

// Sort keys, compared descending one after the other; a record without its config row comes
// before every record with one (so the order stays a strict one).
struct SortKey {
  // Set when the record or its config row was not found; it outranks the whole key list.
  bool missing = false;
  std::vector<double> keys;
  std::string id;
};

// Strict "comes earlier" test for the sort. {2, 3, 10} goes before {0, 5, 99} because the first
// differing key decides. Equal keys return false both ways, so the stable sort keeps their present
// order.
bool before(const SortKey& a, const SortKey& b) {
  if (a.missing != b.missing) return a.missing;
  for (std::size_t i = 0; i < a.keys.size() && i < b.keys.size(); ++i) {
    if (a.keys[i] != b.keys[i]) return a.keys[i] > b.keys[i];
  }
  return false;
}

// Sorts positions instead of the keys themselves, then rebuilds the list from the key ids. `keys`
// must therefore hold one entry per id; an id without one would vanish. The rebuilt list holds ids
// as text, even where numbers stood before.
void sortIds(json& ids, const std::vector<SortKey>& keys) {
  std::vector<std::size_t> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t x, std::size_t y) { return before(keys[x], keys[y]); });
  json sorted = json::array();
  for (std::size_t i : order) sorted.push_back(keys[i].id);
  ids = std::move(sorted);
}

}  // namespace

GamePlayerData::GamePlayerData(AppContext& ctx) : ctx_(ctx) { init(); }

std::shared_ptr<json> GamePlayerData::config(std::string_view name) const {
  return ctx_.config.getConfigTable(name);
}

// Puts new containers in place instead of clearing the old ones, so a JsonPtr copied earlier still
// sees the old data.
void GamePlayerData::init() {
  cards_ = makeObject();
  cardIds_ = makeList();
  team_ = makeList();
  equips_ = makeObject();
  equipIds_ = makeList();
  equipPos_ = makeObject();
  equipSort_ = makeObject();
  formation_ = makeObject();
  userStatus_ = makeObject();
  assistant_ = makeList();
}

// The order matters: the default card sort reads the team and the assistants, and the default
// equipment sort reads the worn places, so these are stored before the cards and the pieces that
// are sorted by them. A null part leaves its store as it was.
void GamePlayerData::updateCardsOpenByJsonData(const json& data) {
  if (!data.is_object()) return;
  auto part = [&](std::string_view key) -> const json& { return rules::fieldOr(&data, key); };
  setAssistantByJsonData(part("assistant"));
  setTeamByJsonData(part("alignment"));
  setEquipPosDataByJsonData(part("equip_pos"));
  setFormationDataByJsonData(part("formation"));
  setOpenPositionDataByJsonData(part("open_position"));
  setCardsByJsonData(part("cards"));
  setEquipDataByJsonData(part("equip"));
}

// ---- cards -----------------------------------------------------------------------------------

void GamePlayerData::setCardsByJsonData(const json& cards) {
  // Null means "not sent" and keeps the present cards; any other non-object value empties the
  // store.
  if (cards.is_null()) return;
  cards_ = std::make_shared<json>(cards.is_object() ? cards : json::object());
  cardIds_ = makeList();
  // The id list is rebuilt from the map keys so both agree. A whole load marks nothing as new;
  // mergeCard does that for later additions.
  for (auto it = cards_->begin(); it != cards_->end(); ++it) cardIds_->push_back(it.key());
  cclog("cards count", getCardsCount());
  sortCards();
}

// Insert or replace by the record's own id. An existing record is replaced whole, so a field
// absent from the new one is lost. A new id goes to the end of the list, and sorting is left to
// the caller.
void GamePlayerData::mergeCard(const json& record) {
  IdText id(field(&record, "id"));
  if (!id) return;
  const std::string key = id.str();
  // Must be asked before the record is written below, or no card would look new.
  if (!cards_->contains(key)) {
    cardIds_->push_back(key);
    // A new card of quality above 2 is marked new.
    std::shared_ptr<json> details = config(cf::character_detail);
    // The marks and their number share one object, with the number under "count", which has to be
    // there as a number already. The contains test keeps an id from being counted twice.
    if (numField(rowOf(details, field(&record, "c_id")), "quality") > 2 && !newCards_.contains(key)) {
      newCards_[key] = true;
      newCards_["count"] = newCards_["count"].get<int>() + 1;
    }
  }
  (*cards_)[key] = record;
}

// Does not sort: a new card stays last in the list until something sorts it.
void GamePlayerData::updateOneCardDataByJsonData(const json& record) {
  if (record.is_object()) mergeCard(record);
}

// Sorts once after the whole batch instead of once per card.
void GamePlayerData::updateMoreCardDataByJsonData(const json& records) {
  if (!records.is_array()) return;
  for (const json& r : records) {
    if (r.is_object()) mergeCard(r);
  }
  sortCards();
}

// Takes the card out of the id list, the map and the new marks together; an id that is not owned
// changes nothing in the list or the map.
void GamePlayerData::removeOneCardDataById(const Id& id) {
  if (!id) return;
  removeFromList(*cardIds_, id.str());
  cards_->erase(id.str());
  if (newCards_.contains(id.str())) {
    newCards_.erase(id.str());
    // Held at 0 or above, whatever the count was.
    newCards_["count"] = std::max(0, newCards_["count"].get<int>() - 1);
  }
}

void GamePlayerData::removeMoreCardDataByIdTable(const json& ids) {
  if (!ids.is_array()) return;
  // `ids` must not be the live card id list, because each removal erases from that list while this
  // loop walks it.
  for (const json& id : ids) removeOneCardDataById(Id(id));
}

bool GamePlayerData::isNewCardById(const Id& id) const {
  // "count" is the tally stored beside the marks, not a card id.
  return id && id.str() != "count" && newCards_.contains(id.str());
}
int GamePlayerData::getNewCardCount() const { return newCards_["count"].get<int>(); }

// The type is remembered and used by later sorts too. An unknown name is stored as well, and then
// sorting leaves the list as it is.
void GamePlayerData::cardsSortByTypeName(std::string_view name) {
  cardSortType_ = std::string(name);
  sortCards();
}

void GamePlayerData::sortCards() { cardsSortByTypeNameWithTable(cardSortType_, *cardIds_); }

// Sorts a list passed in by the caller, which need not be the player's own. Ids with no owned card
// or no config row come first.
void GamePlayerData::cardsSortByTypeNameWithTable(std::string_view name, json& ids) const {
  if (!ids.is_array()) return;
  if (name != "default" && name != "lv" && name != "quality" && name != "profession") return;
  std::shared_ptr<json> details = config(cf::character_detail);
  std::vector<SortKey> keys;
  keys.reserve(ids.size());
  for (const json& id : ids) {
    SortKey k;
    k.id = IdText(id).str();
    auto it = cards_->find(k.id);
    const json* card = it == cards_->end() ? nullptr : &*it;
    const json* detail = card ? rowOf(details, field(card, "c_id")) : nullptr;
    k.missing = detail == nullptr;
    // levelOf takes a reference, so it needs the null check; numField is handed the possibly null
    // pointers directly.
    const double q = numField(detail, "quality"), c = numField(card, "c_id"), lv = card ? levelOf(*card) : 0;
    if (name == "default") {
      // Team first, then assistants, then the rest; a card in both counts as team. A team card of
      // quality 3 with {2, 3, ...} thus precedes an idle one of quality 5 with {0, 5, ...}.
      const double group = listHas(team_, k.id) ? 2 : listHas(assistant_, k.id) ? 1 : 0;
      k.keys = {group, q, c, lv};
    } else if (name == "lv") {
      k.keys = {lv, q, c};
    } else if (name == "quality") {
      k.keys = {q, c, lv};
    } else {
      // Reached for "profession", which groups by the config row's `race`, highest value first.
      k.keys = {numField(detail, "race"), q, c, lv};
    }
    keys.push_back(std::move(k));
  }
  sortIds(ids, keys);
}

int GamePlayerData::getCardsCount() const { return static_cast<int>(cardIds_->size()); }

// `card` points into the card store and goes stale once that card is removed or the store is
// replaced. The entry carries the config table along to keep `detail` alive. `detail` may be null
// although the card was found.
GamePlayerData::CardEntry GamePlayerData::getCardDataById(const Id& id) const {
  CardEntry e;
  if (!id) return e;
  auto it = cards_->find(id.str());
  if (it == cards_->end()) return e;
  e.card = &*it;
  e.table = config(cf::character_detail);
  e.detail = rowOf(e.table, field(e.card, "c_id"));
  return e;
}

std::optional<std::string> GamePlayerData::getCardIdByIndex(int index) const {
  // Index 1 is the first list element; 0 and anything past the count give no id.
  if (index < 1 || index > getCardsCount()) return std::nullopt;
  return IdText((*cardIds_)[index - 1]).str();
}

GamePlayerData::CardEntry GamePlayerData::getCardDataByIndex(int index) const {
  std::optional<std::string> id = getCardIdByIndex(index);
  return id ? getCardDataById(*id) : CardEntry{};
}

// The reverse of getCardIdByIndex, so the list position is raised by 1.
std::optional<int> GamePlayerData::getIndexByCardId(const Id& id) const {
  if (!id) return std::nullopt;
  for (std::size_t i = 0; i < cardIds_->size(); ++i) {
    if (sameId((*cardIds_)[i], id.str())) return static_cast<int>(i + 1);
  }
  return std::nullopt;
}

// Needs a config row with a positive `exchange_id` as well as the quality. The ids come in map
// order, not in the sorted order of the id list.
std::vector<std::string> GamePlayerData::getCardsDataByQuality(double minQuality) const {
  std::vector<std::string> out;
  std::shared_ptr<json> details = config(cf::character_detail);
  for (auto it = cards_->begin(); it != cards_->end(); ++it) {
    const json* detail = rowOf(details, field(&*it, "c_id"));
    if (detail && numField(detail, "quality") >= minQuality && numField(detail, "exchange_id") > 0) {
      out.push_back(it.key());
    }
  }
  return out;
}

// Slot 3 writes `avail` = 2 into the record's "s_3", creating that entry if it is absent. An
// unknown card is ignored.
void GamePlayerData::activationCardSkill(const Id& id, int slot) {
  if (!id) return;
  auto it = cards_->find(id.str());
  if (it == cards_->end()) return;
  (*it)[fmt::format("s_{}", slot)]["avail"] = 2;
}

// ---- team ------------------------------------------------------------------------------------

void GamePlayerData::setTeamByJsonData(const json& lists) {
  // Null keeps the present team.
  if (lists.is_null()) return;
  const json* first = rules::element(&lists, 0);
  const json* second = rules::element(&lists, 1);
  auto text = [](const json* v) { return v && IdText(*v) ? IdText(*v).str() : std::string("-1"); };
  json team = json::array();
  // Always builds ten places: five from the first list, three from the second, then two empty
  // ones. [[a, b], [c]] becomes a, b, -1, -1, -1, c, -1, -1, -1, -1.
  for (std::size_t i = 0; i < 5; ++i) team.push_back(text(rules::element(first, i)));
  for (std::size_t i = 0; i < 3; ++i) team.push_back(text(rules::element(second, i)));
  team.push_back("-1");
  team.push_back("-1");
  team_ = std::make_shared<json>(std::move(team));
}

// Writes this one place, padding a short list with "-1" first. A card that already stands
// elsewhere is not taken out there, so a move needs a second call for the old place.
void GamePlayerData::setTeamByPosAndCardId(int position, const Id& id) {
  if (position < 1 || position > kPositions || !id) return;
  while (team_->size() < static_cast<std::size_t>(position)) team_->push_back("-1");
  (*team_)[position - 1] = id.str();
}

void GamePlayerData::exchangeTeamDataByTwoPos(int a, int b) {
  // The list is padded up to the larger place after this check, so that both elements exist for
  // the swap.
  if (a < 1 || a > kPositions || b < 1 || b > kPositions || a == b) return;
  while (team_->size() < static_cast<std::size_t>(std::max(a, b))) team_->push_back("-1");
  std::swap((*team_)[a - 1], (*team_)[b - 1]);
  // The worn equipment belongs to the position and moves with the card.
  const std::string ka = std::to_string(a - 1), kb = std::to_string(b - 1);
  // Both rows are copied before the erases below, which destroy the originals. For places 1 and 3
  // these are the rows "0" and "2".
  json rowA = equipPos_->contains(ka) ? (*equipPos_)[ka] : json();
  json rowB = equipPos_->contains(kb) ? (*equipPos_)[kb] : json();
  equipPos_->erase(ka);
  equipPos_->erase(kb);
  // A place that had no row hands on none, instead of leaving a null row at the other place.
  if (!rowB.is_null()) (*equipPos_)[ka] = std::move(rowB);
  if (!rowA.is_null()) (*equipPos_)[kb] = std::move(rowA);
}

GamePlayerData::CardEntry GamePlayerData::getTeamCardDataByPos(int position) const {
  const json* e = rules::element(team_.get(), static_cast<std::size_t>(position - 1));
  // Both "0" and "-1" stand for an empty place.
  if (position < 1 || !e || sameId(*e, "0") || sameId(*e, "-1")) return {};
  return getCardDataById(Id(*e));
}

int GamePlayerData::getTeamFrontRowCount() const {
  // Looks at the first five places, those filled from the first list in setTeamByJsonData.
  int count = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    const json* e = rules::element(team_.get(), i);
    if (e && !sameId(*e, "-1")) ++count;
  }
  return count;
}

// ---- equipment -------------------------------------------------------------------------------

bool GamePlayerData::worn(std::string_view id) const {
  // Row keys run from "0" to kPositions - 1; places without a row are skipped.
  for (int p = 0; p < kPositions; ++p) {
    auto it = equipPos_->find(std::to_string(p));
    if (it == equipPos_->end() || !it->is_array()) continue;
    for (const json& slot : *it) {
      if (sameId(slot, id)) return true;
    }
  }
  return false;
}

// No name falls back to "default" when sorting.
void GamePlayerData::equipSortByTypeName(std::optional<std::string_view> name) {
  equipSortType_ = name ? std::optional<std::string>(std::string(*name)) : std::nullopt;
  sortEquips();
}

void GamePlayerData::sortEquips() {
  const std::string name = equipSortType_.value_or("default");
  // An unknown order leaves the list as it is.
  if (name != "default" && name != "lv" && name != "quality" && name != "sort") return;
  std::shared_ptr<json> rows = config(cf::equip);
  std::shared_ptr<json> infos = config(cf::equip_info);
  std::vector<SortKey> keys;
  keys.reserve(equipIds_->size());
  for (const json& id : *equipIds_) {
    SortKey k;
    k.id = IdText(id).str();
    auto it = equips_->find(k.id);
    const json* piece = it == equips_->end() ? nullptr : &*it;
    const json* row = piece ? rowOf(rows, field(piece, "c_id")) : nullptr;
    k.missing = row == nullptr;
    const double q = numField(row, "quality"), c = numField(piece, "c_id"),
                 lv = piece ? levelOf(*piece) : 0;
    if (name == "default") {
      // Worn first, then quality, then the id (its number; text ids sort by quality alone).
      k.keys = {worn(k.id) ? 1.0 : 0.0, q, num(id, 0)};
    } else if (name == "lv") {
      k.keys = {lv, q, c};
    } else if (name == "quality") {
      k.keys = {q, c, lv};
    } else {
      double sort = numField(row, "sort");
      // The piece's own `sort` goes first; if it is 0 or absent, the value comes from the
      // equip_info row named by `equip_id`.
      if (sort == 0) sort = numField(rowOf(infos, field(row, "equip_id")), "sort");
      k.keys = {sort, q, c, lv};
    }
    keys.push_back(std::move(k));
  }
  sortIds(*equipIds_, keys);
}

// Follows the same pattern as the card load: null keeps the store, other non-objects empty it, and
// nothing is marked new.
void GamePlayerData::setEquipDataByJsonData(const json& equips) {
  if (equips.is_null()) return;
  equips_ = std::make_shared<json>(equips.is_object() ? equips : json::object());
  equipIds_ = makeList();
  for (auto it = equips_->begin(); it != equips_->end(); ++it) equipIds_->push_back(it.key());
  sortEquips();
}

// Here the id comes from the caller, not from the record as it does in mergeCard. A known id has
// its record replaced and gets no new mark.
void GamePlayerData::mergeEquip(const std::string& id, const json& record) {
  if (!equips_->contains(id)) {
    equipIds_->push_back(id);
    // Every new piece is marked new.
    if (!newEquips_.contains(id)) {
      newEquips_[id] = true;
      newEquips_["count"] = newEquips_["count"].get<int>() + 1;
    }
  }
  (*equips_)[id] = record;
}

// Does not sort, so a new piece stays last until the next sort.
void GamePlayerData::updateOneEquipDataByJsonData(const std::string& id, const json& record) {
  if (!record.is_null() && !id.empty()) mergeEquip(id, record);
}

void GamePlayerData::updateMoreEquipDataByJsonData(const json& records) {
  // Expects an object from id to record, unlike the card batch, which is an array.
  if (!records.is_object()) return;
  for (auto it = records.begin(); it != records.end(); ++it) mergeEquip(it.key(), *it);
  sortEquips();
}

// Leaves the worn rows alone, so a slot may still name the removed piece; getEquipDataByCardId
// then reports "0" for it.
void GamePlayerData::removeOneEquipDataById(const Id& id) {
  if (!id) return;
  removeFromList(*equipIds_, id.str());
  equips_->erase(id.str());
  if (newEquips_.contains(id.str())) {
    newEquips_.erase(id.str());
    newEquips_["count"] = std::max(0, newEquips_["count"].get<int>() - 1);
  }
}

void GamePlayerData::removeMoreEquipDataByIdTable(const json& ids) {
  if (!ids.is_array()) return;
  for (const json& id : ids) removeOneEquipDataById(Id(id));
}

bool GamePlayerData::isNewEquipById(const Id& id) const {
  return id && id.str() != "count" && newEquips_.contains(id.str());
}
int GamePlayerData::getNewEquipCount() const { return newEquips_["count"].get<int>(); }

int GamePlayerData::getEquipCount() const { return static_cast<int>(equipIds_->size()); }

// The same lifetime rules as in getCardDataById apply: `equip` points into the store, and `table`
// keeps `config` alive.
GamePlayerData::EquipEntry GamePlayerData::getEquipDataById(const Id& id) const {
  EquipEntry e;
  if (!id) return e;
  auto it = equips_->find(id.str());
  if (it == equips_->end()) return e;
  e.equip = &*it;
  e.table = config(cf::equip);
  e.config = rowOf(e.table, field(e.equip, "c_id"));
  return e;
}

GamePlayerData::EquipEntry GamePlayerData::getEquipDataByIndex(int index) const {
  if (index < 1 || index > getEquipCount()) return {};
  return getEquipDataById(Id((*equipIds_)[index - 1]));
}

std::vector<std::string> GamePlayerData::getEquipDataByEquipType(std::optional<int> type) const {
  std::vector<std::string> out;
  std::shared_ptr<json> rows = config(cf::equip);
  std::shared_ptr<json> infos = config(cf::equip_info);
  for (const json& id : *equipIds_) {
    IdText key(id);
    auto it = equips_->find(key.view());
    if (it == equips_->end()) continue;
    const json* row = rowOf(rows, field(&*it, "c_id"));
    double sort = numField(row, "sort");
    if (sort == 0) sort = numField(rowOf(infos, field(row, "equip_id")), "sort");
    // Without a `sort` from either table the piece is left out, even when all types are asked for.
    if (sort == 0) continue;
    // No type or -1 takes every piece that got this far; the result keeps the order of the id
    // list.
    if (!type || *type == -1 || sort == *type) out.push_back(key.str());
  }
  return out;
}

// Counts spare pieces of one config id. With three owned, one worn and another passed as
// `exclude`, the answer is 1.
int GamePlayerData::getEquipCountByCid(const Id& cid, const Id& exclude) const {
  if (!cid) return 0;
  int count = 0;
  for (auto it = equips_->begin(); it != equips_->end(); ++it) {
    if (exclude && it.key() == exclude.str()) continue;
    if (sameId(rules::fieldOr(&*it, "c_id"), cid.str()) && !worn(it.key())) ++count;
  }
  return count;
}

void GamePlayerData::setEquipPosDataByJsonData(const json& equipPos) {
  if (equipPos.is_null()) return;
  // Clearing first makes this a full replacement, whereas updateEquipPosData called alone changes
  // just the places it is given.
  equipPos_ = makeObject();
  updateEquipPosData(equipPos);
}

void GamePlayerData::updateEquipPosData(const json& rows) {
  if (!rows.is_object()) return;
  for (auto it = rows.begin(); it != rows.end(); ++it) {
    // Four slots as text, "0" for an empty one.
    json row = json::array();
    // Short or missing rows are filled up, so a stored row has exactly kSlots entries.
    for (std::size_t i = 0; i < kSlots; ++i) {
      const json* slot = rules::element(&*it, i);
      IdText t(slot);
      row.push_back(t ? t.str() : std::string("0"));
    }
    (*equipPos_)[it.key()] = std::move(row);
  }
}

GamePlayerData::EquipPlace GamePlayerData::equipInEquipPos(const Id& equipId) const {
  EquipPlace place;
  // "0" marks an empty slot and would otherwise match the first row with a free one.
  if (!equipId || equipId.str() == "0") return place;
  for (int p = 0; p < kPositions; ++p) {
    auto it = equipPos_->find(std::to_string(p));
    if (it == equipPos_->end() || !it->is_array()) continue;
    bool here = false;
    for (const json& slot : *it) here = here || sameId(slot, equipId.str());
    if (!here) continue;
    place.worn = true;
    place.row = &*it;
    // Rows count from 0 and team places from 1, hence p + 1.
    CardEntry card = getTeamCardDataByPos(p + 1);
    // The owner's label is the card's own name, then the name in its config row, and with neither
    // the place number as text.
    const json* name = card ? field(card.card, "name") : nullptr;
    if (!name && card) name = field(card.detail, "name");
    place.owner = name ? IdText(*name).str() : fmt::format("{}号位", p + 1);
    return place;
  }
  return place;
}

// Finds the card's place in the team and reads the worn row of the same index: a card third in the
// list uses row "2". Each slot of the result is either the full piece record or "0".
json GamePlayerData::getEquipDataByCardId(const Id& cardId) const {
  json out = json::array({"0", "0", "0", "0"});
  if (!cardId) return out;
  std::optional<std::size_t> position;
  for (std::size_t i = 0; i < team_->size(); ++i) {
    if (sameId((*team_)[i], cardId.str())) {
      position = i;
      break;
    }
  }
  if (!position) return out;
  auto it = equipPos_->find(std::to_string(*position));
  if (it == equipPos_->end() || !it->is_array()) return out;
  for (std::size_t i = 0; i < kSlots && i < it->size(); ++i) {
    IdText id((*it)[i]);
    auto piece = id ? equips_->find(id.view()) : equips_->end();
    if (piece != equips_->end()) out[i] = *piece;
  }
  return out;
}

std::array<int, GamePlayerData::kSlots> GamePlayerData::getNoUseEquipCountTab() const {
  std::array<int, kSlots> counts{};
  std::shared_ptr<json> rows = config(cf::equip);
  std::shared_ptr<json> infos = config(cf::equip_info);
  for (auto it = equips_->begin(); it != equips_->end(); ++it) {
    if (worn(it.key())) continue;
    const json* row = rowOf(rows, field(&*it, "c_id"));
    double sort = numField(row, "sort");
    if (sort == 0) sort = numField(rowOf(infos, field(row, "equip_id")), "sort");
    // Types count from 1 and the array from 0, so type 3 adds to counts[2]. Types outside the
    // range are not counted.
    if (sort >= 1 && sort <= kSlots) ++counts[static_cast<std::size_t>(sort) - 1];
  }
  return counts;
}

void GamePlayerData::setEquipSortDataByJsonData(const json& node) {
  if (!node.is_null()) equipSort_ = std::make_shared<json>(node.is_object() ? node : json::object());
}

void GamePlayerData::setFormationDataByJsonData(const json& node) {
  if (!node.is_null()) formation_ = std::make_shared<json>(node.is_object() ? node : json::object());
}

void GamePlayerData::updateOwnFormationDataByJsonData(const json& node) {
  // Replaces `own` alone; the other formation fields stay, and a node without `own` changes
  // nothing.
  if (const json* own = field(&node, "own")) (*formation_)["own"] = *own;
}

// ---- player record ---------------------------------------------------------------------------

void GamePlayerData::setUserStatusDataByJsonData(const json& status) {
  if (status.is_null()) return;
  userStatus_ = std::make_shared<json>(status.is_object() ? status : json::object());
  // Read from the record just stored; 360 applies when the status has no rate.
  actionPointAddTime_ = numField(userStatus_.get(), "action_point_rate", 360);
}

json GamePlayerData::getUserStatusDataByKey(std::string_view key) const {
  return rules::fieldOr(userStatus_.get(), key);
}

void GamePlayerData::printUserStatusData() const { cclog2(*userStatus_, "user_status"); }

// ---- positions, assistants, battle numbers, items -----------------------------------------------

void GamePlayerData::setOpenPositionDataByJsonData(const json& node) {
  // Null keeps the present list, any other non-array empties it.
  if (!node.is_null()) openPosition_ = node.is_array() ? node : json::array();
}

bool GamePlayerData::getOpenPositionFlagByIndex(const Id& index) const {
  if (!index) return false;
  for (const json& e : openPosition_) {
    if (sameId(e, index.str())) return true;
  }
  return false;
}

void GamePlayerData::setAssistantByJsonData(const json& list) {
  if (!list.is_null()) assistant_ = std::make_shared<json>(list.is_array() ? list : json::array());
}

void GamePlayerData::setBattleCardNumByJsonData(const json& node) {
  if (node.is_null()) return;
  battleCardNum_ = node.is_object() ? node : json::object();
  // The temp values are the baseline for getOpenFormationAlertFlag. They start equal to the real
  // numbers, so the flag is down right after this call.
  battleCardNum_["temp_position_num"] = rules::fieldOr(&battleCardNum_, "position_num");
  battleCardNum_["temp_alternate_num"] = rules::fieldOr(&battleCardNum_, "alternate_num");
}

std::pair<bool, json> GamePlayerData::getOpenFormationAlertFlag() const {
  const json* b = &battleCardNum_;
  // Raised when either number exceeds its baseline, for example 6 positions against a stored 5.
  const bool raised = numField(b, "position_num") > numField(b, "temp_position_num") ||
                      numField(b, "alternate_num") > numField(b, "temp_alternate_num");
  return {raised, rules::fieldOr(b, "position_num")};
}

// Numbers the stacks from 1 across the items. With {"7": [10, 3], "9": [5]}, n = 3 gives "9" and
// 5, and n = 4 gives "0" and 0.
std::pair<std::string, double> GamePlayerData::getItemIdAndCountAt(int n) const {
  JsonPtr items = ctx_.game_data ? ctx_.game_data->getItemsData() : nullptr;
  if (!items || !items->is_object()) return {"0", 0};
  int seen = 0;
  for (auto it = items->begin(); it != items->end(); ++it) {
    if (!it->is_array()) continue;
    for (const json& stack : *it) {
      if (++seen == n) return {it.key(), num(stack)};
    }
  }
  return {"0", 0};
}

bool GamePlayerData::getMaxLvCardFlag() const {
  std::shared_ptr<json> details = config(cf::character_detail);
  std::shared_ptr<json> evolution = config("evolution");
  // These pointers stay valid because the card store is not changed in this method.
  std::vector<const json*> owned;
  for (auto it = cards_->begin(); it != cards_->end(); ++it) {
    if (numField(rowOf(details, field(&*it, "c_id")), "character_ID") == 38) owned.push_back(&*it);
  }
  // A single such card is not enough, whatever its level.
  if (owned.size() <= 1) return false;
  for (const json* card : owned) {
    const json* detail = rowOf(details, field(card, "c_id"));
    // The evolution row is chosen by the card's config quality, so each card is held against the
    // `need_level` of its own quality. One card reaching it is enough.
    const json* row = rowOf(evolution, field(detail, "quality"));
    if (row && levelOf(*card) >= numField(row, "need_level")) return true;
  }
  return false;
}

}  // namespace game
