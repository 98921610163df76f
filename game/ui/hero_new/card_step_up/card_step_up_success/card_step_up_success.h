// The step-up success pop "hero_new.card_step_up.card_step_up_success" (`_model`, `_control`,
// `_view`): {id, cardId = the c_id before the step-up, level}. It compares the old form with
// the step_up row's `end_character_id`: a change section chosen by `change_image` and
// `change_equip` (a notice by `unlock_skill` / `end_skill`, the two info frames, or the two
// models), the quality names of both forms, and the attribute differences at the card's level
// with every present bonus (`getCardAttrsById` with each c_id): atk, pdef, mdef, hp, and up to
// two raised secondary attributes (the lowest indices when more rise). Button 4 sends
// "success_pop_close" to "hero_new.card_step_up" and closes.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shared/game_data_util.h"

namespace host {
class LayoutNode;
}

namespace game::ui::hero_new_card_step_up_card_step_up_success {

inline constexpr const char* kViewName = "hero_new.card_step_up.card_step_up_success";
inline constexpr int kTagClose = 4;
inline constexpr int kModelTag = 40;

// The secondary attributes (indices 6 to 15) whose difference after - before is above 0, in
// index order: (index, difference).
std::vector<std::pair<int, double>> secondaryRises(const AttrTable& before, const AttrTable& after);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(card_step_up_success_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  std::string id;
  std::string card_id;
  double level = 0;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(card_step_up_success_view);
  void onCreate() override;

  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  void changeSection(const json& stepRow, const json& before, const json& after, const std::string& afterId);
  void qualitySection(const json& before, const json& after);
  void attributeSection(const std::string& afterId);
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(card_step_up_success_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::hero_new_card_step_up_card_step_up_success
