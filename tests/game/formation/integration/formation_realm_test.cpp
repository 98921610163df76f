// The formation screens against the local realm over real HTTP: after each change made on a
// screen the realm's lists, rows, levels and leader equal the client's, and the chains a
// change opens are announced.
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "engine/platform/http_client.h"
#include "game/game_data.h"
#include "game/game_data_download.h"
#include "game/game_url_config.h"
#include "game/shared/game_data_util.h"
#include "game/shared/network.h"
#include "game/ui/lianxie_trigger_pop/lianxie_trigger_pop.h"
#include "realm/realm.h"
#include "host/anim/layout_node.h"
#include "tests/game/game_fixture.h"
#include "tests/realm/realm_client.h"
#include "tests/support/sample_tokens.h"

namespace game_test {
namespace {

namespace fs = std::filesystem;
using realm::Server;

// Each test begins with a running realm, the config tables in the writable folder, the game data
// downloaded and the formation screen open over the town. The constructor does these steps in that
// order because each one needs the one before it. The tests then change something on a screen,
// pump frames until the reply has taken effect, and compare ctx->game_data with a fresh answer
// from the realm.
class FormationRealm : public GameFixture {
 protected:
  FormationRealm() : realm(RC_REALM_DATA_DIR) {
    realm.start();
    fs::create_directories(eng.dir.file("writable/config"));
    for (const auto& entry : fs::directory_iterator(fs::path(RC_REALM_DATA_DIR) / "config")) {
      // copy_file without options throws when the target exists, so the writable folder must hold
      // no config file of the same name yet.
      fs::copy_file(entry.path(), eng.dir.file("writable/config/" + entry.path().filename().string()));
    }
    ctx->game_url = std::make_shared<game::GameUrl>(eng.settings);
    ctx->game_url->LOGIC_URL = realm.url(Server::game);
    ctx->game_url->MASTER_URL = realm.url(Server::master);
    ctx->game_url->USER_TOKEN = rc_test::kSampleToken;
    // The network is given the address of a member of this fixture, so it must not outlive client;
    // the destructor sees to that.
    game::installNetwork(*ctx, &client);
    addScreen("town", {});
    open("town");
    frame();
    std::vector<bool> done;
    ctx->game_data_download->start([&done](bool ok) { done.push_back(ok); });
    // Frames are pumped while waiting, since the download's replies arrive over real HTTP and not
    // inside start().
    EXPECT_TRUE(until([&] { return !done.empty(); }));
    open("game_formation", game::makeParams());
    frames(3);
  }
  // A derived destructor's body runs before its members are destroyed, so the network goes while
  // client still exists. Left to the base fixture, ctx would release it after client was gone.
  ~FormationRealm() override { ctx->network.reset(); }

  bool until(const std::function<bool()>& done) { return rc_test::pumpUntil([this] { frame(); }, done); }
  // Gives the first open instance or null, so the tests use it both to wait for a screen to appear
  // and to wait for it to close.
  game::ControlPtr screen(const std::string& name) {
    auto all = instances(name);
    return all.empty() ? nullptr : all.front();
  }
  // The realm's copy of the sample player's state.
  json server() { return envelope()["data"]; }
  // Sends a new request on each call, so a comparison sees the realm's present state and not an
  // earlier reply.
  json envelope() {
    return realm_test::envelope(realm_test::get(realm, Server::game, std::string("/api/?method=cards.open&user_token=") + rc_test::kSampleToken));
  }
  // One reply serves all four comparisons, so they describe the same moment on the realm. A client
  // without a leader counts as the empty id.
  void expectSameLists() {
    const json s = server();
    EXPECT_EQ(s["alignment"], *ctx->game_data->getTeamData());
    EXPECT_EQ(s["assistant"], *ctx->game_data->getAssistant());
    EXPECT_EQ(s["equip_pos"], *ctx->game_data->getEquipPosData());
    EXPECT_EQ(s["leader_card_id"], ctx->game_data->getLeaderIdData().value_or(""));
  }

