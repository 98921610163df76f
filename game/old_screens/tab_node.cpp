/*
 * Builds, fills and removes one tab's layout, leaving the details to the subclass's hooks. The
 * layout pointer is the one mark of being created: creation sets it, and destruction clears it
 * before the hook runs. Button presses come back through a weak reference and go to the subclass
 * first, then to the scene's control.
 */
#include "game/old_screens/tab_node.h"

#include "game/like_oo/oo_controlBase.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/scroll_view.h"

namespace game {

TabNode::~TabNode() {
  // A node freed while shown takes its layout out of the parent; the hook does not run here.
  if (m_ccb_node) m_ccb_node->removeFromParentAndCleanup(true);
}

bool TabNode::createNode(const engine::NodePtr& parent) {
  if (!parent) return false;
  const TabNodeLayout l = layout();
  if (l.file.empty()) return false;
  // Checked before anything is cleared, so a tab already in place keeps its layout and its
  // siblings.
  if (l.tag != 0 && parent->getChildByTag(l.tag)) return false;
  if (l.clearParent) {
    if (auto scroll = std::dynamic_pointer_cast<host::ScrollView>(parent); scroll && scroll->getContainer()) {
      scroll->getContainer()->removeAllChildrenWithCleanup(true);
    } else {
      parent->removeAllChildrenWithCleanup(true);
    }
  }
  auto node = host::LayoutNode::create(l.file);
  if (!node) return false;
  // The weak reference works only for a node owned by a shared pointer; otherwise the lock fails
  // and presses do nothing.
  std::weak_ptr<TabNode> weak = weak_from_this();
  node->bindCallback(l.callback, guarded("tab node button", [weak](host::ControlButton& sender) {
                       if (auto self = weak.lock()) self->pressed(sender.getTag());
                     }));
  const engine::Size ps = parent->getContentSize();
  node->setAnchorPoint(l.place == TabNodeLayout::Place::centre ? engine::Vec2{0.5f, 0.5f} : engine::Vec2{0.5f, 0.0f});
  node->setPosition(l.place == TabNodeLayout::Place::centre ? engine::Vec2{ps.width / 2, ps.height / 2}
                                                            : engine::Vec2{ps.width / 2, 0});
  parent->addChild(node, l.z, l.tag != 0 ? l.tag : engine::kInvalidTag);
  // Stored before onCreate, so the hook can already reach the layout through getContentNode().
  m_ccb_node = node;
  onCreate(parent);
  return true;
}

void TabNode::updateContent(const json& data, std::string_view kind) { onUpdateContent(data, kind); }

void TabNode::destroy() {
  if (!m_ccb_node) return;
  // The member is emptied before the removal, so a destroy() called during it returns at once,
  // while the local pointer keeps the layout alive until onDestroy has finished.
  auto node = std::move(m_ccb_node);
  m_ccb_node.reset();
  node->removeFromParentAndCleanup(true);
  onDestroy();
}

void TabNode::pressed(int tag) {
  if (btnPressed(tag)) return;
  if (auto c = control(); c && !c->isDestroyed()) c->updateMsg(tag);
}

}  // namespace game
