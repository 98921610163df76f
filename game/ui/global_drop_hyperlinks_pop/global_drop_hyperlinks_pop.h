// "global_drop_hyperlinks_pop": a plainer copy of the "global_pop" alert. It takes the same
// parameter table (GlobalPopParams) and answers its buttons the same way, with these
// differences:
//   - ok_btn and cancel_btn are taken only when true, so both buttons always show;
//   - only the message label m_text_label is filled (the title is not read by the view; the
//     layout's own title label stays as it is);
//   - no layer swallows the touches beneath (only the pop base's own touch layer, when
//     can_touch is on), the buttons keep their layout touch priority, and a lone OK button is
//     not moved.
// can_close, can_touch, ok_text, cancel_text, keep_time and the two callbacks behave as in
// "global_pop". Layout ccb/ui_game_pop, buttons m_ok_btn (tag 2) and m_cancel_btn (tag 3).
#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "game/ui/global_pop/global_pop.h"

namespace game::ui::global_drop_hyperlinks_pop {

class Model : public global_pop::Model {
 public:
  RC_CLASS_NAME(global_drop_hyperlinks_pop_model);
  void onEnter() override;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(global_drop_hyperlinks_pop_view);
  void onCreate() override;

  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  const GlobalPopParams* params() const;
};

// The control of "global_pop": the keep-time timer, then "pop_ok" / "pop_cancel" call their
// callback with the message and close the pop.
class Control : public global_pop::Control {
 public:
  RC_CLASS_NAME(global_drop_hyperlinks_pop_control);
};

ScreenFactory screenFactory();

}  // namespace game::ui::global_drop_hyperlinks_pop
