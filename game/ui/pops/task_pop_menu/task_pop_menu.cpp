#include "game/ui/pops/task_pop_menu/task_pop_menu.h"

#include <algorithm>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/rich_label.h"

namespace game::ui::pops_task_pop_menu {

using json = nlohmann::json;
using engine::loose::field;
using engine::loose::idText;

void View::onCreate() {
  // Only the button takes touches; the rest of the screen stays live.
  consumeTouch(false);
  m_layout = host::LayoutNode::create("ccb/ui_task_pop_menu.ccbi");
  if (!m_layout) return;
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("functionBtnPressed", guarded("task tracker button", [weak](host::ControlButton& sender) {
                           if (auto self = weak.lock()) self->updateMsg(sender.getTag());
                         }));
  m_rootView->addChild(m_layout);
  // The button answers at the screens' own priority, not before every layer: the layers of
  // pop-ups opened over the tracker (the town's menu around its open list, say) keep their
  // touches. It covers what lies beneath it: a tap it takes reaches neither the screen it was
  // opened on (a chapter card, a stage of the map, whatever their numbers) nor anything else
  // drawn under it.
  if (auto button = m_layout->getControlButton("m_task_btn")) {
    button->setTouchPriority(kButtonTouchPriority);
    button->setCoversBeneath(true);
  }
  // The panel stays hidden until the first "update_task" gives it its texts: the screen opens
  // it and sends them in one go, but the message is handled a frame later, and that frame
  // would show an empty panel with nothing but the reward caption.
  if (engine::NodePtr content = m_layout->getMember("content_layer")) content->setVisible(false);
  ControlPtr c = control();
  const ScreenParams* params = c && c->m_model ? c->m_model->m_params.get() : nullptr;
  if (params) {
    if (auto location = engine::loose::toNumber(params->get("location"))) {
      if (engine::NodePtr content = m_layout->getMember("content_layer")) {
        const float height = m_rootView->getContentSize().height;
        content->setPositionY(static_cast<float>(*location) * height);
      }
    }
  }
}

void View::onEnter() {
  // The tracker belongs to the screen beneath the pop-ups: one that opens while a pop-up covers
  // the screen (the player's info, say) is drawn beneath that pop-up, not over it. The pop-ups
  // that take the touches of their whole root and were opened before it go up over it again, in
  // their order.
  engine::Node* holder = m_rootView ? m_rootView->getParent() : nullptr;
  engine::NodePtr parent = holder ? holder->shared_from_this() : nullptr;
  ControlPtr root = ctx().framework.static_rootControl;
  if (!parent || !root) return;
  std::vector<engine::Node*> covering;
  auto consider = [&](const ControlPtr& c) {
    auto pop = c ? std::dynamic_pointer_cast<popBase>(c->m_view) : nullptr;
    engine::NodePtr r = pop ? pop->getRootView() : nullptr;
    auto* layer = r ? dynamic_cast<engine::Layer*>(r.get()) : nullptr;
    if (layer && r != m_rootView && r->getParent() == parent.get() && layer->isTouchEnabled() && r->isVisible())
      covering.push_back(r.get());
  };
  for (const auto& [name, entry] : root->m_chilrenList) {
    if (const ControlPtr* one = std::get_if<ControlPtr>(&entry)) {
      consider(*one);
    } else if (const AliasTable* many = std::get_if<AliasTable>(&entry)) {
      for (const auto& [alias, c] : *many) consider(c);
    }
  }
  std::vector<std::pair<size_t, engine::Node*>> before;
  const auto& children = parent->getChildren();
  auto indexOf = [&](const engine::Node* n) {
    for (size_t i = 0; i < children.size(); ++i)
      if (children[i].get() == n) return i;
    return children.size();
  };
  const size_t own = indexOf(m_rootView.get());
  for (engine::Node* n : covering) {
    const size_t i = indexOf(n);
    if (i < own && n->getZOrder() == m_rootView->getZOrder()) before.emplace_back(i, n);
  }
  std::sort(before.begin(), before.end());
  for (const auto& [i, n] : before) parent->reorderChild(n, n->getZOrder());
}

void View::update(const json& data) {
  if (!m_layout || !ctx().game_util) return;
  GameUtil& util = *ctx().game_util;
  engine::NodePtr top = m_layout->getMember("top_node");
  const engine::Size box = top ? top->getContentSize() : engine::Size(300, 100);
  if (!m_title && top) {
    RichLabelParams p;
    p.text = "";
    p.fontSize = 18;
    m_title = util.createRichLabelTTF(p);
    m_title->setAnchorPoint({0, 1});
    m_title->setPosition(5, box.height - 4);
    top->addChild(m_title);
  }
  if (!m_des && top) {
    RichLabelParams p;
    p.text = "";
    p.fontSize = 16;
    p.dimensions = engine::Size(box.width - 10, box.height - 30);
    p.verticalTextAlignment = engine::TextVAlignment::Center;
    m_des = util.createRichLabelTTF(p);
    m_des->setAnchorPoint({0, 0});
    m_des->setPosition(5, 2);
    top->addChild(m_des);
  }
  if (m_title) m_title->setString(idText(field(data, "title")).value_or("test"));
  if (m_des) m_des->setString(idText(field(data, "des")).value_or(""));
  if (engine::NodePtr content = m_layout->getMember("content_layer")) content->setVisible(true);

  const json& cfg = field(data, "cfg");
  if (!cfg.is_object()) return;
  if (auto story = idText(field(cfg, "reward_story"))) {
    if (auto label = m_layout->getLabelTTF("reward_lb")) label->setString(*story);
  }
  const json* list = &field(cfg, "reward_show");
  if (list->is_null()) list = &field(cfg, "mission_reward");
  if (!list->is_array() || list->empty()) return;  // the rewards shown before stay
  engine::NodePtr holder = m_layout->getMember("reward_node");
  if (!holder) return;
  holder->removeAllChildren();
  for (size_t i = 0; i < list->size() && i < 2; ++i) {
    std::optional<RewardDisplay> shown = util.getRewardByItemTable((*list)[i], true);
    if (!shown || !shown->icon) continue;
    const float x = static_cast<float>(i) * kRewardSpacing;
    shown->icon->setScale(kRewardScale);
    shown->icon->setPosition(x, 0);
    holder->addChild(shown->icon);
    LabelParams lp;
    lp.text = shown->name.value_or("");
    lp.fontName = "customTTF/FZZongYi-M05S.ttf";
    lp.fontSize = 14;
    lp.color = engine::Color3B{255, 255, 255};
    auto label = util.createLabelTTF(lp);
    label->setPosition(x, -44);
    holder->addChild(label);
  }
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  if (msg == "update_task") {
    if (const json& action = field(field(data, "cfg"), "board_action"); !action.is_null()) m_boardAction = action;
    if (auto view = std::dynamic_pointer_cast<View>(m_view)) view->update(data);
  } else if (msg == "close") {
    closeView();
  } else if (msg == kTagTask) {
    updateMsg("task_click", m_boardAction, "parent");
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_task_pop_menu
