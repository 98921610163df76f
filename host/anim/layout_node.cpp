/*
 * Builds a tree of engine nodes from a parsed layout description and plays the timelines that move
 * them. create resolves the file and loads the description; build applies the root entry to the
 * LayoutNode itself, then walks the children recursively, recording named nodes in a map and every
 * node by its description index. The description stays owned by the node, because the running
 * timeline is a raw pointer into it. On each frame update advances one clock and applyTimeline
 * writes the sampled values into the target nodes. Button presses come back as callback names that
 * are looked up at press time.
 */
#include "host/anim/layout_node.h"

#include <cmath>

#include "engine/core/layer.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/log.h"
#include "engine/render/font_cache.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "host/ui/control_button.h"
#include "host/ui/scroll_view.h"

namespace host {

namespace {

// The match is exact and case-sensitive, so "Center" or an empty string gives the fallback. The
// caller chooses it: centre for TTF labels, left for bitmap labels.
engine::TextHAlignment alignment(const std::string& align, engine::TextHAlignment fallback) {
  if (align == "left") return engine::TextHAlignment::Left;
  if (align == "center") return engine::TextHAlignment::Center;
  if (align == "right") return engine::TextHAlignment::Right;
  return fallback;
}

// Cap insets given as (left, top, right, bottom) margins become the engine's middle rectangle.
engine::Rect capRect(const std::optional<std::array<float, 4>>& insets, engine::Size image) {
  if (!insets) return {};
  const auto& m = *insets;
  // Insets (10, 8, 10, 12) on a 100x60 image give x 10, y 8, width 80, height 40. Margins that
  // overlap, such as 70 and 50 on a width of 100, give 0 instead of -20.
  return {m[0], m[1], std::max(0.0f, image.width - m[0] - m[2]), std::max(0.0f, image.height - m[1] - m[3])};
}

}  // namespace

std::shared_ptr<LayoutNode> LayoutNode::create(std::string_view name) {
  const std::string file = layoutFileName(name);
  const std::string path = engine::FileUtils::shared().fullPathForFilename(file);
  if (path.empty()) {
    engine::logFmt("[layout] no layout \"{}\" (file {})", name, file);
    return nullptr;
  }
  std::shared_ptr<const LayoutDesc> desc = LayoutDescCache::shared().load(path);
  if (!desc) return nullptr;
  // The constructor is private, so std::make_shared cannot reach it. The shared_ptr must own the
  // node before build runs, since build and makeButton take weak and shared pointers to it.
  std::shared_ptr<LayoutNode> node(new LayoutNode());
  node->build(std::move(desc));
  return node;
}

// Order matters here: the description comes first because the helpers read it, and animated_ gets
// its full size before buildChildren writes into it by index. The description must hold at least
// one node, with the root at index 0.
bool LayoutNode::build(std::shared_ptr<const LayoutDesc> desc) {
  desc_ = std::move(desc);
  animated_.resize(desc_->nodes.size());
  const LayoutNodeDesc& root = desc_->nodes.front();
  // The root is this node: a layer root spans the design size unless it gives a size.
  if (root.type == LayoutType::layer && !root.size) setContentSize({960, 640});
  // The root entry does not go through makeNode; only its common properties are applied to this
  // object.
  applyCommon(*this, root);
  // Timelines can move the layout as a whole through this entry. It is weak, so the layout does
  // not own itself.
  animated_[0] = weak_from_this();
  buildChildren(root, *this);
  // Only nodes that a timeline moves keep their entry.
  std::vector<bool> used(desc_->nodes.size(), false);
  // Track node numbers index the same list as desc_->nodes. With five nodes and tracks on 0 and 3,
  // entries 1, 2 and 4 are cleared below, and applyTimeline never asks for them.
  for (const auto& tl : desc_->timelines)
    for (const auto& tr : tl.tracks) used[tr.node] = true;
  for (size_t i = 0; i < animated_.size(); ++i)
    if (!used[i]) animated_[i].reset();
  scheduleUpdate();
  return true;
}

// Walks depth first, creating the nodes for the child indices of d. The parent is passed
// separately because it is not always the node made for d. The child indices must form a tree, as
// a cycle would recurse without end.
void LayoutNode::buildChildren(const LayoutNodeDesc& d, engine::Node& into) {
  for (int index : d.children) {
    const LayoutNodeDesc& c = desc_->nodes[index];
    engine::NodePtr node = makeNode(c);
    applyCommon(*node, c);
    if (!c.name.empty()) {
      // The map holds strong references, so a named node taken out of the tree stays alive and can
      // still be found while the layout lives. A node is entered before its descendants, so a
      // parent wins over a child of the same name.
      auto [it, added] = members_.emplace(c.name, node);
      if (!added) engine::logFmt("[layout] {}: member \"{}\" appears twice; the first is kept", desc_->path, c.name);
    }
    // Stored even for a node without a name or with a duplicate one, because timelines address
    // nodes by index.
    animated_[index] = node;
    // A scroll view's children are its scrolled content.
    engine::Node* parent = node.get();
    if (c.type == LayoutType::scrollView) parent = static_cast<ScrollView&>(*node).getContainer().get();
    buildChildren(c, *parent);
    into.addChild(node, c.z);
  }
}

// Only logs; the callers go on with a substitute or leave the setting out. It reads desc_->path,
// so desc_ must be set first.
void LayoutNode::missing(std::string_view what, const std::string& resource, const LayoutNodeDesc& d) const {
  engine::logFmt("[layout] {}: no {} \"{}\" for {} \"{}\"", desc_->path, what, resource,
                 layoutTypeName(d.type), d.name);
}

// Makes the bare node for one entry; applyCommon then sets what all types share. For sprites,
// scale-9 sprites and bitmap labels a missing resource still gives a node of the same type, so
// children can be attached and the typed getters still match.
engine::NodePtr LayoutNode::makeNode(const LayoutNodeDesc& d) {
  using engine::TextHAlignment;
  switch (d.type) {
    case LayoutType::node:
      return engine::Node::create();
    case LayoutType::layer: {
      auto layer = engine::Layer::create();
      if (!d.size) layer->setContentSize({960, 640});
      return layer;
    }
    case LayoutType::colorLayer: {
      engine::Size size = d.size.value_or(engine::Size{960, 640});
      engine::Color3B c = d.color.value_or(engine::colors::black);
      // Colour and opacity go in here with defaults of black and 255; applyCommon sets them again
      // only when the layout gives them.
      return engine::LayerColor::create({c.r, c.g, c.b, d.opacity.value_or(255)}, size.width, size.height);
    }
    case LayoutType::sprite: {
      engine::SpritePtr sprite;
      // A frame name takes precedence over a file. When the named frame is missing the file is not
      // tried, and the empty sprite below is used.
      if (!d.frame.empty()) {
        sprite = engine::Sprite::createWithSpriteFrameName(d.frame);
        if (!sprite) missing("frame", d.frame, d);
      } else if (!d.file.empty()) {
        sprite = engine::Sprite::create(d.file);
        if (!sprite) missing("image", d.file, d);
      }
      if (!sprite) sprite = engine::Sprite::create();
      return sprite;
    }
    case LayoutType::scale9Sprite: {
      engine::SpriteFramePtr frame;
      if (!d.frame.empty()) {
        frame = engine::SpriteFrameCache::shared().spriteFrameByName(d.frame);
        if (!frame) missing("frame", d.frame, d);
      } else if (!d.file.empty()) {
        auto whole = engine::Sprite::create(d.file);
        // The temporary sprite serves only to get a frame covering the whole image; the shared
        // frame outlives it.
        if (whole) frame = whole->displayFrame();
        else missing("image", d.file, d);
      }
      auto s9 = std::make_shared<engine::Scale9Sprite>();
      if (frame) {
        s9->setSpriteFrame(frame);
        s9->setCapInsets(capRect(d.insets, frame->rect.size));
        // A size given in the layout is set later by applyCommon, so only the default is handled
        // here.
        if (!d.size) s9->setContentSize(frame->rect.size);
      }
      return s9;
    }
    case LayoutType::labelTTF:
      // The size goes in as the label's dimensions, since applyCommon does not set it on labels. A
      // font size of zero or less becomes 12.
      return engine::LabelTTF::create(d.text, d.font, d.fontSize > 0 ? d.fontSize : 12,
                                      d.size.value_or(engine::Size{}),
                                      alignment(d.align, TextHAlignment::Center));
    case LayoutType::labelBMFont: {
      engine::LabelBMFontPtr label;
      if (!d.font.empty()) {
        label = engine::LabelBMFont::create(d.text, d.font, alignment(d.align, TextHAlignment::Left));
        if (!label) missing("font", d.font, d);
      }
      // Reached both when no font is named and when it fails to load, so the label keeps its text
      // and alignment in either case.
      if (!label) {
        label = std::make_shared<engine::LabelBMFont>();
        label->setAlignment(alignment(d.align, TextHAlignment::Left));
        label->setString(d.text);
      }
      return label;
    }
    case LayoutType::controlButton:
      return makeButton(d);
    case LayoutType::scrollView: {
      auto view = ScrollView::create(d.size.value_or(engine::Size{}));
      if (d.containerSize) view->setContainerSize(*d.containerSize);
      // Any other direction, the empty string included, leaves the view's own default in place.
      if (d.direction == "vertical") view->setDirection(ScrollViewDirection::Vertical);
      else if (d.direction == "horizontal") view->setDirection(ScrollViewDirection::Horizontal);
      else if (d.direction == "both") view->setDirection(ScrollViewDirection::Both);
      return view;
    }
  }
  // A type that no case handles becomes a plain node, so its children still have a parent.
  return engine::Node::create();
}

// Optional fields are written only when the layout has them, so the values from makeNode otherwise
// stay. The test is for presence, not value: an opacity of 0 is applied.
void LayoutNode::applyCommon(engine::Node& node, const LayoutNodeDesc& d) {
  if (!d.name.empty()) node.setName(d.name);
  if (d.tag) node.setTag(*d.tag);
  if (d.anchor) node.setAnchorPoint(*d.anchor);
  // Nodes that size themselves from their image or text keep that size; a sprite without its
  // image takes the given size so the layout keeps its geometry.
  if (d.size) {
    // For these types makeNode or makeButton has already used the size, as text dimensions, view
    // size or preferred size. Layers and scale-9 sprites are not listed and take it here.
    bool own = d.type == LayoutType::labelTTF || d.type == LayoutType::labelBMFont ||
               d.type == LayoutType::scrollView || d.type == LayoutType::controlButton;
    if (d.type == LayoutType::sprite) own = static_cast<engine::Sprite&>(node).getTexture() != nullptr;
    if (!own) node.setContentSize(*d.size);
  }
  node.setPosition(d.position);
  if (d.scale.x != 1 || d.scale.y != 1) node.setScale(d.scale.x, d.scale.y);
  if (d.rotation != 0) node.setRotation(d.rotation);
  if (!d.visible) node.setVisible(false);
  if (d.opacity) node.setOpacity(*d.opacity);
  if (d.color) node.setColor(*d.color);
}

engine::NodePtr LayoutNode::makeButton(const LayoutNodeDesc& d) {
  auto button = ControlButton::create();
  engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
  // An empty name skips the state silently, while a name without a frame is logged. Either way the
  // button keeps what it had for that state.
  auto background = [&](const std::string& name, ControlState state) {
    if (name.empty()) return;
    if (engine::SpriteFramePtr frame = frames.spriteFrameByName(name))
      button->setBackgroundSpriteFrameForState(std::move(frame), state);
    else
      missing("frame", name, d);
  };
  background(d.frame, ControlState::Normal);
  background(d.frameHighlighted, ControlState::Highlighted);
  background(d.frameDisabled, ControlState::Disabled);
  if (!d.text.empty()) button->setTitleForState(d.text, ControlState::Normal);
  // The suffix alone decides between bitmap and TTF. A bitmap font is looked up before it is set,
  // so a missing one leaves the title's font unchanged.
  if (d.font.ends_with(".fnt")) {
    if (engine::FontCache::shared().bmfont(d.font)) button->setTitleBMFontForState(d.font, ControlState::Normal);
    else missing("font", d.font, d);
  } else if (!d.font.empty()) {
    button->setTitleTTFForState(d.font, ControlState::Normal);
  }
  if (d.fontSize > 0) button->setTitleTTFSizeForState(d.fontSize, ControlState::Normal);
  if (d.titleColor) button->setTitleColorForState(*d.titleColor, ControlState::Normal);
  if (d.size) button->setPreferredSize(*d.size);
  button->setEnabled(d.enabled);
  if (!d.callback.empty()) {
    // The button may outlive the layout (a screen keeps it): then a press does nothing.
    std::weak_ptr<LayoutNode> self = std::static_pointer_cast<LayoutNode>(shared_from_this());
    // A shared pointer in this closure would form a cycle from layout to button to handler and
    // back, and neither would be freed. Capturing the name, not the handler, lets bindCallback
    // work after the button is built. The lock keeps the layout alive during the call.
    button->setTouchUpInsideHandler([self, name = d.callback](ControlButton& sender) {
      if (auto layout = self.lock()) layout->pressed(name, sender);
    });
  }
  return button;
}

// Binding a name again replaces its handler, and an empty function unbinds it, since pressed
// treats both cases as no handler.
void LayoutNode::bindCallback(const std::string& name, ButtonCallback callback) {
  callbacks_[name] = std::move(callback);
}

void LayoutNode::pressed(const std::string& callback, ControlButton& sender) {
  auto it = callbacks_.find(callback);
  if (it == callbacks_.end() || !it->second) {
    engine::logFmt("[layout] {}: no handler bound for \"{}\"", desc_->path, callback);
    return;
  }
  ButtonCallback cb = it->second;  // the handler may rebind or release the layout
  cb(sender);
}

// The root's name is tested first and so hides a member with the same name. An empty name finds
// nothing, because buildChildren never enters one.
engine::NodePtr LayoutNode::getMember(std::string_view name) const {
  // The root's name stands for the layout itself (not kept in the map: it would own itself).
  if (!name.empty() && name == desc_->nodes.front().name)
    return std::const_pointer_cast<Node>(shared_from_this());
  auto it = members_.find(name);
  return it == members_.end() ? nullptr : it->second;
}

// The typed getters are defined here because the dynamic cast needs complete types, and the header
// only forward-declares them.
std::shared_ptr<engine::Layer> LayoutNode::getLayer(std::string_view name) const {
  return getMember<engine::Layer>(name);
}
std::shared_ptr<engine::LayerColor> LayoutNode::getLayerColor(std::string_view name) const {
  return getMember<engine::LayerColor>(name);
}
std::shared_ptr<engine::Sprite> LayoutNode::getSprite(std::string_view name) const {
  return getMember<engine::Sprite>(name);
}
std::shared_ptr<engine::Scale9Sprite> LayoutNode::getScale9Sprite(std::string_view name) const {
  return getMember<engine::Scale9Sprite>(name);
}
std::shared_ptr<engine::LabelTTF> LayoutNode::getLabelTTF(std::string_view name) const {
  return getMember<engine::LabelTTF>(name);
}
std::shared_ptr<engine::LabelBMFont> LayoutNode::getLabelBMFont(std::string_view name) const {
  return getMember<engine::LabelBMFont>(name);
}
std::shared_ptr<ControlButton> LayoutNode::getControlButton(std::string_view name) const {
  return getMember<ControlButton>(name);
}
std::shared_ptr<ScrollView> LayoutNode::getScrollView(std::string_view name) const {
  return getMember<ScrollView>(name);
}

// ---- Timelines --------------------------------------------------------------------------

void LayoutNode::runAnimations(std::string_view name) {
  runningName_.assign(name);
  // Points into desc_, which is set once in build and kept, so the pointer stays valid while the
  // layout lives. An unknown name leaves it null but still counts as running, so update reports
  // its end.
  timeline_ = desc_->findTimeline(name);
  if (!timeline_) engine::logFmt("[layout] {}: no timeline \"{}\"", desc_->path, name);
  time_ = 0;
  running_ = true;
  applyTimeline(0);
}

void LayoutNode::applyTimeline(float t) {
  if (!timeline_) return;
  for (const LayoutTrack& track : timeline_->tracks) {
    // The entry expires when an unnamed node has been removed and released; its track is then
    // skipped and the others go on.
    engine::NodePtr node = animated_[track.node].lock();
    if (!node) continue;
    const std::array<float, 2> v = sampleTrack(track, t);
    switch (track.property) {
      case LayoutProperty::position:
        node->setPosition(v[0], v[1]);
        break;
      case LayoutProperty::scale:
        node->setScale(v[0], v[1]);
        break;
      case LayoutProperty::opacity:
        // Rounded and clamped before the cast, which would otherwise wrap: 127.6 gives 128, -3
        // gives 0, and 300 gives 255 rather than 44.
        node->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v[0]), 0L, 255L)));
        break;
      case LayoutProperty::visible:
        node->setVisible(v[0] >= 0.5f);
        break;
    }
  }
}

void LayoutNode::update(float dt) {
  if (!running_) return;
  time_ += dt;
  const float duration = timeline_ ? timeline_->duration : 0;
  // With a duration of 0.5, a clock at 0.48 and a dt of 0.033, the time becomes 0.513. The final
  // values are then sampled at exactly 0.5 and the extra 0.013 is dropped.
  if (time_ < duration) {
    applyTimeline(time_);
    return;
  }
  applyTimeline(duration);
  // Cleared before the handler runs. A handler that calls runAnimations sets it again, and
  // clearing it afterwards would stop the new timeline at once.
  running_ = false;
  if (animHandler_) {
    std::string name = runningName_;  // the handler may start another timeline
    AnimHandler handler = animHandler_;
    handler(name);
  }
}

}  // namespace host
