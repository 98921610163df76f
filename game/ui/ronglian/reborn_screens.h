// The reborn screens of the smelting scene:
//
// "ronglian.reborn", tab 103: a material slot (a touch that ends inside opens the picker), the
// cost in diamonds of the chosen material's `reborn` row ("kind-quality-star-step") beside the
// diamonds held, and the reborn button (11), whose checks (nothing chosen, a card in a team
// position, a worn piece, level 1 of a step-0 kind, the affordability of the last redraw) come
// before the preview opens. "success_reborn" plays "impact3", at whose end the slot empties.
//
// "ronglian.reborn_material_pop": three tab views (cards "卡 牌", equipment "装 备", soldiers
// "模 组"), each a paged grid of every owned record of its kind; a pick closes the picker and
// answers "material_select_callback" {materialId, sort}.
//
// "ronglian.reborn_preview_pop" {materialId, sort}: what the reborn gives back (the fed cards or
// pieces, the experience as items, the money, always last); confirm (12) sends `cards_reborn` or
// `equip_reborn`, shows the reward's tips, closes and answers "success_reborn". A failed reborn
// keeps the preview open.
//
// "hero_split_shop/hero_merge_tip_pop": the recombination's rules text (`description` row "1")
// and a close button.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shop/paged_grid.h"
#include "game/smelting/smelting_rules.h"

namespace host {
class LayoutNode;
class qxAnimNode;
}  // namespace host

namespace game::ui::ronglian_reborn {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(reborn_model);
  void onCreate() override { getData(); }
  std::string materialId;
  int sort = 0;
  int role_state = 0;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(reborn_view);
  void onCreate() override;
  void onEnter() override;
  void refreshUi();
  void playSection(const std::string& section);
  bool previewCondition = false;
  double cost = 0;
  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  std::shared_ptr<host::qxAnimNode> m_bg;
};

// What the reborn checks read of the chosen material: its sort, whether it stands in the team
// (cards) or is worn (pieces and modules, through equipInEquipPos), its level and step, and the
// view's affordability flag (cost at most the coin).
smelting::RebornFacts rebornFacts(AppContext& ctx, const Model& model, const View* view);

class Control : public controlBase {
 public:
  RC_CLASS_NAME(reborn_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::ronglian_reborn

namespace game::ui::ronglian_reborn_material_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(reborn_material_pop_model);
  void onCreate() override { getData(); }
  int m_selBtnId = 101;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(reborn_material_pop_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(reborn_material_pop_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  std::optional<std::string> m_cur_view;

 private:
  void openTab(int tag);
};

ScreenFactory screenFactory();

// A tab view's list: owned cards (sort 1), pieces of types 1 to 4 (2) or soldiers (3).
std::vector<std::string> materialList(AppContext& ctx, int sort);

class TabModel : public dataBase {
 public:
  explicit TabModel(int sort) : m_sort(sort) {}
  void onCreate() override { getData(); }
  void onEnter() override;
  int m_sort;
  std::vector<std::string> m_list;
};

class TabView : public popBase {
 public:
  explicit TabView(int sort) : m_sort(sort) {}
  void onCreate() override;
  void onEnter() override;
  int m_sort;
  int m_curPage = 1;
  std::shared_ptr<host::LayoutNode> m_layout;
  shop::PagedGrid m_grid;
};

class TabControl : public controlBase {
 public:
  explicit TabControl(int sort) : m_sort(sort) {}
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  int m_sort;
};

}  // namespace game::ui::ronglian_reborn_material_pop

namespace game::ui::ronglian_reborn_material_pop_material_card {
ScreenFactory screenFactory();
}
namespace game::ui::ronglian_reborn_material_pop_material_equip {
ScreenFactory screenFactory();
}
namespace game::ui::ronglian_reborn_material_pop_material_mozu {
ScreenFactory screenFactory();
}

namespace game::ui::ronglian_reborn_preview_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(reborn_preview_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  std::string materialId;
  int sort = 0;
  nlohmann::json m_list = nlohmann::json::array();
};

class View : public popBase {
 public:
  RC_CLASS_NAME(reborn_preview_pop_view);
  void onCreate() override;
  void onEnter() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(reborn_preview_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::ronglian_reborn_preview_pop

namespace game::ui::hero_split_shop_hero_merge_tip_pop {
ScreenFactory screenFactory();
}
