// The fixtures of the login road's screen tests: a fresh context whose request layer is a fake
// the test answers, the shipped layouts on the search path, the bridge ticked with every frame,
// and recording stand-ins for the alert and for the screens the road opens next.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/file_utils.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/ui/game_resource_download/game_resource_download.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"
#include "game/game_url_config.h"
#include "tests/game/game_fixture.h"
#include "rc_paths.h"

namespace game_test {

class LoginRoadFixture : public GameFixture {
 protected:
  LoginRoadFixture() {
    eng.files.addResourcePath(RC_RES_DIR);
    eng.files.addResourcePath(RC_GEN_RES_DIR);
    wireContext();
  }

  // Replaces the context by a fresh one wired like the first (for the next case of a table);
  // the engine's cached file entries are dropped in between when asked.
  void freshContext(bool purgeFileCache = false) {
    ctx.reset();
    if (purgeFileCache) eng.files.purgeCachedEntries();
    ctx = std::make_unique<game::AppContext>(eng.services());
    wireContext();
  }

  // One frame of the director and of the bridge (the host pump's work).
  void step() {
    frame();
    eng.bridge.tick(1.0f / 60.0f);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }

  // The open alerts, oldest first.
  std::vector<game::ControlPtr> alerts() {
    return instances("global_pop");
  }
  json alertData(const game::ControlPtr& alert) { return alert->m_model->m_params->data; }
  // Presses a button of an alert as the alert does: its callback, then the alert closes.
  void press(const game::ControlPtr& alert, const std::string& callback) {
    game::ScreenParamsPtr params = alert->m_model->m_params;
    params->call(callback);
    alert->closeView();
  }

  // Answers the oldest pending request with status "0" and this data.
  void reply(const json& data) {
    fake->answer(json{{"status", "0"}, {"msg", ""}, {"data", data}}.dump());
  }
  const FakeRequests::Pending& pending(size_t i = 0) { return fake->pending.at(i); }
  // Whether the oldest pending request is for the key (its URL holds the key's path).
  bool pendingIs(std::string_view key) {
    auto route = game::GameUrl::route(key);
    return !fake->pending.empty() && route &&
           fake->pending.front().url.find(route->second) != std::string::npos;
  }
  std::string param(const FakeRequests::Pending& p, std::string_view name) {
    return engine::loose::idText(engine::loose::field(p.params, name)).value_or("<absent>");
  }

  // The name and parameters of the current full screen.
  std::string rootName() { return root() ? root()->m_model->getName() : ""; }
  json rootParams() {
    auto& params = root()->m_model->m_params;
    return params ? params->data : json();
  }

  std::shared_ptr<FakeRequests> fake;

 private:
  // A new fake request layer for the context, and the alert standing in as a plain pop-up:
  // tests read what it was asked to show and press its buttons through the callbacks it was
  // given.
  void wireContext() {
    fake = std::make_shared<FakeRequests>();
    ctx->network = fake;
    addScreen("global_pop", popSpec());
  }
};

}  // namespace game_test


namespace game_test {

// The config download screen opened as the first screen, with stand-ins for the screens it
// opens next and a record of the read time-outs it sets.
class DownloadFixture : public LoginRoadFixture {
 protected:
  using Download = game::ui::game_resource_download::Control;
  using DownloadModel = game::ui::game_resource_download::Model;
  using DownloadView = game::ui::game_resource_download::View;

  DownloadFixture() {
    addScreen("battle", {});
    addScreen("game_main_scene", {});
    eng.bridge.setExitHook([this] { ++exits; });
    // The launch video's end has come and gone before the download screen opens.
    eng.bridge.tick(1.0f);
  }

  void openDownload(bool firstIn = false) {
    open("game_resource_download", firstIn ? game::makeParams({{"firstIn", true}}) : nullptr);
    ASSERT_EQ(rootName(), "game_resource_download");
    download().m_setReadTimeout = [this](int seconds) { timeouts.push_back(seconds); };
    ASSERT_TRUE(pendingIs("loading_for_test"));
  }
  Download& download() { return static_cast<Download&>(*root()); }
  DownloadModel& model() { return static_cast<DownloadModel&>(*root()->m_model); }
  DownloadView& view() { return static_cast<DownloadView&>(*root()->m_view); }
  host::ExtProgressTime& bar() { return *view().m_bar; }
  std::string indexLabel() {
    return view().m_layout->getLabelTTF("m_donwload_index_lable")->getString();
  }
  bool downloadNodeVisible() { return view().m_layout->getMember("m_download_node")->isVisible(); }

  void answerVersions(const json& versions, const std::string& all = "set-1") {
    ASSERT_TRUE(pendingIs("loading_for_test"));
    EXPECT_EQ(pending().tag, pending().url) << "the version request is tagged with its URL";
    reply({{"game_config_version", versions}, {"all_config_version", all}});
  }
  // The table names of the pending requests, in order ("" for other requests).
  std::vector<std::string> pendingTables() {
    std::vector<std::string> out;
    for (auto& p : fake->pending) out.push_back(param(p, "config_name"));
    return out;
  }
  // Answers the oldest request, which must be the table's, with {name: table}.
  void answerTable(const std::string& name, const json& table) {
    ASSERT_TRUE(pendingIs("all_config"));
    ASSERT_EQ(pending().tag, "config_" + name);
    ASSERT_EQ(param(pending(), "config_name"), name);
    reply({{name, table}});
  }
  void answerCardsOpen() {
    ASSERT_TRUE(pendingIs("cards_open"));
    const json nine = json::array({"0", "0", "0", "0", "0", "0", "0", "0", "0"});
    reply({{"assistant", nine},
           {"alignment", nine},
           {"equip_pos", json::object()},
           {"leader_card_id", ""},
           {"assis_active", json::array({false, false, false, false, false, false, false, false, false})}});
  }

  // A file shipped with the application (the resource folder).
  void ship(const std::string& path, const std::string& text) {
    ASSERT_TRUE(engine::writeFileAtomically(eng.dir.file("res") + "/" + path, text, true));
  }
  std::string writable(const std::string& path) { return eng.files.getWritablePath() + path; }
  // A file of the writable folder as it stands once the download's writer has made the writes
  // it was given.
  std::optional<std::string> writtenText(const std::string& path) {
    if (rootName() == "game_resource_download") download().settleWrites();
    return engine::readWholeFile(writable(path));
  }
  std::optional<json> writtenJson(const std::string& path) {
    std::optional<std::string> text = writtenText(path);
    if (!text) return std::nullopt;
    return json::parse(*text);
  }

  std::vector<int> timeouts;
  int exits = 0;
};

}  // namespace game_test
