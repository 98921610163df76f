// The formation screens over the real framework with the sample player's state: the realm's
// config tables in the writable folder, the sample player's download applied to the store, a
// request layer that records each request and answers when the test says, and real touches.
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/label_ttf.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "host/anim/layout_node.h"
#include "rc_paths.h"
#include "tests/game/game_fixture.h"

namespace game_test {

class FormationScreens : public GameFixture {
 protected:
  FormationScreens() {
    namespace fs = std::filesystem;
    fs::create_directories(eng.dir.file("writable/config"));
    for (const auto& entry : fs::directory_iterator(fs::path(RC_SOURCE_DIR) / "realm/data/config")) {
      fs::copy_file(entry.path(), eng.dir.file("writable/config/" + entry.path().filename().string()),
                    fs::copy_options::overwrite_existing);
    }
    std::ifstream in(std::string(RC_SOURCE_DIR) + "/realm/data/players/10001.json");
    player = json::parse(in);
    ctx->game_url = std::make_shared<game::GameUrl>(eng.settings);
    ctx->game_url->LOGIC_URL = "http://realm.test";
    requests = std::make_shared<FakeRequests>();
    ctx->network = requests;
    store().setUserStatusDataByJsonData(player["user_status"]);
    EXPECT_TRUE(store().updateCardsOpenByJsonData(player["cards_open"]));
    addScreen("town", {});
    open("town");
    frame();
  }
  ~FormationScreens() override { ctx->network.reset(); }

  game::GameData& store() { return *ctx->game_data; }
  const json& team() { return *store().getTeamData(); }
  const json& assistants() { return *store().getAssistant(); }

  // The control open under a view name (the full screen or the first pop-up of that name).
  game::ControlPtr screen(const std::string& name) {
    if (root() && root()->m_model && root()->m_model->getName() == name) return root();
    auto all = instances(name);
    return all.empty() ? nullptr : all.front();
  }
  bool isOpen(const std::string& name) { return screen(name) != nullptr; }
  // The layout of a screen's view (its first LayoutNode child).
  std::shared_ptr<host::LayoutNode> layoutOf(const std::string& name) {
    game::ControlPtr c = screen(name);
    if (!c || !c->m_view || !c->m_view->getRootView()) return nullptr;
    for (const auto& child : c->m_view->getRootView()->getChildren()) {
      if (auto l = std::dynamic_pointer_cast<host::LayoutNode>(child)) return l;
    }
    return nullptr;
  }
  engine::NodePtr member(const std::string& view, const std::string& name) {
    auto l = layoutOf(view);
    return l ? l->getMember(name) : nullptr;
  }
  // The world centre of a member.
  engine::Vec2 centreOf(const std::string& view, const std::string& name) {
    engine::NodePtr n = member(view, name);
    EXPECT_TRUE(n) << view << " " << name;
    if (!n) return {};
    engine::Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
  }
  // A touch from `from` moved to each point in turn, then ended at the last.
  void drag(engine::Vec2 from, std::initializer_list<engine::Vec2> path) {
    touches().touchBegan(1, from);
    engine::Vec2 last = from;
    for (engine::Vec2 p : path) {
      touches().touchMoved(1, p);
      last = p;
    }
    touches().touchEnded(1, last);
  }
  // Whether a label showing the text is anywhere in the running scene (the floating tips).
  bool sceneShows(const std::string& text) {
    bool found = false;
    std::function<void(const engine::Node*)> walk = [&](const engine::Node* n) {
      if (auto l = dynamic_cast<const engine::LabelTTF*>(n); l && l->getString() == text) found = true;
      for (const auto& c : n->getChildren()) walk(c.get());
    };
    if (auto scene = eng.director.getRunningScene()) walk(scene);
    return found;
  }
  // The pending requests whose URL names the method.
  int sent(const std::string& method) {
    int n = 0;
    for (auto& p : requests->pending) n += p.url.find("method=" + method) != std::string::npos ? 1 : 0;
    return n;
  }
  // Answers the oldest request with status "0" and the data.
  void answer(json data = json::object()) {
    requests->answer(json({{"status", "0"}, {"msg", ""}, {"data", data}}).dump());
  }

  json player;
  std::shared_ptr<FakeRequests> requests;
};

}  // namespace game_test
