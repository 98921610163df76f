// The owned cards: the map CardId -> CardRecord, the id list in the current card order, the
// lookups and the four card orders.
#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_data/detail.h"
#include "game/game_mark_data.h"
#include "game/shared/debug.h"

namespace game {

// Replaces the whole collection: a null argument leaves it as it is, anything else goes through
// gd::asMap and becomes the new store.
void GameData::setCardsByJsonData(const json& cards) {
  if (cards.is_null()) return;
  // Has to run before the new map is assigned: it moves records that callers still hold out of the
  // old map, which the assignment would otherwise destroy under them.
  releaseAllPinned(*cards_, cardPins_);
  cardIds_->clear();
  *cards_ = gd::asMap(cards);
  cardIds_->get_ref<json::array_t&>().reserve(cards_->size());
  // The list starts in map key order. sortCards() then reorders it, unless the current sort name
  // is unknown, in which case key order stays.
  for (auto it = cards_->begin(); it != cards_->end(); ++it) cardIds_->push_back(it.key());
  cclog("setCardsByJsonData count", static_cast<int>(cards_->size()));
  sortCards();
}

// Despite the name, an existing record is replaced as a whole by storeOwned(): a field missing
// from the new record is gone afterwards. Nothing is sorted here, so that batch callers can sort
// once at the end.
void GameData::mergeCard(const json& record) {
  if (record.is_null()) return;
  std::optional<std::string> id = engine::loose::idText(engine::loose::field(record, "id"));
  if (!id) {
    cclog("card update without an id is ignored");
    return;
  }
  storeOwned(*cards_, *cardIds_, cardPins_, "card", *id, record);
}

// No sort follows, so a new card stays at the end of the id list, and a changed one keeps its
// place, until something calls sortCards().
void GameData::updateOneCardDataByJsonData(const json& record) { mergeCard(record); }

void GameData::updateMoreCardDataByJsonData(const json& records) {
  if (records.is_null()) return;
  gd::eachChild(records, [this](const json& record) { mergeCard(record); });
  sortCards();
}

struct RecordPin {
  // A map node keeps its address when it is extracted, so a json pointer taken while the record
  // was in the store stays valid for as long as the pin lives. Empty while the record is still in
  // the store.
  json::object_t::node_type kept;  // the record's map node once the store let go of it
};

// The pins map holds weak references, so a pin lives as long as its holders do. Holders of the
// same id share one pin, which lets a single release serve them all.
RecordPinPtr GameData::pinRecord(RecordPins& pins, const std::string& id) {
  auto [slot, fresh] = pins.try_emplace(id);
  // An existing slot may have outlived its holders; lock() then yields null and the slot is
  // refilled with a new pin.
  if (!fresh) {
    if (RecordPinPtr live = slot->second.lock()) return live;
  }
  RecordPinPtr pin = std::make_shared<RecordPin>();
  slot->second = pin;
  return pin;
}

// Hands the record over to its holders: the slot goes, and with a live pin the map node moves into
// it, so the id is then absent from the records. With no slot or an expired pin the record stays
// in the map. The id list is not touched; that is left to the callers.
void GameData::releasePinned(json& records, RecordPins& pins, const std::string& id) {
  auto slot = pins.find(id);
  if (slot == pins.end()) return;
  // Locked before the slot is erased, since the slot holds the weak reference through which the
  // pin is reached.
  RecordPinPtr pin = slot->second.lock();
  pins.erase(slot);
  if (!pin || !records.is_object()) return;
  auto& map = records.get_ref<json::object_t&>();
  auto it = map.find(id);
  if (it != map.end()) pin->kept = map.extract(it);
}

void GameData::releaseAllPinned(json& records, RecordPins& pins) {
  // Ends because releasePinned() erases the slot it is given even when the pin has expired or the
  // record is not found.
  while (!pins.empty()) {
    const std::string id = pins.begin()->first;  // a copy: releasing erases the slot
    releasePinned(records, pins, id);
  }
}

// Insert or replace. A known id keeps its place in the id list and is not marked again; a new id
// is appended and marked. Neither path sorts.
void GameData::storeOwned(json& records, json& idList, RecordPins& pins,
                          std::string_view markKind, const std::string& id, const json& record) {
  auto it = records.find(id);
  if (it != records.end()) {
    auto slot = pins.find(id);
    if (slot == pins.end() || slot->second.expired()) {
      // Nobody holds the record: replace it where it is.
      if (slot != pins.end()) pins.erase(slot);
      *it = record;
      return;
    }
    // The holder keeps the old record and the store gets a new node. Example: an entry taken for
    // card "7" at level 10 still reads 10 after an update to 11, while a fresh lookup reads 11.
    releasePinned(records, pins, id);
    records[id] = record;
    return;
  }
  // Reached only for an id that the map lacks, which keeps the list free of duplicates and equal
  // to the map's keys, as orderIds() requires.
  idList.push_back(id);
  json& stored = records[id] = record;
  if (ctx_.game_mark_data) ctx_.game_mark_data->markData(markKind, stored, id);
}

// Removes a batch with a single pass over the id list, using a set for the lookups, instead of one
// scan per id.
void GameData::removeOwned(json& records, json& idList, RecordPins& pins,
                           std::string_view markKind, const std::vector<std::string>& ids) {
  if (ids.empty()) return;
  std::unordered_set<std::string> gone(ids.begin(), ids.end());
  auto& list = idList.get_ref<json::array_t&>();
  // remove_if keeps the relative order of the remaining ids, so a sorted list stays sorted and
  // needs no new sort.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const json& entry) {
                              return entry.is_string() &&
                                     gone.count(entry.get_ref<const std::string&>()) > 0;
                            }),
             list.end());
  for (const std::string& id : ids) {
    // Must come before the erase, which would destroy a record that a caller still points to. If
    // the node was moved to its pin, the erase below finds nothing and does no harm.
    releasePinned(records, pins, id);
    records.erase(id);
    // Runs for unknown ids too; it does not depend on a record having been erased.
    if (ctx_.game_mark_data) ctx_.game_mark_data->unMarkData(markKind, id);
  }
}

