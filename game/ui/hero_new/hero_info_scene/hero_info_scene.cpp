/*
 * Draws one owned card and routes its buttons to the growth and inspection screens. The model
 * keeps only the card id and the opener's name, so the view looks the card up afresh by that id on
 * each redraw. The id must therefore be set before the view draws. `View::onCreate` does the
 * one-time set-up and ends in `refresh()`, which tests layout, model and game data once for the
 * private redraw steps; they use these untested, so reach them through `refresh()`. Button tags
 * and touches become named messages, and `Control::onHandle` acts on the names.
 */
#include "game/ui/hero_new/hero_info_scene/hero_info_scene.h"

#include <cmath>

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/formation/formation_rules.h"
#include "game/formation/formation_screen_support.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"

namespace game::ui::hero_new_hero_info_scene {

namespace h = game::heroes;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;
using game_config::HERO_QUALITY_COLOR_TABLE;

namespace {

// Skill names are grey while their slot is locked and white otherwise.
constexpr engine::Color3B kGrey{125, 125, 125};
constexpr engine::Color3B kWhite{255, 255, 255};

// What can't be read as a number counts as 0, so callers can't tell a missing field from a stored
// 0.
double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }

}  // namespace

void Model::onEnter() {
  if (!m_params) return;
  m_selHeroId = text(m_params->get("cardId"));
  m_openType = text(m_params->get("openType"));
}

// Takes the id of the card's kind (`c_id`), not the owned card's id. A missing table, row or
// column gives false; a `step_max` of 2 still gives true.
bool Model::canStepUp(const json& cId) const {
  auto table = ctx().config.getConfigTable("character_detail");
  return table && num(field(field(*table, text(cId)), "step_max")) != 0;
}

// The view keeps no model pointer of its own. The result is null once the control is gone or when
// its model is of another type.
Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

// If the layout fails to load, `m_layout` stays null and the set-up stops here; the public methods
// test for that and do nothing.
void View::onCreate() {
  m_layout = h::loadLayout(*this, "ccb/hero/ui_card_info_scene.ccbi", "onMainBtnClick");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  AppContext& cx = ctx();
  // These frames are looked up by name later, so the atlases are registered before the first
  // `refresh()`. `updateSkillLayer` skips an icon whose frame isn't in the cache.
  for (const char* atlas : {"formation/formation.plist", "public_res_1/public_res_1.plist", "public_res_2/public_res_2.plist",
                            "ccbResources/skill_icon/skill_icon.plist"}) {
    cx.engine.frames.addSpriteFramesWithFile(atlas);
  }
  formation::addBackgroundLight(cx, m_layout->getMember("bg_sprite"));
  // The new-skill mark, once: the step_up row of the card's kind unlocks a skill.
  Model* m = model();
  if (auto mark = m_layout->getMember("new_skill_icon"); mark && m && cx.game_data) {
    CardEntry card = cx.game_data->getCardDataById(m->m_selHeroId);
    const json& row = card ? field(*cx.config.getConfigTable("step_up"), text(field(*card.card, "c_id"))) : json();
    const json& unlock = field(row, "unlock_skill");
    // A null or 0 `unlock_skill` hides the mark, and so does a card that isn't found, because its
    // row is then empty.
    mark->setVisible(!unlock.is_null() && num(unlock) != 0);
  }
  if (auto area = m_layout->getLayer("skill_layer")) {
    // The area holds this handler, so a strong pointer to the area inside it would form a cycle
    // and neither would be freed. The view is held weakly too and may be gone when a touch
    // arrives.
    std::weak_ptr<viewBase> weak = weak_from_this();
    std::weak_ptr<engine::Layer> weakArea = area;
    area->registerScriptTouchHandler(guarded("hub skill area",
                                             [weak, weakArea](engine::TouchEvent e, float x, float y) {
                                               auto self = std::dynamic_pointer_cast<View>(weak.lock());
                                               auto a = weakArea.lock();
                                               if (!self || !a || !self->m_layout->isVisible()) return false;
                                               // A touch counts only when it begins inside the area
                                               // and the hub is visible. It must also end inside: a
                                               // finger that slides off before lifting opens
                                               // nothing.
                                               if (e == engine::TouchEvent::Began) return formation::nodeHolds(a, {x, y});
                                               if (e == engine::TouchEvent::Ended && formation::nodeHolds(a, {x, y})) {
                                                 self->updateMsg("open_chain_pop");
                                               }
                                               return true;
                                             }),
                                     false, 1, true);
    area->setTouchEnabled(true);
  }
  refresh();
}

