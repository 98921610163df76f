// LayoutNode: a node tree loaded from a layout file (docs/layout-format.md).
//
// create("ccb/ui_main_scene.ccbi") loads ccb/ui_main_scene.json over the search paths and builds
// its nodes under the LayoutNode (the file's root node is the LayoutNode itself). Then:
// - members are found by name, any type with getMember(name), typed with the getters below
//   (a getter of another type than the member's gives nothing);
// - buttons call the handler bound under their layout callback name, with the button as the
//   sender (its tag tells which one); a handler may be bound before or after the press wiring,
//   and a button whose name has no handler does nothing;
// - named timelines run with runAnimations(name); the handler of registerAnimFunc gets the name
//   of each timeline that ends, from the layout's update timer.
// Frames, images and bitmap fonts that do not exist are logged; the node is made without them
// and the layout still loads.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/node.h"
#include "host/anim/anim_data.h"
#include "host/anim/layout_desc.h"

namespace engine {
class Layer;
class LayerColor;
class Sprite;
class Scale9Sprite;
class LabelTTF;
class LabelBMFont;
}  // namespace engine

namespace host {

class ControlButton;
class ScrollView;

class LayoutNode : public engine::Node {
 public:
  using ButtonCallback = std::function<void(ControlButton& sender)>;
  using AnimHandler = std::function<void(const std::string& timeline)>;

  // The layout of that name, or null when its file is missing or malformed (logged).
  static std::shared_ptr<LayoutNode> create(std::string_view name);

  // Buttons whose layout callback is `name` call `callback` when pressed.
  void bindCallback(const std::string& name, ButtonCallback callback);

  // The member of that name, any type; null when none.
  engine::NodePtr getMember(std::string_view name) const;
  template <class T>
  std::shared_ptr<T> getMember(std::string_view name) const {
    return std::dynamic_pointer_cast<T>(getMember(name));
  }
  engine::NodePtr getNode(std::string_view name) const { return getMember(name); }
  std::shared_ptr<engine::Layer> getLayer(std::string_view name) const;
  std::shared_ptr<engine::LayerColor> getLayerColor(std::string_view name) const;
  std::shared_ptr<engine::Sprite> getSprite(std::string_view name) const;
  std::shared_ptr<engine::Scale9Sprite> getScale9Sprite(std::string_view name) const;
  std::shared_ptr<engine::LabelTTF> getLabelTTF(std::string_view name) const;
  std::shared_ptr<engine::LabelBMFont> getLabelBMFont(std::string_view name) const;
  std::shared_ptr<ControlButton> getControlButton(std::string_view name) const;
  std::shared_ptr<ScrollView> getScrollView(std::string_view name) const;

  // Starts the named timeline, replacing the one running (which then reports nothing). Its
  // values at time 0 apply at once. A name the layout lacks is logged and ends on the next
  // frame.
  void runAnimations(std::string_view name);
  void registerAnimFunc(AnimHandler handler) { animHandler_ = std::move(handler); }
  // The running timeline's name, "" when none runs.
  const std::string& getRunningAnimation() const { return running_ ? runningName_ : empty_; }
  bool hasAnimation(std::string_view name) const { return desc_->findTimeline(name) != nullptr; }

  // The file the layout came from.
  const std::string& getPath() const { return desc_->path; }

  void update(float dt) override;

 private:
  LayoutNode() = default;
  bool build(std::shared_ptr<const LayoutDesc> desc);
  engine::NodePtr makeNode(const LayoutNodeDesc& d);
  engine::NodePtr makeButton(const LayoutNodeDesc& d);
  void applyCommon(engine::Node& node, const LayoutNodeDesc& d);
  void buildChildren(const LayoutNodeDesc& d, engine::Node& into);
  void missing(std::string_view what, const std::string& resource, const LayoutNodeDesc& d) const;
  void applyTimeline(float t);
  void pressed(const std::string& callback, ControlButton& sender);

  std::shared_ptr<const LayoutDesc> desc_;
  std::unordered_map<std::string, engine::NodePtr, StringHash, std::equal_to<>> members_;
  std::unordered_map<std::string, ButtonCallback, StringHash, std::equal_to<>> callbacks_;
  // Built nodes by description index, kept only for nodes that timelines animate.
  std::vector<std::weak_ptr<engine::Node>> animated_;
  AnimHandler animHandler_;
  const LayoutTimeline* timeline_ = nullptr;  // null while an unknown name "runs"
  std::string runningName_;
  float time_ = 0;
  bool running_ = false;
  static inline const std::string empty_;
};

}  // namespace host
