/*
 * Fills a layout with the configured data of one character kind. The model takes the kind's id
 * from the screen's parameters; the view's refresh joins that id's config rows and hands them to
 * the methods that draw the header, the step button and the skills. The control turns button tags
 * into named messages, and those close the screen, open another one for the same id, or show and
 * redraw this one.
 */
#include "game/ui/unit_description/card_description/card_description.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/formation/formation_rules.h"
#include "game/formation/formation_screen_support.h"
#include "game/game_display_tables.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/previews/preview_screen_support.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::unit_description_card_description {

namespace loose = engine::loose;
namespace pv = game::previews;

namespace {

constexpr engine::Color3B kGrey{125, 125, 125};
constexpr engine::Color3B kWhite{255, 255, 255};

// Missing or non-numeric values count as 0, so an absent step, star or step_max is drawn just like
// a configured 0.
double num(const json& v) { return loose::toNumber(v).value_or(0); }
std::string text(const json& v) { return loose::idText(v).value_or(""); }

// The kind's character_detail row and its character_info row (null when missing).
std::pair<json, json> kindRows(AppContext& ctx, const std::string& id) {
  // Joins in two steps: the id finds the detail row, and that row's character_id finds the info
  // row. Without a detail row both results are null and refresh draws nothing; without an info row
  // the detail still comes back.
  auto details = ctx.config.getConfigTable("character_detail");
  const json* detail = details ? loose::find(*details, id) : nullptr;
  if (!detail || !detail->is_object()) return {};
  auto infos = ctx.config.getConfigTable("character_info");
  const json* info = infos ? loose::find(*infos, text(loose::field(*detail, "character_id"))) : nullptr;
  // Both rows are returned as copies, so the drawing code does not depend on how long the tables
  // live.
  return {*detail, info && info->is_object() ? *info : json()};
}

}  // namespace

void Model::onEnter() {
  if (m_params) m_selectedId = text(m_params->get("cardId"));
}

