/*
 * Shows the VIP scene and the two pops that serve as its pages. The scene's control remembers the
 * open page by view name; a tab's tag closes that page and opens the one listed for the tag in the
 * model's table. Each page, when created, builds its rows from a config table and the player's VIP
 * level and hands them to the shared `drawPage`.
 */
#include "game/ui/user_vip/user_vip.h"

#include <algorithm>

#include "engine/core/layer.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shop/layout_helpers.h"
#include "game/shop/vip/vip_pages.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"

namespace game::ui::user_vip {

// The table is copied into the result, so callers own what they get, at the cost of a full copy on
// each call.
json configTableOf(AppContext& cx, const char* name) {
  TablePtr table = cx.config.getConfigTable(name);
  return table ? *table : json::object();
}

// Clears the list before drawing, so it can be called again on the same layout. A layout without
// "list_view_node" is left as it is.
void drawPage(AppContext& cx, host::LayoutNode& layout, const std::vector<shop::vip::PageRow>& rows) {
  engine::NodePtr list = layout.getMember("list_view_node");
  if (!list) return;
  list->removeAllChildren();
  const engine::Size size = list->getContentSize();
  const json level = cx.game_data ? cx.game_data->getVipLevel() : json();
  const json exp = cx.game_data ? cx.game_data->getVipExp() : json();
  auto line = engine::LabelTTF::create(shop::vip::playerLine(level, exp), "Arial-BoldMT", 22);
  line->setName("player_line");
  line->setColor({255, 220, 120});
  line->setAnchorPoint({0, 0.5f});
  line->setPosition(20, size.height - 20);
  list->addChild(line);
  if (rows.empty()) return;
  // The top 50 units are kept for the player's line, which sits 20 below the upper edge.
  const float top = size.height - 50;
  // With a list 450 high, `top` is 400: 5 rows could take 80 each and are held at 56, while 10
  // rows shrink to 40.
  const float height = std::min(kRowHeight, top / static_cast<float>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const shop::vip::PageRow& r = rows[i];
    auto row = engine::LayerColor::create(r.own ? engine::Color4B{120, 80, 20, 220} : engine::Color4B{0, 0, 0, 110},
                                          size.width, height - 6);
    row->setName("row_" + std::to_string(i + 1));
    row->setCascadeOpacityEnabled(false);  // the plate is see-through, its texts are not
    // Rows run downwards while y grows upwards. With `top` 400 and `height` 40 the first plate
    // spans 363 to 397 and the second 323 to 357, which leaves a gap of 6.
    row->setPosition(0, top - height * static_cast<float>(i + 1) + 3);
    auto levelLabel = engine::LabelTTF::create(r.level, "Arial-BoldMT", 24);
    levelLabel->setName("level");
    levelLabel->setColor(r.own ? engine::Color3B{255, 220, 0} : engine::Color3B{230, 200, 150});
    levelLabel->setPosition(70, (height - 6) / 2);
    row->addChild(levelLabel);
    auto text = engine::LabelTTF::create(r.text, "Helvetica", 20);
    text->setName("text");
    // Anchored at its left edge, so texts of different lengths all start at x 150.
    text->setAnchorPoint({0, 0.5f});
    text->setPosition(150, (height - 6) / 2);
    row->addChild(text);
    list->addChild(row);
  }
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_user_vip_scene.ccbi");
  auto c = control();
  auto model = c ? std::dynamic_pointer_cast<Model>(c->m_model) : nullptr;
  // The tabs come from the model, so without it nothing is attached, not even a loaded layout.
  if (!m_layout || !model) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  m_tabBar = shop::addTitleTabBar(*this, *m_layout, model->m_tagControlTable, 0);
}

void Control::onEnter() {
  auto model = std::dynamic_pointer_cast<Model>(m_model);
  if (!model) return;
  // The table is a constant with two entries, so `front()` has an element. The name is stored so
  // that the first tab press knows which page to close.
  m_page = model->m_tagControlTable.front().view;
  openView(*m_page);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto model = std::dynamic_pointer_cast<Model>(m_model);
  // Tested before the model is needed, so going back works even without one.
  if (msg == 99999) {
    goBack();
  } else if (auto tag = msg.number(); tag && model) {
    for (const auto& t : model->m_tagControlTable) {
      if (t.tag != *tag) continue;
      // The old page has to be closed before `m_page` is overwritten, since its name is kept
      // nowhere else. Pressing the tab of the open page closes and reopens it; a tag not in the
      // table changes nothing.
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
  // The rows are drawn once, here, so a VIP level that changes while the page is open shows only
  // after the page is opened again.
  void onCreate() override {
    m_layout = host::LayoutNode::create("ccb/vip/ui_user_vip_privilege_pop.ccbi");
    if (m_layout) {
      AppContext& cx = ctx();
      const json level = cx.game_data ? cx.game_data->getVipLevel() : json();
      user_vip::drawPage(cx, *m_layout, shop::vip::privilegeRows(user_vip::configTableOf(cx, "vip"), level));
      m_rootView->addChild(m_layout);
    }
    // The page lies over the scene, whose tabs must still receive touches while it is open.
    consumeTouch(false);
  }
  std::shared_ptr<host::LayoutNode> m_layout;
};

// Has no handler of its own: the scene's control opens and closes this page.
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

class View : public popBase {
 public:
  RC_CLASS_NAME(vip_value_package_view);
  void onCreate() override {
    m_layout = host::LayoutNode::create("ccb/vip/ui_user_vip_value_package_pop.ccbi");
    if (m_layout) {
      AppContext& cx = ctx();
      const json level = cx.game_data ? cx.game_data->getVipLevel() : json();
      user_vip::drawPage(cx, *m_layout, shop::vip::valuePackRows(user_vip::configTableOf(cx, "daily_award_loop"), level));
      m_rootView->addChild(m_layout);
    }
    consumeTouch(false);
  }
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(vip_value_package_control);
};

}  // namespace

// The three names resolve to this namespace's own classes, not to the scene's classes of the same
// names.
ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::user_vip_vip_value_package
