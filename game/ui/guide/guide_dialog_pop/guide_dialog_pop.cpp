#include "game/ui/guide/guide_dialog_pop/guide_dialog_pop.h"

#include "engine/core/actions.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_display_tables.h"
#include "game/guide/game_guide_controller.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"

namespace game::ui::guide_guide_dialog_pop {

using json = nlohmann::json;

namespace {

std::optional<engine::Vec2> pairOf(const json& v) {
  if (!v.is_array() || v.size() < 2) return std::nullopt;
  auto x = engine::loose::toNumber(v[0]);
  auto y = engine::loose::toNumber(v[1]);
  if (!x || !y) return std::nullopt;
  return engine::Vec2(static_cast<float>(*x), static_cast<float>(*y));
}

}  // namespace

std::optional<engine::Rect> highlightRect(const ScreenParams* params) {
  if (!params) return std::nullopt;
  if (auto it = params->nodes.find("tempNode"); it != params->nodes.end() && it->second) {
    const engine::Node& node = *it->second;
    engine::Vec2 corner = node.boundingBox().origin;
    if (const engine::Node* parent = node.getParent()) corner = parent->convertToWorldSpace(corner);
    const engine::Size content = node.getContentSize();
    return engine::Rect(corner, engine::Size(content.width * node.getScaleX(), content.height * node.getScaleY()));
  }
  auto pos = pairOf(params->get("startPos"));
  auto size = pairOf(params->get("size"));
  if (!pos || !size) return std::nullopt;
  return engine::Rect(*pos, engine::Size(size->x, size->y));
}

void View::onCreate() {
  ControlPtr c = control();
  const ScreenParams* params = c && c->m_model ? c->m_model->m_params.get() : nullptr;
  m_rect = highlightRect(params);
  if (!m_rect) cclog("guide_dialog_pop: no placement given; every touch is blocked");

  // The pop's own touch layer is off: the blocking layer below decides.
  consumeTouch(false);
  setPriority(kDrawOrder);
  m_layout = host::LayoutNode::create("ccb/ui_guide_dialog.ccbi");
  if (!m_layout) return;
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("guide pointer button", [weak](host::ControlButton& sender) {
                           if (auto self = weak.lock()) self->updateMsg(sender.getTag());
                         }));
  m_rootView->addChild(m_layout);

  // The finger loops its one section; without the animation the pointer works without it.
  if (ctx().game_util) {
    m_finger = ctx().game_util->createSortNode("yindao_shouzhi.swf.sam", 0, "yindao_shouzhi.plist");
  }
  if (m_finger && m_rect) {
    m_finger->setAnchorPoint({0.5f, 0.5f});
    m_finger->registerScriptTapHandler([](host::qxAnimNode& node, int, const std::string&) { node.playSection("impact"); });
    m_finger->playSection("impact");
    const engine::Vec2 target(m_rect->midX(), m_rect->midY());
    std::optional<engine::Vec2>& remembered = ctx().game_guide_controller.fingerPosition;
    if (!remembered) {
      m_finger->setPosition(target);
    } else {
      m_finger->setPosition(*remembered);
      m_finger->runAction(engine::MoveTo::create(kGlideTime, target));
    }
    remembered = target;
    m_layout->addChild(m_finger, 100);
  }

  if (auto layer = m_layout->getLayer("m_root_layer")) {
    const std::optional<engine::Rect> rect = m_rect;
    // A touch that begins inside the rectangle is left to the control beneath; any other is
    // claimed and goes nowhere.
    layer->registerScriptTouchHandler(guarded("guide pointer block",
                                              [rect](engine::TouchEvent e, float x, float y) {
                                                if (e != engine::TouchEvent::Began) return true;
                                                return !(rect && rect->containsPoint({x, y}));
                                              }),
                                      false, game_config::GLOBAL_TOUCH_PRIORITY, true);
    layer->setTouchEnabled(true);
  }
}

void View::onEnter() {
  if (!m_layout) return;
  // The skip button sits over the blocking layer.
  for (const char* name : {"skip_btn", "m_skip_btn"}) {
    if (auto button = m_layout->getControlButton(name)) button->setTouchPriority(game_config::GLOBAL_TOUCH_PRIORITY - 1);
  }
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg == "close") {
    closeView();
  } else if (msg == kTagSkip) {
    confirmSkip();
  }
}

void Control::confirmSkip() {
  ScreenCallback skip;
  if (m_model && m_model->m_params) {
    if (auto it = m_model->m_params->callbacks.find("skipFunc"); it != m_model->m_params->callbacks.end()) skip = it->second;
  }
  // The prompt's title and OK caption have no text entries, so the question stands alone with
  // the alert's own captions.
  auto params = makeParams(json{{"text", "确定跳过这阶段引导吗？"}});
  AppContext* c = &ctx();
  std::weak_ptr<controlBase> weak = weak_from_this();
  params->callbacks["onOkCall"] = [c, skip, weak](const json&) {
    if (skip) {
      skip(nullptr);
    } else {
      c->game_guide_controller.skipCurrentGameGuide();
    }
    // The skipped step's pointer goes, and with it the layer that blocked every other touch;
    // the screen beneath hears of it and releases what it held for the step (a map's scroll).
    if (auto self = weak.lock(); self && !self->isDestroyed()) {
      self->updateMsg(kGuideSkipped, nullptr, "parent");
      self->closeView();
    }
  };
  params->callbacks["onCancelCall"] = [](const json&) {};
  openView("global_pop", params);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::guide_guide_dialog_pop