void View::refresh() {
  if (!m_layout || !model() || !ctx().game_data) return;
  refreshCardDetail();
  updateBtnState();
  updateSkillLayer();
}

void View::hidePopView() {
  if (m_layout) m_layout->setVisible(false);
}

void View::showPopView() {
  if (m_layout) m_layout->setVisible(true);
  refresh();
}

void View::createHeroAnim() {
  Model* m = model();
  if (!m || !m_layout) return;
  h::rebuildHeroModel(ctx(), m_layout->getMember("node_role_anim"), m->m_selHeroId, kModelTag, {0.5f, 0.0f}, 0.0f);
}

// Without the card or its detail row the method returns early, and the previous drawing stays. A
// missing info row becomes an empty object, which skips the camp.
void View::refreshCardDetail() {
  AppContext& cx = ctx();
  Model* m = model();
  CardEntry card = cx.game_data->getCardDataById(m->m_selHeroId);
  if (!card || !card.detail) return;
  const json& detail = *card.detail;
  const json info = card.info ? *card.info : json::object();
  // 1. Camp.
  if (info.contains("camp")) {
    if (auto camp = m_layout->getSprite("camp_sprite")) {
      // The `contains` test above matters because a missing camp would read as 0, which is a real
      // camp with its own picture. Values other than 0 and 1 hide the sprite.
      const double c = num(info["camp"]);
      camp->setVisible(c == 0 || c == 1);
      if (c == 0 || c == 1) cx.res_util.setDisplayFrame(camp.get(), c == 0 ? "card_zhenying_lumeni.png" : "card_zhenying_skarrow.png");
    }
  }
  // 2. Profession.
  if (auto row = game_config::PROFESSION_CARD_TABLE.find(engine::loose::wholeNumber(num(field(info, "profession"))))) {
    auto icon = m_layout->getSprite("profession_icon");
    cx.res_util.setDisplayFrame(icon.get(), std::string(row->icon));
    if (icon) icon->setScale(0.7f);
    if (auto l = m_layout->getLabelTTF("profession_name")) l->setString(std::string(row->name));
  }
  // 3. Name in the quality's colour; 4. step; 5. star.
  const double quality = num(field(detail, "quality"));
  if (auto l = m_layout->getLabelTTF("name_label")) {
    l->setString(text(field(*card.card, "name")));
    // A quality without a table row leaves the label in the colour it already had.
    if (auto q = HERO_QUALITY_COLOR_TABLE.find(engine::loose::wholeNumber(quality))) l->setColor(q->color);
  }
  const double step = num(field(detail, "step"));
  if (auto l = m_layout->getMember("step_labelbmfont")) {
    l->setVisible(step != 0);
    // The member may be either kind of label, so both casts are tried and the one that fits writes
    // the text: step 3 shows "+3", and step 0 is hidden above.
    if (auto bm = std::dynamic_pointer_cast<engine::LabelTTF>(l)) bm->setString("+" + numberText(step));
    if (auto bm = m_layout->getLabelBMFont("step_labelbmfont")) bm->setString("+" + numberText(step));
  }
  if (auto star = m_layout->getSprite("sprite_star")) {
    const double s = num(field(detail, "star"));
    if (s != 0) {
      // The star count picks the frame by name: 5 gives "card_star_5.png", while 0 takes the half
      // logo below.
      cx.res_util.setDisplayFrame(star.get(), "card_star_" + numberText(s) + ".png");
      star->setScale(1);
    } else {
      cx.res_util.setDisplayFrame(star.get(), "step_icon_half_logo.png");
    }
  }
  // 6. Level; 7. experience against the level-up's requirement.
  const double level = num(field(*card.card, "level"));
  const double exp = num(field(*card.card, "exp"));
  if (auto l = m_layout->getLabelTTF("level_label")) l->setString("Lv." + numberText(level));
  // Set before the text and the bar, which both use it, and kept for `shownNeed()`. With 120
  // experience and a need of 300 the label reads "120/300"; with a need of 0 it reads just "120".
  m_need = h::cardLevelRequirement(cx, detail, level);
  if (auto l = m_layout->getLabelTTF("exp_label")) l->setString(m_need == 0 ? numberText(exp) : numberText(exp) + "/" + numberText(m_need));
  // 8. The bar, replacing the previous one.
  if (auto holder = m_layout->getMember("exp_node")) {
    // The old bar goes first, even if no new one can be made; otherwise bars would pile up under
    // the same tag.
    holder->removeChildByTag(kBarTag);
    if (auto bar = h::makeBar(cx, "detail_progress_bar_1.png", "detail_progress_bar_2.png")) {
      bar->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
      holder->addChild(bar, 0, kBarTag);
      // The maximum is set before the value, and the value is put to 0 so that the second call
      // starts from an empty bar.
      bar->setMaxValue(static_cast<float>(m_need));
      bar->setCurValue(0);
      bar->setCurValue(static_cast<float>(exp), true, 2);
    }
  }
  // 9. The model.
  createHeroAnim();
  // 10. Attributes, rounded down.
  if (cx.game_data_util) {
    AttrTable attrs = cx.game_data_util->getCardAttrsById(m->m_selHeroId);
    int k = 1;
    // The order of this list fixes the labels: "hp" goes to `life_label_1` and "speed" to
    // `life_label_5`. The counter also moves on when a label is missing, so the later ones keep
    // their places. A value of 812.9 shows as 812.
    for (const char* a : {"hp", "atk", "pdef", "mdef", "speed"}) {
      if (auto l = m_layout->getLabelTTF("life_label_" + std::to_string(k))) l->setString(numberText(std::floor(attrs.get(a))));
      ++k;
    }
  }
  // 11. Class.
  if (auto row = game_config::CARD_CLASS_TABLE.fromZero(num(field(detail, "card_type")))) {
    cx.res_util.setDisplayFrame(m_layout->getSprite("leixing_icon").get(), std::string(row->icon));
  }
}

