/*
 * Draws a node clipped to a rectangle, its region if set or else its content area, by pushing a
 * clip on the renderer around Node::visit().
 */
#include "engine/render/clipping_rect_node.h"

namespace engine {

ClippingRectNodePtr ClippingRectNode::create() { return std::make_shared<ClippingRectNode>(); }

ClippingRectNodePtr ClippingRectNode::create(Size size) {
  auto n = create();
  n->setContentSize(size);
  return n;
}

Rect ClippingRectNode::getClippingRegion() const {
  return region_ ? *region_ : Rect({0, 0}, getContentSize());
}

void ClippingRectNode::visit(Renderer& renderer, const DrawState& parent) {
  if (!isVisible()) return;
  if (!enabled_) {
    Node::visit(renderer, parent);
    return;
  }
  // Node::visit() is given the parent's state, so `own` serves only to place the clip rectangle.
  DrawState own = makeDrawState(parent);
  renderer.pushClip(own.transform.applyRect(getClippingRegion()));
  Node::visit(renderer, parent);
  renderer.popClip();
}

}  // namespace engine
