/*
 * Builds a fixed block of attribute rows under one root node. Both update methods clear the old
 * rows, add a filled row for each attribute that shownAttrs returns, and let fillVoid complete the
 * block. The current size of m_attri serves as the next row's position, so each add method must
 * append exactly one entry. The block must be sized before an update, since positions are measured
 * from its height.
 */
#include "game/ui/equip_new/equip_attri_view/equip_attri_view.h"

#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "game/context.h"
#include "game/equipment/equipment_rules.h"
#include "game/game_display_tables.h"
#include "host/anim/layout_node.h"

namespace game::ui::equip_new_equip_attri_view {

namespace eq = game::equipment;

namespace {

void setLabel(host::LayoutNode& row, const char* name, const std::string& text) {
  if (auto l = row.getLabelTTF(name)) l->setString(text);
}

void show(host::LayoutNode& row, const char* name, bool on) {
  if (auto n = row.getMember(name)) n->setVisible(on);
}

}  // namespace

equip_attri_view::equip_attri_view(AppContext& ctx) : ctx_(ctx), m_node(engine::Node::create()) {}

// Rows already built keep their positions; the new height counts from the next update on.
void equip_attri_view::updateContentSize(engine::Size size) {
  m_size = size;
  m_node->setContentSize(size);
}

engine::Vec2 equip_attri_view::place(int k) const {
  return {kRowX, m_size.height - kRowPitch / 2 - kTopMargin - kRowPitch * static_cast<float>(k)};
}

void equip_attri_view::clear() {
  if (m_attri.empty()) return;
  m_node->removeAllChildrenWithCleanup(true);
  m_attri.clear();
}

// The "after" values decide which rows appear; an attribute found in "before" alone gets no row.
void equip_attri_view::updateContent(const AttrBuff& before, const AttrBuff& after) {
  clear();
  for (const eq::AttrRow& r : eq::shownAttrs(after)) {
    const engine::Vec2 at = place(static_cast<int>(m_attri.size()));
    addItemNode(Mode::BeforeAfter, eq::beforeValue(before, r.index), r.value, r.index, at.x, at.y);
  }
  fillVoid();
}

void equip_attri_view::updateContentMax(const AttrBuff& values, bool max) {
  clear();
  for (const eq::AttrRow& r : eq::shownAttrs(values)) {
    const engine::Vec2 at = place(static_cast<int>(m_attri.size()));
    // The 0 is a filler for the before value, which addItemNode ignores outside BeforeAfter mode.
    addItemNode(max ? Mode::Max : Mode::Plain, 0, r.value, r.index, at.x, at.y);
  }
  fillVoid();
}

// After two filled rows this adds rows at positions 2 and 3. The loop ends because addVoidItemNode
// grows m_attri even when its layout fails to load.
void equip_attri_view::fillVoid() {
  while (static_cast<int>(m_attri.size()) < eq::kAttrRows) {
    const engine::Vec2 at = place(static_cast<int>(m_attri.size()));
    addVoidItemNode(at.x, at.y);
  }
}

void equip_attri_view::addItemNode(Mode mode, double before, double value, int index, float x, float y) {
  auto row = host::LayoutNode::create(kRowLayout);
  // Recorded before the null check, so a row that failed to load still takes its place and the
  // rows below do not move up.
  m_attri.push_back({row, true});
  if (!row) return;
  row->setPosition(x, y);
  m_node->addChild(row);
  show(*row, "single_attr_node", true);
  show(*row, "single_no_attr_node", false);
  // An index without an entry keeps the picture and name of the layout itself; its values are
  // still written below.
  if (const auto* part = game_config::ATTTRI_CONFIG.find(1)) {
    if (const auto* label = part->find(index)) {
      ctx_.res_util.setDisplayFrame(row->getSprite("attr_sprite").get(), std::string(label->img));
      setLabel(*row, "attr_name", std::string(label->name));
    }
  }
  // Pair rows and single-value rows use different parts of the same layout, so one is shown and
  // the other hidden.
  const bool pair = mode == Mode::BeforeAfter;
  show(*row, "normal_label_node", pair);
  show(*row, "max_label", !pair);
  if (pair) {
    setLabel(*row, "before_label", eq::rowValueText(index, before));
    setLabel(*row, "after_label", eq::rowValueText(index, value));
  } else {
    setLabel(*row, "max_label", mode == Mode::Max ? eq::maxValueText(index, value) : eq::rowValueText(index, value));
  }
}

void equip_attri_view::addVoidItemNode(float x, float y) {
  auto row = host::LayoutNode::create(kRowLayout);
  m_attri.push_back({row, false});
  if (!row) return;
  row->setPosition(x, y);
  m_node->addChild(row);
  show(*row, "single_attr_node", false);
  show(*row, "single_no_attr_node", true);
}

}  // namespace game::ui::equip_new_equip_attri_view
