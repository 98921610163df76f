// The step chain of tutorial team 1: one table, by screen (view name), of the rules each screen
// checks when it enters (or at a named moment of its own) against the reached step S of team 1.
// The first rule whose range holds S and whose moment matches is the one to run. Ranges include
// both ends; kOpenEnd stands for "or more".
//
// A rule is a list of actions: show N on a target, send N, dialogue N then more actions, board R
// (the guide row R of team 1 passed to the quest tracker), the town's walk-and-talk, a lock of
// the screen's scrolling, and a few screen-specific actions (open a view, send a message, go to
// the town). Targets are names the screen resolves to its own nodes or rectangles through a
// GuideStage; most are the layout member names ("btn_pve", "backbtn"), a few describe a place
// ("first_stage", "chapter_card", "fight_btn"). A rule's condition names a check only the screen
// can make ("marked_row": the screen has the marked row the rule points at); the screen skips
// the rule when its check fails.
//
// runGuideRule does the lookup and runs the actions through the tutorial controller; a dialogue's
// following actions run when the dialogue ends, so the stage is held weakly and a screen that is
// gone by then is left alone.
#pragma once
#include <climits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace game {

class AppContext;

namespace guide {

inline constexpr int kOpenEnd = INT_MAX;
// The moment most rules are checked at: when the screen enters.
inline constexpr std::string_view kOnEnter = "enter";

enum class GuideOp {
  Show,      // show `step` on `target`
  Send,      // send `step`
  Dialogue,  // dialogue `step`, then `then`
  Board,     // pass guide row `step` of team 1 to the quest tracker ("update_task")
  Walk,      // the town's walk-and-talk (`walk`)
  Lock,      // the screen locks its scrolling while the step runs
  Open,      // open the view `target`
  Message,   // send the message `text` to `target` ("parent" for the screen's own parent)
  Pointer,   // open the pointer pop on `target` without a step (the battle)
};

// walk (a, b, c on X, board R): when guide row a has "npc_id", the town shows a on "btn_pve" and,
// once that is pressed, closes the pointer, walks the hero to building "npc_id", then runs
// dialogue b, board R (when R is not 0) and show c on X; without "npc_id" it runs dialogue b and
// the rest at once.
struct GuideWalk {
  int showStep = 0;          // a
  int dialogue = 0;          // b
  int nextShow = 0;          // c
  std::string_view target;   // X
  int board = 0;             // R, 0 for none
};

struct GuideAction {
  GuideOp op = GuideOp::Show;
  int step = 0;
  std::string_view target;
  std::string_view text;           // Message: the message
  std::vector<GuideAction> then;   // Dialogue: what follows its end
  GuideWalk walk;                  // Walk
};

struct GuideRule {
  int from = 0;
  int to = 0;
  std::vector<GuideAction> actions;
  std::string_view when = kOnEnter;
  std::string_view condition;  // empty: none
  bool holds(int step) const { return step >= from && step <= to; }
};

struct GuideScreen {
  std::string_view view;
  std::vector<GuideRule> rules;
};

// The whole chain, screen by screen.
const std::vector<GuideScreen>& guideChain();
// The rules of one view name (spelt as the screen is opened), or nullptr.
const GuideScreen* guideScreen(std::string_view view);
// The first rule of the view for step S at that moment; nullptr when none.
const GuideRule* findGuideRule(std::string_view view, int step, std::string_view when = kOnEnter);

// The part of a walk that follows the arrival: dialogue b, then board R and show c on X.
std::vector<GuideAction> walkRest(const GuideWalk& walk);

// What a screen gives the chain to act on.
class GuideStage {
 public:
  virtual ~GuideStage() = default;
  // The node a target names; nullptr when the screen has none.
  virtual engine::NodePtr guideTarget(std::string_view target) = 0;
  // A rectangle in screen coordinates for targets that are places rather than nodes.
  virtual std::optional<engine::Rect> guideRect(std::string_view target) { return std::nullopt; }
  // The screen's own checks named by rule conditions; true lets the rule run.
  virtual bool guideCondition(std::string_view condition) { return condition.empty(); }
  virtual void guideBoard(int row) {}
  virtual void guideWalk(const GuideWalk& walk) {}
  virtual void guideLock() {}
  // Open, Message and Pointer actions.
  virtual void guideOther(const GuideAction& action) {}
};

// Runs the actions in order: Show, Send and Dialogue through the tutorial controller (team 1),
// the rest through the stage. A Show whose target the stage cannot resolve is skipped (logged).
void runGuideActions(AppContext& ctx, const std::vector<GuideAction>& actions,
                     const std::weak_ptr<GuideStage>& stage);
// Reads S, finds the view's rule for the moment and runs it; the rule run, or nullptr.
const GuideRule* runGuideRule(AppContext& ctx, std::string_view view, const std::shared_ptr<GuideStage>& stage,
                              std::string_view when = kOnEnter);

}  // namespace guide
}  // namespace game
