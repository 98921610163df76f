// The step-up pop "hero_new.card_step_up" (`card_step_up_model`, `_control`, `_view`): one owned
// card {card_id, openType} turned into its next form (the step_up row's `end_character_id`) for
// material cards and money.
//
// The panel shows the form before and after (attributes by `getCardAttrsById` with each c_id),
// the cost and the step note; a card at its top step (`step_max` 2) is shown alone with cost 0
// and closed slots. The material slots follow game/heroes/step_up_materials.h. The step-up
// button checks, in order: a next step exists, the level, the materials, the money (else the
// money quick buy), then asks for confirmation when elite or legend cards would be consumed.
// Master classes 2 and 4 follow 1 and 3 in that rule (2 like 1, 4 like 3), so no class leaves
// the button dead.
//
// A step-up turns the six buttons off until its effects end: one "jinjieka" per open slot; the
// first one's "impact" end starts "anim_gacha_jinjie" over the model, whose end turns the
// buttons on and queues "step_up_success", which opens the success pop with the old c_id. While
// the tutorial is at 704 to 707 (the chain's "step_up_success" rule) the buttons stay off
// through the success pop instead. Its "success_pop_close" turns them on, redraws and shows the
// reward tips. Every failure of the request (a
// transport failure, a refusal, an empty reply) queues "noResponseData", which turns the
// buttons on again.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/heroes/step_up_materials.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::heroes {
class LayoutGuideStage;
}

namespace game::ui::hero_new_card_step_up {

inline constexpr const char* kViewName = "hero_new.card_step_up";
inline constexpr const char* kSuccessView = "hero_new.card_step_up.card_step_up_success";
inline constexpr const char* kPickerView = "hero.hero_step_up_pop";
inline constexpr int kTagBack = 99999;
inline constexpr int kTagStepUp = 1042;
inline constexpr int kModelTag = 30;
inline constexpr int kModelEffectTag = 31;
inline constexpr int kSlotEffectTag = 32;
inline constexpr int kPictureTag = 33;

// What the confirmation names for a master class and the higher-class materials; empty: no
// confirmation (start at once).
std::string confirmationWord(double masterCardType, const heroes::BestCardCount& best);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(card_step_up_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  // Sends the step-up; nothing without a master id or materials.
  void stepUpCard(const std::vector<std::string>& materials);

  std::string masterId;
  std::string m_openType;
  json responseData = json::object();
};

class View : public popBase {
 public:
  RC_CLASS_NAME(card_step_up_view);
  void onCreate() override;
  void redraw();
  void displayProperty();
  void displayOtherData();
  void displayBtn();
  void handAddMaterial(const json& data);
  // The six buttons on or off.
  void judgeBtnStatus(bool on);
  void refreshViewByNetData();
  // The success effect's end: the buttons on (held off while the tutorial is at 704 to 707,
  // until the success pop closes), then "step_up_success".
  void stepUpCelebrated();
  void checkGuide();

  // The qualifying lists now and the step_up row of the master's present form.
  heroes::MaterialLists lists() const;
  json stepUpRow() const;
  json masterDetail() const;
  const heroes::MaterialSlots& slots() const { return m_slots; }
  std::optional<heroes::StepUpMaterialKind> kind() const;

  double needMoney = 0;
  std::string before_card_id;
  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  Model* model() const;
  void drawSlot(int k);

  heroes::MaterialSlots m_slots{};
  std::shared_ptr<heroes::LayoutGuideStage> m_stage;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(card_step_up_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void pressStepUp();
  void startStepUp();
  void openPicker(int slot);
};

ScreenFactory screenFactory();

}  // namespace game::ui::hero_new_card_step_up
