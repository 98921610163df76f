// The activation-code pop "game_activity/fuli_activity_pop/game_fuli_subui_activation", opened
// by the player-info pop over the current screen. Its model requests `code_index` (the pop is
// built only on its success) and reads config `code`; its own touch layer is off, so touches
// outside its buttons and entry box reach what lies beneath.
//
// The entry box (in `m_edit_bg_node`, at most 20 characters, placeholder `m_input`) hands its
// text to the control at every change. Use (tag 5) with an empty entry does nothing; otherwise
// the typed text goes as `code` to `code_use_code` exactly as typed: the request layer
// percent-encodes every parameter, so encoding it here too would send the server a different
// code. One use waits at a time, with the small loading pop; a refusal shows the server's alert
// and keeps the pop and the entry. On success the entry empties, the used ids become the
// reply's `codes` (held: the layout has no place to list them), the reward tips float, and 99999
// is queued, which closes the pop on a later tick. Tags 4 and 99999 close it.
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shop/request_guard.h"

namespace host {
class EditBox;
}

namespace game::ui::game_activity_fuli_activity_pop_game_fuli_subui_activation {

inline constexpr int kMaxCodeLength = 20;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(activationModel);
  void onCreate() override;
  void onEnter() override;
  nlohmann::json m_codeTable = nlohmann::json::object();
  nlohmann::json m_usedIds = nlohmann::json::array();
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(activationControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

  std::string m_entry;
  shop::InFlight m_uses;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(activationView);
  void onCreate() override;
  std::shared_ptr<host::EditBox> m_edit;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_activity_fuli_activity_pop_game_fuli_subui_activation
