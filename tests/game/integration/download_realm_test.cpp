// The sample player of the local realm logs in: cards_open and main_page over real HTTP fill
// the player state and the red dots; a later reply's _client_cache_update patches them.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/http_client.h"
#include "game/game_data.h"
#include "game/game_data_download.h"
#include "game/game_mark_data.h"
#include "game/game_url_config.h"
#include "game/shared/network.h"
#include "realm/player_state.h"
#include "realm/realm.h"
#include "tests/game/game_fixture.h"
#include "tests/support/sample_tokens.h"

namespace game_test {
namespace {

namespace fs = std::filesystem;
using realm::Server;

class SamplePlayer : public GameFixture {
 protected:
  SamplePlayer() : realm(RC_REALM_DATA_DIR) {
    realm.start();
    // The config tables as the config download leaves them in the writable folder.
    fs::create_directories(eng.dir.file("writable/config"));
    for (const auto& entry : fs::directory_iterator(fs::path(RC_REALM_DATA_DIR) / "config")) {
      fs::copy_file(entry.path(), eng.dir.file("writable/config/" + entry.path().filename().string()));
    }
    ctx->game_url = std::make_shared<game::GameUrl>(eng.settings);
    ctx->game_url->LOGIC_URL = realm.url(Server::game);
    ctx->game_url->MASTER_URL = realm.url(Server::master);
    ctx->game_url->USER_TOKEN = rc_test::kSampleToken;
    game::installNetwork(*ctx, &client);
    addScreen("town", {});
    addScreen("global_pop", popSpec());
    open("town");
    frame();
  }
  ~SamplePlayer() override { ctx->network.reset(); }

