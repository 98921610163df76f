// The town journey: the sample realm's returning player logs in and reaches the town with its
// top bar and pop menu. Every button of the interface layer, every bar button of the pop menu
// and every entry of its lists, and the top bar's button are pressed: each opens its screen
// (shot, then back or closed) or reaches the framework's "not find" log while the town goes on;
// a locked entry cannot be pressed. In the campaign hub each banner is pressed (a locked one
// does nothing) and back reloads the town. The property bar and the profile, which no screen
// opens, are opened by name over the town.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/ui/game_main_scene/main_pop_menu/main_pop_menu.h"
#include "host/ui/control_button.h"
#include "host/ui/edit_box.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kTopBar = "game_main_scene/user_info_node";
constexpr const char* kPopMenu = "game_main_scene.main_pop_menu";
constexpr const char* kHub = "game_zhengzhan";

namespace menu = game::ui::game_main_scene_main_pop_menu;

using journey::gameMethods;
using journey::shotDir;
long countOf(const std::vector<std::string>& list, const std::string& v) { return std::count(list.begin(), list.end(), v); }

class TownWalk {
 public:
  explicit TownWalk(Journey& j) : j_(j) {}

  // The town's own pop-ups (they stay while the town lives).
  static bool ownPop(const std::string& name) {
    return name == kTopBar || name == kPopMenu || name == "pops.task_pop_menu";
  }
  std::vector<std::string> foreignPops() {
    std::vector<std::string> out;
    auto root = j_.ctx().framework.static_rootControl;
    if (!root) return out;
    for (const auto& [name, entry] : root->m_chilrenList) {
      if (!ownPop(name)) out.push_back(name);
    }
    return out;
  }

  // Runs `act`, then waits for `view` to show (a built screen, full or pop-up) or for its "not
  // find" line; `view` empty: the action opens nothing. Then back to the town, which goes on.
  void visit(const std::string& what, const std::string& view, const std::function<void()>& act) {
    SCOPED_TRACE(what + " -> " + (view.empty() ? "nothing" : view));
    const std::string line = "-------------- not find " + view;
    const int before = view.empty() ? 0 : j_.logCount(line);
    act();
    if (view.empty()) {
      for (int i = 0; i < 20; ++i) j_.frame();
      EXPECT_EQ(j_.screen(), kTown);
      EXPECT_TRUE(foreignPops().empty());
    } else if (j_.ctx().framework.registry.find(view)) {
      ASSERT_TRUE(j_.waitFor([&] { return j_.screen() == view || j_.hasPop(view); }, 600, view));
      for (int i = 0; i < 30; ++i) j_.frame();  // drawn, and shot
      backToTown();
    } else {
      ASSERT_TRUE(j_.waitFor([&] { return j_.logCount(line) > before; }, 120, line));
      for (int i = 0; i < 5; ++i) j_.frame();
      EXPECT_EQ(j_.screen(), kTown) << "the town goes on";
    }
    ASSERT_TRUE(j_.waitFor([&] { return j_.screen() == kTown && j_.hasPop(kTopBar) && j_.hasPop(kPopMenu); }, 900,
                           "the town again"));
  }

  // Closes what was opened over the town, or goes back to it.
  void backToTown() {
    for (int round = 0; round < 5 && (j_.screen() != kTown || !foreignPops().empty()); ++round) {
      auto root = j_.ctx().framework.static_rootControl;
      if (!root) return;
      if (j_.screen() != kTown) {
        root->goBack();
      } else {
        for (const std::string& name : foreignPops()) root->closeView(name);
      }
      j_.waitFor([&] { return j_.screen() == kTown; }, 600, "back");
    }
  }

  menu::Control& popMenu() { return static_cast<menu::Control&>(*j_.control(kPopMenu)); }
  menu::View& popMenuView() { return static_cast<menu::View&>(*popMenu().m_view); }

 private:
  Journey& j_;
};

