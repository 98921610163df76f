/*
 * Plays a timed celebration for a new leader and then returns to the caller. onCreate prepares the
 * layout with the leader node hidden; onEnter starts the burst and one action sequence, and fills
 * in the art and skill text straight away, so they are ready when the node is revealed. The
 * sequence ends by sending "back", which the control answers by calling the caller's function and
 * closing.
 */
#include "game/ui/game_formation/formation_leader_success_anim_pop/formation_leader_success_anim_pop.h"

#include "engine/core/actions.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/rich_label.h"

namespace game::ui::game_formation_formation_leader_success_anim_pop {

using engine::loose::field;
using engine::loose::idText;

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_game_leader_selected_anim_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  if (auto layer = m_layout->getLayer("m_root_layer")) {
    // Claiming every touch keeps it from the screens below. The handler captures nothing, so it
    // needs no lifetime check.
    layer->registerScriptTouchHandler([](engine::TouchEvent, float, float) { return true; }, false, 1, true);
    layer->setTouchEnabled(true);
  }
  if (auto leader = m_layout->getMember("leader_node")) leader->setVisible(false);
}

void View::onEnter() {
  if (!m_layout) return;
  AppContext& cx = ctx();
  cx.engine.frames.addSpriteFramesWithFile("head_icon/head_icon.plist");
  cx.engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  if (auto touch = m_layout->getMember("touch_node")) {
    // Clearing the node first keeps a second enter from stacking bursts.
    touch->removeAllChildren();
    if (cx.game_util) {
      if (auto effect = cx.game_util->createAnimEffect("anim_jinjie", "anim_jinjie", [](host::qxAnimNode&, int, const std::string&) {})) {
        const engine::Size s = touch->getContentSize();
        effect->setPosition(s.width / 2, s.height / 2);
        effect->setRhythm(1);
        GameUtilAnim::belendAniNode(effect.get());
        touch->addChild(effect);
        effect->playSection("impact1");
      }
    }
    std::weak_ptr<viewBase> weak = weak_from_this();
    // The delays run one after another, so the 3.0 seconds count from the reveal, not from the
    // enter. Both callbacks hold the view weakly, because the pop may be gone before they fire.
    touch->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.25f), engine::CallFunc::create(guarded("leader pop show", [weak] {
           auto self = std::dynamic_pointer_cast<View>(weak.lock());
           if (!self || !self->m_layout) return;
           if (auto leader = self->m_layout->getMember("leader_node")) leader->setVisible(true);
           self->m_layout->runAnimations("anim_enter");
         })),
         engine::DelayTime::create(3.0f), engine::CallFunc::create(guarded("leader pop end", [weak] {
           // The end goes through the control's "back" rather than closing here, so the caller's
           // function is not skipped.
           if (auto self = weak.lock()) self->updateMsg("back");
         }))}));
  }
  ControlPtr c = control();
  // A missing control, model or parameter set gives an empty card: the art and the text are left
  // out, but the sequence started above still runs and closes the pop.
  const ScreenParams* p = c && c->m_model ? c->m_model->m_params.get() : nullptr;
  CardEntry card = p && cx.game_data ? cx.game_data->getCardDataById(p->get("leader_card_id")) : CardEntry{};
  if (!card || !card.detail) return;
  cx.res_util.setTexture(m_layout->getSprite("leader_icon").get(),
                         "card/card_" + idText(field(*card.detail, "img")).value_or("") + ".png");
  const std::string skill = idText(field(*card.detail, "leader_skill")).value_or("0");
  std::string text = "无技能";
  if (!skill.empty() && skill != "0") {
    // A skill id that the table lacks gives empty text, not the "no skill" wording, which is kept
    // for a missing, empty or "0" id.
    text = idText(field(field(*cx.config.getConfigTable("leader_skill"), skill), "skill_des")).value_or("");
  }
  auto holder = m_layout->getMember("leader_skill_node");
  if (!holder || !cx.game_util) return;
  RichLabelParams rich;
  rich.text = text;
  rich.fontSize = 22;
  rich.color = engine::Color3B{255, 255, 255};
  // The text box takes the holder's width and a fixed height of 50; with the centred alignment the
  // description sits in the middle of the holder.
  rich.dimensions = engine::Size{holder->getContentSize().width, 50};
  rich.textAlignment = engine::TextHAlignment::Center;
  rich.verticalTextAlignment = engine::TextVAlignment::Center;
  m_skillText = cx.game_util->createRichLabelTTF(rich);
  if (!m_skillText) return;
  m_skillText->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
  holder->addChild(m_skillText);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg != "back") return;
  // The caller's function runs before the close, while the model and its parameters are still at
  // hand.
  if (m_model && m_model->m_params) m_model->m_params->call("endFunc");
  closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_formation_formation_leader_success_anim_pop
