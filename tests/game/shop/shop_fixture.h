// Set-up of the shop and bag screen tests: the toolkit's context with the shipped layouts,
// config tables for goods and items, a request layer that records what is sent and answers
// when told, a full screen "scene_a" under the pops, and readers of an open pop's layout.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/game_mark_data.h"
#include "game/like_oo/oo_viewBase.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "tests/game/toolkit_cells_fixture.h"

namespace game_test {

class ShopFixture : public ToolkitCellsFixture {
 protected:
  ShopFixture() : requests(std::make_shared<FakeRequests>()) {
    ctx->network = requests;
    addScreen("scene_a", {});
    open("scene_a");
    frames(2);
  }

  // The layout of the first pop open under that name (its view's member m_layout).
  template <class View>
  host::LayoutNode* layoutOf(const std::string& name) {
    auto list = instances(name);
    if (list.empty()) return nullptr;
    auto view = std::dynamic_pointer_cast<View>(list.front()->m_view);
    return view ? view->m_layout.get() : nullptr;
  }
  // Presses the layout button of that member the way a finger does.
  void press(host::LayoutNode* layout, const std::string& member) {
    ASSERT_TRUE(layout) << member;
    auto button = layout->getControlButton(member);
    ASSERT_TRUE(button) << member;
    tap(button);
  }
  bool shown(host::LayoutNode* layout, const std::string& member) {
    auto n = layout ? layout->getMember(member) : nullptr;
    return n && n->isVisible();
  }
  bool parentShown(host::LayoutNode* layout, const std::string& member) {
    auto n = layout ? layout->getMember(member) : nullptr;
    return n && n->getParent() && n->getParent()->isVisible();
  }
  bool active(host::LayoutNode* layout, const std::string& member) {
    auto b = layout ? layout->getControlButton(member) : nullptr;
    return b && b->isEnabled() && !b->isGrey();
  }
  std::string label(host::LayoutNode* layout, const std::string& member) {
    return layout ? textOf(*layout, member) : "";
  }
  // Whether a floating tip with that text is on the running scene.
  bool tipShown(const std::string& text) {
    std::function<bool(const engine::Node&)> find = [&](const engine::Node& n) {
      if (auto* l = dynamic_cast<const engine::LabelTTF*>(&n); l && l->getString() == text) return true;
      for (auto& c : n.getChildren())
        if (find(*c)) return true;
      return false;
    };
    engine::Scene* running = eng.director.getRunningScene();
    return running && find(*running);
  }
  // The method of a recorded request URL ("shop.shop_buy").
  static std::string method(const FakeRequests::Pending& p) {
    const auto at = p.url.find("method=");
    if (at == std::string::npos) return "";
    const auto end = p.url.find('&', at);
    return p.url.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
  }

  std::shared_ptr<FakeRequests> requests;
};

}  // namespace game_test
