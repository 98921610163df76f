// The guild from the game's real road: the returning sample player, raised to the guild's
// opening level 15, opens the town's social list and taps its "guild" entry; the guild screen
// shows the first nine guilds; a pull past the end brings the last three; a typed search finds
// one guild; its row's join opens the guild main screen with its number and counts. The
// management pop opens and closes; a member row, then another, carries the leave panel; the
// guild chat (the chat pop on the guild channel, its guild tab opened by name, as nothing opens
// it, and closed by name before the chat, as it answers no close) shows the realm's echo of a
// typed line from the player's new guild; "out" leaves the
// guild; back rebuilds the guild screen with a fresh first page; tab 102 founds a guild by a
// typed name and opens the icon pop; the leave screen, which nothing opens, by name; back to
// the town. Each screen is shot.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/label_ttf.h"
#include "game/chat/chat_model.h"
#include "game/context.h"
#include "game/guild/guild_screens.h"
#include "game/ui/game_main_scene/main_pop_menu/main_pop_menu.h"
#include "game/ui/game_union/apply_union/apply_union.h"
#include "game/ui/game_union/game_union.h"
#include "game/ui/game_union/main_union/main_union.h"
#include "game/ui/pops/game_chat_pop/chat_tabs/chat_tabs.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"
#include "realm/realm.h"
#include "tests/journey/journey_runner.h"
#include "tests/realm/realm_client.h"
#include "tests/support/sample_tokens.h"

namespace {

using journey::Journey;
using nlohmann::json;
namespace guild = game::guild;
namespace menu = game::ui::game_main_scene_main_pop_menu;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kPopMenu = "game_main_scene.main_pop_menu";
constexpr const char* kChat = "pops.game_chat_pop";
constexpr const char* kGuildTab = "pops.game_chat_pop.chat_gonghui";

game::ui::game_union_apply_union::View& listView(Journey& j) {
  return static_cast<game::ui::game_union_apply_union::View&>(*j.control(guild::kApplyView)->m_view);
}
int rows(Journey& j) {
  game::ControlPtr c = j.control(guild::kApplyView);
  return c && c->m_view ? listView(j).m_list->numberOfCells() : -1;
}
std::shared_ptr<host::LayoutNode> row(Journey& j, int index) {
  auto cell = listView(j).m_list->cellAtIndex(index);
  return cell ? std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(1)) : nullptr;
}
std::string rowLabel(Journey& j, int index, const char* name) {
  auto r = row(j, index);
  auto l = r ? r->getLabelTTF(name) : nullptr;
  return l ? l->getString() : "<none>";
}
std::string labelOf(Journey& j, const char* view, const char* name) {
  auto l = j.member<engine::LabelTTF>(view, name);
  return l ? l->getString() : "<none>";
}
int chatRows(Journey& j) {
  game::ControlPtr c = j.control(kGuildTab);
  auto* v = c ? dynamic_cast<game::ui::pops_game_chat_pop_chat_tabs::View*>(c->m_view.get()) : nullptr;
  return v && v->m_list ? v->m_list->numberOfCells() : -1;
}