void GameData::removeOneCardDataById(const Id& id) {
  if (!id) return;
  removeOwned(*cards_, *cardIds_, cardPins_, "card", {id.str()});
}

void GameData::removeMoreCardDataByIdTable(const json& ids) {
  if (!ids.is_array()) return;
  removeOwned(*cards_, *cardIds_, cardPins_, "card", gd::idTexts(ids));
}

int GameData::getCardsCount() const { return static_cast<int>(cardIds_->size()); }

// Fills the entry step by step and stops at the first gap, so callers must test each pointer: card
// is null for an unknown id, and detail and info can be null although card is set.
CardEntry GameData::getCardDataById(const Id& id) const {
  CardEntry entry;
  if (!id) return entry;
  auto it = cards_->find(id.str());
  if (it == cards_->end()) return entry;
  entry.card = &*it;
  // The pin travels with the raw card pointer and keeps it valid if the record is later replaced
  // or removed. A copy of the pointer without the pin loses that.
  entry.pin = pinRecord(cardPins_, id.str());
  entry.detailTable = config("character_detail");
  // Two-step lookup: the card's c_id selects the detail row, and that row's character_id selects
  // the info row. The entry carries the tables along with the row pointers.
  entry.detail = gd::row(entry.detailTable, engine::loose::field(*it, "c_id"));
  if (entry.detail) {
    entry.infoTable = config("character_info");
    entry.info = gd::row(entry.infoTable, engine::loose::field(*entry.detail, "character_id"));
  }
  return entry;
}

// Indexes are 1-based: with 3 cards, 1 to 3 are valid, while 0 and 4 give nothing.
std::optional<std::string> GameData::getCardIdByIndex(int index) const {
  if (index < 1 || index > getCardsCount()) return std::nullopt;
  return engine::loose::idText((*cardIds_)[index - 1]);
}

