/*
 * Shows a single captain's next skin step in a small pop and sends it. The model reads the stage
 * once on entering, and the view and the confirm both use that reading, so the model has to enter
 * before the view is built. The view fills its labels once and has no refresh; a successful step
 * closes the pop instead.
 */
#include "game/ui/game_captain_new/captain_skinup_pop/captain_skinup_pop.h"

#include <cmath>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui::game_captain_new_captain_skinup_pop {

namespace L = game::leader;
namespace su = game_captain_new_captain_skinup;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {
double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }
// The layout names an inner member, but the whole group around it is to be shown or hidden, so the
// parent is returned. Null when the member is missing or stands alone.
engine::Node* parentOf(host::LayoutNode& layout, const char* name) {
  auto n = layout.getMember(name);
  return n ? n->getParent() : nullptr;
}
}  // namespace

// Without parameters the id is the empty string, and the state is read for that.
void Model::onEnter() { state = su::readSkinState(ctx(), m_params ? text(m_params->get("leader_id")) : ""); }

void View::onCreate() {
  m_layout = heroes::loadLayout(*this, "ccb/ui_captain_skinup_detail_pop.ccbi", "onMainBtnClick");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  ControlPtr c = control();
  auto* m = c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
  if (!m) return;
  AppContext& cx = ctx();
  const su::SkinState& s = m->state;
  const json& table = *L::configTable(cx, "leader_step_up");
  const json& cur = field(table, s.skin_step_cur_id);
  const json& next = field(table, s.skin_step_next_id);
  // The current stage's row holds what this step costs and unlocks; the next row serves only for
  // the increments below.
  const auto [item, count] = L::firstMaterial(field(cur, "materials"));
  if (auto p = parentOf(*m_layout, "exp_progress_bar")) p->setVisible(!item.empty());
  if (auto l = m_layout->getLabelTTF("exp_bmlabel"); l && !item.empty()) {
    l->setString(numberText(cx.game_data->getItemCountByCid(item)) + "/" + numberText(count));
  }
  const bool top = s.skin_step >= L::kTopSkinStage;
  if (auto p = parentOf(*m_layout, "cost_label")) p->setVisible(!top);
  if (auto p = parentOf(*m_layout, "max_step_label")) p->setVisible(top);
  if (auto l = m_layout->getLabelTTF("cost_label"); l && !top) l->setString(numberText(num(field(cur, "need_money"))));
  cx.engine.frames.addSpriteFramesWithFile("ccbResources/head_icon/head_icon.plist");
  const double icon = num(field(cur, "unlock_icon"));
  // Here head_icon_unlock is the sprite that carries the unlocked portrait. On the large skin-up
  // screen the member of the same name is hidden when there is a portrait, so the two layouts must
  // not be treated alike.
  if (auto p = parentOf(*m_layout, "head_icon_unlock")) p->setVisible(icon != 0);
  if (icon != 0) {
    const json& portrait = field(*L::configTable(cx, "role_head_icon"), numberText(icon));
    L::showFrame(cx, m_layout->getSprite("head_icon_unlock").get(), "head_icon_" + text(field(portrait, "icon")) + ".png", nullptr);
  }
  const L::CaptainRows rows = L::captainRows(cx, s.captain_c_id);
  if (auto holder = m_layout->getMember("captain_anim_daiji")) {
    holder->removeChildByTag(kFigureTag);
    // Without a detail row or an animation name the holder simply stays empty.
    const std::string anim = rows.detail ? text(field(*rows.detail, "animation")) : "";
    if (!anim.empty() && cx.game_util) {
      if (auto figure = cx.game_util->createSortNode(anim + ".swf.sam", 0, anim + ".plist")) {
        // A tap plays the "daiji" section again on the figure that was tapped.
        figure->registerScriptTapHandler([](host::qxAnimNode& n, int, const std::string&) { n.playSection("daiji"); });
        figure->setRhythm(1);
        figure->setScale(1.3f);
        // Placed at the middle of the holder: one 200 by 300 puts the figure at 100, 150.
        figure->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
        holder->addChild(figure, 100, kFigureTag);
        figure->playSection("daiji");
      }
    }
  }
  for (const char* a : L::kSkinAttrs) {
    auto l = m_layout->getLabelTTF(std::string("captain_") + a + "_label");
    if (!l || !rows.detail) continue;
    // Growth counts from level 1, which has the base alone. A base of 100 with growth 5 at level
    // 11 gives 100 + 10 * 5 = 150, and the increment is worked out on that value.
    const double base = num(field(*rows.detail, std::string("base_") + a)) +
                        (s.leader_lv - 1) * num(field(*rows.detail, std::string("growth_") + a));
    // At the top stage there is no next step: the increment is nothing.
    const double add = top ? 0 : L::skinPopIncrement(base, field(cur, "add_ability"), field(next, "add_ability"));
    l->setString("+" + numberText(add));
  }
}

// Needs the model alone; the view is not consulted, as the confirm takes the captain and stage
// from the model's state.
void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (!m) return;
  if (auto tag = msg.number()) {
    if (*tag == L::kTagClose) updateMsg("back");
    if (*tag == su::kTagConfirm) updateMsg("btn_skinup_confirm");
    return;
  }
  if (msg == "back") {
    closeView();
  } else if (msg == "btn_skinup_confirm") {
    AppContext& cx = ctx();
    // The true skips the activation check; level, materials and money are still tested, with the
    // last two read afresh.
    if (auto refusal = su::skinUpRefusal(cx, m->state, true)) {
      if (cx.game_util) cx.game_util->addMoveTips(*refusal);
      return;
    }
    auto url = urlForKey(cx, "cards_leader_evolution");
    if (!url) return;
    std::weak_ptr<controlBase> weak = weak_from_this();
    m_model->getNetData(*url, {{"leader", m->state.m_leader_id}}, [weak](TablePtr) {
      // Held weakly because the player can close the pop while the request is under way; the reply
      // then does nothing here.
      auto c = weak.lock();
      if (!c || c->isDestroyed()) return;
      // Sent before closeView, while this control is still open.
      c->updateMsg("stepup_confirm_playAnim", "", su::kViewName);
      c->closeView();
    }, true);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_captain_new_captain_skinup_pop
