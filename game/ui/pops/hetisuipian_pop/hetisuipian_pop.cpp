/*
 * Plays the celebration of new member pieces as a chain driven by animation callbacks. The model
 * turns the opening parameters into a plan, which has to be filled before the view's onCreate
 * draws the silhouette and the owned pieces from it. Each new member then passes through glow(), a
 * "playImpact" message to the control, playMember() and next(), which moves the model's position
 * on and starts either the following glow or the assembly. A glow or member animation that cannot
 * be built hands over at once, so the chain does not stall on it.
 */
#include "game/ui/pops/hetisuipian_pop/hetisuipian_pop.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "game/context.h"
#include "game/game_comm_ani.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui::pops_hetisuipian_pop {

namespace c = game::combiners;
using engine::loose::idText;

void Model::onEnter() {
  // Without parameters both values stay null JSON, and the plan is made from those.
  const json changed = m_params ? m_params->get("changed") : json();
  const json total = m_params ? m_params->get("total") : json();
  const std::string id = c::firstChangedCombiner(changed);
  const json& row = c::combinerRow(ctx(), id);
  plan = c::planPiecePop(changed, total, row);
  // This text becomes part of picture and animation file names, which is why the view checks it
  // before building a path from it.
  animation = c::textOf(row, "animation");
}

// Looked up afresh on each call and null once the control is gone, so callers test the result.
Model* View::model() const {
  ControlPtr ctl = control();
  return ctl ? dynamic_cast<Model*>(ctl->m_model.get()) : nullptr;
}

// The middle in the holder's own coordinates: a holder of 200 x 300 gives (100, 150), a missing
// one gives (0, 0).
engine::Vec2 View::centre() const {
  auto holder = m_layout ? m_layout->getMember("hetitorvane_sprite") : nullptr;
  return holder ? engine::Vec2{holder->getContentSize().width / 2, holder->getContentSize().height / 2} : engine::Vec2{};
}

void View::onCreate() {
  Model* m = model();
  m_layout = c::loadLayout(*this, kLayout, "onMainBtnClick");
  if (!m_layout || !m) return;
  m_rootView->addChild(m_layout);
  AppContext& cx = ctx();
  auto holder = m_layout->getMember("hetitorvane_sprite");
  if (holder && GameUtilAnim::isSafeResourceName(m->animation)) {
    auto silhouette = engine::Sprite::create();
    cx.res_util.setTexture(silhouette.get(), "suipian/hetisuipian_" + m->animation + "_black.png");
    // The holder takes the silhouette's size first, because centre() is computed from the holder;
    // placed before this, the silhouette and everything after it would be centred on the old size.
    holder->setContentSize(silhouette->getContentSize());
    silhouette->setPosition(centre());
    holder->addChild(silhouette);
    // Element 1 of a member entry is its picture name. The pieces are added after the silhouette
    // and at the same centre, so they lie over it; an entry with a rejected name is left out.
    for (const json& member : m->plan.ownedMembers) {
      const std::string image = idText(member[1]).value_or("");
      if (!GameUtilAnim::isSafeResourceName(image)) continue;
      auto piece = engine::Sprite::create();
      cx.res_util.setTexture(piece.get(), "suipian/" + image + ".png");
      piece->setPosition(centre());
      holder->addChild(piece);
    }
  }
  // With a complete set the back button is hidden, and the way out is the tap that assemble()
  // enables.
  if (auto back = m_layout->getMember("back_btn")) back->setVisible(!m->plan.complete());
  if (auto tap = m_layout->getLayer("m_layer")) {
    std::weak_ptr<viewBase> weak = weak_from_this();
    // The view is held weakly, so the handler does not keep a closed pop alive. Touches are
    // refused until the assembly has started.
    tap->registerScriptTouchHandler(guarded("piece pop tap", [weak](engine::TouchEvent e, float x, float y) {
                                      auto self = std::static_pointer_cast<View>(weak.lock());
                                      if (!self || !self->m_assembled || !self->m_layout) return false;
                                      auto layer = self->m_layout->getLayer("m_layer");
                                      if (e == engine::TouchEvent::Began) {
                                        // boundingBox() is in the parent's coordinates, so the
                                        // touch point is converted to that space before the test.
                                        // Returning false here lets go of a touch that began
                                        // outside the layer.
                                        engine::Vec2 p{x, y};
                                        if (auto parent = layer->getParent()) p = parent->convertToNodeSpace(p);
                                        return layer->boundingBox().containsPoint(p);
                                      }
                                      if (e == engine::TouchEvent::Ended) self->updateMsg("goToHeti");
                                      return true;
                                    }),
                                    false, -2, true);
    // Stays off during the chain; assemble() turns it on.
    tap->setTouchEnabled(false);
  }
  // With no new member the chain is skipped: a complete set is assembled directly, an incomplete
  // one just stands there with its back button.
  if (!m->plan.newMembers.empty()) {
    glow();
  } else if (m->plan.complete()) {
    assemble();
  }
}