CardEntry GameData::getCardDataByIndex(int index) const {
  std::optional<std::string> id = getCardIdByIndex(index);
  return id ? getCardDataById(*id) : CardEntry{};
}

// Linear scan, the inverse of getCardIdByIndex(): the result is 1-based and changes with the next
// sort.
std::optional<int> GameData::getIndexByCardId(const Id& id) const {
  if (!id) return std::nullopt;
  int i = 0;
  for (const json& entry : *cardIds_) {
    ++i;
    if (gd::sameId(entry, id.str())) return i;
  }
  return std::nullopt;
}

void GameData::cardsSortByTypeName(std::string_view name) {
  // Stored even when the name is unknown. sortCards() then does nothing and the list keeps its
  // present order.
  cardSortType_ = std::string(name);
  sortCards();
}

namespace {

enum class CardOrder { none, byDefault, level, quality, profession };

CardOrder cardOrder(std::string_view name) {
  if (name == "default") return CardOrder::byDefault;
  if (name == "lv") return CardOrder::level;
  if (name == "quality") return CardOrder::quality;
  if (name == "profession") return CardOrder::profession;
  return CardOrder::none;
}

// The sort keys of one record, compared greatest first, and its id (the map key).
struct SortKey {
  // Compared from left to right, so a later number counts only when the earlier ones are equal:
  // {1, 5, 300, 9} goes before {1, 4, 900, 80}. Unused places stay 0.
  std::array<double, 4> k{};
  // Points at the key inside the map, so the map must not change between collecting the keys and
  // orderIds(), which copies the text.
  const std::string* id = nullptr;
};

// The id list holds exactly the keys of the map, so the ordered list is rebuilt from the map's
// entries: no per-id lookup. Every key descending; equal keys have no defined order.
void orderIds(json& ids, std::vector<SortKey>& keys) {
  std::sort(keys.begin(), keys.end(),
            [](const SortKey& a, const SortKey& b) { return a.k > b.k; });
  json::array_t out;
  out.reserve(keys.size());
  for (const SortKey& key : keys) out.emplace_back(*key.id);
  ids = std::move(out);
}

// The value of a config row field, looked up once per distinct config id during one sort.
class RowCache {
 public:
  RowCache(TablePtr table, const char* field) : table_(std::move(table)), field_(field) {}
  // Results are cached whether or not a row was found, so a missing row is searched for once. The
  // number 5 and the text "5" use separate caches and may each cost one lookup.
  double get(const json& id) {
    if (id.is_number()) {
      // Numeric ids (the common case) are cached by value, without building their text.
      const double n = id.get<double>();
      auto it = numbers_.find(n);
      if (it != numbers_.end()) return it->second;
      const double v = gd::numField(gd::row(table_, engine::loose::numberText(n)), field_);
      numbers_.emplace(n, v);
      return v;
    }
    std::optional<std::string> key = engine::loose::idText(id);
    if (!key) return 0;
    auto it = values_.find(*key);
    if (it != values_.end()) return it->second;
    const double v = gd::numField(gd::row(table_, *key), field_);
    values_.emplace(std::move(*key), v);
    return v;
  }

