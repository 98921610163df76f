// `controlBase`: the base class of every screen control, the live object of a screen. It holds
// the screen's model and view, receives the screen's messages through a queue of its own, runs
// its timers, and opens and closes screens. The framework's global state (root control, pop-up
// registry, back stack, home name, the two layers) lives in the application context's
// Framework; the operations here reach it through the control's context.
//
// The tick: every control registers one scheduler entry at 1/60 s. Each tick first advances
// the control's timers, then hands at most one queued message to onHandle, so a message is
// always handled on a later tick than the one it was sent in, oldest first.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/touch.h"
#include "game/like_oo/oo_msgList.h"
#include "game/like_oo/screen_message.h"
#include "game/like_oo/screen_params.h"
#include "game/shared/extern.h"

namespace game {

class AppContext;
class dataBase;
class viewBase;
struct ScreenFactory;

using json = nlohmann::json;
using ControlPtr = std::shared_ptr<class controlBase>;

// The instances of one pop-up name opened more than once, by alias.
using AliasTable = std::map<int, ControlPtr>;
// A registry entry: one control, or an alias table.
using ChildEntry = std::variant<ControlPtr, AliasTable>;
using ChildRegistry = std::map<std::string, ChildEntry, std::less<>>;

// View types returned by create / createView.
inline constexpr int kViewScene = 1;
inline constexpr int kViewPop = 2;

class controlBase : public std::enable_shared_from_this<controlBase> {
 public:
  RC_CLASS_NAME(controlBase);

  // The period of a control's tick, in seconds.
  static constexpr float kTickInterval = 1.0f / 60.0f;

  using TimerCallback = std::function<void(controlBase& control, double seconds)>;
  struct Timer {
    double time = 0;   // seconds gathered
    double inter = 0;  // the interval
    TimerCallback callFunc;
  };

  controlBase() = default;
  virtual ~controlBase();
  controlBase(const controlBase&) = delete;
  controlBase& operator=(const controlBase&) = delete;

  AppContext& ctx() const { return *ctx_; }

  // Builds the control and its view; gives the view type (kViewScene, kViewPop), or nothing
  // when the view built no root.
  std::optional<int> create();
  // Tears the control down; a second call does nothing. Screens that extend it call the base.
  virtual void destroy();
  std::optional<int> createView();

  // Opens a screen (see Framework::openView).
  void openView(std::string_view name, ScreenParamsPtr params = nullptr,
                std::optional<int> alias = std::nullopt);
  // Closes this control.
  void closeView();
  // Closes the pop-up of that name on the current full screen (with an alias only that one).
  void closeView(std::string_view name, std::optional<int> alias = std::nullopt);
  // Sends a ScreenMessage to the target: "" or "this" this control, "parent" the root screen,
  // a pop-up's view name, "auto_login"; anything else is dropped with a log line.
  void updateMsg(MsgKey msg, json data = nullptr, std::string_view target = {},
                 std::optional<int> alias = std::nullopt);
  // Queues "oo_update" on the root control.
  void updateView();
  bool canBack() const;
  void goBack(bool reload = false);
  void setHomeName(std::string name);
  // The root view of the current full screen's view, or nothing.
  engine::NodePtr getRootWin() const;
  ControlPtr getRootControl() const;
  // Stores a timer at the list's length plus one and gives that id.
  int setTimer(double interval, TimerCallback callFunc);
  void removeTimer(int id);
  bool hasChild(std::string_view name, std::optional<int> alias = std::nullopt) const;

  // Hooks.
  virtual void onCreate();
  virtual void onEnter();
  virtual void onHandle(const MsgKey& msg, const json& data) {}
  virtual void onUpdate() {}
  void goHome() {}

  // A control that handles touches on its full screen's root returns true here and overrides
  // onTouch (no control of the game does).
  virtual bool offersTouch() const { return false; }
  virtual bool onTouch(engine::TouchEvent event, float x, float y) { return false; }

  void init_oo();
  void replaceScene(const engine::NodePtr& root);
  void logToBackList() const;

  // One tick of the control (the scheduler calls it every kTickInterval).
  void tick(float dt);
  // Queues a message on this control as if it had sent it to itself (dropped once destroyed).
  void addMsg(ScreenMessage msg);
  bool isDestroyed() const { return destroyed_; }

  // Fields.
  std::unique_ptr<msgList<ScreenMessage>> m_msg;
  engine::TimerId m_enterId = 0;
  ChildRegistry m_chilrenList;
  std::shared_ptr<dataBase> m_data;   // the model
  std::shared_ptr<dataBase> m_model;  // the model
  std::shared_ptr<viewBase> m_view;
  std::weak_ptr<controlBase> m_parent;
  bool m_needBack = true;
  std::vector<std::optional<Timer>> m_timerList;

 private:
  friend class Framework;
  friend class dataBase;

  AppContext* ctx_ = nullptr;
  const ScreenFactory* factory_ = nullptr;
  bool destroyed_ = false;
};

}  // namespace game
