// A TrueType label that counts down whole seconds to zero.
//
// It is made from (seconds, step, style): every `step` seconds (1 in every use) the time left
// drops by the time that passed and the text shows it in the style's form:
//   style 1: "HH:MM:SS" ("00:05:09");
//   style 2: "MM:SS" below an hour ("05:09"), "HH:MM:SS" from an hour on.
// When the time left reaches zero the label shows zero and calls its end handler once, with
// itself; the handler may restart it with setTime. setTime(seconds) restarts it at any time.
// A countdown started at zero (or below) shows zero and calls nothing.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/render/label_ttf.h"

namespace host {

class CountdownLabel : public engine::LabelTTF {
 public:
  using EndHandler = std::function<void(CountdownLabel&)>;

  static std::shared_ptr<CountdownLabel> create(double seconds, float step = 1, int style = 1,
                                                const std::string& fontName = "", float fontSize = 20);

  // The text of a time in a style (public for the screens that show a time without counting).
  static std::string format(double seconds, int style);

  void setTime(double seconds);
  double getTime() const { return remaining_; }
  int getStyle() const { return style_; }
  bool isCounting() const { return counting_; }
  void setEndHandler(EndHandler handler) { handler_ = std::move(handler); }

 private:
  void tick(float elapsed);
  void show();

  double remaining_ = 0;
  float step_ = 1;
  int style_ = 1;
  bool counting_ = false;
  engine::TimerId timer_ = 0;
  EndHandler handler_;
};

}  // namespace host
