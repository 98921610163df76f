// Numbers that change on screen.
//
// NumberChangeLabel: a whole number in a TrueType or bitmap font that shows a value at once or
// rolls to it. setCurValue(value, true, duration) rolls the shown number from where it is to
// the value over `duration` hundredths of a second (100, one second, when not given; the
// toolkit's 200 is two seconds) and then calls the roll-end handler once. A new value replaces
// a roll under way (whose end is then not reported).
//
// CustomWidgt: a timed action (seconds, from, to) that rolls the number shown by the label it
// runs on (a TrueType or bitmap-font label, or a NumberChangeLabel) from one value to the
// other; it ends showing `to`.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/actions.h"
#include "engine/core/node.h"

namespace host {

// The text of a whole number as the number labels show it ("12345", "-40").
std::string numberText(double value);
// Shows a number on a TrueType or bitmap-font label; false for any other node.
bool setLabelNumber(engine::Node* label, double value);

class NumberChangeLabel : public engine::Node {
 public:
  using RollEndHandler = std::function<void(NumberChangeLabel&)>;

  static std::shared_ptr<NumberChangeLabel> createTTF(double value, const std::string& fontName, float fontSize);
  // Null when the bitmap font cannot be loaded.
  static std::shared_ptr<NumberChangeLabel> createBMFont(double value, const std::string& fntFile);
  NumberChangeLabel();

  void setCurValue(double value, bool animated = false, float durationHundredths = 100);
  // The value shown now, and the value it shows or rolls to.
  double getShownValue() const { return shown_; }
  double getCurValue() const { return target_; }
  bool isRolling() const { return rolling_; }
  void setRollEndHandler(RollEndHandler handler) { handler_ = std::move(handler); }

  // The label inside (its colour cascades from this node's).
  const engine::NodePtr& getLabel() const { return label_; }

  void update(float dt) override;

 private:
  // A label showing `value` around `label` (its child, anchored at its bottom left).
  static std::shared_ptr<NumberChangeLabel> around(engine::NodePtr label, double value);
  void show(double value);

  engine::NodePtr label_;
  double shown_ = 0;
  double from_ = 0;
  double target_ = 0;
  float elapsed_ = 0;
  float duration_ = 0;
  bool rolling_ = false;
  RollEndHandler handler_;
};

class CustomWidgt : public engine::ActionInterval {
 public:
  static std::shared_ptr<CustomWidgt> create(float seconds, double from, double to) {
    return std::make_shared<CustomWidgt>(seconds, from, to);
  }
  CustomWidgt(float seconds, double from, double to) : ActionInterval(seconds), from_(from), to_(to) {}
  void startWithTarget(engine::Node* target) override;
  void update(float t) override;

 private:
  double from_, to_;
  long long last_ = 0;
  bool shownOnce_ = false;
};

}  // namespace host
