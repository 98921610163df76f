// The card detail pop "pops/card_detail_pop" (`card_detail_pop_model`, `_control`, `_view`): one
// owned card {cardId} with its figure, name in its quality colour, level, step, quality icon
// (`anim_bg_quality`), base attack and three skills (the shared skill-slot rule), and its five
// final attributes. Button 1 closes it; 101 opens the hero hub "hero_new/hero_info_scene" for the
// card above it (the pop stays); 102 and 103 do nothing. It answers nobody.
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

namespace game::ui::pops_card_detail_pop {

inline constexpr int kFigureTag = 10;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(card_detail_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  std::string m_card_id;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(card_detail_pop_view);
  void onCreate() override;
  void onEnter() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(card_detail_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_card_detail_pop
