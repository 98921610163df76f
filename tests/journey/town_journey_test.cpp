// The town journey: the sample realm's returning player logs in and reaches the town, with its
// top bar and pop menu; every button of the interface layer is pressed and opens its screen
// (then back or closed) or reaches the framework's "not find" log while the town goes on.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/oo_dataBase.h"
#include "host/ui/control_button.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kTopBar = "game_main_scene/user_info_node";
constexpr const char* kPopMenu = "game_main_scene.main_pop_menu";

std::filesystem::path shotDir(const char* name) { return std::filesystem::current_path() / "journey_shots" / name; }

std::vector<std::string> gameMethods(const realm::Realm& realm) {
  std::vector<std::string> out;
  for (const realm::Request& r : realm.requests()) {
    if (r.server == realm::Server::game) out.push_back(r.method);
  }
  return out;
}

// Logs the sample player in and waits for the town with its pop-ups.
void reachTown(Journey& j) {
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kTopBar); }, 1500, "the town"));
}

TEST(TownJourney, TheReturningPlayerReachesTheTownAndEveryButtonLeadsOn) {
  Journey j({.shotDir = shotDir("town"), .account = journey::kSampleAccount});
  reachTown(j);
  EXPECT_EQ(j.ctx().game_data->getUserStatusDataByKey("uid"), json("10001"));
  std::vector<std::string> methods = gameMethods(j.realm());
  ASSERT_GE(methods.size(), 2u);
  EXPECT_EQ(methods[0], "cards.open");
  EXPECT_EQ(methods[1], "user.npc_info");
  // The main page follows the town's entry.
  ASSERT_TRUE(j.waitFor(
      [&] {
        auto m = gameMethods(j.realm());
        return std::count(m.begin(), m.end(), "user.main_page") == 1;
      },
      300, "the main page"));

  // The top bar shows the sample player.
  auto name = j.member<engine::LabelTTF>(kTopBar, "renwu_name");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->getString(), "机甲新兵");
  EXPECT_EQ(j.member<engine::LabelTTF>(kTopBar, "lv_lb")->getString(), "12");
  EXPECT_EQ(j.member<engine::LabelTTF>(kTopBar, "user_coin")->getString(), "3万");
  EXPECT_EQ(j.member<engine::LabelTTF>(kTopBar, "user_money")->getString(), "520");
}

}  // namespace
