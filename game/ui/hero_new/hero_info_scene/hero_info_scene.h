// The hero hub "hero_new.hero_info_scene" (`hero_info_scene_model`, `_control`, `_view`): the
// detail pop of one owned card {cardId, openType} and the entry to its growth and inspection
// screens. It sends no request; every redraw reads the player state and the config tables, so
// it shows what the growth screens changed.
//
// Level-up and step-up hide the hub while they are open and answer "showUI", which shows and
// redraws it; cultivation's "showUI" redraws it too. Those answers are addressed to the exact
// name "hero_new.hero_info_scene", so the hub must be opened under it. Leaving sends
// "updateUI" to `openType` (nothing without one), except at tutorial step 408 of team 1, where
// the home screen opens instead.
//
// Each redraw replaces the experience bar and the model, so one of each is shown after any
// number of redraws. The new-skill mark is set once on opening. The experience need is the
// level-up's requirement (the `base_type` column when above 0), so both screens agree.
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class ExtProgressTime;
}  // namespace host

namespace game::heroes {
class LayoutGuideStage;
}

namespace game::ui::hero_new_hero_info_scene {

inline constexpr const char* kViewName = "hero_new.hero_info_scene";
inline constexpr int kTagBack = 99999;
inline constexpr int kModelTag = 20;
inline constexpr int kBarTag = 21;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(hero_info_scene_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  // Whether the kind's `step_max` is not 0 (1: can step up; 2: top step reached).
  bool canStepUp(const json& cId) const;

  std::string m_selHeroId;
  std::string m_openType;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(hero_info_scene_view);
  void onCreate() override;
  void refresh();
  void hidePopView();
  void showPopView();
  void createHeroAnim();
  // The experience need shown at the last redraw.
  double shownNeed() const { return m_need; }

  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  Model* model() const;
  void refreshCardDetail();
  void updateBtnState();
  void updateSkillLayer();

  double m_need = 0;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(hero_info_scene_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void leave();
};

ScreenFactory screenFactory();

}  // namespace game::ui::hero_new_hero_info_scene
