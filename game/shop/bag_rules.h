// The rules of the bag: the tab rows of each open type, the panel of a tab, the entries of the
// items tab in their order, and the targets of the bag's count pops.
//
// Tabs by open type: 1 cards (101 "卡 牌", 104 "卡牌碎片"), 2 equipment (102 "装 备", 106
// "模组", 105 "装备碎片", in that order), 3 items (103 "道 具"). Items tab entries: one per
// stack of each ordinary item (config `item` sort 0); "default" orders them by is_use (greater
// first), quality (higher first), id as text byte by byte ("10" before "9"), then the larger
// stack; "quality" and "count" order the ids by the player state's item sort of that kind and
// keep the larger stack first within an id.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {
class AppContext;
}

namespace game::shop {

struct BagTab {
  int tag;
  std::string title;
  std::string view;
};
std::vector<BagTab> bagTabs(double openType);
// The panel of a tab tag, whatever the open type; nothing for another tag.
std::optional<std::string> bagPanelOf(int tag);

using ItemEntry = std::pair<std::string, double>;  // item id, stack count
std::vector<ItemEntry> itemEntries(AppContext& ctx, std::string_view sortKind);

// The view a count pop answers, by the short openType its opener gave.
std::optional<std::string> countPopTarget(std::string_view openType);

}  // namespace game::shop
