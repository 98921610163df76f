/*
 * Shows the result of one step-up as a pop that is drawn once and then waits for a touch. The
 * model copies the opening parameters, and the view reads them in `refresh` while it is being
 * created, so the model must be filled before the view. Everything drawn comes from config rows
 * reached through the old card's id. A touch travels as the message "back" to the control, which
 * alone decides whether to report to the step-up screen and then closes.
 */
#include "game/ui/game_captain_new/captain_stepup_success_pop/captain_stepup_success_pop.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/heroes/hero_screen_support.h"
#include "game/leader/leader_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui::game_captain_new_captain_stepup_success_pop {

namespace L = game::leader;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {
// A value that cannot be read as a number counts as 0, which the drawing code below treats as "no
// star" or "no step".
double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }
}  // namespace

void Model::onEnter() {
  if (!m_params) return;
  pre_card_cid = m_params->get("pre_card_cid");
  pre_card_lv = num(m_params->get("pre_card_lv"));
  m_openType = text(m_params->get("openType"));
}

// False also when the card has no info row; the attributes then come from the `captainAttrs`
// branch.
bool Model::isLeaderByCardCid(const json& cid) {
  const L::CaptainRows rows = L::captainRows(ctx(), cid);
  return rows.info && num(field(*rows.info, "is_leader")) == 1;
}

void View::onCreate() {
  m_layout = heroes::loadLayout(*this, "ccb/ui_captain_stepup_success_pop.ccbi", "onMainBtnClick");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  ControlPtr c = control();
  auto* m = c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
  // Without a model the texts stay as the layout has them, but the touch handler is still
  // installed, so the pop can be closed.
  if (m) refresh(*m);
  if (auto layer = m_layout->getLayer("m_root_layer")) {
    // The view owns the layout and the layout owns this layer, so a strong pointer in the handler
    // would form a cycle and keep the view alive.
    std::weak_ptr<viewBase> weak = weak_from_this();
    layer->registerScriptTouchHandler(guarded("step-up success touch",
                                              [weak](engine::TouchEvent e, float, float) {
                                                auto self = weak.lock();
                                                if (!self) return false;
                                                if (e == engine::TouchEvent::Began) self->updateMsg("back");
                                                return true;
                                              }),
                                      false, -140, true);
    layer->setTouchEnabled(true);
  }
}

void View::refresh(Model& m) {
  AppContext& cx = ctx();
  for (const char* atlas : {"public_res_1/public_res_1.plist", L::kCaptainAtlas, L::kSkillAtlas}) {
    cx.engine.frames.addSpriteFramesWithFile(atlas);
  }
  // The row is keyed by the card before the step-up; its `end_character_id` names the card after
  // it.
  const json& row = field(*L::configTable(cx, "step_up"), text(m.pre_card_cid));
  const L::SuccessCaption caption = L::successCaption(row);
  auto icon = m_layout->getSprite("unlock_icon");
  auto change = m_layout->getSprite("change_node");
  const json& skills = *L::configTable(cx, "skill_detail");
  switch (caption.kind) {
    case L::SuccessCaption::Raise:
      L::showFrame(cx, icon.get(), L::kCaptionRaiseIcon, nullptr);
      L::showFrame(cx, change.get(), L::kCaptionRaise, nullptr);
      break;
    case L::SuccessCaption::Upgrade:
    // Both kinds take the icon from the skill's own row and differ only in the caption frame.
    case L::SuccessCaption::Unlock:
      L::showFrame(cx, icon.get(), text(field(field(skills, numberText(caption.skillId)), "skill_icon")), nullptr);
      L::showFrame(cx, change.get(), caption.kind == L::SuccessCaption::Upgrade ? L::kCaptionUpgrade : L::kCaptionUnlock, nullptr);
      break;
    case L::SuccessCaption::Unchanged: break;
  }
  const json end = field(row, "end_character_id");
  const L::CaptainRows before = L::captainRows(cx, m.pre_card_cid);
  const L::CaptainRows after = L::captainRows(cx, end);
  // Fills one column: suffix 1 is the card before, 2 the card after. Without a detail row the
  // column keeps the layout's content.
  auto side = [&](int i, const L::CaptainRows& rows) {
    if (!rows.detail) return;
    const std::string k = std::to_string(i);
    const json& d = *rows.detail;
    auto quality = m_layout->getLabelTTF("bmlabel_quality_" + k);
    const auto* q = game_config::HERO_QUALITY_COLOR_TABLE.find(engine::loose::wholeNumber(num(field(d, "quality"))));
    if (quality && q) {
      quality->setString(std::string(q->name));
      quality->setColor(q->color);
    }
    const double step = num(field(d, "step"));
    if (auto s = m_layout->getLabelTTF("bmlabel_step_" + k)) {
      // Step 3 reads "+3"; step 0 hides the label instead of showing "+0".
      s->setString("+" + numberText(step));
      s->setVisible(step != 0);
    }
    const double star = num(field(d, "star"));
    auto starNode = m_layout->getMember("star_node_" + k);
    if (starNode) starNode->setVisible(star != 0);
    if (star != 0) {
      L::showFrame(cx, m_layout->getSprite("sprite_star_" + k).get(), "card_star_" + numberText(star) + ".png", nullptr);
      // Makes room for the star: with the star node at x 200 and 40 wide, the quality label moves
      // to x 160.
      if (quality && starNode) quality->setPositionX(starNode->getPositionX() - starNode->getContentSize().width);
    }
  };
  side(1, before);
  side(2, after);
  AttrTable attrs;
  // The test uses the card after the step-up. A leader's level is read from the leader info, so
  // `pre_card_lv` matters only in the other branch.
  if (m.isLeaderByCardCid(end)) {
    attrs = cx.game_util ? cx.game_util->getCardPropertyByChainEquipStepSkin(Id(end), num(field(L::leaderInfo(cx), "leader_lv")), true)
                         : AttrTable{};
  } else if (after.detail) {
    attrs = L::captainAttrs(cx, after, m.pre_card_lv);
  }
  for (const char* a : {"atk", "pdef", "mdef", "hp"}) {
    if (auto l = m_layout->getLabelTTF(std::string("pro_value_") + a)) l->setString(numberText(attrs.get(a)));
  }
  if (auto holder = m_layout->getMember("touch_node")) {
    // Clears the holder first so that it carries one animation only.
    holder->removeAllChildren();
    if (cx.game_util) {
      if (auto anim = cx.game_util->createAnimEffect("anim_jinjie", "anim_jinjie")) {
        anim->setRhythm(1);
        // Centres the effect: a holder of 300 by 200 puts it at (150, 100).
        anim->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
        GameUtilAnim::belendAniNode(anim.get());
        holder->addChild(anim, kAnimTag, kAnimTag);
        anim->playSection("impact1");
      }
    }
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  // Messages other than "back" are ignored, as is a "back" that arrives while the pop is closing.
  if (msg != "back" || !m || m_closing) return;
  m_closing = true;  // a second touch before the close reports nothing more
  if (m->m_openType == "leader_stepup") updateMsg("success_pop", "", "game_captain_new.captain_stepup");
  closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_captain_new_captain_stepup_success_pop
