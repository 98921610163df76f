// `game_guide_controller`: the tutorial controller. It keeps the player's tutorial progress and
// runs single tutorial steps for the screens: it points at a control with the pointer pop
// "guide/guide_dialog_pop", plays a story dialogue with "guide/drama_dialog_pop", or reports a
// reached step to the server with "user_guide". It does not know the screens: each screen reads
// the reached step of team 1 (`getIdByTeam`) when it enters or after an event and picks its next
// step itself, usually from the step chain of game/guide/guide_chain.h.
//
// Rules:
//  - The reached step of a team is the larger of the server's entry (`user_status` "guide") and
//    the controller's own local entry; -1 when neither has one. A server entry past the int
//    range (a reply's 1e300) reads as the last one read in range (-1 before any), never as
//    step 0. A team given as the number 1 or the text "1" is the same team.
//  - `gameGuide` does nothing at all (no continuation either) for a step behind the reached
//    step; an equal step runs again. An acting step is recorded locally before anything is shown
//    or sent, so the next screen sees it before the server's reply; local entries only rise.
//  - "show" sends "close" to the open pointer pop and then opens the new one: the message is
//    handled a tick later, so the old pointer closes after the new one opened and the new one
//    stays. The continuation of a pointer step runs right after the pointer opened.
//  - A dialogue whose first drama has "mission_board" 3 reports the step first; the completion
//    pop shows the reply's reward and the dialogue opens when that pop is dismissed.
//  - Every report goes out under the tag "user_guide"; the request layer keeps one callback per
//    request, so a report sent while another is pending still gets its own reply.
//
// Failures: a step without a "guide" row is still recorded; "show" then closes the open pointer
// and runs the continuation once; a dialogue step without dramas likewise. A failed "send"
// shows nothing and hands false to its continuation. A failed report before a board-3 dialogue
// shows the request layer's error pop and nothing else.
//
// Step parameters are the ScreenParams handed to the pops: nodes "tempNode" (the control to
// point at); data "startPos" [x, y] and "size" [w, h] (a rectangle in screen coordinates, when
// there is no tempNode), "guideType", "dramaId", "guideInfo" (filled by the controller);
// callbacks "endCallFunc" (called with a null argument for a shown step, with true/false when a
// reported step's reply arrives), "skipFunc", "clickCallFunc" (kept, never called).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "game/like_oo/screen_params.h"

namespace game {

class AppContext;

inline constexpr const char* kGuidePointerPop = "guide/guide_dialog_pop";
inline constexpr const char* kGuideDramaPop = "guide/drama_dialog_pop";
inline constexpr const char* kTaskStartPop = "guide.task_start_pop";
inline constexpr const char* kTaskCompletePop = "guide.task_complete_pop";
inline constexpr const char* kTaskTrackerPop = "pops.task_pop_menu";

// Step parameters pointing at a control, with an optional continuation.
ScreenParamsPtr guideParams(engine::NodePtr tempNode, std::function<void()> endCallFunc = nullptr);
// Step parameters pointing at a rectangle given in screen coordinates.
ScreenParamsPtr guideRectParams(engine::Rect rect, std::function<void()> endCallFunc = nullptr);
// Step parameters with only a continuation (dialogue steps).
ScreenParamsPtr guideThen(std::function<void()> endCallFunc);

class GameGuideController {
 public:
  explicit GameGuideController(AppContext& ctx);
  ~GameGuideController();
  GameGuideController(const GameGuideController&) = delete;
  GameGuideController& operator=(const GameGuideController&) = delete;

  // Copies the server's step map into the local one when the player state holds one.
  void init();

  // Runs a step ("show", "send" or "drama") unless it is behind the reached step; true when it
  // acted (recorded the step).
  bool gameGuide(std::string_view action, const nlohmann::json& team, int step,
                 ScreenParamsPtr params = nullptr);
  // The reached step of the team; -1 when neither map has one.
  int getIdByTeam(const nlohmann::json& team) const;
  int getMaxGuideIdByTeam(const nlohmann::json& team) const { return getIdByTeam(team); }
  // The "guide" row of that step, or null.
  nlohmann::json getGuideCfgById(const nlohmann::json& team, int step) const;
  // Reports the end of the current phase for the current team (the pointer's skip button).
  void skipCurrentGameGuide();
  // The target step skipCurrentGameGuide reports, or nothing.
  std::optional<int> skipTarget() const;
  // "send" without the reached-step test.
  void sendGuideData(const nlohmann::json& team, int step, ScreenParamsPtr params = nullptr);
  // "show" / "drama" without the reached-step test.
  void showGuide(const nlohmann::json& team, int step, ScreenParamsPtr params = nullptr);
  // The flag is on and the reached step is not above `step`.
  bool getGuideCompareFlag(const nlohmann::json& team, int step) const;

  // Operations no screen calls.
  void start();
  double getMaxGuideIndex() const;
  void setGuideFlag(bool flag) { m_guideFlag = flag; }
  bool getGuideFlag() const { return m_guideFlag; }
  void setGuideTeam(std::string team) { m_guide_team = std::move(team); }
  const std::string& getGuideTeam() const { return m_guide_team; }
  void setGuideId(int id) { m_guide_id = id; }
  int getGuideId() const { return m_guide_id; }
  // Makes (team, id) current and, when the team has a local entry, sets that entry.
  void setGuideData(const nlohmann::json& team, int id);
  std::pair<std::string, int> getGuideData() const { return {m_guide_team, m_guide_id}; }
  // The row's "id" of (team, step); -1 when the flag is off or there is no row.
  int getId(const nlohmann::json& team, int step) const;
  int getCurrentId();
  int getCurrentGuideType(const nlohmann::json& team) const;
  void setFormationGuideIndex(int index) { m_formationGuideIndex = index; }
  int getFormationGuideIndex() const { return m_formationGuideIndex; }

  // Forced-guide offers (optional teams offered by an alert).
  // The first offered team for that screen, or nothing.
  std::optional<std::string> checkGuideType(std::string_view screen = "nnnnnllll") const;
  // Opens the offer's alert; true when it opened. `startFn` gets the offer's table entry.
  bool guideHelper(std::function<void(const nlohmann::json& entry)> startFn, std::string_view screen,
                   std::function<void()> endFn = nullptr);
  void showEndForceGuide(const std::string& team);

  // The local step map (team text -> step).
  const nlohmann::json& localSteps() const { return m_guide; }

  // The screen point at which the last pointer pop placed its finger; empty until the first
  // pointer of the run. Kept here (in the application context) so a reload starts afresh.
  std::optional<engine::Vec2> fingerPosition;

 private:
  void report(const std::string& team, int step, int loadingKind, bool notifyOnError,
              std::function<void(const nlohmann::json* data)> onReply);
  void openDialogue(const std::string& team, int step, const ScreenParamsPtr& params,
                    const nlohmann::json& firstDrama);
  int serverStep(const std::string& team) const;

  AppContext& ctx_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  nlohmann::json m_guide = nlohmann::json::object();
  std::string m_guide_team = "-1";
  int m_guide_id = -1;
  bool m_guideFlag = true;
  int m_formationGuideIndex = -1;
  // The last server step of each team read within the int range: what an entry past it reads as.
  mutable std::unordered_map<std::string, int> m_serverKnown;
};

}  // namespace game
