/*
 * Shows one card's attributes next to what its next step-up adds. The model takes the card id from
 * the opening params, the view's onEnter fills the labels by walking kDetailRows, and the control
 * closes the pop on "back". The row table ties a data field to its two labels and tells onEnter
 * which source the gain comes from, so a new attribute starts there.
 */
#include "game/ui/hero/hero_step_up_detail_pop/hero_step_up_detail_pop.h"

#include <cmath>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::hero_hero_step_up_detail_pop {

using engine::loose::field;
using engine::loose::idText;
using engine::loose::toNumber;

// The attr name is the key in the card's `attrs` and, for rows without the base flag, in
// `character_detail` too. A row with the base flag also needs a branch in baseGain.
const DetailRow kDetailRows[15] = {
    {"atk", "atk_label", "add_atk_label", true, false},
    {"hp", "hp_label", "add_hp_label", true, false},
    {"speed", "speed_label", "add_speed_label", true, false},
    {"pdef", "pdef_label", "add_pdef_label", true, false},
    {"mdef", "mdef_label", "add_mdef_label", true, false},
    {"accuracy", "hit_label", "add_hit_label", false, true},
    {"dodge", "dodge_label", "add_dodge_label", false, true},
    {"crit", "crit_label", "add_crit_label", false, true},
    {"anti_crit", "crit_resistance_label", "add_crit_resistance_label", false, true},
    {"crit_extra", "critical_strike_damage_label", "add_critical_strike_damage_label", false, true},
    {"hp_recovery", "hp_recover_label", "add_hp_recover_label", false, false},
    {"parry", "parry_label", "add_parry_label", false, true},
    {"anti_hurt", "parry_reduction_label", "add_parry_reduction_label", false, true},
    {"marp", "pdef_armor_penetration_label", "add_pdef_armor_penetration_label", false, true},
    {"parp", "mdef_armor_penetration_label", "add_mdef_armor_penetration_label", false, true},
};

// Truncation goes towards zero, so -3.7 gives "-3" where a floor would give "-4".
std::string detailText(double value, bool percent) {
  const long long whole = engine::loose::wholeNumber(std::trunc(value));
  return std::to_string(whole) + (percent ? "%" : "");
}

void Model::onEnter() {
  if (m_params) card_id = idText(m_params->get("card_id")).value_or("");
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_stepup_detail_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("step-up detail button", [weak](host::ControlButton& sender) {
                           if (auto self = weak.lock(); self && sender.getTag() == 99999) self->updateMsg("back");
                         }));
}

// Reads card_id from the model, so Model::onEnter must have run before it.
void View::onEnter() {
  AppContext& cx = ctx();
  ControlPtr c = control();
  auto* m = c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
  CardEntry card = m && cx.game_data ? cx.game_data->getCardDataById(m->card_id) : CardEntry{};
  if (!m_layout || !card) return;
  const json& attrs = field(*card.card, "attrs");
  const std::string cid = idText(field(*card.card, "c_id")).value_or("");
  const json& row = field(*cx.config.getConfigTable("step_up"), cid);
  // Without a row for this c_id the gains stay 0 and the loop below hides the gain labels.
  const bool hasRow = row.is_object();
  const json& details = *cx.config.getConfigTable("character_detail");
  StepUpGains gains;
  if (hasRow && cx.game_util) gains = cx.game_util->previewStepUpData(cid, toNumber(field(*card.card, "level")).value_or(0));
  // The last return answers for any name not tested above, so a new base attribute without its own
  // branch would show the mdef gain.
  auto baseGain = [&](std::string_view a) {
    if (a == "atk") return gains.atk;
    if (a == "hp") return gains.hp;
    if (a == "speed") return gains.speed;
    if (a == "pdef") return gains.pdef;
    return gains.mdef;
  };
  for (const DetailRow& r : kDetailRows) {
    if (auto l = m_layout->getLabelTTF(r.label)) l->setString(detailText(toNumber(field(attrs, std::string(r.attr))).value_or(0), r.percent));
    auto gainLabel = m_layout->getLabelTTF(r.gainLabel);
    if (!gainLabel) continue;
    double gain = 0;
    if (hasRow) {
      // A secondary gain is the `end_character_id` row minus the card's own row: crit 15 there
      // against 12 here gives 3, shown as "+3%". A missing value counts as 0.
      gain = r.base ? baseGain(r.attr)
                    : toNumber(field(field(details, idText(field(row, "end_character_id")).value_or("")), std::string(r.attr))).value_or(0) -
                          toNumber(field(field(details, cid), std::string(r.attr))).value_or(0);
    }
    // Zero and negative differences are hidden, so the "+" never stands before a minus sign.
    gainLabel->setVisible(gain > 0);
    if (gain > 0) gainLabel->setString("+" + detailText(gain, r.percent));
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == "back") closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::hero_hero_step_up_detail_pop
