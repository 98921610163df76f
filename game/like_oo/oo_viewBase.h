// The screen views: `viewBase`, and the two kinds `sceneBase` (a full screen) and `popBase` (a
// pop-up that blocks touches to what lies below it).
//
// A view is made by its control's createView: its m_control is set before create runs, so the
// view's onCreate (where views load their layout and bind their buttons) already finds its
// control. create makes the full-screen root layer and gives it back; the control attaches it.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/touch.h"
#include "game/like_oo/screen_message.h"
#include "game/shared/extern.h"

namespace game {

class AppContext;
class controlBase;

using json = nlohmann::json;
using ViewPtr = std::shared_ptr<class viewBase>;

class viewBase : public std::enable_shared_from_this<viewBase> {
 public:
  RC_CLASS_NAME(viewBase);

  viewBase() = default;
  virtual ~viewBase();
  viewBase(const viewBase&) = delete;
  viewBase& operator=(const viewBase&) = delete;

  // Makes the root and gives it back; the base makes none.
  virtual engine::NodePtr create() { return nullptr; }
  // The control's updateMsg with the same arguments.
  void updateMsg(MsgKey msg, json data = nullptr, std::string_view target = {},
                 std::optional<int> alias = std::nullopt);
  void updateCommand(const std::string& command, const json& data) { onCommand(command, data); }
  virtual void destroy() {}
  int getType() const { return m_type; }
  engine::NodePtr getRootView() const { return m_rootView; }

  // Hooks.
  virtual void onCommand(const std::string& command, const json& data) {}
  // Views load their layout and bind their buttons here.
  virtual void onCreate();
  virtual void onEnter();

  // Puts a mask over the view that claims every touch (priority -100, ahead of the view's own
  // handlers); unlockTouch removes it.
  void lockTouch();
  void unlockTouch();

  // The control, or nothing once it is gone.
  std::shared_ptr<controlBase> control() const { return m_control.lock(); }
  AppContext& ctx() const;

  // Fields.
  std::weak_ptr<controlBase> m_control;
  int m_type = 1;
  engine::NodePtr m_rootView;
  engine::NodePtr m_maskView;

 protected:
  // A full-screen root layer.
  engine::NodePtr makeRootLayer() const;

 private:
  friend class controlBase;
  AppContext* ctx_ = nullptr;
};

class sceneBase : public viewBase {
 public:
  RC_CLASS_NAME(sceneBase);
  sceneBase() { m_type = 1; }
  ~sceneBase() override;

  // The root layer; a touch handler for the control's onTouch when the control offers one;
  // then onCreate.
  engine::NodePtr create() override;
  // Logs only: the root stays on the normal layer until the next full screen replaces it.
  void destroy() override;
  // Enables or disables the root's touch handler (when it has one).
  void consumeTouch(bool flag);
};

class popBase : public viewBase {
 public:
  RC_CLASS_NAME(popBase);
  popBase() { m_type = 2; }
  ~popBase() override;

  // The root layer with its touch handler (priority 1, swallowing: claims a touch that begins
  // inside the root; closes the pop-up when it ends while m_selfClose is set), then onCreate.
  // The layer covers what lies beneath (engine/core/touch.h): it is served before every handler
  // drawn beneath the pop-up whatever their priorities, while its own buttons and the pops
  // drawn above it keep their numbers. A pop over another screen's pop that must stay usable
  // (a tab page over its frame) turns its layer off (consumeTouch(false)); the frame beneath
  // still covers the rest.
  engine::NodePtr create() override;
  void canClose(bool flag) { m_selfClose = flag; }
  // Enables or disables the root's touch handling: disabled, touches reach what lies below and
  // canClose has no effect.
  void consumeTouch(bool flag);
  // Sets the z-order among the full screen's children; moves the root at once when attached.
  void setPriority(int z);
  int getPriority() const { return m_priority; }
  // onDestroy, then the touch handling off and the root removed with cleanup.
  void destroy() override;
  // Views that hold resources of their own release them here.
  virtual void onDestroy() {}
  // Hides the root and turns its touch handling off while a child pop-up stands in for it; the
  // pop-up stays open and registered, so its messages still arrive. A second call does nothing.
  virtual void hidePopView();
  // Shows the root again with the touch handling it had before hidePopView. Views that redraw
  // on their return override this and call the base first.
  virtual void showPopView();
  bool isPopHidden() const { return m_hidden; }

  bool m_selfClose = false;
  int m_priority = 0;
  bool m_normal = true;

 private:
  bool m_hidden = false;
  bool m_touchBeforeHide = true;
};

}  // namespace game
