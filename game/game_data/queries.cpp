// Queries over the owned items, cards and equipment: the bag's item and fragment lists, the
// item sort, step-up material pickers, spare counts and config lookups by card config id.
#include <algorithm>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_data/detail.h"

namespace game {

// Builds a new object of copies on every call, so changing the result does not touch items_. Items
// without a config row are left out, and those with a sort other than 0 are left to
// getPatchIdTable.
json GameData::getPackItemData() const {
  json out = json::object();
  TablePtr items = config("item");
  for (auto it = items_->begin(); it != items_->end(); ++it) {
    const json* row = gd::row(items, it.key());
    if (row && gd::textField(*row, "sort") == "0") out[it.key()] = *it;
  }
  return out;
}

std::pair<json, const json*> GameData::getOnePackItemData(const Id& cid, bool withConfig) const {
  json bag = getPackItemData();
  // The entry is looked up in the filtered bag, not in items_, so an owned item of another sort
  // finds no entry here although its config row can still be returned.
  json entry = cid ? engine::loose::field(bag, cid.str()) : json();
  return {std::move(entry), withConfig ? getItemConfigById(cid) : nullptr};
}

// Counts distinct item ids, not stacks or amounts.
int GameData::getPackItemCount() const { return static_cast<int>(getPackItemData().size()); }

const json* GameData::getItemConfigById(const Id& cid) const {
  return cid ? gd::row(config("item"), cid.str()) : nullptr;
}

std::vector<std::string> GameData::getItemsIdTable() const {
  std::vector<std::string> ids;
  ids.reserve(items_->size());
  for (auto it = items_->begin(); it != items_->end(); ++it) ids.push_back(it.key());
  return ids;
}

std::pair<std::vector<std::string>, std::vector<std::string>> GameData::getPatchIdTable() const {
  std::vector<std::string> cards, equips;
  TablePtr items = config("item"), exchange = config("exchange");
  for (const std::string& cid : getItemsIdTable()) {
    const json* row = gd::row(items, cid);
    if (!row) continue;
    const std::string sort = gd::textField(*row, "sort");
    // Sort 0 marks the plain bag items. Any other sort is a key into the exchange table, whose
    // change_sort decides the list: 1 for cards, 2 for equipment, and other values put the id in
    // neither.
    if (sort.empty() || sort == "0") continue;
    const json* kindRow = gd::row(exchange, sort);
    const std::string kind = kindRow ? gd::textField(*kindRow, "change_sort") : std::string();
    if (kind == "1") cards.push_back(cid);
    if (kind == "2") equips.push_back(cid);
  }
  // The ids are strings, so they are compared as numbers to put 9 before 10, which text order
  // would reverse. An id that is no number counts as 0.
  auto byNumber = [](const std::string& a, const std::string& b) {
    return engine::loose::toNumber(std::string_view(a)).value_or(0) <
           engine::loose::toNumber(std::string_view(b)).value_or(0);
  };
  std::sort(cards.begin(), cards.end(), byNumber);
  std::sort(equips.begin(), equips.end(), byNumber);
  return {std::move(cards), std::move(equips)};
}

// Cids without an item row sort as quality 0; a name outside the three leaves the list as it is.
void GameData::itemsSortByTableAndTypeName(json& list, std::optional<std::string_view> name) {
  // The choice is stored before the early returns, so getItemConfigByIndex follows it later even
  // when this call sorts nothing.
  itemSortType_ = name ? std::optional<std::string>(std::string(*name)) : std::nullopt;
  TablePtr items = config("item");
  if (!items || !list.is_array()) return;
  const std::string order = itemSortType_.value_or("default");
  if (order == "default") {
    std::sort(list.begin(), list.end(), [](const json& a, const json& b) {
      if (a.is_number() && b.is_number()) return a.get<double>() < b.get<double>();
      // String ids compare as text here, so "10" comes before "9"; only two JSON numbers compare
      // by value.
      return gd::text(a) < gd::text(b);
    });
    return;
  }
  if (order != "quality" && order != "count") return;
  struct Key {
    double quality, amount, cid;
    json value;
  };
  // Quality and amount are looked up once per cid and kept beside it, so the comparisons need no
  // table or item lookups.
  std::vector<Key> keys;
  keys.reserve(list.size());
  for (json& cid : list) {
    // A braced list is evaluated left to right, so the three reads of cid finish before the last
    // member moves it away. Moving it earlier would leave the lookups with an emptied id.
    keys.push_back({gd::numField(gd::row(items, cid), "quality"), getItemCountByCid(Id(cid)),
                    gd::num(cid), std::move(cid)});
  }
  const bool byQuality = order == "quality";
  // All three levels run from high to low: the chosen measure, then the other one, then the
  // numeric cid. By quality, an item of quality 3 with amount 10 precedes quality 3 with amount 4,
  // which precedes quality 2 with amount 50.
  std::sort(keys.begin(), keys.end(), [byQuality](const Key& a, const Key& b) {
    const double a1 = byQuality ? a.quality : a.amount, b1 = byQuality ? b.quality : b.amount;
    if (a1 != b1) return a1 > b1;
    const double a2 = byQuality ? a.amount : a.quality, b2 = byQuality ? b.amount : b.quality;
    if (a2 != b2) return a2 > b2;
    return a.cid > b.cid;
  });
  json::array_t out;
  out.reserve(keys.size());
  for (Key& k : keys) out.push_back(std::move(k.value));
  list = std::move(out);
}

// n counts from 1 over the stacks of all items, not over the items. With "11" holding [99, 5] and
// "12" holding [7], n = 3 gives "12" and 7. An n outside the range gives "0" and 0.
std::pair<std::string, double> GameData::getItemIdAndCountAt(int n) const {
  int seen = 0;
  for (auto it = items_->begin(); it != items_->end(); ++it) {
    if (!it->is_array()) continue;
    for (const json& stack : *it) {
      if (++seen == n) return {it.key(), gd::num(stack)};
    }
  }
  return {"0", 0};
}

// The bag item list is the key list of getPackItemData in the current item sort.
const json* GameData::getItemConfigByIndex(int index) {
  json bag = getPackItemData();
  json ids = json::array();
  for (auto it = bag.begin(); it != bag.end(); ++it) ids.push_back(it.key());
  // The name is copied because the sort call reassigns itemSortType_, and the view passed to it
  // should not refer to the member being overwritten.
  std::optional<std::string> name = itemSortType_;
  itemsSortByTableAndTypeName(ids, name ? std::optional<std::string_view>(*name) : std::nullopt);
  // The index counts from 1, hence the subtraction below.
  if (index < 1 || index > static_cast<int>(ids.size())) return nullptr;
  return getItemConfigById(Id(ids[index - 1]));
}

// Collects unused cards of the requested quality, which is the argument and not the master's own.
// The results are pointers into cards_, so they must not be kept across a change of the cards.
GameData::StepUpMaterial GameData::getStepUpMaterial(const Id& masterId, double quality) const {
  StepUpMaterial out;
  TablePtr detail = config("character_detail");
  const json* master = masterId ? gd::member(*cards_, masterId.str()) : nullptr;
  const json* masterRow = master ? gd::row(detail, engine::loose::field(*master, "c_id")) : nullptr;
  const std::string masterCharacter =
      masterRow ? gd::textField(*masterRow, "character_id") : std::string();
  for (auto it = cards_->begin(); it != cards_->end(); ++it) {
    if (it.key() == masterId.str()) continue;
    const json* row = gd::row(detail, engine::loose::field(*it, "c_id"));
    if (!row || gd::numField(*row, "quality") != quality) continue;
    // Only cards that were never raised qualify: star and step must both be 0.
    if (gd::numField(*row, "star") != 0 || gd::numField(*row, "step") != 0) continue;
    if (inLineUpOrAssistants(it.key())) continue;
    // A qualifying card goes into all and also into exactly one of same or others, depending on
    // whether it shares the master's character.
    out.all.push_back(&*it);
    (gd::textField(*row, "character_id") == masterCharacter ? out.same : out.others)
        .push_back(&*it);
  }
  return out;
}

// Finds pieces that match the given one in type and quality, are still at step 0 and are not worn.
// An unknown id gives an empty list.
std::vector<std::string> GameData::getEquipStepUpMaterial(const Id& id) const {
  std::vector<std::string> out;
  const json* piece = id ? gd::member(*equips_, id.str()) : nullptr;
  if (!piece) return out;
  TablePtr equipTable = config("equip"), infoTable = config("equip_info");
  auto quality = [&](const json& p) {
    return gd::numField(gd::row(equipTable, engine::loose::field(p, "c_id")), "quality");
  };
  // The two lookups use different keys of the piece: quality goes through c_id into equip, type
  // through equip_id into equip_info.
  auto type = [&](const json& p) {
    return gd::numField(gd::row(infoTable, engine::loose::field(p, "equip_id")), "sort");
  };
  const double q = quality(*piece), t = type(*piece);
  for (auto it = equips_->begin(); it != equips_->end(); ++it) {
    if (it.key() == id.str()) continue;
    const json* cfg = gd::row(equipTable, engine::loose::field(*it, "c_id"));
    if (!cfg || type(*it) != t || gd::numField(*cfg, "step") != 0) continue;
    if (gd::numField(*cfg, "quality") != q) continue;
    if (equipInEquipPos(engine::loose::wholeInt(t), it.key()).worn) continue;
    out.push_back(it.key());
  }
  return out;
}

int GameData::getCardCountByCid(const Id& cid, const Id& exclude) const {
  if (!cid) return 0;
  TablePtr detail = config("character_detail");
  int count = 0;
  for (auto it = cards_->begin(); it != cards_->end(); ++it) {
    if (!gd::sameId(engine::loose::field(*it, "c_id"), cid.str())) continue;
    // The excluded card is left out of its own count, and a cid without a character_detail row
    // ends up at 0 however many cards carry it.
    if (it.key() == exclude.str() || !gd::row(detail, cid.str())) continue;
    if (!inLineUpOrAssistants(it.key())) ++count;
  }
  return count;
}

// Worn pieces are subtracted first and all owned pieces added afterwards, so the counters are
// negative in between. Three owned pieces of sort 1 with one worn give -1 + 3 = 2.
std::array<int, GameData::kEquipSlots> GameData::getNoUseEquipCountTab() const {
  std::array<int, kEquipSlots> counts{};
  for (const json& row : *equipPos_) {
    if (!row.is_array()) continue;
    for (std::size_t s = 0; s < row.size() && s < counts.size(); ++s) {
      const std::string worn = gd::text(row[s]);
      if (!worn.empty() && worn != "0") --counts[s];
    }
  }
  TablePtr infoTable = config("equip_info");
  for (const json& piece : *equips_) {
    const int t = engine::loose::wholeInt(
        gd::numField(gd::row(infoTable, engine::loose::field(piece, "equip_id")), "sort"));
    // Sort t belongs to column t - 1 of an equip_pos row; pieces of other sorts are not counted.
    if (t >= 1 && t <= 4) ++counts[t - 1];
  }
  return counts;
}

// True while no row has a piece in its first column; one such piece in any row ends the search.
bool GameData::getEquipGuideFlag() const {
  for (const json& row : *equipPos_) {
    if (!row.is_array() || row.empty()) continue;
    const std::string weapon = gd::text(row[0]);
    if (!weapon.empty() && weapon != "0") return false;
  }
  return true;
}

// The live record carries its character as `character_id` and its level as `level`; the
// quality comes from the card's character_detail row.
bool GameData::getMaxLvCardFlag() const {
  TablePtr evolution = config("evolution");
  if (!evolution) return false;
  TablePtr detail = config("character_detail");
  int owned = 0;
  bool reached = false;
  for (const json& card : *cards_) {
    if (gd::numField(card, "character_id") != 38) continue;
    ++owned;
    const json* kind = gd::row(detail, engine::loose::field(card, "c_id"));
    const json* step = kind ? gd::row(evolution, engine::loose::field(*kind, "quality")) : nullptr;
    // The presence test comes first because a step without need_level must not be treated as a
    // level that has been reached.
    if (step && engine::loose::find(*step, "need_level") &&
        gd::numField(card, "level") >= gd::numField(*step, "need_level")) {
      reached = true;
    }
  }
  // Two conditions over the same set of cards: at least two are owned and at least one of them has
  // reached its level. The one that reached it need not be a particular copy.
  return owned >= 2 && reached;
}

// Without a detail row both pointers are null; with one, the second can still be null when the
// character has no info row.
std::pair<const json*, const json*> GameData::getCardConfigByCid(const Id& cid) const {
  const json* detail = cid ? gd::row(config("character_detail"), cid.str()) : nullptr;
  if (!detail) return {nullptr, nullptr};
  return {detail, gd::row(config("character_info"), engine::loose::field(*detail, "character_id"))};
}

json GameData::getMaxExpByLevel(const Id& cid, const Id& level) const {
  const json* detail = cid ? gd::row(config("character_detail"), cid.str()) : nullptr;
  if (!detail) return nullptr;
  const double baseType = gd::numField(*detail, "base_type");
  // The column name is built from the card: base_type 2 reads need_exp_type2, while base_type 0
  // with quality 3 reads need_exp_quality_3.
  const std::string field =
      baseType > 0 ? fmt::format("need_exp_type{}", engine::loose::wholeNumber(baseType))
                   : fmt::format("need_exp_quality_{}",
                                 engine::loose::wholeNumber(gd::numField(*detail, "quality")));
  const json* row = gd::row(config("level_up"), level.str());
  return row ? engine::loose::field(*row, field) : json();
}

std::optional<std::string> GameData::getChapterByStage(const Id& stageId) const {
  const json* order = stageId ? gd::row(config("cityid_cityorderid"), stageId.str()) : nullptr;
  if (!order) return std::nullopt;
  // The row found under the stage id is itself the key into map_main_story, so it is passed on
  // whole.
  const json* story = gd::row(config("map_main_story"), *order);
  if (!story) return std::nullopt;
  return gd::textField(*story, "chapter");
}

// Every owned card of quality 2 or 3 counts, including those in the line-up; the equipment count
// below leaves out pieces that are not in the bag.
std::pair<int, int> GameData::getRongLianCardsCount() const {
  int q2 = 0, q3 = 0;
  TablePtr detail = config("character_detail");
  for (const json& card : *cards_) {
    const double q = gd::numField(gd::row(detail, engine::loose::field(card, "c_id")), "quality");
    q2 += q == 2;
    q3 += q == 3;
  }
  return {q2, q3};
}

// Pieces of sorts 1 to 4 lying in the bag (pos -1).
std::pair<int, int> GameData::getRongLianEquipsCount() const {
  int q2 = 0, q3 = 0;
  TablePtr equipTable = config("equip"), infoTable = config("equip_info");
  for (const json& piece : *equips_) {
    // A piece without a pos reads as -1 and so counts as lying in the bag.
    if (gd::numField(piece, "pos", -1) != -1) continue;
    const json* cfg = gd::row(equipTable, engine::loose::field(piece, "c_id"));
    if (!cfg) continue;
    // Here equip_id is taken from the piece's equip row, not from the piece as in
    // getEquipStepUpMaterial.
    const double t = gd::numField(gd::row(infoTable, engine::loose::field(*cfg, "equip_id")), "sort");
    if (t < 1 || t > 4) continue;
    const double q = gd::numField(*cfg, "quality");
    q2 += q == 2;
    q3 += q == 3;
  }
  return {q2, q3};
}

}  // namespace game
