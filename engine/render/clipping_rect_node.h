// Clips its children (and anything it draws) to a rectangle of its own space, by default its
// content rectangle. The clip goes to the backend in design space as the rectangle's
// axis-aligned bounds; nested clipping nodes intersect.
#pragma once
#include <memory>
#include <optional>

#include "engine/core/node.h"

namespace engine {

class ClippingRectNode;
using ClippingRectNodePtr = std::shared_ptr<ClippingRectNode>;

class ClippingRectNode : public Node {
 public:
  static ClippingRectNodePtr create();
  // A node of that content size clipping to its content rectangle.
  static ClippingRectNodePtr create(Size size);

  // Clips to `region` (node space) instead of the content rectangle.
  void setClippingRegion(const Rect& region) { region_ = region; }
  Rect getClippingRegion() const;
  void setClippingEnabled(bool enabled) { enabled_ = enabled; }
  bool isClippingEnabled() const { return enabled_; }

  void visit(Renderer& renderer, const DrawState& parent) override;

 private:
  std::optional<Rect> region_;
  bool enabled_ = true;
};

}  // namespace engine