 private:
  TablePtr table_;
  const char* field_;
  std::unordered_map<std::string, double> values_;
  std::unordered_map<double, double> numbers_;
};

// The group of a card in the default order, by its record's id, without copying the id.
int groupOf(const std::unordered_map<std::string, int>& groups, const json& card) {
  // The map is filled for the default order alone; the other orders leave here at once.
  if (groups.empty()) return 0;
  const json& id = engine::loose::field(card, "id");
  if (id.is_string()) {
    auto g = groups.find(id.get_ref<const std::string&>());
    return g == groups.end() ? 0 : g->second;
  }
  auto g = groups.find(gd::text(id));
  return g == groups.end() ? 0 : g->second;
}

// What one card order reads, fetched once per sort: the quality and profession rows and, for
// the default order, the membership groups (alignment 2, assistants 1; an id in both is 1).
class CardKeys {
 public:
  CardKeys(CardOrder order, TablePtr detail, TablePtr info, const json& team,
           const json& assistant)
      : order_(order), quality_(std::move(detail), "quality") {
    // Built for this order only; of() dereferences it in the profession case and relies on that.
    if (order == CardOrder::profession) profession_.emplace(std::move(info), "profession");
    if (order == CardOrder::byDefault) {
      for (const json& e : team) {
        if (auto t = engine::loose::idText(e)) groups_[*t] = 2;
      }
      // Must follow the team loop: the assignment overwrites, which is how an id in both lists
      // ends up as 1.
      for (const json& e : assistant) {
        if (auto t = engine::loose::idText(e)) groups_[*t] = 1;
      }
    }
  }

  // The keys of one card, compared greatest first.
  std::array<double, 4> of(const json& card) {
    const json& cid = engine::loose::field(card, "c_id");
    const double q = quality_.get(cid);
    const double c = gd::num(cid);
    const double lv = gd::numField(card, "level");
    switch (order_) {
      case CardOrder::byDefault: return {static_cast<double>(groupOf(groups_, card)), q, c, lv};
      case CardOrder::level: return {lv, q, c, 0};
      case CardOrder::quality: return {q, c, lv, 0};
      case CardOrder::profession:
        return {profession_->get(engine::loose::field(card, "character_id")), q, c, lv};
      case CardOrder::none: break;
    }
    return {};
  }

 private:
  CardOrder order_;
  RowCache quality_;
  std::optional<RowCache> profession_;
  std::unordered_map<std::string, int> groups_;
};

}  // namespace

// The config rows are looked up once per card (not per comparison), the tables and the
// membership map once per sort. A card without config rows sorts with quality and profession 0.
void GameData::sortCards() {
  const CardOrder order = cardOrder(cardSortType_);
  if (order == CardOrder::none) return;
  CardKeys cardKeys(order, config("character_detail"),
                    order == CardOrder::profession ? config("character_info") : nullptr, *team_,
                    *assistant_);
  std::vector<SortKey> keys;
  keys.reserve(cards_->size());
  for (auto it = cards_->begin(); it != cards_->end(); ++it) {
    SortKey key;
    key.id = &it.key();
    key.k = cardKeys.of(*it);
    keys.push_back(key);
  }
  orderIds(*cardIds_, keys);
}

// Sorts a caller's list in place by the given name, independent of the stored sort type. Owned ids
// come first in that order, ids without a record follow in their original sequence. An unknown
// name or a non-array leaves the list unchanged.
void GameData::cardsSortByTypeNameWithTable(std::string_view name, json& ids) const {
  const CardOrder order = cardOrder(name);
  if (order == CardOrder::none || !ids.is_array()) return;
  CardKeys cardKeys(order, config("character_detail"),
                    order == CardOrder::profession ? config("character_info") : nullptr, *team_,
                    *assistant_);
  struct Entry {
    std::array<double, 4> k;
    json id;
  };
  std::vector<Entry> owned;
  json::array_t rest;
  owned.reserve(ids.size());
  // The ids are moved out, keeping their json type, so the caller's array holds emptied elements
  // until the final assignment replaces it.
  for (json& id : ids.get_ref<json::array_t&>()) {
    std::optional<std::string> key = engine::loose::idText(id);
    auto it = key ? cards_->find(*key) : cards_->end();
    if (it == cards_->end()) {
      rest.push_back(std::move(id));
    } else {
      owned.push_back({cardKeys.of(*it), std::move(id)});
    }
  }
  std::sort(owned.begin(), owned.end(), [](const Entry& a, const Entry& b) { return a.k > b.k; });
  json::array_t out;
  out.reserve(owned.size() + rest.size());
  for (Entry& e : owned) out.push_back(std::move(e.id));
  for (json& id : rest) out.push_back(std::move(id));
  ids = std::move(out);
}

