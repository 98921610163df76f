#include "game/ui/game_pack_scene/game_pack_scene.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_mark_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shop/layout_helpers.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_pack_scene {

namespace {

std::shared_ptr<Model> modelOf(const controlBase* c) {
  return c ? std::dynamic_pointer_cast<Model>(c->m_model) : nullptr;
}

}  // namespace

void Model::onEnter() {
  m_openType = m_params ? engine::loose::toNumber(m_params->get("openType")).value_or(0) : 0;
  m_tagControlTable = shop::bagTabs(m_openType);
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_game_pack_scene.ccbi");
  auto model = modelOf(control().get());
  if (!m_layout || !model) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  std::vector<VQTabBar::Tab> tabs;
  for (const shop::BagTab& t : model->m_tagControlTable) tabs.push_back({t.tag, t.title});
  VQTabBar::Options options;
  options.anchor = 1;
  options.font = "title_font.fnt";
  options.height = 69;
  options.norImg = "btn_menu_n.png";
  options.selImg = "btn_menu_s.png";
  options.width1 = 138;
  options.width2 = 171;
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_tabBar = VQTabBar::create(ctx().engine.frames, tabs,
                              [weak](int tag) {
                                auto self = std::dynamic_pointer_cast<View>(weak.lock());
                                if (!self) return;
                                if (self->m_tabBar) self->m_tabBar->switchToTag(tag);
                                self->updateMsg(tag);
                              },
                              options);
  if (auto title = m_layout->getMember("title_node"); title && m_tabBar) {
    m_tabBar->setPosition(20, title->getContentSize().height + 5);
    title->addChild(m_tabBar, 1000);
    if (!tabs.empty()) m_tabBar->switchToTag(tabs.front().tag);
  }
}

void Control::onEnter() {
  auto model = modelOf(this);
  if (!model || model->m_tagControlTable.empty()) return;
  m_cur_view = model->m_tagControlTable.front().view;
  openView(*m_cur_view);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  if (msg == kTagBack) {
    if (ctx().game_mark_data) ctx().game_mark_data->clearTipsStatus("pack");
    goBack();
  } else if (auto tag = msg.number()) {
    auto panel = shop::bagPanelOf(static_cast<int>(*tag));
    if (!panel) return;
    if (m_cur_view) closeView(*m_cur_view);
    m_cur_view = panel;
    openView(*panel);
  } else if (msg == "item_use" || msg == "item_sell") {
    if (m_cur_view) updateMsg(msg, data, *m_cur_view);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_pack_scene
