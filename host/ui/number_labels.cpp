/*
 * Turns numbers into label text and rolls them over time in two ways. NumberChangeLabel
 * interpolates in its own update from the shown value to the target, while CustomWidgt is driven
 * by the action's progress and pushes whole numbers into its target. Both write through
 * setLabelNumber, which leaves unchanged text alone.
 */
#include "host/ui/number_labels.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"

namespace host {

// Halves round away from zero: 2.5 shows "3" and -2.5 shows "-3". Going through an integer also
// makes -0.4 show "0", not "-0".
std::string numberText(double value) { return fmt::format("{}", std::llround(value)); }

bool setLabelNumber(engine::Node* label, double value) {
  std::string text = numberText(value);
  if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label)) {
    if (ttf->getString() != text) ttf->setString(text);
    return true;
  }
  if (auto* bm = dynamic_cast<engine::LabelBMFont*>(label)) {
    if (bm->getString() != text) bm->setString(text);
    return true;
  }
  return false;
}

// ---- NumberChangeLabel ----------------------------------------------------------------------

NumberChangeLabel::NumberChangeLabel() {
  ignoreAnchorPointForPosition(false);
  setAnchorPoint({0.5f, 0.5f});
}

std::shared_ptr<NumberChangeLabel> NumberChangeLabel::createTTF(double value, const std::string& fontName,
                                                                float fontSize) {
  return around(engine::LabelTTF::create(numberText(value), fontName, fontSize), value);
}

std::shared_ptr<NumberChangeLabel> NumberChangeLabel::createBMFont(double value, const std::string& fntFile) {
  auto label = engine::LabelBMFont::create(numberText(value), fntFile);
  if (!label) return nullptr;
  return around(std::move(label), value);
}

std::shared_ptr<NumberChangeLabel> NumberChangeLabel::around(engine::NodePtr label, double value) {
  auto n = std::make_shared<NumberChangeLabel>();
  n->label_ = std::move(label);
  n->label_->setAnchorPoint({0, 0});
  n->addChild(n->label_);
  n->shown_ = n->target_ = value;
  n->show(value);
  n->scheduleUpdate();
  return n;
}

void NumberChangeLabel::show(double value) {
  shown_ = value;
  setLabelNumber(label_.get(), value);
  // The node takes the label's size, so with its middle anchor the number stays centred as digits
  // come and go.
  if (label_) setContentSize(label_->getContentSize());
}

void NumberChangeLabel::setCurValue(double value, bool animated, float durationHundredths) {
  target_ = value;
  if (!animated || durationHundredths <= 0) {
    rolling_ = false;
    show(value);
    return;
  }
  // A roll begun during another starts from the value reached so far, so the number does not jump.
  from_ = shown_;
  elapsed_ = 0;
  duration_ = durationHundredths / 100.f;
  rolling_ = true;
}

void NumberChangeLabel::update(float dt) {
  if (!rolling_) return;
  elapsed_ += dt;
  if (elapsed_ < duration_) {
    // From 0 to 200 over 100 hundredths, a quarter second in shows 50.
    show(from_ + (target_ - from_) * (elapsed_ / duration_));
    return;
  }
  // Cleared before the handler runs, so that the handler can start the next roll.
  rolling_ = false;
  show(target_);
  if (handler_) {
    // The handler may drop the last other reference to this node or replace handler_, so both the
    // node and the function are held until the call returns.
    auto keep = shared_from_this();
    auto fn = handler_;
    fn(*this);
  }
}

// ---- CustomWidgt ----------------------------------------------------------------------------

void CustomWidgt::startWithTarget(engine::Node* target) {
  ActionInterval::startWithTarget(target);
  // Makes a rerun write its first number even when it equals the last one of the previous run.
  shownOnce_ = false;
}

void CustomWidgt::update(float t) {
  engine::Node* target = getTarget();
  if (!target) return;
  // The end value is taken directly, free of interpolation rounding.
  double value = t >= 1 ? to_ : from_ + (to_ - from_) * t;
  long long whole = std::llround(value);
  if (shownOnce_ && whole == last_) return;
  shownOnce_ = true;
  last_ = whole;
  if (auto* n = dynamic_cast<NumberChangeLabel*>(target)) {
    // Setting at once also cancels a roll the label has under way, without its end handler.
    n->setCurValue(static_cast<double>(whole), false);
    return;
  }
  setLabelNumber(target, static_cast<double>(whole));
}

}  // namespace host
