// The step-up material picker "equip.equip_step_up_pop" (`equip_step_up_pop_model`, `_control`,
// `_view`): the pieces {data = ids, flag} its opener found, in a paged 2 x 4 gallery (touch
// priority -2) whose cell count is rounded up to whole pages of eight (at least one); cells past
// the list are empty frames and ignore taps. A tap on a filled cell sends
// "EquipStepUpMaterialPop" {mat} to "equip_new.equip_step_up" (flag false) or "soldier.step_up"
// (flag true) and closes the picker; a receiver that is not open does not get it. Button 1
// closes without a pick. The picker reads each record from the store when its cell is filled.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}
namespace game {
class Gallery;
}

namespace game::ui::equip_equip_step_up_pop {

inline constexpr const char* kViewName = "equip.equip_step_up_pop";
inline constexpr int kCellTag = 10;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(equip_step_up_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  // The candidates from a parameter list (ids as text; other entries are skipped).
  void copyList(const nlohmann::json& list);

  std::vector<std::string> m_showHeroTable;
  bool flag = false;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(equip_step_up_pop_view);
  void onCreate() override;
  void refreshUi();
  void createTableView();

  std::shared_ptr<host::LayoutNode> m_layout;
  engine::NodePtr m_list_view_bg;
  std::shared_ptr<Gallery> m_tableView;
  int m_curPage = 1;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(equip_step_up_pop_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 protected:
  // Where a pick is answered: by `flag` here; the earlier folder's pop answers "parent".
  virtual std::string answerTarget(const Model& m) const { return m.flag ? "soldier.step_up" : "equip_new.equip_step_up"; }
};

ScreenFactory screenFactory();

}  // namespace game::ui::equip_equip_step_up_pop
