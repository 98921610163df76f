/*
 * Stages the reveal entirely from View::onCreate, which looks up the card, picks an animation by
 * quality and builds the layer. From there the sections drive themselves: a short move ends by
 * starting the turn, and the end of the turn adds the card's cell and starts the loop. Early
 * failure and touch both close through the same "exit" message.
 */
#include "game/ui/pops/reward_card_anim_pop/reward_card_anim_pop.h"

#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui::pops_reward_card_anim_pop {

namespace {

constexpr float kMoveTime = 0.1f;

// The reveal of a quality: "gacha_anim_2" for 3, "gacha_anim_3" from 4; nothing below 3.
const char* revealOf(double quality) {
  if (quality >= 4) return "gacha_anim_3";
  if (quality >= 3) return "gacha_anim_2";
  return nullptr;
}

}  // namespace

void View::onCreate() {
  ControlPtr c = control();
  const ScreenParams* params = c && c->m_model ? c->m_model->m_params.get() : nullptr;
  AppContext& context = ctx();
  CardEntry card;
  if (params && context.game_data) card = context.game_data->getCardDataById(Id(params->get("tempid")));
  const char* anim = nullptr;
  if (card && card.detail) {
    // A missing or unreadable quality counts as 0, which has no reveal and so leads to the exit
    // below.
    anim = revealOf(engine::loose::toNumber(engine::loose::field(*card.detail, "quality")).value_or(0));
  }
  if (!anim || !context.game_util) {
    // This happens before the layer is made, so m_layer is still null while the pop closes.
    updateMsg("exit");
    return;
  }

  const engine::Size visible = context.engine.director.visibleSize();
  m_layer = engine::LayerColor::create({0, 0, 0, 100}, visible.width, visible.height);
  const engine::Vec2 centre{visible.width / 2, visible.height / 2};

  // The section handler lives in the animation node: it holds neither the node nor the pop.
  std::weak_ptr<controlBase> weak = c;
  // The handler copies the record and the centre because it runs after this function's locals are
  // gone.
  auto onEnd = [weak, record = *card.card, centre](host::qxAnimNode& n, int, const std::string& section) {
    // Replaying the section at its own end makes the loop. The end of "daiji" matches neither
    // branch; the move action below starts the turn instead.
    if (section == "xunhuan") {
      n.playSection("xunhuan");
    } else if (section == "fanpai") {
      // The turn can end after the pop has closed, so the control is checked before its context is
      // used.
      ControlPtr ctl = weak.lock();
      if (!ctl || ctl->isDestroyed()) return;
      AppContext& cx = ctl->ctx();
      cx.game_sound.playUiSound("gacha");
      n.playSection("xunhuan");
      engine::Node* layer = n.getParent();
      if (!layer || !cx.game_util) return;
      if (auto cell = cx.game_util->createHeroListItemByCCB(record)) {
        cell->setPosition(centre);
        // The cell joins the animation's parent, not the animation, so the centre is in the
        // layer's coordinates; its z order of 20 puts it above the animation's 10.
        layer->addChild(cell, kCardCellTag, kCardCellTag);
      }
    }
  };
  if (auto node = context.game_util->createAnimEffect(anim, anim, onEnd)) {
    m_layer->addChild(node, kAnimTag, kAnimTag);
    node->setPosition(visible.width / 2, visible.width / 2);
    node->setScale(1);
    node->playSection("daiji");
    std::weak_ptr<host::qxAnimNode> weakNode = node;
    // "fanpai" starts only once the 0.1 second move is done, and only if the node still exists.
    node->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kMoveTime, centre), engine::CallFunc::create(guarded("reveal turn", [weakNode] {
           if (auto n = weakNode.lock()) n->playSection("fanpai");
         }))}));
  }

  std::weak_ptr<viewBase> self = weak_from_this();
  m_layer->registerScriptTouchHandler(guarded("reveal touch",
                                              [self](engine::TouchEvent e, float, float) {
                                                auto view = self.lock();
                                                if (!view) return false;
                                                // Only the start of a touch sends "exit", so moving
                                                // or lifting the finger does not send it again.
                                                if (e == engine::TouchEvent::Began) view->updateMsg("exit");
                                                return true;
                                              }),
                                      false, -10, true);
  m_layer->setTouchEnabled(true);
  m_rootView->addChild(m_layer);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == "exit") closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_reward_card_anim_pop