// Equipment orders share the key machinery: group, quality, c_id, level, type.
void GameData::sortEquips() {
  const std::string name = equipSortType_.value_or("default");
  enum class Order { none, byDefault, level, quality, type } order = Order::none;
  if (name == "default") order = Order::byDefault;
  if (name == "lv") order = Order::level;
  if (name == "quality") order = Order::quality;
  if (name == "sort") order = Order::type;
  TablePtr equipTable = config("equip");
  // Without the equip table no quality can be read, so the present order is kept rather than
  // rebuilt from zeros.
  if (!equipTable || order == Order::none) return;
  RowCache quality(equipTable, "quality");
  std::optional<RowCache> type;
  if (order == Order::type) type.emplace(config("equip_info"), "sort");

  std::unordered_set<std::string> worn;
  if (order == Order::byDefault) {
    for (int p = 0; p < kTeamPositions; ++p) {
      // Rows are keyed by the 0-based position as text: team position 1 has its equipment under
      // "0".
      const json* row = gd::member(*equipPos_, std::to_string(p));
      if (!row || !row->is_array()) continue;
      for (std::size_t s = 0; s < row->size() && s < kEquipSlots; ++s) {
        const json& slot = (*row)[s];
        if (slot.is_string()) worn.insert(slot.get_ref<const std::string&>());
      }
    }
  }

  std::vector<SortKey> keys;
  keys.reserve(equips_->size());
  for (auto it = equips_->begin(); it != equips_->end(); ++it) {
    const json& piece = *it;
    SortKey key;
    key.id = &it.key();
    const json& cid = engine::loose::field(piece, "c_id");
    const double q = quality.get(cid);
    const double c = gd::num(cid);
    const double lv = gd::numField(piece, "level");
    switch (order) {
      case Order::byDefault:
        // Worn pieces come first, then higher quality, then higher c_id. Level takes no part in
        // this order.
        key.k = {worn.count(gd::textField(piece, "id")) ? 1.0 : 0.0, q, c, 0};
        break;
      case Order::level: key.k = {lv, q, c, 0}; break;
      case Order::quality: key.k = {q, c, lv, 0}; break;
      case Order::type:
        key.k = {type->get(engine::loose::field(piece, "equip_id")), q, c, lv};
        break;
      case Order::none: break;
    }
    keys.push_back(key);
  }
  orderIds(*equipIds_, keys);
  cclog("equip sort", name);
}

// The pointers lead straight into the store and carry no pin, unlike a CardEntry, so use them
// before any call that removes, replaces or reloads cards.
std::vector<json*> GameData::getEnhanceMaterialCards(const Id& exclude) const {
  std::vector<json*> out;
  for (auto it = cards_->begin(); it != cards_->end(); ++it) {
    if (it.key() == exclude.str()) continue;
    if (gd::numField(*it, "is_chosen") != 1) continue;
    if (inLineUpOrAssistants(it.key())) continue;
    out.push_back(&*it);
  }
  // Weakest first, the reverse of the card orders: quality/level pairs 2/10, 1/50, 2/5 come out as
  // 1/50, 2/5, 2/10. Quality is read from the record here, not from the config row.
  std::sort(out.begin(), out.end(), [](const json* a, const json* b) {
    const double qa = gd::numField(*a, "quality"), qb = gd::numField(*b, "quality");
    if (qa != qb) return qa < qb;
    return gd::numField(*a, "level") < gd::numField(*b, "level");
  });
  return out;
}

