// "operate_confirm_global_pop": the confirmation of an operation on a list of things.
//
// Parameters: thingType (what kind of thing the ids name; any value), thingIdTab (the list of
// ids; each kept as id text) and the callback "okCall". The model logs the table and keeps the
// character_detail config table for the view.
//
// Messages of the control: 11 closes the pop; 12 calls okCall (with nothing) when given, then
// closes it. The view is the alert layout ccb/ui_game_pop with its two buttons: cancel
// (m_cancel_btn) sends 11, OK (m_ok_btn) sends 12.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_params.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::operate_confirm_global_pop {

inline constexpr int kMsgCancel = 11;
inline constexpr int kMsgConfirm = 12;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(operate_confirm_global_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  nlohmann::json thingType;             // null: not given
  std::vector<std::string> thingIdTab;  // the ids as text, in the given order
  ScreenCallback okCall;
  TablePtr m_characterDetail;  // the character_detail config table, or nothing
};

class View : public popBase {
 public:
  RC_CLASS_NAME(operate_confirm_global_pop_view);
  void onCreate() override;

  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(operate_confirm_global_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::operate_confirm_global_pop
