// The equipment slot picker "game_formation.explain_info_node.equip_info_pop"
// (`equip_info_pop_model`, `_control`, `_view`): the pieces that fit one slot {id, index, pos}
// of a line-up position, in a paged gallery behind a take-off cell. The list is built once:
// every owned piece of the slot's sort in the store's order except the slot's own, worn ones
// included. A piece worn at another position goes through the forced-replace confirmation
// ("pops/equip_force_replace_pop"); any other is put on at once. After a put-on or a take-off
// the summary hears "equipPutOn" or "equip_put_off" and the picker closes; a failed request
// leaves it open.
//
// Tutorial: the step-chain rules (team 1) run once the gallery is built and on "equip_on_over"
// before the picker closes; "marked_cell" is the cell of the first candidate, when there is one.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/formation/formation_guide.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}
namespace game {
class Gallery;
}

namespace game::ui::game_formation_explain_info_node_equip_info_pop {

inline constexpr const char* kViewName = "game_formation.explain_info_node.equip_info_pop";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(equip_info_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  // The piece in the slot ("" when empty), the slot 1..6 and the position 1..9.
  std::string equip_id;
  int index = 0;
  int pos = 0;
  TablePtr m_equipConfig, m_equipInfoConfig;
  std::vector<std::string> m_candidates;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(equip_info_pop_view);
  void onCreate() override;
  void buildGallery();
  void checkGuide();

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<Gallery> m_gallery;
  int m_page = 0;

 private:
  std::shared_ptr<game::formation::FormationGuide> m_guide;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(equip_info_pop_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void send(const char* key, nlohmann::json params, const char* toSummary, nlohmann::json summaryData);
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_formation_explain_info_node_equip_info_pop
