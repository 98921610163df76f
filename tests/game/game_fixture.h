// A fresh application context over engine services of its own (director, files in a temporary
// folder, preferences, caches, bridge), with the engine log captured, small configurable test
// screens, config tables written for the context and readers of what the root screen holds.
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/platform/audio.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/shared/request_layer.h"
#include "game/shared/trackback.h"
#include "host/base/ndk_helper.h"
#include "tests/game/test_engine.h"
#include "tests/support/helpers.h"

namespace game_test {

using game::json;

// What a test screen does; every hook appends to the journal of its fixture.
struct ScreenSpec {
  bool pop = false;
  bool needBack = true;
  // The model's data source: none, or a text handed to getData.
  std::string source;
  // Messages the control queues to itself in onCreate, onEnter and the view's onEnter.
  std::vector<std::string> onCreateMsgs, onEnterMsgs, viewEnterMsgs;
  // Handled messages that make the control close itself.
  std::string closeOn;
};

inline ScreenSpec popSpec() {
  ScreenSpec s;
  s.pop = true;
  return s;
}
inline ScreenSpec noBackSpec() {
  ScreenSpec s;
  s.needBack = false;
  return s;
}
inline ScreenSpec sourceSpec(std::string source) {
  ScreenSpec s;
  s.source = std::move(source);
  return s;
}

using Journal = std::vector<std::string>;

class TestModel : public game::dataBase {
 public:
  RC_CLASS_NAME(TestModel);
  TestModel(Journal* j, ScreenSpec spec) : j_(j), spec_(std::move(spec)) {}
  void onCreate() override {
    j_->push_back("model.onCreate " + m_name);
    if (spec_.source.empty()) {
      getData();
    } else {
      getData(spec_.source);
    }
  }
  void onEnter() override {
    // The control being built is not reachable through the model yet.
    j_->push_back("model.onEnter " + m_name + (m_control.expired() ? " (no control)" : " (old control)"));
  }
  void destroy() override { j_->push_back("model.destroy " + m_name); }

 private:
  Journal* j_;
  ScreenSpec spec_;
};

class TestControl : public game::controlBase {
 public:
  RC_CLASS_NAME(TestControl);
  TestControl(Journal* j, ScreenSpec spec) : j_(j), spec_(std::move(spec)) {}
  void onCreate() override {
    m_needBack = spec_.needBack;
    for (auto& m : spec_.onCreateMsgs) updateMsg(m);
  }
  void onEnter() override {
    for (auto& m : spec_.onEnterMsgs) updateMsg(m);
  }
  void onHandle(const game::MsgKey& msg, const json& data) override {
    j_->push_back(name() + " got " + msg.str() + (data.is_null() ? "" : " " + data.dump()));
    if (!spec_.closeOn.empty() && msg == spec_.closeOn) closeView();
  }
  void onUpdate() override { j_->push_back(name() + " onUpdate"); }
  std::string name() const { return m_model ? m_model->getName() : "?"; }
  const ScreenSpec& spec() const { return spec_; }

 private:
  Journal* j_;
  ScreenSpec spec_;
};

class TestSceneView : public game::sceneBase {
 public:
  RC_CLASS_NAME(TestSceneView);
  TestSceneView(Journal* j, ScreenSpec spec) : j_(j), spec_(std::move(spec)) {}
  void onEnter() override {
    for (auto& m : spec_.viewEnterMsgs) updateMsg(m);
  }

 private:
  Journal* j_;
  ScreenSpec spec_;
};

class TestPopView : public game::popBase {
 public:
  RC_CLASS_NAME(TestPopView);
  TestPopView(Journal* j, ScreenSpec spec) : j_(j), spec_(std::move(spec)) {}
  void onEnter() override {
    for (auto& m : spec_.viewEnterMsgs) updateMsg(m);
  }

