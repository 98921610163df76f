/*
 * Fills a pop with one owned card, looked up by id each time the view is entered. The model holds
 * just the id, so it has to be read from the parameters before View::onEnter runs. The view builds
 * its layout and buttons once in onCreate, then writes skills, head, figure and attributes in
 * onEnter. Taps become named messages that the control answers. Parts of the layout that are
 * absent are passed over, so one missing node does not stop the rest.
 */
#include "game/ui/pops/card_detail_pop/card_detail_pop.h"

#include <cmath>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/formation/formation_rules.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/old_screens/skill_slots.h"
#include "game/old_screens/table_frames.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"

namespace game::ui::pops_card_detail_pop {

using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {
// A missing or unreadable value counts as 0, which is why a card without "step" is handled like
// one at step 0.
double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }
}  // namespace

void Model::onEnter() {
  if (m_params) m_card_id = text(m_params->get("cardId"));
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_card_detail_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // A weak pointer, because the view owns the layout and the layout keeps this handler; a shared
  // one would keep both alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("card detail button", [weak](host::ControlButton& sender) {
                           auto self = weak.lock();
                           if (!self) return;
                           switch (sender.getTag()) {
                             case 1: self->updateMsg("back"); break;
                             case 101: self->updateMsg("gotoDetail"); break;
                             case 102: self->updateMsg("gotoLevelUp"); break;
                             case 103: self->updateMsg("gotoStepUp"); break;
                             default: break;
                           }
                         }));
}

void View::onEnter() {
  AppContext& cx = ctx();
  ControlPtr c = control();
  auto* m = c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
  if (!m_layout || !m || !cx.game_data) return;
  CardEntry card = cx.game_data->getCardDataById(m->m_card_id);
  // With no such card or no config row, the function stops before touching the layout, which stays
  // as it was loaded.
  if (!card || !card.detail) return;
  const json& detail = *card.detail;
  // The sheet has to be in the frame cache before the hasSpriteFrame tests below, or the skill
  // icons it holds would be taken for missing and skipped.
  cx.engine.frames.addSpriteFramesWithFile("skill_icon/skill_icons.plist");
  const json& skills = *cx.config.getConfigTable("skill_detail");
  // 1. The base attack, read by the one skill0 rule.
  if (auto base = old_screens::shownSkill(formation::SkillSlot::readBaseAttack(detail))) {
    const json& row = field(skills, base->id);
    const std::string name = text(field(row, "skill_name"));
    // An empty name keeps the label's present text here, whereas the labels of skills 1 to 3 are
    // overwritten even with "".
    if (auto l = m_layout->getLabelTTF("skill_name_label_0"); l && !name.empty()) l->setString(name);
    const std::string frame = text(field(row, "skill_icon"));
    if (auto icon = m_layout->getSprite("skill_sprite_0"); icon && !frame.empty() && cx.engine.frames.hasSpriteFrame(frame)) {
      cx.res_util.setDisplayFrame(icon.get(), frame);
    }
  }
  // 2. Skills 1 to 3; an empty one hides its node and centres the base attack.
  auto layer = m_layout->getMember("skill_layer");
  for (int i = 1; i <= 3; ++i) {
    const std::string k = std::to_string(i);
    auto icon = m_layout->getSprite("skill_sprite_" + k);
    auto node = icon ? icon->getParent() : nullptr;
    const auto shown = old_screens::shownSkill(formation::SkillSlot::read(detail, i));
    if (!shown) {
      if (node) node->setVisible(false);
      auto base = m_layout->getMember("skill_node_0");
      // Half the sum of both widths: a base node 100 wide in a layer 500 wide goes to x 300. Each
      // empty slot computes the same x, so one is enough to move the node and further ones leave
      // it there.
      if (base && layer) base->setPositionX((base->getContentSize().width + layer->getContentSize().width) / 2);
      continue;
    }
    // Undoes the hiding from an earlier entry, as onEnter may find a slot filled that was empty
    // before.
    if (node) node->setVisible(true);
    const json& row = field(skills, shown->id);
    auto label = m_layout->getLabelTTF("skill_name_label_" + k);
    if (label) label->setString(text(field(row, "skill_name")));
    const std::string frame = text(field(row, "skill_icon"));
    // The tint depends on the icon frame being present: without it the name is still written, but
    // icon and label both keep their current colours.
    if (icon && cx.engine.frames.hasSpriteFrame(frame)) {
      cx.res_util.setDisplayFrame(icon.get(), frame);
      icon->setColor(shown->tint);
      if (label) label->setColor(shown->tint);
    }
  }
  // 3. Head.
  if (auto l = m_layout->getLabelTTF("level_label")) l->setString("Lv." + numberText(num(field(*card.card, "level"))));
  const double step = num(field(detail, "step"));
  if (auto l = m_layout->getLabelTTF("step_label")) {
    // Step 3 shows "+3". At step 0 the text "+0" is still written, but the label is hidden.
    l->setVisible(step != 0);
    l->setString("+" + numberText(step));
  }
  const long long quality = engine::loose::wholeNumber(num(field(detail, "quality")));
  if (auto l = m_layout->getLabelTTF("name_label")) {
    // The conditional produces a temporary json, so the value that field finds in it must be
    // copied by text() within this same statement. A card without info gives an empty name.
    l->setString(text(field(card.info ? *card.info : json::object(), "name")));
    // A quality without an entry in the colour table leaves the label's colour unchanged.
    if (auto q = game_config::HERO_QUALITY_COLOR_TABLE.find(quality)) l->setColor(q->color);
  }
  old_screens::showTableFrame(cx, m_layout->getSprite("quality_icon").get(),
                              old_screens::heroQualityFrame(quality, old_screens::HeroFrame::anim_bg_quality));
  if (auto holder = m_layout->getMember("node_anim")) {
    // Removes the figure of an earlier entry first, so that entering again does not stack two
    // figures. This also happens when the card has no animation, leaving the holder without one.
    holder->removeChildByTag(kFigureTag);
    const std::string animation = text(field(detail, "animation"));
    if (!animation.empty() && cx.game_util) {
      if (auto anim = cx.game_util->createSortNode(animation + ".swf.sam", 0, animation + ".plist")) {
        // The handler restarts "daiji" on the node it is passed. Capturing anim instead would make
        // the node hold a shared pointer to itself and never be freed.
        anim->registerScriptTapHandler([](host::qxAnimNode& n, int, const std::string&) { n.playSection("daiji"); });
        anim->setRhythm(1);
        anim->setAnchorPoint({0.5f, 0.5f});
        anim->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
        anim->playSection("daiji");
        holder->addChild(anim, 0, kFigureTag);
      }
    }
  }
  // 4. The final attributes.
  if (cx.game_data_util) {
    const AttrTable attrs = cx.game_data_util->getCardAttrsById(m->m_card_id);
    for (const char* a : {"hp", "speed", "atk", "pdef", "mdef"}) {
      // Rounded down, not to nearest: an attribute of 123.9 is shown as 123.
      if (auto l = m_layout->getLabelTTF(a)) l->setString(numberText(std::floor(attrs.get(a))));
    }
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (!m) return;
  if (msg == "back") {
    closeView();
  } else if (msg == "gotoDetail") {
    // The card id is passed on as text, under the same "cardId" key this pop reads on entry.
    openView("hero_new/hero_info_scene", makeParams({{"cardId", m->m_card_id}}));
  }
  // "gotoLevelUp" and "gotoStepUp" lead nowhere.
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_card_detail_pop
