/*
 * Fills a scroll view with the chain texts and attribute block of one captain, chosen by the
 * config id the model takes from the opening parameters. Everything is laid out once, in the
 * view's onCreate, from the bottom up: each piece is placed at the height reached so far, and the
 * sum becomes the container's height. Touches are judged against the panel node, and one outside
 * it posts "back", which the control turns into closing the view.
 */
#include "game/ui/game_captain_new/captain_detail_property_2nd_pop/captain_detail_property_2nd_pop.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/heroes/hero_screen_support.h"
#include "game/leader/leader_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/ext_progress_time.h"
#include "host/ui/rich_label.h"
#include "host/ui/scroll_view.h"

namespace game::ui::game_captain_new_captain_detail_property_2nd_pop {

using engine::loose::field;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {
// The order is a contract with the layout: entry i - 1 feeds the label and bar holder whose names
// end in i, so "accuracy" goes to suffix 1 and "hp_recovery" to suffix 10. Reordering the list
// would put values beside the wrong captions.
constexpr const char* kRows[] = {"accuracy", "dodge", "parp", "marp", "crit", "anti_crit", "crit_extra", "parry", "anti_hurt",
                                 "hp_recovery"};
}

void Model::onEnter() {
  if (m_params) m_leader_cid = m_params->get("c_id");
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_captain_detail_2nd_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  AppContext& cx = ctx();
  ControlPtr c = control();
  auto* m = c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
  auto scroll = m_layout->getScrollView("scroll_view");
  // Without a model, scroll view or game_util the list stays unfilled, but the touch handler
  // further down is still installed, so the pop can be closed.
  if (m && scroll && cx.game_util) {
    const leader::CaptainRows rows = leader::captainRows(cx, m->m_leader_cid);
    const engine::NodePtr& box = scroll->getContainer();
    box->removeAllChildren();
    float height = 0;
    for (const ChainEntry& chain : cx.game_util->cardChainByCfg(rows.info, Id(m->m_leader_cid))) {
      RichLabelParams p;
      p.text = chain.detail;
      p.fontSize = 18;
      p.dimensions = engine::Size{300, 50};
      p.textAlignment = engine::TextHAlignment::Left;
      p.verticalTextAlignment = engine::TextVAlignment::Center;
      p.color = engine::Color3B{255, 255, 255};
      auto label = cx.game_util->createRichLabelTTF(p);
      if (!label) continue;
      label->setAnchorPoint({0, 0});
      label->setPosition(0, height);  // stacked upwards, the first chain lowest
      box->addChild(label, 10, 10);
      // The next piece starts at the label's resulting height, not at the requested 50. Labels of
      // 50 and 70 would put the third piece at y 120.
      height += label->getContentSize().height;
      ++m_chains;
    }
    auto block = host::LayoutNode::create("ccb/ui_captain_detail_2nd_property.ccbi");
    // Stays 0 when the block layout or the detail row is missing, so the content height then
    // covers the chains alone.
    float blockHeight = 0;
    if (block && rows.detail) {
      auto inner = block->getMember("node_detail_property_2nd");
      blockHeight = inner ? inner->getContentSize().height : block->getContentSize().height;
      block->setContentSize({scroll->getContentSize().width, blockHeight});
      block->setAnchorPoint({0, 0});
      block->setPosition(0, height);
      for (int i = 1; i <= 10; ++i) {
        // A missing or non-numeric attribute counts as 0, so its label reads "0%" and its bar is
        // empty.
        const double v = toNumber(field(*rows.detail, kRows[i - 1])).value_or(0);
        const std::string k = std::to_string(i);
        if (auto l = block->getLabelTTF("lable_value_percent_" + k)) l->setString(numberText(v) + (i < 10 ? "%" : ""));
        auto holder = block->getMember("node_progressbar_" + k);
        // The tenth value is no percentage, so it gets neither the "%" sign nor a bar. A missing
        // holder skips the bar only, as the label has already been set.
        if (i == 10 || !holder) continue;
        if (auto bar = heroes::makeBar(cx, "captain_property_tiao_hei.png", "captain_property_tiao_lan.png")) {
          bar->setAnchorPoint({0, 0.5f});
          bar->setPosition(0, holder->getContentSize().height / 2);
          bar->setMaxValue(100);
          bar->setCurValue(static_cast<float>(v));
          holder->addChild(bar);
        }
      }
      box->addChild(block, 11, 11);
    }
    m_contentHeight = height + blockHeight;
    scroll->setContainerSize({scroll->getContentSize().width, m_contentHeight});
    // Aligns the top of the content with the top of the visible area. With a visible height of 400
    // and content of 700 the offset is -300, which brings the upper 400 into view, where the
    // attribute block lies.
    scroll->setContentOffset({0, scroll->getContentSize().height - m_contentHeight});
  }
  // A touch beginning outside the panel closes the pop; one inside is left to the scroll view.
  if (auto root = m_layout->getLayer("m_root_layer")) {
    std::weak_ptr<viewBase> weak = weak_from_this();
    root->registerScriptTouchHandler(guarded("captain second attributes",
                                             [weak](engine::TouchEvent e, float x, float y) {
                                               auto self = std::dynamic_pointer_cast<View>(weak.lock());
                                               if (!self || e != engine::TouchEvent::Began || !self->m_layout) return false;
                                               auto panel = self->m_layout->getMember("property_2nd_node");
                                               if (!panel) return false;
                                               // The touch is converted into the panel's own space,
                                               // so the test is against 0 and the panel's size
                                               // wherever the panel sits. Points exactly on the
                                               // edge count as inside.
                                               engine::Vec2 p = panel->convertToNodeSpace({x, y});
                                               engine::Size s = panel->getContentSize();
                                               if (p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height) return false;
                                               self->updateMsg("back");
                                               return true;
                                             }),
                                     false, -2, true);
    root->setTouchEnabled(true);
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == "back") closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_captain_new_captain_detail_property_2nd_pop
