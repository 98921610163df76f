// The captain skin-up pop "game_captain_new.captain_skinup" (`captain_skinup_model`, `_control`,
// `_view`): a captain's skin stage raised by one (0 to 10) with `cards_leader_evolution`.
//
// The list is the detail screen's, but its selection is a position: when the order changes the
// selection stays at the same place. For the selected captain the pop shows its picture in
// full colour, the name plate, the fragments and money of the current stage's row, the
// attributes with the next stage's bonus (alternating with them), and the portrait the step
// unlocks. At stage 10 the bonus is hidden and the button and cost are greyed, yet pressable.
// Confirm checks activation, level, fragments (strictly more than asked) and money in that
// order ("请先激活队长！", "等级不足！", "材料不足！", "Quorath币不足！"); a success plays "impact1"
// and refreshes. A failed request changes nothing.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/leader/leader_screen_support.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_captain_new_captain_skinup {

inline constexpr const char* kViewName = "game_captain_new.captain_skinup";
inline constexpr const char* kLayout = "ccb/ui_captain_skinup_pop.ccbi";
inline constexpr int kTagConfirm = 1102;
inline constexpr int kAnimTag = 10, kSuccessTag = 20;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(captain_skinup_model);
  void onCreate() override { getData(); }
  std::vector<std::string> getLeaderIdTable();
  json getCaptainCidByLeaderId(const std::string& n);
  bool isActiveState(const json& id);
  bool isInFightState(const json& id);

  int m_selIndex = 1;
};

// The selected captain's stage as a refresh reads it.
struct SkinState {
  std::string m_leader_id;
  int skin_step = 0;
  double leader_lv = 0;
  json captain_c_id;
  std::string skin_step_cur_id, skin_step_next_id;
  bool isMaxSkinup = false;
};
SkinState readSkinState(AppContext& ctx, const std::string& leaderId);
// The confirm's refusal for a captain, in check order (activation first unless `skipActivation`).
std::optional<std::string> skinUpRefusal(AppContext& ctx, const SkinState& s, bool skipActivation);

class View : public popBase {
 public:
  RC_CLASS_NAME(captain_skinup_view);
  void onCreate() override;
  void refresh();
  void playSuccess();
  void tapCell(int position);
  const SkinState& state() const { return m_state; }

  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  Model* model() const;
  void updateAttributes();
  void updatePortrait(const json& row);

  SkinState m_state;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(captain_skinup_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_captain_new_captain_skinup
