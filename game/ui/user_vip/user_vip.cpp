#include "game/ui/user_vip/user_vip.h"

#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shop/layout_helpers.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"

namespace game::ui::user_vip {

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_user_vip_scene.ccbi");
  auto c = control();
  auto model = c ? std::dynamic_pointer_cast<Model>(c->m_model) : nullptr;
  if (!m_layout || !model) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  m_tabBar = shop::addTitleTabBar(*this, *m_layout, model->m_tagControlTable, 0);
}

void Control::onEnter() {
  auto model = std::dynamic_pointer_cast<Model>(m_model);
  if (!model) return;
  m_page = model->m_tagControlTable.front().view;
  openView(*m_page);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto model = std::dynamic_pointer_cast<Model>(m_model);
  if (msg == 99999) {
    goBack();
  } else if (auto tag = msg.number(); tag && model) {
    for (const auto& t : model->m_tagControlTable) {
      if (t.tag != *tag) continue;
      if (m_page) closeView(*m_page);
      m_page = t.view;
      openView(t.view);
    }
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::user_vip

namespace game::ui::user_vip_vip_privilege {

namespace {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(vip_privilege_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(vip_privilege_view);
  void onCreate() override {
    if (auto layout = host::LayoutNode::create("ccb/vip/ui_user_vip_privilege_pop.ccbi")) m_rootView->addChild(layout);
    consumeTouch(false);
  }
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(vip_privilege_control);
};

}  // namespace

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::user_vip_vip_privilege

namespace game::ui::user_vip_vip_value_package {

namespace {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(vip_value_package_model);
  void onCreate() override { getData(); }
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(vip_value_package_control);
};

}  // namespace

// The value-pack page has no view: the framework builds its model and control, and the
// control's view gives no root.
ScreenFactory screenFactory() { return makeScreen<Model, Control, viewBase>(); }

}  // namespace game::ui::user_vip_vip_value_package
