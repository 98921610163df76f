/*
 * Puts one section animation node behind the `AnimEffect` interface, so a script play can move,
 * scale, attach and drop it without knowing the node class. `make` configures the node and routes
 * its section ends to `onEnd`, where the mode set by `removeWhenEnded` or `loopSections` decides
 * whether the node goes, plays again or stays as it is. Without a node the setters do nothing and
 * the getters give empty or zero values.
 */
#include "game/battle/script/anim_effect.h"

#include "engine/core/actions.h"
#include "engine/platform/log.h"

namespace game::battle::script {

std::shared_ptr<NodeEffect> NodeEffect::make(const std::string& name, float rhythm, float scale,
                                             const std::function<std::string(const std::string&)>& fullPath) {
  auto e = std::shared_ptr<NodeEffect>(new NodeEffect());
  e->name_ = name;
  e->baseScale_ = scale;
  if (isScriptWord(name) && fullPath) {
    const std::string timeline = fullPath(name + ".swf.sam");
    const std::string atlas = fullPath(name + ".plist");
    if (!timeline.empty() && !atlas.empty()) e->node_ = host::qxAnimNode::create(timeline, 0, atlas);
  }
  if (!e->node_) {
    engine::logFmt("skill: no effect animation {}", name.substr(0, 80));
    return e;
  }
  e->node_->setRhythm(rhythm);
  e->node_->setScale(scale);
  e->node_->setAnchorPoint({0.5f, 0.5f});
  // The effect owns the node and the node keeps this handler, so a strong capture would be a cycle
  // that keeps both alive.
  std::weak_ptr<NodeEffect> weak = e;
  e->node_->registerScriptTapHandler([weak](host::qxAnimNode&, int, const std::string& section) {
    if (auto self = weak.lock()) self->onEnd(section);
  });
  return e;
}

void NodeEffect::onEnd(const std::string& section) {
  if (onEnd_ == OnEnd::remove) {
    remove();
  } else if (onEnd_ == OnEnd::loop && node_) {
    node_->playSection(section);
  }
}

void NodeEffect::playSection(const std::string& name) {
  // The idle request of a finished timeline: effects have no idle section and keep what they show.
  if (!node_ || (name == "daiji" && !node_->hasSection(name))) return;
  node_->playSection(name);
}

void NodeEffect::setRhythm(float rhythm) {
  if (node_) node_->setRhythm(rhythm);
}

bool NodeEffect::isPlaying() const { return node_ && node_->isPlaying(); }

std::string NodeEffect::getCurSectionName() const { return node_ ? node_->getCurSectionName() : ""; }

engine::Vec2 NodeEffect::getPosition() const { return node_ ? node_->getPosition() : engine::Vec2{}; }

void NodeEffect::setPosition(engine::Vec2 p) {
  if (node_) node_->setPosition(p);
}

void NodeEffect::moveTo(float seconds, engine::Vec2 p) {
  if (node_ && node_->isRunning()) {
    node_->runAction(engine::MoveTo::create(seconds, p));
  } else if (node_) {
    node_->setPosition(p);  // a node outside the scene would never finish a move
  }
}

size_t NodeEffect::numberOfRunningActions() const { return node_ ? node_->numberOfRunningActions() : 0; }

void NodeEffect::setScale(float s) {
  // Works from the base scale, not from the scale now shown, so calls do not pile up: base 0.8
  // with 1.5 and then 1 gives 1.2 and then 0.8.
  if (node_) node_->setScale(baseScale_ * s);
}

void NodeEffect::attachTo(engine::Node& parent, engine::Vec2 pos, int z) {
  if (!node_) return;
  node_->setPosition(pos);
  parent.addChild(node_, z);
}

void NodeEffect::setFlipX(bool flip) {
  if (node_) node_->setFlipX(flip);
}

void NodeEffect::setAdditive() {
  if (node_) node_->setBlendFunc(engine::BlendFunc::additive());
}

void NodeEffect::remove() {
  // With the mode cleared first, a section end that still arrives neither removes nor replays.
  onEnd_ = OnEnd::nothing;
  if (node_ && node_->getParent()) node_->removeFromParent();
}

void NodeEffect::removeWhenEnded() { onEnd_ = OnEnd::remove; }

void NodeEffect::loopSections() { onEnd_ = OnEnd::loop; }

}  // namespace game::battle::script
