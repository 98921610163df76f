/*
 * Fills a small pop with one skill's details and closes it at a touch. The model reads the skill
 * id and the position from the parameters, and the view looks the id up in `skill_detail` and
 * places the layout there. A touch layer added over the layout posts "close_view", the one message
 * the control answers.
 */
#include "game/ui/game_heti_scene/heti_pops/skill_intro1/skill_intro1.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "game/combiners/combiner_rules.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/rich_label.h"

namespace game::ui::game_heti_scene_heti_pops_skill_intro1 {

namespace c = game::combiners;

// `pos` may be an array [x, y] or an object {x, y}: [120, 300] and {"x": 120, "y": 300} give the
// same point. Entries that are not numbers count as 0, and any other form leaves m_base_pos as it
// was.
void Model::onEnter() {
  m_skill_id = c::paramText(m_params, "skill_id");
  const json pos = m_params ? m_params->get("pos") : json();
  if (pos.is_array() && pos.size() >= 2) {
    m_base_pos = {static_cast<float>(engine::loose::toNumber(pos[0]).value_or(0)), static_cast<float>(engine::loose::toNumber(pos[1]).value_or(0))};
  } else if (pos.is_object()) {
    m_base_pos = {static_cast<float>(engine::loose::toNumber(pos.value("x", json(0))).value_or(0)),
                  static_cast<float>(engine::loose::toNumber(pos.value("y", json(0))).value_or(0))};
  }
}

void View::onCreate() {
  ControlPtr ctl = control();
  auto* m = ctl ? dynamic_cast<Model*>(ctl->m_model.get()) : nullptr;
  m_layout = c::loadLayout(*this, kLayout, "onMainBtnClick");
  if (!m_layout || !m) return;
  AppContext& cx = ctx();
  const json* row = c::rowOf(c::table(cx, "skill_detail"), m->m_skill_id);
  // Stands in for a missing row, so the texts below are read from an empty object instead of a
  // null pointer. It must outlive `d`, which refers to it.
  const json empty = json::object();
  const json& d = row ? *row : empty;
  c::setFrame(cx, m_layout->getSprite("sprite_skill_icon"), c::textOf(d, "skill_icon"));
  c::setText(m_layout, "blabel_skill_name", c::textOf(d, "skill_name"));
  if (auto holder = m_layout->getMember("node_skill_story"); holder && cx.game_util) {
    RichLabelParams p;
    p.text = c::textOf(d, "skill_story");
    p.fontSize = 14;
    p.color = engine::Color3B{255, 221, 192};
    p.textAlignment = engine::TextHAlignment::Left;
    // Leaves 10 units of the holder's width free; the label is then centred in the holder.
    p.dimensions = engine::Size{holder->getContentSize().width - 10, 0};
    if (auto label = cx.game_util->createRichLabelTTF(p)) {
      label->setAnchorPoint({0.5f, 0.5f});
      label->setPosition({holder->getContentSize().width / 2, holder->getContentSize().height / 2});
      holder->addChild(label);
    }
  }
  m_layout->setPosition(m->m_base_pos);
  m_rootView->addChild(m_layout);
  // Any touch closes the pop, on it or beside it.
  consumeTouch(false);
  auto closer = engine::Layer::create();
  std::weak_ptr<viewBase> weak = weak_from_this();
  // Just the start of a touch is claimed and closes the pop. The handler holds the view weakly
  // because the view's own tree owns the layer.
  closer->registerScriptTouchHandler(guarded("combiner skill pop", [weak](engine::TouchEvent e, float, float) {
                                       if (e != engine::TouchEvent::Began) return false;
                                       if (auto self = weak.lock()) self->updateMsg("close_view");
                                       return true;
                                     }),
                                     false, -1, true);
  closer->setTouchEnabled(true);
  m_rootView->addChild(closer);
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg == "close_view") closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_heti_scene_heti_pops_skill_intro1
