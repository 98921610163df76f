// A horizontal row of nodes that the user drags and that settles with its nearest node centred.
//
// The caller places the nodes in the container itself (addNode keeps the node where it stands);
// a release finds the node whose centre is nearest the view's centre and slides the row so that
// it stands there, held within the row's ends. A tap (a touch that did not drag) reports the
// node under the finger, the topmost of those it touches; a tap between nodes reports nothing.
// scrollToNode centres a node at once.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "host/ui/scroll_view.h"

namespace host {

class MagicScrollView : public ScrollView {
 public:
  using TouchHandler = std::function<void(const engine::NodePtr& node)>;
  // Duration of the settling slide.
  static constexpr float kSettleDuration = 0.25f;

  static std::shared_ptr<MagicScrollView> create(engine::Size viewSize);
  MagicScrollView();

  void addNode(engine::NodePtr node);
  const std::vector<engine::NodePtr>& getNodes() const { return nodes_; }
  void setTouchHandler(TouchHandler handler) { touched_ = std::move(handler); }

  // The node whose centre is nearest the view's centre at the current offset (null without
  // nodes), and the offset that centres a node (held within the ends).
  engine::NodePtr nearestNode() const;
  engine::Vec2 offsetFor(const engine::NodePtr& node) const;
  // Centres the node of that index (from 0) at once; nothing outside the row.
  void scrollToNode(int index);

 protected:
  bool onDragReleased(engine::Vec2 velocity) override;
  void onTap(engine::Vec2 world) override;

 private:
  std::vector<engine::NodePtr> nodes_;
  TouchHandler touched_;
};

}  // namespace host
