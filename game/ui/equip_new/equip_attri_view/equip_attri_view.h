// `equip_attri_view`: the block of four attribute rows beside the equipment picture of the
// enhancement and step-up pops. It is a plain class: the owning view makes one instance the
// first time it draws its attributes, sizes it to a holder node of its layout, adds the root
// node to that holder and keeps the instance for the life of the view.
//
// Every update discards the rows it built before and builds exactly four: one filled row per
// positive attribute in ascending index (at most four), then empty rows. A row is one
// "ccb/equip/ui_equip_attr_info_item" layout, 85 points below the previous one, the first at
// H - 72.5 for a block of height H, at x = 5. Before/after rows write both values, one-value
// rows the value alone or followed by "(MAX)" (game/equipment/equipment_rules.h for the
// formats). A before value missing from the before dictionary shows 0.
//
// A row layout that does not load leaves that row's place empty; the row list still counts it.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "game/shared/game_data_util.h"

namespace host {
class LayoutNode;
}

namespace game {
class AppContext;
}

namespace game::ui::equip_new_equip_attri_view {

inline constexpr const char* kRowLayout = "ccb/equip/ui_equip_attr_info_item";
inline constexpr float kRowPitch = 85;
inline constexpr float kTopMargin = 30;
inline constexpr float kRowX = 5;

class equip_attri_view {
 public:
  // A filled row's kind: before/after, one value, or one value marked "(MAX)".
  enum class Mode { BeforeAfter, Plain, Max };
  struct Row {
    std::shared_ptr<host::LayoutNode> node;  // nothing when the layout did not load
    bool filled = false;
  };

  explicit equip_attri_view(AppContext& ctx);

  engine::NodePtr getRootNode() const { return m_node; }
  void updateContentSize(engine::Size size);
  void updateContent(const AttrBuff& before, const AttrBuff& after);
  void updateContentMax(const AttrBuff& values, bool max);
  // Changes nothing on screen (no screen asks for the flash).
  void flashChangedVal() {}

  const std::vector<Row>& rows() const { return m_attri; }

 private:
  void clear();
  engine::Vec2 place(int k) const;
  void addItemNode(Mode mode, double before, double value, int index, float x, float y);
  void addVoidItemNode(float x, float y);
  void fillVoid();

  AppContext& ctx_;
  engine::NodePtr m_node;
  engine::Size m_size;
  std::vector<Row> m_attri;
};

}  // namespace game::ui::equip_new_equip_attri_view