// Returns ids in map key order, not in the current card order. A card needs a detail row with
// sufficient quality and a positive exchange_id to be listed.
std::vector<std::string> GameData::getCardsDataByQuality(double minQuality) const {
  std::vector<std::string> out;
  TablePtr detail = config("character_detail");
  for (auto it = cards_->begin(); it != cards_->end(); ++it) {
    const json* row = gd::row(detail, engine::loose::field(*it, "c_id"));
    if (!row) continue;
    if (gd::numField(*row, "quality") >= minQuality && gd::numField(*row, "exchange_id") > 0) {
      out.push_back(it.key());
    }
  }
  return out;
}

void GameData::activationCardSkill(const Id& id, int slot) {
  if (!id) return;
  json* card = gd::member(*cards_, id.str());
  if (!card || !card->is_object()) return;
  // operator[] creates the field when it is missing (slot 3 is "s_3"), and the next line turns a
  // non-object into one. Other fields of an existing skill survive. The record is edited in place,
  // so entries already handed out for it see the change.
  json& skill = (*card)["s_" + std::to_string(slot)];
  if (!skill.is_object()) skill = json::object();
  skill["avail"] = 2;
}

// ---- team and assistants ----------------------------------------------------------------

namespace {

// A decoded line-up list with every entry as text (ids are text everywhere).
JsonPtr idList(const json& list) {
  auto out = std::make_shared<json>(json::array());
  if (!list.is_array()) return out;
  for (const json& e : list) out->push_back(gd::text(e));
  return out;
}

// Takes a 1-based position. A missing list, a non-array and a position outside the list all give
// null, so callers need no checks of their own.
const json* entryAt(const JsonPtr& list, int position) {
  if (!list || !list->is_array() || position < 1 || position > static_cast<int>(list->size())) {
    return nullptr;
  }
  return &(*list)[position - 1];
}

// The card id standing at a position: nothing for an absent, locked ("-1") or empty ("0") one.
std::optional<std::string> cardAt(const JsonPtr& list, int position) {
  const json* e = entryAt(list, position);
  if (!e) return std::nullopt;
  std::optional<std::string> id = engine::loose::idText(*e);
  if (!id || *id == "-1" || *id == "0") return std::nullopt;
  return id;
}

}  // namespace

// Null keeps the current line-up, while any other non-array value empties it through idList().
void GameData::setTeamByJsonData(const json& list) {
  if (list.is_null()) return;
  cclog2(list, "setTeamByJsonData");
  team_ = idList(list);
  cclog("team count", static_cast<int>(team_->size()));
}

// Adopts the caller's list itself, without copying it or turning entries into text, so later edits
// such as a position swap are visible through the caller's pointer too.
void GameData::setTeamData(JsonPtr list) {
  if (list) team_ = std::move(list);
}

// Pads with the locked marker up to the position: setting position 5 in a list of 3 adds "-1"
// twice and then overwrites the fifth entry. The id is not removed from a position it already
// holds.
void GameData::setTeamByPosAndCardId(int position, const Id& id) {
  if (position < 1 || position > 10 || !id) return;
  if (!team_->is_array()) *team_ = json::array();
  auto& list = team_->get_ref<json::array_t&>();
  while (static_cast<int>(list.size()) < position) list.emplace_back("-1");
  list[position - 1] = id.str();
}

void GameData::exchangeTeamDataByTwoPos(int a, int b) {
  if (a < 1 || a > 12 || b < 1 || b > 12) return;
  if (!team_->is_array()) *team_ = json::array();
  auto& list = team_->get_ref<json::array_t&>();
  if (a <= static_cast<int>(list.size()) && b <= static_cast<int>(list.size())) {
    std::swap(list[a - 1], list[b - 1]);
  }
  // The equipment worn at a position belongs to the position: the rows move with the cards.
  if (!equipPos_->is_object()) *equipPos_ = json::object();
  const std::string ka = std::to_string(a - 1), kb = std::to_string(b - 1);
  // Both rows are copied before either is written; otherwise the second write would read the row
  // the first one had just replaced. An empty optional stands for a row that does not exist.
  std::optional<json> rowA, rowB;
  if (const json* r = gd::member(*equipPos_, ka)) rowA = *r;
  if (const json* r = gd::member(*equipPos_, kb)) rowB = *r;
  cclog2(rowA.value_or(json()), "equip row " + ka + " before");
  cclog2(rowB.value_or(json()), "equip row " + kb + " before");
  auto put = [this](const std::string& key, const std::optional<json>& row) {
    if (row) {
      (*equipPos_)[key] = *row;
    } else {
      // Absence is swapped as well: if only the first position had a row, its key disappears and
      // the second position gains the row.
      equipPos_->erase(key);
    }
  };
  put(ka, rowB);
  put(kb, rowA);
  cclog2(gd::member(*equipPos_, ka) ? (*equipPos_)[ka] : json(), "equip row " + ka + " after");
  cclog2(gd::member(*equipPos_, kb) ? (*equipPos_)[kb] : json(), "equip row " + kb + " after");
}