// A card that isn't found counts as unable to step up. Grey goes on the step-up button's parent,
// touch on the button itself; the overview button only loses its touch.
void View::updateBtnState() {
  Model* m = model();
  CardEntry card = ctx().game_data->getCardDataById(m->m_selHeroId);
  const bool can = card && m->canStepUp(field(*card.card, "c_id"));
  auto stepUp = m_layout->getControlButton("btn_jinjie");
  if (stepUp) {
    if (auto holder = stepUp->getParent()) holder->setGrey(!can);
    stepUp->setTouchEnabled(can);
  }
  if (auto overview = m_layout->getControlButton("btn_step_overview")) overview->setTouchEnabled(can);
}

void View::updateSkillLayer() {
  AppContext& cx = ctx();
  Model* m = model();
  CardEntry card = cx.game_data->getCardDataById(m->m_selHeroId);
  if (!card || !card.detail) return;
  const json& skills = *cx.config.getConfigTable("skill_detail");
  // Slot numbers start at 0 and are part of the member names: slot 2 uses `skill_node_2`,
  // `skill_sprite_2` and `skill_name_label_2`. An empty slot hides its node and skips the rest.
  for (int s = 0; s < 4; ++s) {
    const std::string k = std::to_string(s);
    auto node = m_layout->getMember("skill_node_" + k);
    formation::SkillSlot slot = formation::SkillSlot::read(*card.detail, s);
    if (node) node->setVisible(!slot.empty);
    if (slot.empty) continue;
    const std::string& id = slot.locked() ? slot.first : slot.shown();
    const json& row = field(skills, id);
    auto icon = m_layout->getSprite("skill_sprite_" + k);
    auto label = m_layout->getLabelTTF("skill_name_label_" + k);
    if (label) {
      label->setString(text(field(row, "skill_name")));
      // Colour and grey are set in both states, so a slot that was unlocked since the last redraw
      // loses its grey.
      label->setColor(slot.locked() ? kGrey : kWhite);
    }
    const std::string frame = text(field(row, "skill_icon"));
    // With an unknown frame the icon keeps its previous picture and grey state, though the name
    // above has already changed.
    if (icon && cx.engine.frames.spriteFrameByName(frame)) {
      cx.res_util.setDisplayFrame(icon.get(), frame);
      icon->setGrey(slot.locked());
    }
  }
}