  bool until(const std::function<bool()>& done) {
    return rc_test::pumpUntil([this] { frame(); }, done);
  }
  // Logs in: the download, then the town's main_page.
  void logIn() {
    ctx->game_data_download->start([this](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(until([this] { return !outcomes.empty(); }));
    ASSERT_EQ(outcomes, std::vector<bool>{true});
    ctx->game_mark_data->checkMainPageInfo();
    ASSERT_TRUE(until([this] { return ctx->game_mark_data->getMainpageData() != nullptr; }));
  }
  game::GameData& store() { return *ctx->game_data; }
  game::GameMarkData& marks() { return *ctx->game_mark_data; }

  realm::Realm realm;
  engine::HttpClient client;
  std::vector<bool> outcomes;
};

TEST_F(SamplePlayer, LogsInAndTheStoreHoldsTheWholeState) {
  logIn();
  EXPECT_EQ(store().getUserStatusDataByKey("uid"), "10001");
  EXPECT_EQ(store().getCardsCount(), 41);  // 30 in the record, 7 in the summons' part, 4 in the leader mode's
  // 20 in the record, the equipment part's two step-up materials, the workshop's one and 5 in
  // the summons' part.
  EXPECT_EQ(store().getEquipCount(), 28);
  EXPECT_EQ(store().getCombinersIdTable(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(store().getItemCountByCid(101), 139);

  // Default order: the seven line-up cards, then the three assistants, then the rest by quality.
  const json& team = *store().getTeamData();
  const json& ids = *store().getCardsIdTable();
  std::set<std::string> lineUp, assistants;
  for (int i = 0; i < 9; ++i) {
    std::string t = team[i];
    if (t != "0" && t != "-1") lineUp.insert(t);
    std::string a = (*store().getAssistant())[i];
    if (a != "0" && a != "-1") assistants.insert(a);
  }
  ASSERT_EQ(lineUp.size(), 7u);
  ASSERT_EQ(assistants.size(), 3u);
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(lineUp.count(ids[i])) << i;
  for (int i = 7; i < 10; ++i) EXPECT_TRUE(assistants.count(ids[i])) << i;
  double last = 10;
  for (int i = 10; i < 30; ++i) {
    game::CardEntry e = store().getCardDataById(ids[i]);
    ASSERT_TRUE(e && e.detail) << i;
    const double q = (*e.detail)["quality"].get<double>();
    EXPECT_LE(q, last) << i;
    last = q;
  }
  // Worn pieces first.
  for (int i = 0; i < 6; ++i) {
    game::EquipEntry e = store().getEquipDataByIndex(i + 1);
    EXPECT_NE((*e.equip)["pos"], -1) << i;
  }
  EXPECT_EQ((*store().getEquipDataByIndex(7).equip)["pos"], -1);
  EXPECT_EQ(store().getTeamLeaderId()->second, 1);
  EXPECT_EQ(store().getEquipSuitActivedCount(1, 1), 3);

  // Red dots: the snapshot of the unowned combiner 3, then the first main page.
  EXPECT_FALSE(marks().getTorvaneSnapshot().contains("1"));
  EXPECT_EQ(marks().getTorvaneSnapshot()["3"]["412"], json({0}));
  EXPECT_EQ(marks().getTipsTable()["reward"]["102"], 1500);
  EXPECT_EQ(marks().getTipsTable()["reward"]["103"], 2500);
  EXPECT_EQ(marks().getTipsTable()["task"]["101"], 3001);
  EXPECT_TRUE(marks().getTipsStatus("active_show", "7"));
  EXPECT_TRUE(marks().getTipsStatus("zhengzhan"));
  EXPECT_TRUE(marks().getTipsStatus("email"));
  EXPECT_FALSE(marks().getTipsStatus("pack")) << "the loaded cards are not new";
  EXPECT_EQ(marks().getBuyCountInfo(), json({{"3", 2}, {"5", 1}, {"1001", 1}, {"1009", 1}}));
}

TEST_F(SamplePlayer, AFeatureReplyDeltaPatchesTheStore) {
  logIn();
  // A feature request that grants a card and spends item stacks, answering with its delta.
  realm.set_handler(Server::game, "test.grant", [](const realm::Request&, realm::Player& p) {
    json card = {{"id", "1010-261226090000-new001"}, {"c_id", 1010}, {"character_id", 1},
                 {"level", 1}, {"pos", "-1"}};
    realm::CacheDelta delta = realm::add_or_update_cards(p, json::array({card}));
    delta.merge(realm::set_items(p, {{"102", json::array()}, {"103", {1}}}));
    realm::Reply reply = realm::Reply::ok();
    reply.client_cache_update = delta.value();
    return reply;
  });
  bool done = false;
  ctx->network->sendHttpRequest(
      [&](const std::string&, const host::util_json&, int code, const std::string&,
          const std::string&) {
        // The store is refreshed before the callback runs.
        EXPECT_EQ(code, game::kNetOk);
        EXPECT_EQ(store().getCardsCount(), 42);
        done = true;
      },
      realm.url(Server::game) + "/api/?method=test.grant&" + ctx->game_url->CommonQueryParams(),
      "GET", json(), "grant", game::kLoadingNone, true);
  ASSERT_TRUE(until([&] { return done; }));
  EXPECT_TRUE(marks().getTipsStatus("pack", "card")) << "a new quality-5 card";
  EXPECT_FALSE(store().getItemsData()->contains("102"));
  EXPECT_EQ(store().getItemCountByCid(103), 1);

  // The realm kept the change: a new download brings the same state.
  outcomes.clear();
  ctx->game_data_download->start([this](bool ok) { outcomes.push_back(ok); });
  ASSERT_TRUE(until([this] { return !outcomes.empty(); }));
  EXPECT_EQ(store().getCardsCount(), 42);
}

TEST_F(SamplePlayer, AnUnknownPlayerGetsAFailedDownloadAndTheRetryWorks) {
  ctx->game_url->USER_TOKEN = "nobody";
  ctx->game_data_download->start([this](bool ok) { outcomes.push_back(ok); });
  // The failure status shows the server's message; its OK reports the failure.
  ASSERT_TRUE(until([this] { return root()->hasChild("global_pop"); }));
  EXPECT_TRUE(outcomes.empty());
  auto it = root()->m_chilrenList.find("global_pop");
  ASSERT_NE(it, root()->m_chilrenList.end());
  game::ControlPtr alert = std::get<game::ControlPtr>(it->second);
  game::ScreenParamsPtr params = alert->m_model->m_params;
  params->call("onOkCall", params->get("message"));
  alert->closeView();
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_EQ(store().getCardsCount(), 0);

  outcomes.clear();
  ctx->game_url->USER_TOKEN = rc_test::kSampleToken;
  logIn();
  EXPECT_EQ(store().getCardsCount(), 41);
}

}  // namespace
}  // namespace game_test
