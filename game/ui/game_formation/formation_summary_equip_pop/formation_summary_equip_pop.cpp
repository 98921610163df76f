/*
 * Shows the action panel for one equipment or soldier slot, beside the middle of the screen
 * according to the slot's index. The model reads the slot from the parameters, the view places the
 * panel and starts the guide rule, and the control turns each button message into the next step.
 * Three messages open another screen, one hands the slot back to the summary, and all of them,
 * like "back", end by closing this pop.
 */
#include "game/ui/game_formation/formation_summary_equip_pop/formation_summary_equip_pop.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/formation/formation_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_formation_formation_summary_equip_pop {

namespace f = game::formation;
using engine::loose::idText;

namespace {
constexpr const char* kSummary = "game_formation.formation_summary";
// The panel's offset from its parent's centre by slot: left for odd slots, right for even,
// higher for 1 and 2, lower for 5 and 6.
engine::Vec2 offsetOf(int index) {
  // Slot 3 gives (-120, 0) and slot 6 gives (120, -80). An index of 0, which the model uses when
  // none was passed, lands with slot 2 at (120, 80).
  const float x = index % 2 == 1 ? -120.0f : 120.0f;
  const float y = index <= 2 ? 80.0f : (index <= 4 ? 0.0f : -80.0f);
  return {x, y};
}
}  // namespace

void Model::onEnter() {
  if (!m_params) return;
  m_equip_id = idText(m_params->get("equipId")).value_or("");
  m_index = engine::loose::wholeInt(engine::loose::toNumber(m_params->get("index")).value_or(0));
  m_posIndex = engine::loose::wholeInt(engine::loose::toNumber(m_params->get("pos")).value_or(0));
  // Only a real boolean true counts; a missing value, the number 1 or a text leaves it false.
  isMoZu = m_params->get("isMoZu") == true;
}

void View::onCreate() {
  m_layout = f::loadLayout(*this, "ccb/ui_formation_summary_equip_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // Touches the pop does not claim reach what lies below; the panel claims its own.
  consumeTouch(false);
  auto* m = dynamic_cast<Model*>(control()->m_model.get());
  if (m && m->isMoZu) {
    if (auto label = m_layout->getLabelTTF("changeText")) label->setString("精  炼");
  }
  if (auto layer = m_layout->getLayer("m_root_layer")) {
    std::weak_ptr<viewBase> weak = weak_from_this();
    std::weak_ptr<host::LayoutNode> weakLayout = m_layout;
    layer->registerScriptTouchHandler(guarded("slot action touch",
                                              [weak, weakLayout](engine::TouchEvent e, float x, float y) {
                                                auto self = weak.lock();
                                                auto layout = weakLayout.lock();
                                                if (!self || !layout || e != engine::TouchEvent::Began) return false;
                                                if (f::nodeHolds(layout->getMember("pop_right_node"), {x, y})) return true;
                                                self->updateMsg("back");
                                                return false;
                                              }),
                                      false, 1, true);
    layer->setTouchEnabled(true);
  }
}

void View::onEnter() {
  auto* m = dynamic_cast<Model*>(control()->m_model.get());
  auto panel = m_layout ? m_layout->getMember("pop_right_node") : nullptr;
  if (!m || !panel || !panel->getParent()) return;
  // The offset is measured from the middle of the parent, so the panel follows the parent's size.
  // It is placed before the guide rule runs, so the guide's button is already in its final
  // position.
  const engine::Size s = panel->getParent()->getContentSize();
  const engine::Vec2 o = offsetOf(m->m_index);
  panel->setPosition(s.width / 2 + o.x, s.height / 2 + o.y);
  std::weak_ptr<host::LayoutNode> layout = m_layout;
  m_guide = f::FormationGuide::make([layout](std::string_view target) -> engine::NodePtr {
    auto l = layout.lock();
    // This pop offers a single guide target; any other name yields null.
    return l && target == "btn_levelup" ? l->getMember("btn_levelup") : nullptr;
  });
  guide::runGuideRule(ctx(), "game_formation.formation_summary_equip_pop", m_guide);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (!m) return;
  // Slots 5 and 6 hold soldiers, the rest equipment. This one flag picks both the screen and the
  // form of its parameters.
  const bool soldier = m->m_index == 5 || m->m_index == 6;
  auto params = [&]() -> ScreenParamsPtr {
    if (soldier) {
      return makeParams({{"equip_id", m->m_equip_id}, {"index", m->m_index}, {"pos", m->m_posIndex}, {"openType", kSummary}});
    }
    // Equipment screens get everything this pop was given, with openType replaced. The copy keeps
    // the model's own parameters unchanged; the soldier screens get a new set instead, with the id
    // under "equip_id".
    json p = m_model->m_params ? m_model->m_params->data : json::object();
    p["openType"] = kSummary;
    return makeParams(p);
  };
  auto open = [&](const char* equipScreen, const char* soldierScreen) {
    // The next screen is opened and the summary told to hide before this pop closes, since the
    // parameters still come from its model. Message 102 on slot 5 opens "soldier.soldier_refine",
    // on slot 2 "equip_new.equip_enhance".
    openView(soldier ? soldierScreen : equipScreen, params());
    updateMsg("hideUI", json::object(), kSummary);
    closeView();
  };
  if (msg == "back") {
    closeView();
  } else if (msg == 101) {
    open("equip_new.equip_info_scene", "soldier.soldier_info_pop");
  } else if (msg == 102) {
    open("equip_new.equip_enhance", "soldier.soldier_refine");
  } else if (msg == 103) {
    open("equip_new.equip_step_up", "soldier.step_up");
  } else if (msg == 104) {
    // No screen is opened here and the summary is not hidden: it receives the id, index and
    // position and handles the replacement itself.
    updateMsg("replace_overview", {{"id", m->m_equip_id}, {"index", m->m_index}, {"pos", m->m_posIndex}}, kSummary);
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_formation_formation_summary_equip_pop
