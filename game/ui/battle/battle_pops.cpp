/*
 * Runs three short-lived pop-ups, each driven by an animation or a timer and finished by a message
 * to its own control. The view (or a timer) calls `updateMsg`, and the control's `onHandle` tells
 * the battle what it waits for and then closes the pop. In the first two the view starts the
 * animation itself; in the skill pop the control picks what the view shows. A missing animation
 * sends the finishing message at once, so the battle still gets its callback or message. Flags
 * keep a repeated finish from closing a pop twice.
 */
#include "game/ui/battle/battle_pops.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/json.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "game/context.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/shared/extern.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui {

namespace {

using engine::loose::field;
using engine::loose::idText;

// The middle of the window in points; a 960 by 640 window gives (480, 320).
engine::Vec2 centre(AppContext& ctx) {
  const engine::Size s = ctx.engine.director.winSize();
  return {s.width / 2, s.height / 2};
}

// A section animation "<name>.swf.sam" over "<name>.plist"; nothing for an unsafe or missing name.
std::shared_ptr<host::qxAnimNode> animOf(const std::string& name) {
  if (name.empty() || !GameUtilAnim::isSafeResourceName(name)) return nullptr;
  return host::qxAnimNode::create(name + ".swf.sam", 0, name + ".plist");
}

}  // namespace

// ---- battle/dialog ---------------------------------------------------------------------------

