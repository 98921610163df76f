/*
 * Decides what the bag shows: which tabs, which panel behind each tag, and which item stacks in
 * which order. The tag-to-panel map is shared by bagTabs and bagPanelOf, so both name the same
 * view for a tag. itemEntries flattens the player's items into one entry per stack and then sorts
 * them, either by an id order obtained from the player state or by config values.
 */
#include "game/shop/bag_rules.h"

#include <algorithm>
#include <map>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"

namespace game::shop {

namespace {

namespace loose = engine::loose;

const std::map<int, std::string>& panels() {
  static const std::map<int, std::string> kPanels = {
      {101, "game_pack_scene.pack_card"},       {102, "game_pack_scene.pack_equip"},
      {103, "game_pack_scene.pack_item"},       {104, "game_pack_scene.pack_card_patch"},
      {105, "game_pack_scene.pack_equip_patch"}, {106, "game_pack_scene.pack_mozu"},
  };
  return kPanels;
}

// A field that does not read as a number counts as 0.
double num(const json& row, std::string_view key) { return loose::toNumber(loose::field(row, key)).value_or(0); }

}  // namespace

std::vector<BagTab> bagTabs(double openType) {
  // The lookup with at() throws for a tag the map lacks, so a new tab needs its panel entered
  // there as well.
  auto tab = [](int tag, const char* title) { return BagTab{tag, title, panels().at(tag)}; };
  if (openType == 1) return {tab(101, "卡 牌"), tab(104, "卡牌碎片")};
  if (openType == 2) return {tab(102, "装 备"), tab(106, "模组"), tab(105, "装备碎片")};
  if (openType == 3) return {tab(103, "道 具")};
  return {};
}

std::optional<std::string> bagPanelOf(int tag) {
  auto it = panels().find(tag);
  if (it == panels().end()) return std::nullopt;
  return it->second;
}

std::vector<ItemEntry> itemEntries(AppContext& ctx, std::string_view sortKind) {
  std::vector<ItemEntry> entries;
  if (!ctx.game_data) return entries;
  const json bag = ctx.game_data->getPackItemData();
  json ids = json::array();
  for (auto it = bag.begin(); it != bag.end(); ++it) {
    ids.push_back(it.key());
    // An id with stacks 99 and 5 gives two entries; one whose value is not a list gives none but
    // stays in ids.
    if (it->is_array())
      for (const json& stack : *it) entries.emplace_back(it.key(), loose::toNumber(stack).value_or(0));
  }
  if (sortKind == "quality" || sortKind == "count") {
    ctx.game_data->itemsSortByTableAndTypeName(ids, sortKind);
    std::map<std::string, size_t> rank;
    // Turns the sorted id list into id -> position, so that comparing two entries needs no search
    // through the list. It must be built after the sort call, whose order it records.
    for (size_t i = 0; i < ids.size(); ++i) rank[loose::idText(ids[i]).value_or("")] = i;
    std::stable_sort(entries.begin(), entries.end(), [&](const ItemEntry& a, const ItemEntry& b) {
      if (a.first != b.first) return rank[a.first] < rank[b.first];
      return a.second > b.second;
    });
    // Every other sort kind, "default" among them, goes on to the config ordering below.
    return entries;
  }
  // The keys are read once per build, not once per comparison.
  std::map<std::string, std::pair<double, double>> keys;  // id -> (is_use, quality)
  for (const ItemEntry& e : entries) {
    // Stacks of one item share their keys, so its config row is looked up only once.
    if (keys.count(e.first)) continue;
    const json* row = ctx.game_data->getItemConfigById(Id(e.first));
    keys[e.first] = row ? std::make_pair(num(*row, "is_use"), num(*row, "quality")) : std::make_pair(0.0, 0.0);
  }
  std::stable_sort(entries.begin(), entries.end(), [&](const ItemEntry& a, const ItemEntry& b) {
    const auto& ka = keys[a.first];
    const auto& kb = keys[b.first];
    // Usability outweighs quality: an item with is_use 1 and quality 2 comes before one with
    // is_use 0 and quality 5.
    if (ka.first != kb.first) return ka.first > kb.first;
    if (ka.second != kb.second) return ka.second > kb.second;
    if (a.first != b.first) return a.first < b.first;
    return a.second > b.second;
  });
  return entries;
}

std::optional<std::string> countPopTarget(std::string_view openType) {
  if (openType == "pack_item") return std::string("game_pack_scene.pack_item");
  if (openType == "pack_card_patch") return std::string("game_pack_scene.pack_card_patch");
  if (openType == "pack_equip_patch") return std::string("game_pack_scene.pack_equip_patch");
  return std::nullopt;
}

}  // namespace game::shop