void View::onCreate() {
  AppContext& cx = ctx();
  for (const char* atlas : {"formation/formation.plist", "public_res_1/public_res_1.plist", "public_res_2/public_res_2.plist"}) {
    // drawHeader looks frames up by name in this cache, so the sheets are added before the refresh
    // at the end.
    cx.engine.frames.addSpriteFramesWithFile(atlas);
  }
  m_layout = heroes::loadLayout(*this, "ccb/ui_card_description.ccbi", "onMainBtnClick");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The light, once.
  if (engine::NodePtr bg = m_layout->getMember("bg_sprite"); bg && !bg->getChildByTag(formation::kBackgroundLightTag)) {
    formation::addBackgroundLight(cx, bg);
  }
  // The skill area: a touch that begins inside is claimed; ending inside opens the chain copy.
  if (auto area = m_layout->getLayer("skill_layer")) {
    std::weak_ptr<viewBase> weak = weak_from_this();
    // The layer keeps this handler, so a strong pointer to the layer in it would make the layer
    // own itself.
    std::weak_ptr<engine::Layer> weakArea = area;
    area->registerScriptTouchHandler(guarded("preview skill area",
                                             [weak, weakArea](engine::TouchEvent e, float x, float y) {
                                               auto self = weak.lock();
                                               auto a = weakArea.lock();
                                               if (!self || !a) return false;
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

void View::onEnter() {}

void View::refresh() {
  ControlPtr c = control();
  // The view has no copy of the id; it reads the model afresh on each refresh.
  auto* m = c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
  if (!m_layout || !m) return;
  const auto [detail, info] = kindRows(ctx(), m->m_selectedId);
  // An unknown id leaves whatever the layout showed before.
  if (!detail.is_object()) return;
  drawHeader(detail, info);
  drawStepButton(detail);
  drawSkills(detail);
}

void View::showPopView() {
  // Answers "showUI": makes the layout visible again and redraws it, so it also picks up an id
  // changed in the meantime.
  if (m_layout) m_layout->setVisible(true);
  refresh();
}

// Each part looks up its own member and tests it, so a layout lacking one label or sprite still
// gets the others. detail is an object here, but info may be null.
void View::drawHeader(const json& detail, const json& info) {
  AppContext& cx = ctx();
  // 1. Camp: 0 and 1 their frames, any other value hidden, absent as laid out.
  if (info.is_object() && info.contains("camp")) {
    if (auto camp = m_layout->getSprite("camp_sprite")) {
      const double c = num(info["camp"]);
      camp->setVisible(c == 0 || c == 1);
      if (c == 0 || c == 1) cx.res_util.setDisplayFrame(camp.get(), c == 0 ? "card_zhenying_lumeni.png" : "card_zhenying_skarrow.png");
    }
  }
  // 2. Profession at 0.7 (only a cached frame) and its name.
  if (auto row = game_config::PROFESSION_CARD_TABLE.find(loose::wholeNumber(num(loose::field(info, "profession"))))) {
    auto icon = m_layout->getSprite("profession_icon");
    if (auto f = cx.engine.frames.spriteFrameByName(std::string(row->icon)); f && icon) {
      icon->setDisplayFrame(f);
      icon->setScale(0.7f);
    }
    if (auto l = m_layout->getLabelTTF("profession_name")) l->setString(std::string(row->name));
  }
  // 3. Name; 4. step; 5. star.
  const double quality = num(loose::field(detail, "quality"));
  if (auto l = m_layout->getLabelTTF("name_label")) {
    l->setString(text(loose::field(info, "name")));
    // A quality outside the table leaves the label's colour alone.
    if (auto q = game_config::HERO_QUALITY_COLOR_TABLE.find(loose::wholeNumber(quality))) l->setColor(q->color);
  }
  const double step = num(loose::field(detail, "step"));
  if (engine::NodePtr l = m_layout->getMember("step_labelbmfont")) {
    l->setVisible(step != 0);
    // The member may be a bitmap-font or a TTF label whatever its name says, so both kinds are
    // tried. Step 3 reads "+3"; step 0 is written too but stays hidden.
    if (auto bm = m_layout->getLabelBMFont("step_labelbmfont")) bm->setString("+" + loose::numberText(step));
    if (auto ttf = std::dynamic_pointer_cast<engine::LabelTTF>(l)) ttf->setString("+" + loose::numberText(step));
  }
  if (auto star = m_layout->getSprite("sprite_star")) {
    const double s = num(loose::field(detail, "star"));
    // Star 3 gives "card_star_3.png", while 0 or a missing star gives the half logo.
    const std::string frame = s != 0 ? "card_star_" + loose::numberText(s) + ".png" : "step_icon_half_logo.png";
    if (auto f = cx.engine.frames.spriteFrameByName(frame)) {
      star->setDisplayFrame(f);
      // Only a numbered star resets the scale; the half logo keeps the one the sprite already has.
      if (s != 0) star->setScale(1);
    }
  }
  // 6. The figure.
  pv::rebuildKindFigure(cx, m_layout->getMember("node_role_anim"), detail, kFigureTag);
  // 7. The base values as configured.
  int k = 1;
  // The order of this list is the mapping to the labels: base_hp goes to life_label_1 and
  // base_speed to life_label_5. Inserting a field in the middle would shift all those after it.
  for (const char* field : {"base_hp", "base_atk", "base_pdef", "base_mdef", "base_speed"}) {
    if (auto l = m_layout->getLabelTTF("life_label_" + std::to_string(k))) l->setString(loose::numberText(num(loose::field(detail, field))));
    ++k;
  }
  // 8. Class.
  if (auto row = game_config::CARD_CLASS_TABLE.fromZero(num(loose::field(detail, "card_type")))) {
    cx.res_util.setDisplayFrame(m_layout->getSprite("leixing_icon").get(), std::string(row->icon));
  }
}

void View::drawStepButton(const json& detail) {
  // A step_max of 0, or none at all, means there are no steps to look at.
  const bool can = num(loose::field(detail, "step_max")) != 0;
  if (auto button = m_layout->getControlButton("btn_step_overview")) {
    // The grey goes on the parent node so that it covers the button's surroundings too, while
    // touch and the enabled state are switched on the button itself. Both follow the same flag, so
    // a later refresh can turn them back on.
    if (engine::Node* parent = button->getParent()) parent->setGrey(!can);
    button->setTouchEnabled(can);
    button->setEnabled(can);
  }
}

void View::drawSkills(const json& detail) {
  AppContext& cx = ctx();
  // Has to come before the loop, which finds the skill icons by frame name.
  cx.engine.frames.addSpriteFramesWithFile("ccbResources/skill_icon/skill_icon.plist");
  auto skills = cx.config.getConfigTable("skill_detail");
  for (int s = 0; s < 4; ++s) {
    const std::string k = std::to_string(s);
    formation::SkillSlot slot = formation::SkillSlot::read(detail, s);
    auto icon = m_layout->getSprite("skill_sprite_" + k);
    // The icon's real parent is preferred, and the named node serves when there is no icon or it
    // has no parent. getParent gives a raw pointer, hence shared_from_this to hold it like the
    // other branch.
    engine::NodePtr holder = icon && icon->getParent() ? icon->getParent()->shared_from_this() : m_layout->getMember("skill_node_" + k);
    // Set in both directions, so a slot hidden by one refresh comes back when a later one finds it
    // filled.
    if (holder) holder->setVisible(!slot.empty);
    if (slot.empty) continue;
    // A locked slot shows its first skill, greyed, and an open one the skill that shown() picks.
    const std::string& id = slot.locked() ? slot.first : slot.shown();
    // The conditional yields a temporary row, and binding it to this reference keeps it alive for
    // the rest of the pass. Without the table the row is null.
    const json& row = skills ? loose::field(*skills, id) : json();
    if (auto label = m_layout->getLabelTTF("skill_name_label_" + k)) {
      label->setString(text(loose::field(row, "skill_name")));
      label->setColor(slot.locked() ? kGrey : kWhite);
    }
    // If the icon frame is not in the cache, the sprite keeps both its present picture and its
    // present grey state.
    if (auto f = cx.engine.frames.spriteFrameByName(text(loose::field(row, "skill_icon"))); f && icon) {
      icon->setDisplayFrame(f);
      icon->setGrey(slot.locked());
    }
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto v = std::dynamic_pointer_cast<View>(m_view);
  if (!m || !v) return;
  // Numbers are button tags and are only translated: each known one is sent on as a named message,
  // which comes back through this method. Other senders can thus use the names directly, as the
  // skill area does with "open_chain_pop", and get the same result as tag 1004.
  if (auto tag = msg.number()) {
    switch (*tag) {
      case kTagBack: updateMsg("back"); return;
      case 1001: updateMsg("open_property_pop"); return;
      case 10031: updateMsg("stepup_overview"); return;
      case 1004: updateMsg("open_chain_pop"); return;
      case 900: updateMsg("open_profession_pop"); return;
      default: return;
    }
  }
  const std::string& id = m->m_selectedId;
  if (msg == "back") {
    closeView();
  } else if (msg == "open_property_pop") {
    openView("unit_description.card_description.hero_property2nd_pop", makeParams({{"card_id", id}}));
  } else if (msg == "stepup_overview") {
    // This screen is given the id under "id", while the property and chain screens get it under
    // "card_id".
    openView("unit_description.card_description.card_step_up_detail_pop", makeParams({{"id", id}}));
  } else if (msg == "open_chain_pop") {
    openView("unit_description.card_description.formation_summary_chain_pop", makeParams({{"card_id", id}}));
  } else if (msg == "open_profession_pop") {
    // The profession screen gets no id, only an empty parameter object.
    openView("pops.profession_tips_pop", makeParams(json::object()));
  } else if (msg == "showUI") {
    v->showPopView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::unit_description_card_description
