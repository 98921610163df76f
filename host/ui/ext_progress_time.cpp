/*
 * Draws a fill over a slot sprite and moves it towards a wanted value frame by frame. setCurValue
 * records the value asked for and a stop point no higher than a positive maximum; update moves
 * shown_ to that stop, then takes the asked value and calls the handler. show turns shown_ and
 * max_ into the fill and the label text.
 */
#include "host/ui/ext_progress_time.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"

namespace host {

// Returns null if either frame is not found, so callers must check the result.
std::shared_ptr<ExtProgressTime> ExtProgressTime::createWithFrameName(const std::string& slotFrame,
                                                                      const std::string& fillFrame) {
  auto& cache = engine::SpriteFrameCache::shared();
  auto slot = cache.spriteFrameByName(slotFrame);
  auto fill = cache.spriteFrameByName(fillFrame);
  if (!slot || !fill) return nullptr;
  return create(std::move(slot), std::move(fill));
}

std::shared_ptr<ExtProgressTime> ExtProgressTime::create(engine::SpriteFramePtr slot, engine::SpriteFramePtr fill) {
  if (!slot || !fill) return nullptr;
  auto bar = std::make_shared<ExtProgressTime>();
  bar->slot_ = engine::Sprite::createWithSpriteFrame(std::move(slot));
  bar->timer_ = engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrame(std::move(fill)));
  bar->timer_->setType(engine::ProgressTimer::Type::Bar);
  // The fill is anchored at its left edge and changes only in width, so it grows to the right.
  bar->timer_->setMidpoint({0, 0.5f});
  bar->timer_->setBarChangeRate({1, 0});
  engine::Size size = bar->slot_->getContentSize();
  bar->setContentSize(size);
  bar->slot_->setPosition(size.width / 2, size.height / 2);
  bar->timer_->setPosition(size.width / 2, size.height / 2);
  bar->addChild(bar->slot_, 0);
  bar->addChild(bar->timer_, 1);
  bar->show();
  bar->scheduleUpdate();
  return bar;
}

ExtProgressTime::ExtProgressTime() {
  ignoreAnchorPointForPosition(false);
  setAnchorPoint({0.5f, 0.5f});
}

float ExtProgressTime::getPercentage() const {
  if (max_ <= 0) return 0;
  return std::clamp(shown_ / max_ * 100.f, 0.f, 100.f);
}

void ExtProgressTime::setMaxValue(float maximum) {
  max_ = maximum;
  // A running animation gets a new stop point but keeps its speed. With 150 wanted, raising the
  // maximum from 100 to 200 moves the stop from 100 to 150.
  if (animating_) stop_ = (max_ > 0 && want_ > max_) ? max_ : want_;
  show();
}

void ExtProgressTime::setCurValue(float value, bool animated, float pace) {
  want_ = value;
  if (!animated) {
    animating_ = false;
    shown_ = value;
    show();
    return;
  }
  // The fill cannot go past a full bar; it takes the value when it gets there.
  stop_ = (max_ > 0 && value > max_) ? max_ : value;
  // Pace counts full bars per second: with a maximum of 200 and a pace of 0.5 the speed is 100 a
  // second, so going from 0 to 50 takes half a second. Without a maximum the distance itself, at
  // least 1, stands in for the bar.
  float span = max_ > 0 ? max_ : std::max(1.f, std::fabs(stop_ - shown_));
  speed_ = span * (pace > 0 ? pace : 1.f);
  animating_ = true;
}

void ExtProgressTime::update(float dt) {
  if (!animating_) return;
  float step = speed_ * dt;
  // Finishing when the rest fits in one step prevents overshooting and swinging back. For 150 on a
  // maximum of 100 the number climbs to about 100, then jumps to 150 while the bar stays full.
  if (std::fabs(stop_ - shown_) <= step) {
    animating_ = false;
    shown_ = want_;
  } else {
    shown_ += stop_ > shown_ ? step : -step;
  }
  show();
  // animating_ is already false here, so the handler can start the next animation with
  // setCurValue.
  if (!animating_ && handler_) {
    auto keep = shared_from_this();  // the handler may remove the bar
    auto fn = handler_;              // or replace its handler
    fn(*this, want_, max_);
  }
}

void ExtProgressTime::addLabelTTF(engine::NodePtr label) {
  if (!label) return;
  // Passing the current label again only recentres it; a different one replaces it.
  if (label_ && label_ != label) removeChild(label_, true);
  label_ = std::move(label);
  engine::Size size = getContentSize();
  label_->setPosition(size.width / 2, size.height / 2);
  if (!label_->getParent()) addChild(label_, 2);
  show();
}

void ExtProgressTime::show() {
  if (timer_) timer_->setPercentage(getPercentage());
  if (!label_) return;
  std::string text = fmt::format("{}/{}", static_cast<long long>(std::lround(shown_)),
                                 static_cast<long long>(std::lround(max_)));
  // Labels re-render on every change; skip frames where the whole number stays the same.
  if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label_.get())) {
    if (ttf->getString() != text) ttf->setString(text);
  } else if (auto* bm = dynamic_cast<engine::LabelBMFont*>(label_.get())) {
    if (bm->getString() != text) bm->setString(text);
  }
}

}  // namespace host
