// Short feedback without a dialog (part of `game_util`): the floating tip, a floating node of
// the caller's, a ticker cycling messages through a scroll view, the rolling combat value with
// its floating signed change, and the new-item badge (red point) of buttons and tabs.
//
// Nothing here keeps state: everything lives in the nodes and timed actions it creates and
// ends when those actions remove the nodes.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace host {
class NumberChangeLabel;
class ScrollView;
}  // namespace host

namespace game {

class AppContext;
using json = nlohmann::json;

// `addMoveTips` parameters.
struct MoveTipParams {
  std::optional<std::string> text;       // ""
  std::optional<std::string> colorType;  // "": white; "red": (250, 0, 0); other: `color`
  std::optional<engine::Color3B> color;  // white when absent
};

// `combatChangedValueAnim` parameters.
struct CombatRollParams {
  std::shared_ptr<host::NumberChangeLabel> combatNode;
  std::optional<double> currentValue;  // the toolkit's combat value (getCombatValue) when absent
  std::optional<double> changeValue;   // 0
};

// `combatChangedValue` parameters.
struct CombatChangeParams {
  engine::NodePtr combatNode;
  std::optional<double> value;
  std::optional<engine::Vec2> anchorPoint;
};

class GameUtilTips {
 public:
  // The tag and z order of the badge among its node's children.
  static constexpr int kRedPointTag = 8888;
  static constexpr int kRedPointZ = 9999;

  explicit GameUtilTips(AppContext& ctx) : ctx_(ctx) {}

  // A box with the text rising from the window's centre over the running scene; gone after
  // 2 s. Without a running scene nothing shows.
  void addMoveTips(MoveTipParams& params) const;
  void addMoveTips(const std::string& text) const;
  // Floats a node the caller attached: after the delay it rises from the window's centre,
  // shrinks away and is removed.
  void addMoveTipsByNode(const engine::NodePtr& node, float delay = 0) const;
  // Cycles the messages (texts, or objects with a `msg` text) through the scroll view, 6 s
  // each (11 s in mode 2, which hides the area between messages); without loop the area hides
  // after the last. An empty list hides the area.
  void createScrollViewTips(const std::shared_ptr<host::ScrollView>& scrollView,
                            const json& messages, bool loop = true, int mode = 1) const;
  // Rolls the combat number to the current value from 100 below (a gain) or above, then floats
  // the change.
  void combatChangedValueAnim(CombatRollParams& params) const;
  // Floats "+n" in green or "-n" in red over the combat number; nothing for a change of 0.
  static void combatChangedValue(CombatChangeParams& params);
  // Shows (replacing any) or removes the badge of a node.
  void addRedPointOnParent(engine::Node* node, bool show, engine::Vec2 offset = {30, 30},
                           float scale = 0.5f) const;

 private:
  AppContext& ctx_;
};

}  // namespace game
