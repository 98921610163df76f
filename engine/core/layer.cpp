/*
 * Connects a node to the director's touch dispatcher and draws flat colour quads. Entering the
 * tree registers one targeted handler when touch is enabled, and exiting, disabling or destruction
 * removes it. A non-zero handlerId_ marks the registration as live, so setters store their value
 * first and forward it only then; registerTouch() hands the stored values over later.
 */
#include "engine/core/layer.h"

#include "engine/core/director.h"
#include "engine/core/scene.h"

namespace engine {

Scene::Scene() {
  ignoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(kDesignSize);
}

Layer::Layer() {
  ignoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(kDesignSize);
}

Layer::~Layer() { unregisterTouch(); }

void Layer::registerScriptTouchHandler(ScriptTouchHandler handler, bool multiTouches,
                                       int priority, bool swallows) {
  script_ = std::move(handler);
  priority_ = priority;
  swallows_ = swallows;
  // A live registration is removed and added again, so the new priority and swallowing reach the
  // dispatcher; handlerId_ changes, and covers_ is applied again on the way.
  if (handlerId_) {
    unregisterTouch();
    registerTouch();
  }
}

void Layer::unregisterScriptTouchHandler() { script_ = nullptr; }

void Layer::setTouchEnabled(bool enabled) {
  if (touchEnabled_ == enabled) return;
  touchEnabled_ = enabled;
  // Outside a running tree only the flag changes; onEnter() registers later.
  if (!isRunning()) return;
  if (enabled)
    registerTouch();
  else
    unregisterTouch();
}

void Layer::setTouchPriority(int priority) {
  priority_ = priority;
  if (handlerId_) dispatcher_->setPriority(handlerId_, priority);
}

void Layer::setSwallowsTouches(bool swallows) {
  swallows_ = swallows;
  if (handlerId_) dispatcher_->setSwallows(handlerId_, swallows);
}

void Layer::setCoversBeneath(bool covers) {
  covers_ = covers;
  if (handlerId_) dispatcher_->setCovers(handlerId_, covers);
}

bool Layer::onTouch(TouchEvent event, const Touch& touch) {
  if (!script_) return false;
  return script_(event, touch.location.x, touch.location.y);
}

// The handler captures a raw this, so it must not outlive the layer: onExit() and the destructor
// both remove it. A second call while registered does nothing.
void Layer::registerTouch() {
  if (handlerId_ || !getDirector()) return;
  dispatcher_ = &getDirector()->getTouchDispatcher();
  handlerId_ = dispatcher_->addTargetedHandler(
      [this](TouchEvent e, const Touch& t) { return onTouch(e, t); }, priority_, swallows_, this);
  if (covers_) dispatcher_->setCovers(handlerId_, true);
}

void Layer::unregisterTouch() {
  if (!handlerId_) return;
  dispatcher_->removeHandler(handlerId_);
  handlerId_ = 0;
  dispatcher_ = nullptr;
}

void Layer::onEnter() {
  // Registered before the children enter: a child layer of equal priority is served first.
  if (touchEnabled_) registerTouch();
  Node::onEnter();
}

void Layer::onExit() {
  unregisterTouch();
  Node::onExit();
}

// ---- LayerColor -----------------------------------------------------------------------------

std::shared_ptr<LayerColor> LayerColor::create(Color4B color) {
  return std::make_shared<LayerColor>(color, kDesignSize);
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
  return std::make_shared<LayerColor>(color, Size(width, height));
}

LayerColor::LayerColor(Color4B color, Size size) {
  setColor({color.r, color.g, color.b});
  setOpacity(color.a);
  setContentSize(size);
}

void LayerColor::draw(Renderer& renderer, const DrawState& state) {
  const Size s = getContentSize();
  Color4B c{state.color.r, state.color.g, state.color.b, state.opacity};
  if (state.grey) {
    // Integer luma whose weights add up to 1000, so white stays 255; pure red gives 299 * 255 /
    // 1000 = 76.
    const auto l = static_cast<uint8_t>((299 * c.r + 587 * c.g + 114 * c.b) / 1000);
    c.r = c.g = c.b = l;
  }
  const AffineTransform& t = state.transform;
  const Vertex v[4] = {{t.apply({0, 0}), {0, 0}, c},
                       {t.apply({s.width, 0}), {1, 0}, c},
                       {t.apply({0, s.height}), {0, 1}, c},
                       {t.apply({s.width, s.height}), {1, 1}, c}};
  // Two triangles share the diagonal between corners 1 and 2.
  static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
  renderer.drawTriangles(nullptr, v, 4, kIndices, 6, getBlendFunc(), state.grey);
}

}  // namespace engine
