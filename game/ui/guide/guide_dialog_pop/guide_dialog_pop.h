// "guide/guide_dialog_pop": the tutorial pointer. It blocks every touch except those that begin
// inside one highlighted rectangle, over which a looping finger points; the player can only
// touch the highlighted control. It stays open across any number of touches until a screen (or
// the tutorial controller, before the next pointer) sends it "close".
//
// Parameters (the tutorial step's): node "tempNode" (its bounding box, in screen coordinates,
// is the rectangle) or data "startPos" [x, y] and "size" [w, h]; callback "skipFunc" (run by the
// skip confirmation instead of the controller's skip), "clickCallFunc" (kept, never called).
//
// The finger of the first pointer of a run sits on its target; later ones start where the last
// finger stood and glide to their own target in 0.2 s. That position is kept by the tutorial
// controller of the application context.
//
// Touch order: the blocking layer takes touches at GLOBAL_TOUCH_PRIORITY; the skip button (tag 1)
// one ahead of it; the skip confirmation's buttons further ahead. A confirmed skip closes the
// pointer, so the screen beneath takes touches again, and sends the screen `kGuideSkipped`
// (the chapter and stage maps release the scroll lock of the step); a cancelled one leaves it
// open.
#pragma once
#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class qxAnimNode;
}  // namespace host

namespace game::ui::guide_guide_dialog_pop {

// The pointer's z-order among the full screen's children: its blocking layer goes ahead of
// every ordinary pop and the loading pops (10), so it is drawn above them, beneath the story
// dialogue and the alert.
inline constexpr int kDrawOrder = 15;
inline constexpr int kTagSkip = 1;
// The message a confirmed skip sends to the screen beneath.
inline constexpr const char* kGuideSkipped = "guide_skipped";
inline constexpr float kGlideTime = 0.2f;  // s

// The highlight rectangle of the parameters, in screen coordinates; nothing without a placement.
std::optional<engine::Rect> highlightRect(const ScreenParams* params);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(guide_dialog_pop_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(guide_dialog_pop_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::qxAnimNode> m_finger;
  std::optional<engine::Rect> m_rect;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(guide_dialog_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void confirmSkip();
};

ScreenFactory screenFactory();

}  // namespace game::ui::guide_guide_dialog_pop