void View::glow() {
  Model* m = model();
  auto holder = m_layout ? m_layout->getMember("hetitorvane_sprite") : nullptr;
  // The position counts from 1, so member 1 is at index 0, and with three new members position 4
  // is past the end.
  if (!m || !holder || m->position > m->plan.newMembers.size()) return;
  const std::string image = idText(m->plan.newMembers[m->position - 1][1]).value_or("");
  std::weak_ptr<viewBase> weak = weak_from_this();
  // When "impact" is reported the glow goes on to "impact2" and the member's animation is
  // requested at the same moment. The report for "impact2" is ignored, otherwise the request would
  // be sent twice.
  auto effect = ctx().game_util ? ctx().game_util->createAnimEffect("suipian", "suipian", [weak, image](host::qxAnimNode& n, int, const std::string& section) {
    if (section != "impact") return;
    n.playSection("impact2");
    if (auto self = weak.lock()) self->updateMsg("playImpact", image);
  }) : nullptr;
  if (!effect) {
    updateMsg("playImpact", image);
    return;
  }
  effect->setPosition(centre());
  holder->addChild(effect);
  effect->playSection("impact");
}

// Reached through the control's "playImpact". It ends in next() on both paths, directly when there
// is no animation and from the section callback otherwise.
void View::playMember(const std::string& image) {
  auto holder = m_layout ? m_layout->getMember("hetitorvane_sprite") : nullptr;
  std::weak_ptr<viewBase> weak = weak_from_this();
  std::shared_ptr<host::qxAnimNode> anim;
  if (holder && GameUtilAnim::isSafeResourceName(image)) anim = host::qxAnimNode::create(image + ".swf.sam", 0, image + ".plist");
  if (!anim) {
    next();
    return;
  }
  // Shared by all copies of the handler, so that one animation calls next() at most once; a second
  // report would skip a member.
  auto done = std::make_shared<bool>(false);
  anim->registerScriptTapHandler([weak, done](host::qxAnimNode&, int, const std::string& section) {
    if (section != "impact" || *done) return;
    *done = true;
    if (auto self = std::static_pointer_cast<View>(weak.lock())) self->next();
  });
  anim->setPosition(centre());
  holder->addChild(anim);
  anim->playSection("impact");
}

// With two new members the position goes 1, 2, 3: at 2 the second glow starts, at 3 the list is
// done and a complete set is assembled. An incomplete set ends here and waits for the back button.
void View::next() {
  Model* m = model();
  if (!m) return;
  m->position += 1;
  if (m->position <= m->plan.newMembers.size()) {
    glow();
  } else if (m->plan.complete()) {
    assemble();
  }
}

void View::assemble() {
  Model* m = model();
  auto holder = m_layout ? m_layout->getMember("hetitorvane_sprite") : nullptr;
  if (!m || !holder) return;
  // Clears the silhouette, the single pieces and the played effects, so the assembly stands alone
  // in the holder.
  holder->removeAllChildren();
  if (ctx().game_util) {
    if (auto effect = ctx().game_util->createAnimEffect("suipianhecheng", "suipianhecheng")) {
      effect->setPosition(centre());
      holder->addChild(effect);
      effect->playSection("impact");
    }
  }
  const std::string name = "suipian" + m->animation;
  if (GameUtilAnim::isSafeResourceName(name)) {
    if (auto anim = host::qxAnimNode::create(name + ".swf.sam", 0, name + ".plist")) {
      anim->registerScriptTapHandler([](host::qxAnimNode& n, int, const std::string& section) {
        if (section == "impact") n.playSection("impact2");
      });
      anim->setPosition(centre());
      holder->addChild(anim);
      anim->playSection("impact");
    }
  }
  // Set whether or not the two animations could be built, since the tap handler depends on it and
  // the back button is hidden for a complete set.
  m_assembled = true;
  if (auto tap = m_layout->getLayer("m_layer")) tap->setTouchEnabled(true);
  if (auto label = m_layout->getMember("continue_lb")) {
    label->setVisible(true);
    game_comm_ani::doflashAction(label.get(), 1, 150);
  }
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto* v = dynamic_cast<View*>(m_view.get());
  if (!m) return;
  // Does nothing unless both the remembered marks and the game data exist. Both exits run it
  // before they leave the pop.
  auto refresh = [this] {
    if (ctx().game_mark_data && ctx().game_data) ctx().game_mark_data->refreshTorvaneSubunits(*ctx().game_data->getItemsData());
  };
  if (msg == kTagBack) {
    refresh();
    updateMsg("hetisuipian_pop_close", nullptr, "battle_over.battle_win");
    closeView();
  } else if (msg == "playImpact") {
    if (v) v->playMember(idText(data).value_or(""));
  } else if (msg == "goToHeti") {
    refresh();
    openView("game_heti_scene", makeParams({{"aim_combiner_id", m->plan.combiner}}));
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_hetisuipian_pop
