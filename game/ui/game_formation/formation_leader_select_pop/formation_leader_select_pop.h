// The leader picker "game_formation.formation_leader_select_pop"
// (`formation_leader_select_pop_model`, `_control`, `_view`): the nine line-up positions; the
// position under a touch's end is selected (a locked one shows its tip and keeps the earlier
// selection), its card's leader skill shows, and confirm sends `cards_change_leader`. On
// success the line-up tab hears "select_leader_msg" {msgType "request", leaderId} and the
// picker closes; back tells it {msgType "closeView"}. Whether the chosen card already leads
// is the server's to judge.
//
// Tutorial: the picker runs its step-chain rules (team 1) when it enters and after every
// accepted tap; "position_<n>" names the node of position n, "confirm_btn" the confirm button.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/formation/formation_guide.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_formation_formation_leader_select_pop {

inline constexpr int kTagBack = 99999;
inline constexpr int kTagConfirm = 1001;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(formation_leader_select_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  TablePtr m_teamData;
  std::optional<std::string> m_selLeaderId;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(formation_leader_select_pop_view);
  void onCreate() override;
  void onEnter() override;
  void checkGuide();
  void updateLeaderDetail(const std::optional<std::string>& value);

  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  void touchEnded(engine::Vec2 world);
  std::shared_ptr<game::formation::FormationGuide> m_guide;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(formation_leader_select_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_formation_formation_leader_select_pop
