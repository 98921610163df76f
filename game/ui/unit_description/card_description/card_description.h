// The card preview "unit_description.card_description" (`card_description_model`, `_control`,
// `_view`): one card kind, a character_detail row {cardId}, exactly as configured, whether or
// not the player owns one: camp, profession, name in the quality colour, step, star, the idle
// figure, the five `base_*` values as the config holds them (no level, no bonus), the class
// and the four skill slots. It sends no request and nothing to its opener.
//
// Buttons ("onMainBtnClick") become messages: 99999 "back" closes the preview (its only way
// out); 1001 "open_property_pop", 10031 "stepup_overview" and 1004 "open_chain_pop" open the
// attribute, step-path and chain copies over the same id; 900 "open_profession_pop" the
// profession tips. A touch that begins and ends inside `skill_layer` sends "open_chain_pop".
// The step-overview button is greyed and off when the kind's `step_max` is 0. "showUI" shows
// the page again and redraws it.
//
// The light under `bg_sprite` (tag 1000) is added once; the figure (tag 10 in
// `node_role_anim`) is replaced at each drawing. An id without a row, or a character without
// a character_info row, leaves the page as laid out.
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::unit_description_card_description {

inline constexpr int kTagBack = 99999;
inline constexpr int kFigureTag = 10;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(card_description_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  std::string m_selectedId;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(card_description_view);
  void onCreate() override;
  void onEnter() override;
  // Draws the header, the step-overview button and the skills.
  void refresh();
  void showPopView();

  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  void drawHeader(const json& detail, const json& info);
  void drawStepButton(const json& detail);
  void drawSkills(const json& detail);
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(card_description_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::unit_description_card_description