  realm::Realm realm;
  engine::HttpClient client;
};

TEST_F(FormationRealm, PicksAndEquipmentReachTheRealmAndOpenTheirChains) {
  auto tab = screen("game_formation.formation_alignment_new");
  ASSERT_TRUE(tab);
  // Card of character 11 into the empty position 8: the chain with the assisting character 10.
  open("game_formation.formation_alignment_pop", game::makeParams({{"posIndex", 8}, {"openType", "formation_alignment_new"}}));
  frames(2);
  screen("game_formation.formation_alignment_pop")->updateMsg("replace", {{"card_select", "1110-261202080010-a00010"}});
  // The pop-up closes some frames after the message, so the test waits for that first and then for
  // the chain's announcement.
  ASSERT_TRUE(until([&] { return !screen("game_formation.formation_alignment_pop"); }));
  ASSERT_TRUE(until([&] { return screen("lianxie_trigger_pop") != nullptr; }));
  auto pop = std::dynamic_pointer_cast<game::ui::lianxie_trigger_pop::View>(screen("lianxie_trigger_pop")->m_view);
  EXPECT_EQ(pop->m_shownChain, "9");
  expectSameLists();
  // Nothing is tapped here: the announcement has to disappear by itself within these frames.
  frames(200);
  EXPECT_FALSE(screen("lianxie_trigger_pop"));

  // Position 2 puts on the armour e0009: the equipment chain of its character opens and its
  // physical defence rises.
  const std::string card2 = (*ctx->game_data->getTeamData())[1];
  const double pdef = ctx->game_data_util->getCardAttrsById(card2).get("pdef");
  open("game_formation.formation_summary", game::makeParams({{"posIndex", 2}, {"openType", "formation_alignment_new"}}));
  frames(2);
  open("game_formation.explain_info_node.equip_info_pop", game::makeParams({{"id", 0}, {"index", 2}, {"pos", 2}}));
  frames(2);
  screen("game_formation.explain_info_node.equip_info_pop")->updateMsg("cellOnClick", {{"id", "e0009"}, {"index", 2}, {"pos", 2}});
  ASSERT_TRUE(until([&] { return screen("lianxie_trigger_pop") != nullptr; }));
  pop = std::dynamic_pointer_cast<game::ui::lianxie_trigger_pop::View>(screen("lianxie_trigger_pop")->m_view);
  EXPECT_EQ(pop->m_shownKind, "e");
  EXPECT_EQ(pop->m_shownChain, "5");
  EXPECT_FALSE(screen("game_formation.explain_info_node.equip_info_pop"));
  // Both numbers shift by one: position 2 is the key "1", and index 2 is element 1 of its list.
  EXPECT_EQ((*ctx->game_data->getEquipPosData())["1"][1], "e0009");
  EXPECT_GT(ctx->game_data_util->getCardAttrsById(card2).get("pdef"), pdef);
  expectSameLists();

  // One-key enhance of position 2: e0004 rises to the player's level 12 (e0009 with it);
  // the levels and the money equal the realm's.
  screen("game_formation.formation_summary")->updateMsg(104);
  frames(3);
  // The realm is asked first because the client learns the new level from the reply, which comes
  // later. Each try of this condition is a request of its own.
  ASSERT_TRUE(until([&] { return server()["equip"]["e0004"]["level"] == 12; }));
  ASSERT_TRUE(until([&] { return (*ctx->game_data->getEquipData())["e0004"]["level"] == 12; }));
  EXPECT_EQ(ctx->game_data->getUserStatusDataByKey("money"), envelope()["user_status"]["money"]);
}

TEST_F(FormationRealm, TheLeaderAndAnActivationReachTheRealm) {
  open("game_formation.formation_leader_select_pop");
  frames(2);
  auto picker = screen("game_formation.formation_leader_select_pop");
  ASSERT_TRUE(picker);
  // Position 7 (a reserve card) leads.
  engine::NodePtr seven;
  // The picker's named nodes are members of a LayoutNode below the view's root, so the root's
  // children are searched. The last LayoutNode found decides, and seven is null if it has no such
  // member.
  for (const auto& child : picker->m_view->getRootView()->getChildren()) {
    if (auto l = std::dynamic_pointer_cast<host::LayoutNode>(child)) seven = l->getMember("formation_pos_7");
  }
  ASSERT_TRUE(seven);
  tap(seven);
  picker->updateMsg(1001);
  ASSERT_TRUE(until([&] { return !screen("game_formation.formation_leader_select_pop"); }));
  EXPECT_EQ(ctx->game_data->getLeaderIdData().value_or(""), "1070-261207080006-a00006");
  ASSERT_TRUE(until([&] { return screen("game_formation.formation_leader_success_anim_pop") != nullptr; }));
  expectSameLists();

  // The assistants tab: position 4 opens at level 10 and costs four of item 102.
  ASSERT_EQ(root()->m_model->getName(), "game_formation");
  root()->updateMsg(102);
  ASSERT_TRUE(until([&] { return screen("game_formation.formation_assistant") != nullptr; }));
  screen("game_formation.formation_assistant")->updateMsg("btn_active", {{"posIndex", 4}});
  // Position 4 is element 3 of the zero-based list.
  ASSERT_TRUE(until([&] { return (*ctx->game_data->getAssisActiveData())[3] == true; }));
  // With the cost of four, 8 left means that the sample player began with 12.
  EXPECT_EQ(ctx->game_data->getItemCountByCid(102), 8);
  EXPECT_EQ(server()["assis_active"], *ctx->game_data->getAssisActiveData());
}

}  // namespace
}  // namespace game_test