TEST(TownJourney, TheReturningPlayerReachesTheTownAndEveryButtonLeadsOn) {
  Journey j({.shotDir = shotDir("town"), .account = journey::kSampleAccount});
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kTopBar) && j.hasPop(kPopMenu); }, 1500,
                        "the town"));
  EXPECT_EQ(j.ctx().game_data->getUserStatusDataByKey("uid"), json("10001"));
  std::vector<std::string> methods = gameMethods(j.realm());
  ASSERT_GE(methods.size(), 2u);
  EXPECT_EQ(methods[0], "cards.open");
  EXPECT_EQ(methods[1], "user.npc_info");
  ASSERT_TRUE(j.waitFor([&] { return countOf(gameMethods(j.realm()), "user.main_page") == 1; }, 300, "the main page"));
  for (int i = 0; i < 30; ++i) j.frame();

  // The top bar shows the sample player; the main page lit the dots it names.
  EXPECT_EQ(j.member<engine::LabelTTF>(kTopBar, "renwu_name")->getString(), "机甲新兵");
  EXPECT_EQ(j.member<engine::LabelTTF>(kTopBar, "lv_lb")->getString(), "12");
  EXPECT_EQ(j.member<engine::LabelTTF>(kTopBar, "user_coin")->getString(), "3万");
  EXPECT_EQ(j.member<engine::LabelTTF>(kTopBar, "user_money")->getString(), "520");
  EXPECT_TRUE(j.member(kTown, "main_reward_btn")->getChildByTag(8888)) << "a level reward waits";
  EXPECT_TRUE(j.member(kTown, "main_sign_btn")->getChildByTag(8888)) << "not signed in today";
  EXPECT_FALSE(j.member(kTown, "btn_formation")->getChildByTag(8888)) << "the formation has no dot";
  auto countdown = j.member(kTown, "tmpNode")->getChildren();
  ASSERT_EQ(countdown.size(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<engine::LabelTTF>(countdown[0])->getString(), "领取在线奖励")
      << "the sample player's online reward is due";

  TownWalk walk(j);
  // The interface layer's buttons.
  const std::vector<std::pair<int, std::string>> buttons = {
      {101, "daily_sign"}, {102, "game_reward"},     {103, "game_mission_scene"},
      {110, "gacha"},      {1000, "pops.game_chat_pop"}, {200, "chapter"},
      {201, "game_activity.game_activity_scene"},      {203, "game_formation"}, {204, "ronglian"}};
  for (const auto& [tag, view] : buttons) {
    walk.visit("button " + std::to_string(tag), view, [&, tag = tag] { ASSERT_TRUE(j.press(kTown, tag)); });
  }
  // The top bar's button.
  walk.visit("top bar", "game_setting/player_info", [&] { ASSERT_TRUE(j.press(kTopBar, 1)); });

  // The pop menu: the direct button, then each list and each of its entries.
  walk.visit("menu 4", "game_role_select", [&] { ASSERT_TRUE(j.press(kPopMenu, 4)); });
  struct Entry {
    int bar;
    int index;
    std::string view;  // "" opens nothing; "locked" cannot be pressed
  };
  const std::vector<Entry> entries = {
      {1, 1, "game_heti_scene"}, {1, 2, "ronglian"},   {1, 3, "game_formation"},
      {2, 1, "game_pack_scene"}, {2, 2, "game_pack_scene"}, {2, 3, "game_pack_scene"},
      {3, 1, "sign_page/mail_scene"}, {3, 2, "friend.friend_scene"}, {3, 3, "locked"},
      {3, 4, "main_rank_scene"}, {3, 5, "locked"},
      {5, 1, kHub},              {5, 2, ""},           {5, 3, "locked"}, {5, 4, ""},
      {6, 1, "game_activity.game_activity_scene"}, {6, 2, "game_mission_scene"}, {6, 3, "daily_sign"},
      {6, 4, "game_reward"},     {6, 5, ""},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE("menu " + std::to_string(e.bar) + " entry " + std::to_string(e.index));
    ASSERT_TRUE(j.press(kPopMenu, e.bar));
    ASSERT_TRUE(j.waitFor([&] { return walk.popMenu().cur_btntag == e.bar; }, 30, "the list"));
    for (int i = 0; i < 15; ++i) j.frame();  // risen
    if (e.index == 1) j.shootNow();           // each list once, over the quest tracker
    engine::NodePtr entry = walk.popMenuView().m_showPop->getChildByTag(e.index);
    ASSERT_TRUE(entry);
    if (e.view == "locked") {
      EXPECT_EQ(entry->getName(), "locked");
      // The touch is not the entry's: it falls to the layer around the list, which slides the
      // list away, and nothing opens.
      const int missing = j.logCount("-------------- not find");
      ASSERT_TRUE(j.tap(entry));
      ASSERT_TRUE(j.waitFor([&] { return walk.popMenu().cur_btntag == -1; }, 30, "the list closed"));
      for (int i = 0; i < 20; ++i) j.frame();
      EXPECT_EQ(j.logCount("-------------- not find"), missing);
      EXPECT_EQ(j.screen(), kTown);
      EXPECT_TRUE(walk.foreignPops().empty());
      continue;
    }
    EXPECT_EQ(entry->getName(), "live");
    if (e.view == kHub) {
      ASSERT_TRUE(j.tap(entry));
      ASSERT_TRUE(j.waitFor([&] { return j.screen() == kHub; }, 300, "the hub"));
      for (int i = 0; i < 10; ++i) j.frame();
      EXPECT_TRUE(j.button(kHub, 4)->getChildByTag(8888)) << "the tower can be reset";
      ASSERT_TRUE(j.press(kHub, 99999));
      ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kPopMenu); }, 600, "the town"));
      continue;
    }
    walk.visit("entry", e.view, [&] { ASSERT_TRUE(j.tap(entry)); });
  }

  // The campaign hub: banner 2 opens at the player's level 12 (the nation-war journey goes
  // through it); held at level 15 here, it is locked; 1 opens the workshop (its back returns);
  // 3 and 4 walk the town to the arena and the tower; back clears the hub's dot and reloads the
  // town.
  game::TablePtr banners = j.ctx().config.getConfigTable("banner_info");
  ASSERT_TRUE(banners);
  EXPECT_EQ((*banners)["2"]["lvl"], 12);
  (*banners)["2"]["lvl"] = 15;
  auto openHub = [&] {
    ASSERT_TRUE(j.press(kTown, 202));
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == kHub; }, 300, "the hub"));
    for (int i = 0; i < 10; ++i) j.frame();
  };
  openHub();
  EXPECT_FALSE(j.button(kHub, 2)->isEnabled());
  EXPECT_TRUE(j.member(kHub, "lock_node_2")->isVisible());
  EXPECT_EQ(j.member<engine::LabelBMFont>(kHub, "level_limit_2")->getString(), "15级开启");
  EXPECT_FALSE(j.button(kHub, 4)->getChildByTag(8888)) << "the first way back cleared the hub's dot";
  j.press(kHub, 2);
  for (int i = 0; i < 10; ++i) j.frame();
  EXPECT_EQ(j.screen(), kHub) << "a locked banner does nothing";
  ASSERT_TRUE(j.press(kHub, 1));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "soldier"; }, 300, "the workshop"));
  for (int i = 0; i < 10; ++i) j.frame();
  ASSERT_TRUE(j.press("soldier", 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kHub; }, 300, "the hub from the workshop"));
  for (int i = 0; i < 10; ++i) j.frame();
  for (int banner : {3, 4}) {
    ASSERT_TRUE(j.press(kHub, banner));
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kTopBar); }, 600, "the town from the hub"));
    EXPECT_EQ(j.ctx().framework.static_rootControl->m_model->m_params->get("id"), banner == 3 ? 3 : 8);
    openHub();
  }
  const long loads = countOf(gameMethods(j.realm()), "user.npc_info");
  ASSERT_TRUE(j.press(kHub, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kTopBar); }, 600, "back from the hub"));
  EXPECT_EQ(countOf(gameMethods(j.realm()), "user.npc_info"), loads + 1) << "the town loads again";
  EXPECT_FALSE(j.ctx().game_mark_data->getTipsStatus("zhengzhan"));

  // The property bar and the profile, opened by name over the town.
  j.ctx().framework.static_rootControl->openView("game_role_property");
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("game_role_property"); }, 60, "the property bar"));
  for (int i = 0; i < 10; ++i) j.frame();
  EXPECT_EQ(j.member<engine::LabelBMFont>("game_role_property", "m_lightning_label")->getString(), "80/100");
  EXPECT_EQ(j.member<engine::LabelTTF>("game_role_property", "m_gem_label")->getString(), "520");
  ASSERT_TRUE(j.tap(j.member("game_role_property", "m_head_icon_node")));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "game_role_property/player_profile_pop"; }, 120, "the profile"));
  for (int i = 0; i < 10; ++i) j.frame();
  EXPECT_EQ(j.member<engine::LabelTTF>("game_role_property/player_profile_pop", "m_uid_label")->getString(), "10001");
  ASSERT_TRUE(j.press("game_role_property/player_profile_pop", 1));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kTopBar); }, 600, "back from the profile"));

  // The rename pop (the tutorial opens it for a new player), by name over the town: an empty
  // box is refused, a typed name is taken, the pop closes and the top bar shows the name.
  constexpr const char* kRename = "game_main_scene.user_rename_pop";
  j.ctx().framework.static_rootControl->openView(kRename);
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kRename); }, 60, "the rename pop"));
  for (int i = 0; i < 10; ++i) j.frame();
  const long renames = countOf(gameMethods(j.realm()), "user.rename");
  std::shared_ptr<host::EditBox> box;
  for (const auto& child : j.member(kRename, "content_node")->getChildren()) {
    if (auto found = std::dynamic_pointer_cast<host::EditBox>(child)) box = found;
  }
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->getText().empty()) << "the box opens with a drawn name";
  box->setText("");  // the player clears the drawn name and types one
  ASSERT_TRUE(j.type(kRename, "content_node", "铁翼"));
  EXPECT_EQ(box->getText(), "铁翼");
  ASSERT_TRUE(j.press(kRename, 2));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kRename); }, 300, "the name taken"));
  EXPECT_EQ(countOf(gameMethods(j.realm()), "user.rename"), renames + 1);
  ASSERT_TRUE(j.waitFor([&] { return j.member<engine::LabelTTF>(kTopBar, "renwu_name")->getString() == "铁翼"; }, 120,
                        "the new name on the top bar"));

  // A screenshot of every screen passed.
  std::vector<std::string> names;
  for (const auto& shot : j.shots()) names.push_back(shot.filename().string());
  auto shotOf = [&](const std::string& part) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(shotOf("_game_main_scene+"));
  EXPECT_TRUE(shotOf("_game_zhengzhan"));
  EXPECT_TRUE(shotOf("game_role_property"));
  EXPECT_TRUE(shotOf("player_profile_pop"));
  EXPECT_TRUE(shotOf("user_rename_pop"));
}

}  // namespace
