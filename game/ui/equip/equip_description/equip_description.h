// The suit tab (200) of the older equipment scenes: tab node `equip_description`, index 1. It
// shows the suit of the scene's piece: the suit's name, up to four part slots (name, quality
// frame, picture of the part's kind) and a list with one cell per part count 2 to 6 that has a
// bonus ("effect_<n>" not empty), its entries in a two-by-two grid ("+%d%%" from index 16).
//
// A part is matched to its step-0 kind of (equip_id, quality), else the first of the pair in
// the table's key order; entries past the fourth of a count are not shown. A piece without a
// suit sends the number 0 to the scene's control and draws nothing else. Slots 601 to 604: an
// empty slot gives the tip "该装备不存在!", a filled one opens "pops.equip_detail_pop" {id = the
// piece, equip_id = the part's family, equipId = its matched kind}.
//
// The earlier folder's variant (`folderVariant`) has six part slots (601 to 606) with their
// frames from the quality table's `quality_bg` and pictures at 0.4, and lists each count's
// bonuses one a line (the name in "Helvetica" 20 at 0.2 of the width, the value at 0.6, at the
// heights of earlierBonusLineHeights), its item placed at x 0 and its own height - 90, with the
// folder's names (19, "能力防御" as 3).
#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/ui/equip/equip.h"

namespace host {
class EventListView;
}

namespace game::ui::equip::equip_description {

inline constexpr int kFirstSlotTag = 601;
inline constexpr int kSlots = 4;
inline constexpr int kVariantSlots = 6;
inline constexpr int kItemTag = 10;
inline constexpr const char* kDetailPop = "pops.equip_detail_pop";

class Node : public equip_base_node {
 public:
  using equip_base_node::equip_base_node;

  std::string equipId;
  std::array<std::string, kVariantSlots> equipIdTab{};  // slot -> the part's family ("" none)
  std::array<std::string, kVariantSlots> unique_id{};   // slot -> the matched kind
  std::shared_ptr<host::EventListView> m_tableView;
  std::vector<int> m_levels;  // the part counts listed
  json m_suit;
  // The height of cell `index` by its entry count.
  float heightOf(int index) const;
  // The part slots this node has: 4, the folder variant 6.
  int slots() const { return folderVariant() ? kVariantSlots : kSlots; }

 protected:
  void onCreate(const engine::NodePtr& parent) override;
  void onUpdateContent(const json& data, std::string_view kind) override;
  void onDestroy() override;
  bool btnPressed(int tag) override;

 private:
  void fillItem(host::LayoutNode& item, int count, engine::Size size);
  void fillItemByLines(host::LayoutNode& item, int count, engine::Size size);
};

}  // namespace game::ui::equip::equip_description
