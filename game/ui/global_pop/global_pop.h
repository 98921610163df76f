// "global_pop": the alert and confirmation dialog of the game: a title or none, a message, an
// OK and a cancel button (each may be hidden), a callback for each, and an optional time after
// which it closes by itself. The request layer shows its errors with it; feature screens their
// confirmations. Several may be open at once (aliases under "global_pop"), each answering its
// own buttons.
//
// Parameters (`GlobalPopParams`, the data of the ScreenParams; callbacks "onOkCall" and
// "onCancelCall", both called with `message`):
//   title        text, or [markup, true] for a RichTextMarkup title; missing or "": text only
//   text         the message
//   message      any value handed to both callbacks
//   ok_btn       only false hides the OK button (a text there still shows it)
//   cancel_btn   only false hides the cancel button
//   ok_text      the OK button's title (default: the layout's own)
//   cancel_text  the cancel button's title (default: the text btn_title_cancel, "取消"; with
//                no parameters at all the layout's own)
//   can_close    true: a touch that ends on the pop closes it, without a callback; only
//                together with can_touch
//   can_touch    true: the pop base's own touch layer is on
//   keep_time    seconds after which the pop closes itself, without a callback (0 never)
// Keys the pop does not read have no effect.
//
// Layout ccb/ui_game_pop: m_root_layer (swallows every touch that begins on it while the pop is
// open), bg_node (the dialog; the buttons are its children), m_title_label, m_text_label,
// m_only_text_label, m_ok_btn (tag 2) and m_cancel_btn (tag 3), whose callback
// "onMainBtnClick" queues "pop_ok" or "pop_cancel"; the control calls the callback and then
// closes the pop, so a callback may open a further screen or alert.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_params.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class RichLabelTTF;
}  // namespace host

namespace game {

// The fields of a "global_pop" parameter table as the pop reads them.
struct GlobalPopParams {
  std::string title;
  bool titleIsMarkup = false;  // title given as [markup, true]
  std::string text;
  nlohmann::json message;  // null: nothing
  bool ok_btn = true;
  bool cancel_btn = true;
  std::optional<std::string> ok_text;
  std::optional<std::string> cancel_text;
  bool can_close = false;
  bool can_touch = false;
  double keep_time = 0;
  ScreenCallback onOkCall;
  ScreenCallback onCancelCall;

  // Each field copied when the table gives it (see the header comment); the defaults
  // otherwise. `cancelDefault` is the default cancel title (unset without a table).
  static GlobalPopParams read(const ScreenParams* params, const std::string& cancelDefault);
};

}  // namespace game

namespace game::ui::global_pop {

inline constexpr int kTagNothing = 1;
// The alert's z-order among the full screen's children: above every other overlay.
inline constexpr int kDrawOrder = 20;
inline constexpr int kTagOk = 2;
inline constexpr int kTagCancel = 3;

// Hides the buttons the parameters turn off and gives them the parameters' titles (all
// states but selected); shared by the alert and its plainer variant.
void applyButtons(host::LayoutNode& layout, const GlobalPopParams& p);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(global_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  GlobalPopParams m_popParams;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(global_pop_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::RichLabelTTF> m_richTitle;  // the markup title, when given

 private:
  const GlobalPopParams* params() const;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(global_pop_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::global_pop