// Uses the model untested, so call it only after a check such as the one at the top of `onHandle`.
void Control::leave() {
  auto* m = dynamic_cast<Model*>(m_model.get());
  std::weak_ptr<controlBase> weak = weak_from_this();
  // Step 408 of team 1 opens the home screen, which closes the hub with the root screen.
  auto stage = std::make_shared<h::LayoutGuideStage>(std::weak_ptr<host::LayoutNode>{}, std::map<std::string, std::string, std::less<>>{},
                                                     [weak](const guide::GuideAction& a) {
                                                       ControlPtr c = weak.lock();
                                                       if (c && a.op == guide::GuideOp::Open) c->openView(std::string(a.target));
                                                     });
  // When the guide rule takes over, nothing below runs: the opener gets no message and this method
  // doesn't close the hub. Otherwise the message is sent before the screen closes.
  if (guide::runGuideRule(ctx(), kViewName, stage, "back")) return;
  if (!m->m_openType.empty()) updateMsg("updateUI", "", m->m_openType);
  closeView();
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto v = std::dynamic_pointer_cast<View>(m_view);
  if (!m || !v) return;
  // A tag is only translated here and sent again by name, so a button and another sender share one
  // branch: tag 1004 and the skill area both end in "open_chain_pop". Unknown tags are dropped.
  if (auto tag = msg.number()) {
    switch (*tag) {
      case kTagBack: updateMsg("back"); return;
      case 1000: updateMsg("cultivate"); return;
      case 1001: updateMsg("open_property_pop"); return;
      case 1002: updateMsg("open_levelup_pop"); return;
      case 1003: updateMsg("open_stepup_pop"); return;
      case 10031: updateMsg("stepup_overview"); return;
      case 1004: updateMsg("open_chain_pop"); return;
      case 900: updateMsg("open_profession_pop"); return;
      default: return;
    }
  }
  // `openType` gives the opened screen the name to answer to. Cultivation, level-up and step-up
  // receive it; the other pops get at most the card id.
  const json child = {{"openType", kViewName}, {"card_id", m->m_selHeroId}};
  if (msg == "back") {
    leave();
  } else if (msg == "cultivate") {
    openView("hero_new.hero_info_scene.hero_cultivate", makeParams(child));
  } else if (msg == "open_property_pop") {
    openView("hero_new.hero_property2nd_pop", makeParams({{"card_id", m->m_selHeroId}}));
  } else if (msg == "open_levelup_pop" || msg == "open_stepup_pop") {
    openView(msg == "open_levelup_pop" ? "hero_new.card_level_up" : "hero_new.card_step_up", makeParams(child));
    // The hub stays hidden until "showUI" arrives, and its skill area ignores touches meanwhile.
    v->hidePopView();
  } else if (msg == "stepup_overview") {
    openView("hero_new.card_step_up_detail_pop", makeParams({{"id", m->m_selHeroId}}));
  } else if (msg == "open_chain_pop") {
    openView("game_formation.formation_summary_chain_pop", makeParams({{"card_id", m->m_selHeroId}}));
  } else if (msg == "open_profession_pop") {
    openView("pops.profession_tips_pop", makeParams(json::object()));
  } else if (msg == "showUI") {
    v->showPopView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::hero_new_hero_info_scene
