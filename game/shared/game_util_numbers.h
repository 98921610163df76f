// The toolkit's numbers and progress displays (part of `game_util`): the short form of large
// amounts ("万", "亿"), durations split into hours, minutes and seconds, table sizes, evenly
// spread x positions, progress timers and the player's exp and stamina bars, countdown and
// number-change labels, and three helpers that scroll a list to a given place.
//
// Builders take a parameter record whose unset fields they fill with the defaults they apply,
// and return a new node that is not attached yet, or nothing when a frame they need is missing.
// Nothing here keeps state.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/progress_timer.h"

namespace engine {
class Node;
}
namespace host {
class CountdownLabel;
class ExtProgressTime;
class NumberChangeLabel;
class ScrollView;
}  // namespace host

namespace game {

class AppContext;
using json = nlohmann::json;

// An amount in its short form: the text and its unit ("", "万" or "亿").
struct ShortAmount {
  std::string text;
  std::string unit;
  bool operator==(const ShortAmount&) const = default;
};

// A duration split up; the seconds of a duration from an hour on keep their fraction.
struct TimeSplit {
  double hours = 0;
  double minutes = 0;
  double seconds = 0;
  bool operator==(const TimeSplit&) const = default;
};

// `createProgressTimer` parameters.
struct ProgressTimerParams {
  std::optional<std::string> fileName;                // "o_public_skillExpAdd.png"
  std::optional<float> percentage;                    // 0
  std::optional<engine::Vec2> midpoint;               // (0, 0)
  std::optional<engine::Vec2> barChangeRate;          // (1, 0)
  std::optional<engine::ProgressTimer::Type> type;    // bar
};

// `createExtNumberChangeNode` parameters.
struct NumberChangeParams {
  std::optional<int> labelType;       // 1: TrueType; any other value: bitmap font
  std::optional<double> value;        // 0
  std::optional<float> fontSize;      // 12 (TrueType only)
  std::optional<std::string> fnt;     // "font/comm_literal.fnt" (bitmap font only)
  std::function<void(host::NumberChangeLabel&)> callBackFunc;  // told when a roll ends
};

class GameUtilNumbers {
 public:
  explicit GameUtilNumbers(AppContext& ctx) : ctx_(ctx) {}

  // The short form of an amount (a number or numeric text): below 10,000 as it stands; up to
  // below 100,000,000 in 万, rounded half to even; from there in 亿 with two decimals. Nothing
  // usable, 0 and negative amounts give "0". Joined (the default) puts the unit after the text
  // and leaves the unit empty.
  static ShortAmount formatValueToString(const json& value, bool joined = true);

  static TimeSplit judgeTime(double seconds);

  // Entries of an array or object; 0 for anything else.
  static size_t getTableLen(const json& t);

  // The x centres of n items of that width spread over the width of `size` between two
  // margins (n 1 to 5; any other n gives an empty list); nothing when the margin is negative.
  static std::optional<std::vector<float>> getSplitPoint(engine::Size size, int n, float itemWidth,
                                                         float margin);

  // A progress timer over a sprite of the frame; nothing when the frame is not in the frame
  // cache.
  engine::ProgressTimerPtr createProgressTimer(ProgressTimerParams& params) const;

  // The player's exp bar (maximum: the `role` row of the player's level) and its "exp/max"
  // label; nothing when a bar frame or the role row is missing.
  std::pair<std::shared_ptr<host::ExtProgressTime>, engine::LabelBMFontPtr> createExpProgress(
      const json& playerStatus) const;
  // The player's stamina bar; nothing when a bar frame is missing.
  std::shared_ptr<host::ExtProgressTime> createEngProgress(const json& playerStatus) const;

  // A countdown label (style 1 "HH:MM:SS", 2 "MM:SS" below an hour) centred on its position,
  // calling onEnd when it reaches zero. `size` is accepted for the callers' sake and not used.
  std::shared_ptr<host::CountdownLabel> createCountdownLabel(
      double seconds, std::function<void(host::CountdownLabel&)> onEnd, float size = 0,
      int style = 1) const;

  // A number-change label in a TrueType or bitmap font showing the start value; nothing when
  // the bitmap font is missing.
  std::shared_ptr<host::NumberChangeLabel> createExtNumberChangeNode(NumberChangeParams& params) const;

  // Scrolls the list that is the parent's child with that tag so that row `index` of `count`
  // shows, when index >= count - 1 (not animated).
  static void setTableViewIndex(double index, engine::Node* parent, int tag, double count);
  // Scrolls (animated) to the cell `index` (1 when not given) of `total` cells of that size.
  static void tableScrollToSpecIndex(host::ScrollView* tableView, double total,
                                     std::optional<double> index, engine::Size cellSize,
                                     bool horizontal);
  // Scrolls (animated) so that content x comes to the middle of the view, within the ends.
  static void scrollviewMoveToSpecialPos(host::ScrollView* scrollView, float x);

 private:
  AppContext& ctx_;
};

}  // namespace game
