// The earlier equipment scene "equip_old": one owned piece {equip_id, openType} with the old
// scene's three tab nodes as that scene loads them (suit, enhance, step-up; game/ui/equip/; the
// folder's own versions of them are options of those nodes that no scene loads) and model, but its own
// control and view: a six-row attribute panel whose values come from the config
// (base + (L - 1) x growth rounded up, ids 1 to 6; no gains), the piece's chains (rich labels
// reused by tag 100 + i at fixed places) and story in the header, a plain tab bar, the
// "move_up" timeline once on entering, no success effects, and `up_btn`, enabled by every
// successful reply and disabled by "NoEquipSuit" (the suit tab's 0). The header is drawn on
// entering only. It stands in for the live "equip_new.equip_step_up" as the old scene does, and
// takes the answer of its folder's pop "equip_old.equip_step_up_pop" (sent to "parent") the same
// way: "EquipStepUpMaterialPop" {mat} puts the piece in the step-up node's slot.
#pragma once
#include <memory>
#include <string>

#include "game/ui/equip/equip.h"

namespace game::ui::equip_old {

inline constexpr const char* kViewName = "equip_old";
inline constexpr int kAttrRows = 6;
inline constexpr int kChainTagBase = 100;

class Model : public equip::Model {
 public:
  RC_CLASS_NAME(equip_main_model);
  void onEnter() override {
    equip::Model::onEnter();
    m_playsEffects = false;
  }
};

class View : public sceneBase, public equip::RefreshesByReply {
 public:
  RC_CLASS_NAME(equip_main_view);
  void onCreate() override;
  void onEnter() override;
  void destroy() override;

  void initTag(int tab);
  void refreshEquipIcon(std::string_view kind, const json& data);
  void refreshEquipDetail();
  void refreshViewByNetData(std::string_view kind, const json& data = nullptr) override;
  void createOneEquipChain(const json& chainIds);

  std::string m_equid;
  int curBtntag = equip::kTabSuit;
  std::array<std::shared_ptr<equip::equip_base_node>, 3> m_right_nodes{};
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<VQTabBar> m_tabBar;

 private:
  equip::Model* model() const;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(equip_main_control);
  void onCreate() override;
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::equip_old
