// The step-up material picker "hero.hero_step_up_pop" (`hero_step_up_pop_model`, `_control`,
// `_view`): the candidate cards of one material slot {data, tag, status} as a paged grid of
// card cells (2 x 4 a page, the count rounded up to a multiple of 8 and at least 8, touch
// priority -2). A tap that ends on a card sends "selectMateial" {mat, tag, status} to
// "hero_new.card_step_up" and closes the picker; blank cells and a long press pick nothing;
// button 1 closes it without a pick.
#pragma once
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::hero_hero_step_up_pop {

inline constexpr const char* kViewName = "hero.hero_step_up_pop";

// Cells of the grid for a count of cards: rounded up to 8, at least 8.
int materialPickerCells(int count);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(hero_step_up_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  std::vector<std::string> m_showHeroTable;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(hero_step_up_pop_view);
  void onCreate() override;

  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(hero_step_up_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::hero_hero_step_up_pop