 private:
  Journal* j_;
  ScreenSpec spec_;
};

// A touch-enabled layer that claims and swallows every touch offered to it at `priority`,
// counting in `began` the touches that began on it; the test adds it where it probes.
inline std::shared_ptr<engine::Layer> touchCountingLayer(int& began, int priority) {
  auto layer = engine::Layer::create();
  layer->registerScriptTouchHandler(
      [&began](engine::TouchEvent e, float, float) {
        if (e == engine::TouchEvent::Began) ++began;
        return true;
      },
      false, priority, true);
  layer->setTouchEnabled(true);
  return layer;
}

// A request layer that records each request and answers when the test says so.
class FakeRequests : public game::RequestLayer {
 public:
  struct Pending {
    Callback callback;
    std::string url, tag;
    json params;
    std::string method;
  };
  void sendHttpRequest(Callback callback, const std::string& url, const std::string& method,
                       const json& params, const std::string& tag, int loadingKind,
                       bool notifyOnError) override {
    pending.push_back({std::move(callback), url, tag, params, method});
  }
  // Answers the oldest request: a reply text with status "0", or a failure code.
  void answer(const std::string& replyText) {
    Pending p = take();
    host::util_json node(replyText);
    current = replyText;
    p.callback(p.tag, node, game::kNetOk, "0", "");
    current = {};
  }
  std::string_view replyText() const override { return current; }
  void fail(int code) {
    Pending p = take();
    p.callback(p.tag, host::util_json(), code, "", "");
  }
  std::vector<Pending> pending;

 private:
  std::string_view current;  // the reply being answered
  Pending take() {
    Pending p = std::move(pending.front());
    pending.erase(pending.begin());
    return p;
  }
};

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() : ctx(std::make_unique<game::AppContext>(eng.services())) {}

  // Registers a test screen under a folder path.
  void addScreen(const std::string& folder, ScreenSpec spec) {
    Journal* j = &journal;
    ctx->framework.registry.add(
        folder, game::ScreenFactory{
                    [j, spec] { return game::newObject<TestModel>(j, spec); },
                    [j, spec] { return game::newObject<TestControl>(j, spec); },
                    [j, spec]() -> std::shared_ptr<game::viewBase> {
                      if (spec.pop) return game::newObject<TestPopView>(j, spec);
                      return game::newObject<TestSceneView>(j, spec);
                    }});
  }

  game::Framework& fw() { return ctx->framework; }
  std::shared_ptr<game::controlBase> root() { return fw().static_rootControl; }
  void open(const std::string& name, game::ScreenParamsPtr params = nullptr) {
    fw().openView(name, std::move(params));
  }
  // One frame of the director at 1/60 s (one tick of every control).
  void frame(float dt = 1.0f / 60.0f) { eng.director.step(dt); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // The names on the back stack, newest first.
  std::vector<std::string> backStack() {
    std::vector<std::string> out;
    for (auto& m : fw().static_pageList.entries()) out.push_back(m->getName());
    return out;
  }
  // Writes config/<name>.config into the writable folder and drops the context's cached copy,
  // so the next read sees it.
  void writeConfig(const std::string& name, const json& table) {
    std::ofstream(eng.dir.file("writable/config/" + name + ".config")) << table.dump();
    ctx->config.deleteConfigData(name);
  }
  // Makes the writable config folder and writes every table of {name: table} into it.
  void writeConfigs(const json& tables) {
    std::filesystem::create_directories(eng.dir.file("writable/config"));
    for (auto it = tables.begin(); it != tables.end(); ++it) writeConfig(it.key(), *it);
  }

  // A real touch, began and ended at one point in design space.
  engine::TouchDispatcher& touches() { return eng.director.getTouchDispatcher(); }
  void tapAt(engine::Vec2 p) {
    touches().touchBegan(1, p);
    touches().touchEnded(1, p);
  }
  // A tap on the centre of a node (a button, say).
  void tap(const std::shared_ptr<engine::Node>& node) {
    ASSERT_TRUE(node);
    engine::Size s = node->getContentSize();
    tapAt(node->convertToWorldSpace({s.width / 2, s.height / 2}));
  }

  // The controls open under `name` on the root screen, in alias order (none without a root).
  std::vector<game::ControlPtr> instances(const std::string& name) {
    std::vector<game::ControlPtr> out;
    if (!root()) return out;
    auto it = root()->m_chilrenList.find(name);
    if (it == root()->m_chilrenList.end()) return out;
    if (auto single = std::get_if<game::ControlPtr>(&it->second)) {
      out.push_back(*single);
    } else {
      for (auto& [alias, c] : std::get<game::AliasTable>(it->second)) out.push_back(c);
    }
    return out;
  }
  // Journal entries that contain `part`.
  std::vector<std::string> got(const std::string& part) {
    std::vector<std::string> out;
    for (auto& e : journal)
      if (e.find(part) != std::string::npos) out.push_back(e);
    return out;
  }

  rc_test::LogCapture log;
  TestEngine eng;
  Journal journal;
  std::unique_ptr<game::AppContext> ctx;
};

}  // namespace game_test