TEST(GuildJourney, ListSearchJoinLeaveAndFoundFromTheTown) {
  Journey j({.shotDir = journey::shotDir("guild"), .account = journey::kSampleAccount});
  // The guild entry of the social list opens at level 15: the sample player is raised to it.
  j.realm().set_handler(realm::Server::game, "test.level", [](const realm::Request&, realm::Player& p) {
    p.data["user_status"]["level"] = 15;
    return realm::Reply::ok();
  });
  ASSERT_EQ(realm_test::envelope(realm_test::get(j.realm(), realm::Server::game, std::string("/api/?method=test.level&user_token=") + rc_test::kSampleToken))
                .value("status", ""),
            "0");
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kPopMenu); }, 1500, "the town"));
  for (int i = 0; i < 60; ++i) j.frame();

  // The social list's third entry, "guild".
  auto& menuControl = static_cast<menu::Control&>(*j.control(kPopMenu));
  ASSERT_TRUE(j.press(kPopMenu, 3));
  ASSERT_TRUE(j.waitFor([&] { return menuControl.cur_btntag == 3; }, 60, "the social list"));
  for (int i = 0; i < 15; ++i) j.frame();
  engine::NodePtr entry = static_cast<menu::View&>(*menuControl.m_view).m_showPop->getChildByTag(3);
  ASSERT_TRUE(entry);
  ASSERT_EQ(entry->getName(), "live") << "the guild entry is open at level 15";
  ASSERT_TRUE(j.tap(entry));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == guild::kUnionView && rows(j) == 9; }, 600, "the guild list"));
  EXPECT_EQ(journey::gameCalls(j.realm(), "guild.all"), 1);
  for (int i = 0; i < 20; ++i) j.frame();
  j.shootNow();

  // A pull past the end: the last three guilds follow the first nine.
  host::TableView& list = *listView(j).m_list;
  list.setContentOffset({0, 0});
  for (int i = 0; i < 5; ++i) j.frame();
  const engine::Vec2 mid = list.convertToWorldSpace({430, 200});
  j.drag(mid, mid + engine::Vec2{0, 160}, 8);
  ASSERT_TRUE(j.waitFor([&] { return rows(j) == 12; }, 300, "the second page"));
  EXPECT_EQ(journey::gameCalls(j.realm(), "guild.all"), 2);
  for (int i = 0; i < 20; ++i) j.frame();
  j.shootNow();
  // A further pull asks nothing: twelve rows are no multiple of nine.
  list.setContentOffset({0, 0});
  j.drag(mid, mid + engine::Vec2{0, 160}, 8);
  for (int i = 0; i < 30; ++i) j.frame();
  EXPECT_EQ(journey::gameCalls(j.realm(), "guild.all"), 2);

  // A typed search: the one guild found.
  ASSERT_TRUE(j.type(guild::kApplyView, "content_node", "苍穹守卫"));
  ASSERT_TRUE(j.press(guild::kApplyView, 1));
  ASSERT_TRUE(j.waitFor([&] { return rows(j) == 1; }, 300, "the search"));
  for (int i = 0; i < 5; ++i) j.frame();
  EXPECT_EQ(rowLabel(j, 0, "union_name"), "苍穹守卫");
  EXPECT_EQ(rowLabel(j, 0, "cur_count"), "3");
  EXPECT_EQ(rowLabel(j, 0, "max_count"), " /20");
  j.shootNow();

  // Its join: the guild main screen.
  ASSERT_TRUE(j.tap(row(j, 0)->getControlButton("present_btn")));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == guild::kMainView; }, 300, "the guild main screen"));
  for (int i = 0; i < 20; ++i) j.frame();
  EXPECT_EQ(labelOf(j, guild::kMainView, "union_name"), "苍穹守卫");
  EXPECT_EQ(labelOf(j, guild::kMainView, "address_count"), "1007");
  EXPECT_EQ(labelOf(j, guild::kMainView, "max_count"), "/20");
  auto& mainView = static_cast<game::ui::game_union_main_union::View&>(*j.control(guild::kMainView)->m_view);

  // The management pop: 7 opens it, 6 closes it.
  ASSERT_TRUE(j.press(guild::kMainView, 7));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(guild::kManageView); }, 120, "the management pop"));
  for (int i = 0; i < 5; ++i) j.frame();
  ASSERT_TRUE(j.press(guild::kMainView, 6));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(guild::kManageView); }, 120, "the management pop closed"));

  // Member row 2, then row 4: one leave panel, on row 4.
  auto panelOn = [&](int number) {
    auto r = mainView.memberRow(number);
    return r && r->getMember("btn_node")->getChildByTag(guild::kLeavePanelTag) != nullptr;
  };
  ASSERT_TRUE(j.tap(mainView.memberRow(2)));
  ASSERT_TRUE(j.waitFor([&] { return panelOn(2); }, 120, "the panel on row 2"));
  ASSERT_TRUE(j.tap(mainView.memberRow(4)));
  ASSERT_TRUE(j.waitFor([&] { return panelOn(4); }, 120, "the panel on row 4"));
  EXPECT_FALSE(panelOn(2));
  for (int i = 0; i < 5; ++i) j.frame();
  j.shootNow();

  // The guild chat: the pop on the guild channel and its guild tab by name; a typed line comes
  // back from the realm to the player's guild.
  game::ControlPtr mainControl = j.control(guild::kMainView);
  mainControl->openView(kChat, game::makeParams({{"channel", "gonghui"}}));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kChat); }, 120, "the chat pop"));
  mainControl->openView(kGuildTab);
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kGuildTab); }, 120, "the guild tab"));
  // The realm's greeting in the world list: the connection is up.
  ASSERT_TRUE(j.waitFor([&] { return j.ctx().chat_model && !j.ctx().chat_model->getDataByChannel("world").empty(); }, 600,
                        "the chat's greeting"));
  for (int i = 0; i < 30; ++i) j.frame();
  ASSERT_TRUE(j.type(kChat, "input_node", "公会的兄弟们好"));
  ASSERT_TRUE(j.press(kChat, 3));
  ASSERT_TRUE(j.waitFor([&] { return chatRows(j) == 1; }, 600, "the guild line"));
  for (int i = 0; i < 10; ++i) j.frame();
  j.shootNow();
  // The guild tab answers no "closeView" (the chat pop's close sends it none either), so what
  // opened it by name closes it, before the chat pop: left open, its row would lie over the
  // guild main screen's member rows.
  mainControl->updateMsg("closeView", nullptr, kGuildTab);
  for (int i = 0; i < 5; ++i) j.frame();
  EXPECT_TRUE(j.hasPop(kGuildTab)) << "the guild tab answers no closeView";
  mainControl->closeView(kGuildTab);
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kGuildTab); }, 60, "the guild tab closed"));
  ASSERT_TRUE(j.press(kChat, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kChat); }, 120, "the chat closed"));
  EXPECT_EQ(j.screen(), guild::kMainView);
  EXPECT_FALSE(j.hasPop(kGuildTab)) << "a chat row over the member rows";

  // "out": the guild is left and the screen stays.
  auto panel = std::dynamic_pointer_cast<host::LayoutNode>(mainView.memberRow(4)->getMember("btn_node")->getChildByTag(guild::kLeavePanelTag));
  ASSERT_TRUE(panel);
  ASSERT_TRUE(j.tap(panel->getControlButton("present_btn")));
  ASSERT_TRUE(j.waitFor([&] { return journey::gameCalls(j.realm(), "guild.quit") == 1; }, 300, "the leave"));
  for (int i = 0; i < 10; ++i) j.frame();
  EXPECT_EQ(j.screen(), guild::kMainView);

  // Back: the guild screen with a fresh first page.
  ASSERT_TRUE(j.press(guild::kMainView, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == guild::kUnionView && rows(j) == 9; }, 600, "the guild list again"));
  EXPECT_EQ(journey::gameCalls(j.realm(), "guild.all"), 3);

  // Tab 102: founding by a typed name, then the icon pop.
  auto& scene = static_cast<game::ui::game_union::View&>(*j.control(guild::kUnionView)->m_view);
  ASSERT_TRUE(j.tap(scene.m_tabBar->getChildByTag(102)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(guild::kCreateView) && !j.hasPop(guild::kApplyView); }, 120, "the founding page"));
  for (int i = 0; i < 10; ++i) j.frame();
  ASSERT_TRUE(j.type(guild::kCreateView, "content_node", "蓝色星辰"));
  ASSERT_TRUE(j.press(guild::kCreateView, 3));
  ASSERT_TRUE(j.waitFor([&] { return journey::gameCalls(j.realm(), "guild.create") == 1; }, 300, "the founding"));
  for (int i = 0; i < 10; ++i) j.frame();
  j.shootNow();
  ASSERT_TRUE(j.press(guild::kCreateView, 2));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(guild::kIconView); }, 120, "the icon pop"));
  for (int i = 0; i < 10; ++i) j.frame();
  ASSERT_TRUE(j.press(guild::kIconView, 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(guild::kIconView); }, 120, "the icon pop closed"));

  // The founded guild is found by its name.
  ASSERT_TRUE(j.tap(scene.m_tabBar->getChildByTag(101)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(guild::kApplyView) && rows(j) == 9; }, 300, "the list tab"));
  ASSERT_TRUE(j.type(guild::kApplyView, "content_node", "蓝色星辰"));
  ASSERT_TRUE(j.press(guild::kApplyView, 1));
  ASSERT_TRUE(j.waitFor([&] { return rows(j) == 1 && rowLabel(j, 0, "union_name") == "蓝色星辰"; }, 300, "the founded guild"));
  EXPECT_EQ(rowLabel(j, 0, "cur_count"), "1");

  // The leave screen, which nothing opens, by name; then back to the town.
  j.control(guild::kUnionView)->openView(guild::kLeaveView);
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == guild::kLeaveView; }, 120, "the leave screen"));
  for (int i = 0; i < 10; ++i) j.frame();
  ASSERT_TRUE(j.press(guild::kLeaveView, 4));
  for (int i = 0; i < 10; ++i) j.frame();
  EXPECT_EQ(j.screen(), guild::kLeaveView) << "its button does nothing";
  j.control(guild::kLeaveView)->goBack();
  // Back on the guild screen its list tab opens again and fetches its rows under the loading
  // overlay, which takes every touch: the close is pressed once the list is there.
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == guild::kUnionView && j.hasPop(guild::kApplyView) &&
                                     !j.hasPop("loading_pop") && rows(j) > 0; },
                        300, "the guild screen from the leave screen, its list loaded"));
  ASSERT_TRUE(j.press(guild::kUnionView, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 600, "the town again"));
}

}  // namespace
