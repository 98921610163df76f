// A progress bar from two images: a slot (the empty bar) and a fill drawn over it from the left
// in proportion to value / maximum.
//
// - setCurValue(value) shows the value at once; setCurValue(value, true, pace) moves the shown
//   value there over time, at `pace` full bars per second (1 when not given). A fill can show no
//   more than the maximum: an animated change to a value above it fills the bar and then takes
//   the value. getWantToValue is the value shown or being moved to.
// - The bar handler is called with (bar, value, maximum) once each time an animated change
//   reaches the value it was given (a full bar for a value at or above the maximum), on the
//   frame it gets there, with the maximum in force then. Changes made at once, and animated
//   changes replaced before they arrive, call nothing. The handler may set a new maximum and
//   start the next fill.
// - A label attached with addLabelTTF / addLabelBMFont sits at the bar's centre and shows
//   "value/maximum" (whole numbers) as the shown value changes.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/render/progress_timer.h"
#include "engine/render/sprite.h"

namespace host {

class ExtProgressTime : public engine::Node {
 public:
  using BarHandler = std::function<void(ExtProgressTime& bar, float value, float maximum)>;

  // From two frames of the sprite-frame cache; null when either is missing.
  static std::shared_ptr<ExtProgressTime> createWithFrameName(const std::string& slotFrame,
                                                              const std::string& fillFrame);
  static std::shared_ptr<ExtProgressTime> create(engine::SpriteFramePtr slot, engine::SpriteFramePtr fill);
  ExtProgressTime();

  void setMaxValue(float maximum);
  float getMaxValue() const { return max_; }
  void setCurValue(float value, bool animated = false, float pace = 1.0f);
  // The value shown now (moving while animated).
  float getCurValue() const { return shown_; }
  float getWantToValue() const { return want_; }
  bool isAnimating() const { return animating_; }
  // Fill percentage now (0..100).
  float getPercentage() const;

  void registerScriptBarHandler(BarHandler handler) { handler_ = std::move(handler); }
  void unregisterScriptBarHandler() { handler_ = nullptr; }

  // Attaches a label (a LabelTTF or LabelBMFont) that shows "value/maximum".
  void addLabelTTF(engine::NodePtr label);
  void addLabelBMFont(engine::NodePtr label) { addLabelTTF(std::move(label)); }
  const engine::NodePtr& getLabel() const { return label_; }

  const engine::SpritePtr& getSlotSprite() const { return slot_; }
  const engine::ProgressTimerPtr& getProgressTimer() const { return timer_; }

  void update(float dt) override;

 private:
  void show();

  engine::SpritePtr slot_;
  engine::ProgressTimerPtr timer_;
  engine::NodePtr label_;
  BarHandler handler_;
  float max_ = 0;
  float shown_ = 0;
  float want_ = 0;
  // Animation: the shown value moves towards `stop_` (want, or the maximum when want is past
  // it) at `speed_` units per second.
  bool animating_ = false;
  float stop_ = 0;
  float speed_ = 0;
};

}  // namespace host
