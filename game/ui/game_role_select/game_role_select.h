// The portrait gallery "game_role_select" (`role_select_model`, `role_select_control`,
// `role_select_view`), a full screen opened by the town: the player inspects every portrait of
// config `role_head_icon`, activates those the server made activatable and selects an
// activated one as the player's portrait. The rules are in game/account/portrait_gallery.h.
//
// Opening: the model requests "user_get_head_status" (full loading pop); only on success is
// the screen built, with the record kept and the selected id taken from the player's
// `head_icon` (1 without one). The opener's picture of the screen behind comes as the shared
// image `screenShoot` (the parameters' node of that name); the view shows it centred behind its
// layout and is then its last holder, so a failed request, which builds nothing, frees it with
// the parameters.
//
// Layout "ccb/ui_role_select_pop" ("onMainBtnClick"): the upper part (large animation in
// `role_node` playing "daiji2" again and again, selection bonus rows, activation bonus and
// total rows, the activated count, the detail text, the button `btn_select` tag 30 with
// `btn_text`) and the list in `m_list_view`: a horizontal list of four cells per page at touch
// priority 0, cells "ccb/ui_role_select_item" (`name_label`, `card_total_icon`,
// `selected_bg`). A tap that ends on a cell selects its portrait and refreshes; the first build
// scrolls to the selected portrait. Tag 99999 goes back; tag 30 selects ("user_set_head") or
// activates ("user_active_head", then the animation "kapaikaiqi" over the cell, sections
// "impact" and "impact1", after which the screen refreshes) as the button offers. Both requests
// show the small loading pop and the request layer's errors; a failure changes nothing.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace engine {
class Node;
}
namespace host {
class LayoutNode;
class TableView;
class qxAnimNode;
}  // namespace host

namespace game::ui::game_role_select {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(role_select_model);
  void onCreate() override;
  void onEnter() override;

  // The player's current portrait id.
  std::string currentId() const;
  int selectedState() const;

  nlohmann::json m_headStatus = nlohmann::json::object();  // id -> state
  TablePtr m_table;                                         // role_head_icon
  std::string m_selected;
  std::vector<std::string> m_sorted;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(role_select_view);
  void onCreate() override;
  void onEnter() override;

  // The upper part and the list (the list's scroll position kept).
  void refresh();
  void refreshUpper();
  void reloadList();
  // The activation animation over the selected portrait's cell; `done` runs after "impact1".
  void playActivation(std::function<void()> done);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<engine::Node> m_snapshot;
  std::shared_ptr<host::TableView> m_list;
  std::shared_ptr<host::qxAnimNode> m_roleAnim;
  std::shared_ptr<host::qxAnimNode> m_activation;

 private:
  Model& model() const;
  void fillCell(engine::Node& cell, int index);
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(role_select_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  Model& model() const { return static_cast<Model&>(*m_model); }
  View& view() const { return static_cast<View&>(*m_view); }
  void select();
  void activate();
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_role_select
