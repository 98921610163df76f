// The account screens' fixture: the login road's fixture (a fake request layer the test
// answers, the shipped layouts and generated art on the search path) with a recording root
// screen "host" the pops report to, the sample realm's config tables in the writable folder,
// and readers of what the running scene shows.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/label_ttf.h"
#include "game/game_data.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/edit_box.h"
#include "tests/game/login_road_fixture.h"

namespace game_test {

class AccountFixture : public LoginRoadFixture {
 protected:
  AccountFixture() { addScreen("host", {}); }

  // Opens the recording root screen, then the pop over it, and runs its first ticks.
  void openOverHost(const std::string& pop, game::ScreenParamsPtr params = nullptr) {
    if (!root()) open("host");
    fw().openView(pop, std::move(params));
    steps(3);
  }
  game::ControlPtr popControl(const std::string& name) {
    auto list = instances(name);
    return list.empty() ? nullptr : list.front();
  }
  template <class V>
  V& popView(const std::string& name) {
    return static_cast<V&>(*popControl(name)->m_view);
  }
  // Presses a layout button of the pop by its tag (a real touch on its centre).
  void pressTag(const std::shared_ptr<host::LayoutNode>& layout, int tag) {
    ASSERT_TRUE(layout);
    std::shared_ptr<host::ControlButton> found;
    std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& n) {
      if (found) return;
      if (auto b = std::dynamic_pointer_cast<host::ControlButton>(n); b && b->getTag() == tag && b->isVisible()) {
        found = b;
        return;
      }
      for (auto& c : n->getChildren()) walk(c);
    };
    walk(layout);
    ASSERT_TRUE(found) << "no button " << tag;
    tap(found);
    steps(2);
  }
  // Every text a TrueType label under the running scene shows.
  std::vector<std::string> shownTexts() {
    std::vector<std::string> out;
    std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& n) {
      if (auto l = std::dynamic_pointer_cast<engine::LabelTTF>(n); l && l->isVisible()) out.push_back(l->getString());
      for (auto& c : n->getChildren()) walk(c);
    };
    if (engine::Scene* scene = eng.director.getRunningScene()) {
      for (auto& c : scene->getChildren()) walk(c);
    }
    return out;
  }
  bool shows(const std::string& text) {
    auto texts = shownTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  // Types into a box as the keyboard does (editing, then the text).
  static void type(host::EditBox& box, const std::string& text) {
    box.beginEditing();
    box.insertText(text);
  }
  // Messages the host screen got of that name.
  std::vector<std::string> hostGot(const std::string& msg) { return got("host got " + msg); }

  // The player state as if a reply had brought it.
  void setStatus(const json& status) { ctx->game_data->setUserStatusDataByJsonData(status); }
};

}  // namespace game_test
