// The step-up detail pop "hero/hero_step_up_detail_pop" (`hero_stepUp_detail_pop_model`,
// `_control`, `_view`): one owned card {card_id} with its fifteen attributes as the server last
// sent them (`attrs`), each beside the gain its next step-up brings: the five base values by
// `previewStepUpData`, the ten secondary ones by the difference of the two kinds' rows. Only a
// gain above 0 shows ("+%d", "%" after the secondary ones but `hp_recovery`); a card without a
// step_up row shows none. Read once on entering; button 99999 closes it; it answers nobody.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::hero_hero_step_up_detail_pop {

struct DetailRow {
  std::string_view attr, label, gainLabel;
  bool base;     // the gain comes from the step-up preview
  bool percent;  // "%" follows the value and the gain
};
extern const DetailRow kDetailRows[15];
// The whole part of a value, then "%" when asked ("%d" / "%d%%"); 12.7 gives "12%".
std::string detailText(double value, bool percent);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(hero_stepUp_detail_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  std::string card_id;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(hero_stepUp_detail_pop_view);
  void onCreate() override;
  void onEnter() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(hero_stepUp_detail_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::hero_hero_step_up_detail_pop
