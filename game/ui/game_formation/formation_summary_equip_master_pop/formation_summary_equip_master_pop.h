// The equipment battle-master pop "game_formation.formation_summary_equip_master_pop"
// (`formation_equip_master_pop_model`, `_control`, `_view`): the equip_battle_master rows of one
// position {pos}: those its six pieces have all reached, in full colour, and the next targets,
// grey; the row equal to the member card's own quality, star and step carries a marker. A
// touch that begins outside the panel closes it (and goes on below); it reports nothing.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class TableView;
}  // namespace host

namespace game::ui::game_formation_formation_summary_equip_master_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(formation_equip_master_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  int m_pos = 0;
  // The member card's (quality, star, step); nothing known for a position without a card.
  std::optional<std::array<double, 3>> m_cardTriple;
  json m_reached = json::array();
  std::vector<std::string> m_ids;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(formation_equip_master_pop_view);
  void onCreate() override;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_list;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(formation_equip_master_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_formation_formation_summary_equip_master_pop
