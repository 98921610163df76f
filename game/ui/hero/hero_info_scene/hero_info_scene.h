// The older hero detail scene "hero.hero_info_scene" (`heroInfoSceneModel`, `heroInfoSceneControl`,
// `heroInfoSceneView`): one owned card {cardId, openType} with a header (name, step, star, camp,
// profession, level, experience bar, five attributes, figure) over one of three tabs: character
// (101, chains and skills), level-up (102, feeding items 7 to 10) and step-up (103). The tabs
// are TabNodes (`card_base_node`), rebuilt afresh each time they are chosen.
//
// Rules shared with the live hero screens: the experience a level needs is the level-up rule
// (game/heroes/level_up_rules.h, `base_type` column above 0, else the quality's), the feed and
// hold machine is the live level-up's, the step-up slots are the live step-up's
// (game/heroes/step_up_materials.h). Item counts are summed over stacks.
//
// Requests: `cards_strengthen` {master, item_count} with the small loading pop and its failure
// notice (a failure redraws the level-up tab, so the preview never shows a gain the server
// refused); `card_step_up` {master, materials}; `card_level_up` {master, materials} (kept, no
// button sends it). After a step-up the tab, header and tip are redrawn at once, the figure on
// the next tick ("changeCardYangZi"), the effect the tick after ("startAnim"), and the success
// pop opens when the effect's "impact2" ends. `pre_card_cid`/`pre_card_lv` are taken before
// each step-up, so the success pop shows the step just made.
//
// The material picker answers "selectMateial" to "hero_new.card_step_up": this scene stands in
// for that name and takes the pick as "StepUpMaterialPop". An unknown `openType` opens tab 101;
// with no card to show nothing is built and the scene goes back.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/old_screens/tab_node.h"

namespace host {
class LayoutNode;
}

namespace game {
class VQTabBar;
}

namespace game::ui::hero_hero_info_scene {

inline constexpr const char* kViewName = "hero.hero_info_scene";
inline constexpr const char* kLiveStepUpName = "hero_new.card_step_up";
inline constexpr int kTabCharacter = 101;
inline constexpr int kTabLevelUp = 102;
inline constexpr int kTabStepUp = 103;
inline constexpr int kFigureTag = 10;
inline constexpr int kLevelUpEffectTag = 4000;

// The first tab of an `openType`: "card_shengji" 102, "card_step_up" 103, anything else 101.
int firstTabOf(const std::string& openType);

class heroInfoSceneModel : public dataBase {
 public:
  RC_CLASS_NAME(heroInfoSceneModel);
  void onCreate() override { getData(); }
  void onEnter() override;
  // Reloads material_1 .. material_4: the summed counts of items 7, 8, 9, 10.
  void initLevelMaterials();
  // Records the card's c_id and level (before a step-up).
  void recordPreCard();
  void stepUpCard(const std::string& master, const std::vector<std::string>& materials);
  void levelupCard(const std::string& master, const std::vector<std::string>& materials);
  // The `cards_strengthen` request with the consumed counts; `startlv` rides along to the view.
  void strengthen(const std::array<double, 4>& consumed, double startlv);

  std::string m_selHeroId;
  std::string m_openType;
  std::string pre_card_cid;
  double pre_card_lv = 0;
  std::array<double, 4> materials{};  // material_1 .. material_4
};

class heroInfoSceneView;

class heroInfoSceneControl : public controlBase {
 public:
  RC_CLASS_NAME(heroInfoSceneControl);
  void onCreate() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  heroInfoSceneModel* model() const { return dynamic_cast<heroInfoSceneModel*>(m_model.get()); }
  heroInfoSceneView* view() const;
};

class heroInfoSceneView : public sceneBase {
 public:
  RC_CLASS_NAME(heroInfoSceneView);
  void onCreate() override;
  void onEnter() override;
  void destroy() override;

  void refreshCardDetail(int tabTag);
  void createHeroAnim();
  void refreshViewByNetData(const std::string& kind, const nlohmann::json& data);
  void refreshMaterialIcon(const std::string& kind, const nlohmann::json& data);
  void playLeveUpAnimation(const engine::NodePtr& node, int levels);
  void startShowAnimation();
  void checkGuide();
  void selectTab(int tag);

  int currentTab() const { return m_curTab; }
  const std::shared_ptr<TabNode>& tab(int tag) const { return m_tabs.at(static_cast<std::size_t>(tag - 100 - 1)); }
  // The five header values shown (hp, speed, atk, pdef, mdef), floored.
  std::array<double, 5> shownAttributes() const { return m_shownAttrs; }
  double shownNeed() const { return m_need; }

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<VQTabBar> m_tabBar;

 private:
  heroInfoSceneModel* model() const;
  int m_curTab = kTabCharacter;
  std::array<std::shared_ptr<TabNode>, 3> m_tabs;
  std::array<double, 5> m_shownAttrs{};
  double m_need = 0;
};

ScreenFactory screenFactory();

// The tabs (hero_info_tabs.cpp).
std::shared_ptr<TabNode> makeCharacterTab(std::weak_ptr<controlBase> control);
std::shared_ptr<TabNode> makeStrengthenTab(std::weak_ptr<controlBase> control);
std::shared_ptr<TabNode> makeStepUpTab(std::weak_ptr<controlBase> control);

}  // namespace game::ui::hero_hero_info_scene