namespace battle_dialog {

void Model::onEnter() {
  // A pop opened without parameters counts as an ordinary wave with an empty text.
  m_hasBoss = m_params && engine::loose::truthy(m_params->get("hasBoss"));
  m_anim = m_hasBoss ? "warning" : "kaizhan";
  if (m_params) m_text = idText(m_params->get("text")).value_or("");
}

// Starts the first section only; `onSectionEnd` chains the rest. The handlers are set before
// `playSection`, so the end of the first section cannot be missed.
void View::onEnter() {
  ControlPtr c = control();
  auto model = c ? std::dynamic_pointer_cast<Model>(c->m_model) : nullptr;
  if (!model) return;
  if (model->m_hasBoss) {
    // Alpha 100 of 255 dims the battle by about 39 percent and leaves it visible.
    auto black = engine::LayerColor::create(engine::Color4B{0, 0, 0, 100});
    m_rootView->addChild(black);
  }
  m_anim = animOf(model->m_anim);
  if (!m_anim) {
    // Nothing to play: the wave goes on at once.
    updateMsg(1);
    return;
  }
  // The view holds the animation and the animation holds this handler, so a strong pointer here
  // would form a cycle that keeps the view alive. With the weak one, a late section end finds
  // nothing to call.
  std::weak_ptr<viewBase> weak = weak_from_this();
  AppContext* ctx = &this->ctx();
  m_anim->registerScriptTapHandler(guarded("battle dialog section", [weak](host::qxAnimNode&, int, const std::string&) {
    if (auto self = std::static_pointer_cast<View>(weak.lock())) self->onSectionEnd();
  }));
  m_anim->registerScriptAnchor(guarded("battle dialog anchor", [ctx](host::qxAnimNode&, int, const std::string& text) {
    // Anchor text is JSON, and anything that does not parse or is not of type "wav" is ignored. A
    // `res` of "boom" plays "sound/attack_effect/boom.wav", but only after the name check and if
    // the file exists.
    auto event = engine::jsonDecode(text);
    if (!event || !event->is_object() || field(*event, "type") != "wav") return;
    const std::string res = idText(field(*event, "res")).value_or("");
    if (!GameUtilAnim::isSafeResourceName(res)) return;
    const std::string path = "sound/attack_effect/" + res + ".wav";
    if (ctx->engine.files.isFileExist(path)) ctx->game_sound.playAttackSound(path);
  }));
  m_anim->setPosition(centre(*ctx));
  m_rootView->addChild(m_anim);
  m_anim->playSection(model->m_sections[0]);
  // `m_next` is the index of the section to start at the next section end, not of the one now
  // playing.
  m_next = 1;
}

// With three sections, the first end (`m_next` 1) starts "impact2" and adds the label, the second
// (2) starts "impact3" and removes it, and the third (3, the list's size) sends message 1.
void View::onSectionEnd() {
  ControlPtr c = control();
  auto model = c ? std::dynamic_pointer_cast<Model>(c->m_model) : nullptr;
  if (!model || !m_anim) return;
  if (m_next >= model->m_sections.size()) {
    updateMsg(1);
    return;
  }
  m_anim->playSection(model->m_sections[m_next]);
  if (m_next == 1) {
    LabelParams p;
    p.text = model->m_text;
    m_label = ctx().game_util->createLabel(p);
    if (m_label) {
      m_label->setPosition(centre(ctx()));
      // Order 10 keeps the text above the animation, which was added with the default order.
      m_rootView->addChild(m_label, 10);
    }
  } else if (m_label) {
    m_label->removeFromParent();
    m_label = nullptr;
  }
  ++m_next;
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg != 1 || m_done) return;
  // Set before `endFunc` runs, so a second message 1 arriving during the callback cannot run it
  // again.
  m_done = true;
  if (m_model && m_model->m_params) m_model->m_params->call("endFunc");
  closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace battle_dialog

// ---- battle.changeNext -----------------------------------------------------------------------

namespace battle_changeNext {

void View::onEnter() {
  // 0.25 has an exact binary form, so comparing with == is reliable here.
  const float rhythm = ctx().battle_globals.global_rhythm == 0.25 ? 0.5f : 1.0f;
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_anim = ctx().game_util->createAnimEffect("shuaping", "shuaping",
                                             [weak](host::qxAnimNode&, int, const std::string& section) {
                                               auto self = std::static_pointer_cast<View>(weak.lock());
                                               // Only the end of "impact" counts, and only once.
                                               // The glow has no handler, so its length never
                                               // affects when the next wave starts.
                                               if (!self || section != "impact" || self->m_sent) return;
                                               self->m_sent = true;
                                               self->updateMsg(1);
                                             });
  if (!m_anim) {
    updateMsg(1);
    return;
  }
  m_anim->setPosition(centre(ctx()));
  m_anim->setRhythm(rhythm);
  m_rootView->addChild(m_anim);
  m_anim->playSection("impact");
  // The glow is only decoration: if it cannot be made, the wipe plays without it and still ends
  // normally.
  m_glow = animOf("shuaping");
  if (m_glow) {
    m_glow->setPosition(centre(ctx()));
    m_glow->setRhythm(rhythm);
    GameUtilAnim::belendAniNode(m_glow.get());
    m_rootView->addChild(m_glow);
    m_glow->playSection("impact2");
  }
}

// Also reached directly when the wipe could not be made, which skips the view's `m_sent`; this
// flag of the control covers both ways in.
void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg != 1 || m_sent) return;
  m_sent = true;
  updateMsg("startNext", nullptr, "parent");
  closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace battle_changeNext

// ---- battle.skillPop -------------------------------------------------------------------------

namespace battle_skillPop {

// Leaves `m_hasRow` false and the three names empty when the table or the row is missing; the
// control then shows nothing and closes.
void Model::onEnter() {
  const std::string id = m_params ? idText(m_params->get("skillid")).value_or("") : "";
  TablePtr rows = ctx().config.getConfigTable("skill_detail");
  // The conditional yields a temporary, which the const reference keeps alive until the function
  // returns, so `row` may be used in the lambda below.
  const json& row = rows ? field(*rows, id) : json();
  m_hasRow = row.is_object();
  if (!m_hasRow) return;
  // The tables write 0 for "no banner" and "no sound", as they do for other absent names.
  auto name = [&row](const char* key) {
    std::string text = idText(field(row, key)).value_or("");
    return text == "0" ? std::string() : text;
  };
  // Not passed through the "0" filter: for the skill's name only an empty text means there is
  // none.
  m_name = idText(field(row, "skill_name")).value_or("");
  m_banner = name("banner");
  m_sound = name("skill_sound");
}

void View::onCreate() { consumeTouch(false); }

void View::showBubble(float x, float y, const std::string& name) {
  auto bubble = engine::Sprite::createWithSpriteFrameName("zd_skill.png");
  // Without the frame a plain sprite takes its place, so the label still has a parent and the name
  // is shown.
  if (!bubble) bubble = engine::Sprite::create();
  LabelParams p;
  p.lableType = "ttf";
  p.text = name;
  p.fontSize = 24;
  p.fontName = std::string(game_config::TYPE_FACE_TABLE.Arial_BoldMT);
  if (auto label = ctx().game_util->createLabel(p)) {
    const engine::Size s = bubble->getContentSize();
    label->setPosition({s.width / 2, s.height / 2});
    bubble->addChild(label);
  }
  // Over its fighter, held inside the screen: a combiner stands off the field, and its skill's
  // name is still read.
  const engine::Size win = ctx().engine.director.winSize();
  const engine::Size half{bubble->getContentSize().width / 2, bubble->getContentSize().height / 2};
  // `std::clamp` needs its lower bound not to exceed its upper one, which this test ensures; a
  // bubble wider than the window keeps its x. For a window of 960 and a bubble of 200, x = -50
  // becomes 100 and x = 950 becomes 860.
  if (win.width > 2 * half.width) x = std::clamp(x, half.width, win.width - half.width);
  if (win.height > 2 * half.height) y = std::clamp(y, half.height, win.height - half.height);
  bubble->setPosition({x, y});
  m_rootView->addChild(bubble);
  m_bubble = bubble;
}

// Ends in "banner_over" whether the banner plays or is missing, because the control has already
// paused the battle and only that message resumes it.
void View::showBanner(const std::string& banner, int side) {
  m_banner = animOf(banner);
  if (!m_banner) {
    updateMsg("banner_over");
    return;
  }
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_banner->registerScriptTapHandler(guarded("skill banner", [weak](host::qxAnimNode&, int, const std::string&) {
    if (auto self = weak.lock()) self->updateMsg("banner_over");
  }));
  m_banner->setPosition(centre(ctx()));
  if (side < 0) m_banner->setFlipX(true);
  m_rootView->addChild(m_banner);
  m_banner->playSection("impact");
}

// Picks one of three ways: a banner closes the pop when its section ends, a bubble after its
// delay, and with neither the timer fires with no delay. The sound plays in all three if the row
// has one.
void Control::onEnter() {
  auto model = std::dynamic_pointer_cast<Model>(m_model);
  auto view = std::dynamic_pointer_cast<View>(m_view);
  if (!model || !view) return;
  auto closeAfter = [this](double seconds) {
    setTimer(seconds, [](controlBase& self, double) {
      auto& c = static_cast<Control&>(self);
      // Clearing the control's timers makes this a single shot; otherwise a further tick could
      // send message 1 again.
      for (auto& t : c.m_timerList) t.reset();
      c.updateMsg(1);
    });
  };
  if (!model->m_hasRow) {
    closeAfter(0);
    return;
  }
  if (!model->m_sound.empty()) ctx().game_sound.playSkillSound(model->m_sound);
  const ScreenParams* p = model->m_params.get();
  if (!model->m_banner.empty()) {
    // Must come before `showBanner`, which may send "banner_over" at once; a "resume" ahead of its
    // "pause" would leave the battle paused.
    updateMsg("pause", nullptr, "parent");
    view->showBanner(model->m_banner, engine::loose::wholeInt(engine::loose::toNumber(p ? p->get("LorR") : json()).value_or(1), 1));
  } else if (!model->m_name.empty()) {
    // Missing coordinates count as 0, and `showBubble` then moves the bubble inside the window.
    view->showBubble(static_cast<float>(engine::loose::toNumber(p ? p->get("x") : json()).value_or(0)),
                     static_cast<float>(engine::loose::toNumber(p ? p->get("y") : json()).value_or(0)), model->m_name);
    closeAfter(0.4);
  } else {
    closeAfter(0);
  }
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg == "banner_over") {
    // Only the banner way sends "pause", so only its end sends "resume"; the timed ways go
    // straight to message 1.
    updateMsg("resume", nullptr, "parent");
    updateMsg(1);
  } else if (msg == 1 && !m_closing) {
    m_closing = true;
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace battle_skillPop

}  // namespace game::ui
