// The first journey: a new account from start-up through the login, the player's creation,
// the download of every config table on a moving progress bar, the first-login story and the
// post-login download to the open request of the first battle; then the same phone started
// again: nothing to download, and on to the town. Screens not built yet are reached as the
// framework's "not find" log line.
#include <algorithm>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "engine/platform/file_utils.h"
#include "engine/platform/json.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/oo_dataBase.h"
#include "host/ui/ext_progress_time.h"
#include "tests/journey/journey_runner.h"

namespace {

using nlohmann::json;
using journey::Journey;

constexpr const char* kLogin = "game_login_scene";
constexpr const char* kDownload = "game_resource_download";
constexpr const char* kStory = "pops/quorath_story";

// The realm methods asked for, in order, of one server.
std::vector<std::string> methods(const realm::Realm& realm, realm::Server server) {
  std::vector<std::string> out;
  for (const realm::Request& r : realm.requests()) {
    if (r.server == server) out.push_back(r.method);
  }
  return out;
}
long count(const std::vector<std::string>& list, const std::string& value) {
  return std::count(list.begin(), list.end(), value);
}

// Whether the game opened the screen: it is shown, or (not built yet) the framework logged
// that it has none.
bool reached(Journey& j, const std::string& view) {
  if (j.ctx().framework.registry.find(view)) return j.screen() == view;
  return j.logCount("-------------- not find " + view) > 0;
}

std::optional<json> readJson(const std::string& path) {
  std::optional<std::string> text = engine::readWholeFile(path);
  if (!text) return std::nullopt;
  return engine::jsonDecode(*text);
}

std::filesystem::path shotDir(const char* name) { return std::filesystem::current_path() / "journey_shots" / name; }

TEST(LoginRoadJourney, ANewAccountReachesTheFirstBattleAndTheSamePhoneThenTheTown) {
  Journey j({.shotDir = shotDir("login_road")});
  const realm::ConfigTables& tables = j.realm().configs();
  ASSERT_GE(tables.size(), 4u) << "the sample realm serves the config set";

  // ---- First run: a phone that never played ----
  j.startClient();
  ASSERT_EQ(j.screen(), kLogin);
  ASSERT_TRUE(j.member(kLogin, "denglu_node"));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kDownload; }, 600, "the login"));

  // The login kit's account got a server list, and a player was made for it.
  std::vector<std::string> master = methods(j.realm(), realm::Server::master);
  ASSERT_GE(master.size(), 2u);
  EXPECT_EQ(master[0], "get_user_server_list");
  EXPECT_EQ(master[1], "new_user");
  const realm::Request create = j.realm().requests()[1];
  EXPECT_EQ(create.param("role"), "1");
  EXPECT_TRUE(create.has("show_name"));
  EXPECT_EQ(create.param("show_name"), "");
  const std::string uid = j.ctx().game_url->USER_TOKEN;
  EXPECT_FALSE(uid.empty());
  EXPECT_EQ(j.ctx().game_url->LOGIC_URL, j.realm().url(realm::Server::game));

  // Every table downloads, the bar moving one table at a time.
  std::vector<float> seen;
  float maximum = 0;
  auto sample = [&] {
    auto holder = j.member(kDownload, "m_progress_node");
    if (!holder || holder->getChildren().empty()) return;
    auto bar = std::dynamic_pointer_cast<host::ExtProgressTime>(holder->getChildren()[0]);
    if (!bar) return;
    maximum = bar->getMaxValue();
    if (seen.empty() || seen.back() != bar->getCurValue()) seen.push_back(bar->getCurValue());
  };
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kStory); }, 3000, "the story after the configs", sample));
  EXPECT_EQ(maximum, static_cast<float>(tables.size()));
  ASSERT_GE(seen.size(), 3u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "the bar only moves forward";
  EXPECT_EQ(seen.back(), static_cast<float>(tables.size()));
  EXPECT_FALSE(j.member(kDownload, "m_download_node")->isVisible());

  master = methods(j.realm(), realm::Server::master);
  EXPECT_EQ(count(master, "loading_for_test"), 1);
  EXPECT_EQ(count(master, "all_config"), static_cast<long>(tables.size()));
  EXPECT_TRUE(methods(j.realm(), realm::Server::game).empty()) << "no player data before the story";
  // Each table is in the writable folder as served, and recorded.
  std::optional<json> versions = readJson(j.writableDir() + "config/game_config_version.config");
  ASSERT_TRUE(versions);
  EXPECT_EQ(versions->size(), tables.size());
  for (const auto& [name, table] : tables) {
    EXPECT_EQ(readJson(j.writableDir() + "config/" + name + ".config"), table) << name;
    EXPECT_TRUE(versions->contains(name)) << name;
  }

  // The story plays, then the player's state loads, then the first battle is asked for.
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kStory); }, 300, "the story's end"));
  ASSERT_TRUE(j.waitFor([&] { return reached(j, "battle"); }, 600, "the first battle"));
  std::vector<std::string> game = methods(j.realm(), realm::Server::game);
  EXPECT_EQ(game, std::vector<std::string>{"cards.open"});
  // The state carries the player's public id, never its token.
  const json publicId = j.ctx().game_data->getUserStatusDataByKey("uid");
  EXPECT_TRUE(publicId.is_string() && !publicId.get<std::string>().empty());
  EXPECT_NE(publicId, json(uid));
  if (j.ctx().framework.registry.find("battle")) {
    EXPECT_EQ(j.ctx().framework.static_rootControl->m_model->m_params->data,
              json({{"battle_type", 1}, {"stage_name", "短兵相接"}}));
  }
  j.stopClient();

  // ---- Second run: the same phone ----
  j.realm().clear_requests();
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return reached(j, "game_main_scene"); }, 900, "the town"));
  master = methods(j.realm(), realm::Server::master);
  EXPECT_EQ(master, (std::vector<std::string>{"get_user_server_list", "loading_for_test"}))
      << "the same player, and nothing to download";
  // The player's state, then the town's own request.
  game = methods(j.realm(), realm::Server::game);
  ASSERT_FALSE(game.empty());
  EXPECT_EQ(game[0], "cards.open");
  if (j.ctx().framework.registry.find("game_main_scene")) {
    EXPECT_EQ(game, (std::vector<std::string>{"cards.open", "user.npc_info"}));
  }
  EXPECT_EQ(j.ctx().game_url->USER_TOKEN, uid);
  EXPECT_EQ(j.logCount("-------------- not find battle"), j.ctx().framework.registry.find("battle") ? 0 : 1);

  // A screenshot of every screen passed.
  std::vector<std::string> names;
  for (const auto& shot : j.shots()) {
    EXPECT_GT(std::filesystem::file_size(shot), 0u) << shot;
    names.push_back(shot.filename().string());
  }
  auto shotOf = [&](const std::string& part) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(shotOf("_game_login_scene"));
  EXPECT_TRUE(shotOf("_game_resource_download"));
  EXPECT_TRUE(shotOf("game_resource_download+pops_quorath_story"));
}

// The mend of the login: a failed server list offers to connect again, through the real
// alerts, and the road goes on.
TEST(LoginRoadJourney, AFailedServerListIsRetriedFromItsAlert) {
  Journey j({.shotDir = shotDir("login_retry")});
  j.realm().script(realm::Server::master, "get_user_server_list", realm::Script::http_error(500));
  j.startClient();
  // The request layer's own error pop, then the screen's retry offer.
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("global_pop"); }, 600, "the error pop"));
  auto text = j.member<engine::LabelTTF>("global_pop", "m_only_text_label");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->getString(), "服务器出错了，请稍后再试！");
  ASSERT_TRUE(j.press("global_pop", 2));  // OK
  ASSERT_TRUE(j.waitFor(
      [&] {
        auto label = j.member<engine::LabelTTF>("global_pop", "m_only_text_label");
        return label && label->getString() == "当前网络不稳定,请稍后再试~";
      },
      120, "the retry offer"));
  ASSERT_TRUE(j.press("global_pop", 2));  // "重新连接"
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kDownload; }, 600, "the login after the retry"));
  EXPECT_EQ(count(methods(j.realm(), realm::Server::master), "get_user_server_list"), 2);
}

}  // namespace