CardEntry GameData::getTeamCardDataByPos(int position) const {
  std::optional<std::string> id = cardAt(team_, position);
  return id ? getCardDataById(*id) : CardEntry{};
}

bool GameData::heroInTeamById(const Id& id) const {
  // "-1" is a placeholder that the list itself may contain, so without this test it would be
  // reported as a team member.
  if (!id || id.str() == "-1") return false;
  return listHas(team_, id.str());
}

// Positions 1 to 5 form the front row; those beyond the end of the list do not count.
int GameData::getTeamFrontRowCount() const {
  int count = 0;
  for (int p = 1; p <= 5; ++p) {
    const json* e = entryAt(team_, p);
    if (e && !gd::sameId(*e, "-1")) ++count;
  }
  return count;
}

bool GameData::getExchangeTeamDataByTwoPosFlag(int a, int b) const {
  if (a < 1 || a > 10 || b < 1 || b > 10) return false;
  // A swap inside one row cannot change how many cards that row has, so it is allowed without
  // counting.
  if ((a <= 5 && b <= 5) || (a >= 6 && b >= 6)) return true;
  int count = 0;
  for (int i = 1; i <= 5; ++i) {
    const json* e = entryAt(team_, i);
    // The card at a is left out because it would leave the front row. Example: with a = 2 and b =
    // 7, if position 2 holds the only front card and 7 holds "-1", the count is 0 and the answer
    // is false.
    if (i != a && e && !gd::sameId(*e, "-1")) ++count;
  }
  if (b >= 6) {
    const json* e = entryAt(team_, b);
    if (e && !gd::sameId(*e, "-1")) ++count;
  }
  return count > 0;
}

void GameData::setAssistantByJsonData(const json& list) {
  if (list.is_null()) return;
  assistant_ = idList(list);
}

void GameData::setAssistantData(JsonPtr list) {
  if (list) assistant_ = std::move(list);
}

bool GameData::heroInAssistantById(const Id& id) const {
  if (!id || id.str() == "-1") return false;
  return listHas(assistant_, id.str());
}

// Unlike the team swap, no equipment rows move here. Both positions must lie within the list,
// otherwise nothing changes.
void GameData::exchangeAssistantDataByTwoPos(int a, int b) {
  if (a < 1 || a > 12 || b < 1 || b > 12) return;
  if (!assistant_->is_array()) return;
  auto& list = assistant_->get_ref<json::array_t&>();
  if (a <= static_cast<int>(list.size()) && b <= static_cast<int>(list.size())) {
    std::swap(list[a - 1], list[b - 1]);
  }
}

// The slot arrives as json and must convert to a number. A failed conversion, a position outside
// the list and a locked or empty place all give an empty entry.
CardEntry GameData::getAssistantCardDataByPos(const json& slot) const {
  std::optional<double> n = engine::loose::toNumber(slot);
  if (!n) return {};
  std::optional<std::string> id = cardAt(assistant_, engine::loose::wholeInt(*n));
  if (!id) return {};
  cclog("assistant card", *id);
  return getCardDataById(*id);
}

}  // namespace game
