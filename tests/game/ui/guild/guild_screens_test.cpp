// The guild screens over the real framework, with a request layer the test answers: the list's
// first page and its paging at 0, 9 and 5 rows (the seed and page sent, the rows appended, the
// old last rows kept in view), the search with an empty box and with a guild found, the join of
// a full guild, of a row without id and of an open one, the founding's checks and icon, the
// tabs, and the guild main screen's labels, management pop and leave panel (row 2, then 4).
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/guild/guild_rules.h"
#include "game/guild/guild_screens.h"
#include "game/ui/game_union/apply_union/apply_union.h"
#include "game/ui/game_union/create_union/create_union.h"
#include "game/ui/game_union/game_union.h"
#include "game/ui/game_union/main_union/main_union.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/edit_box.h"
#include "host/ui/table_view.h"
#include "tests/game/login_road_fixture.h"

namespace game_test {
namespace {

namespace guild = game::guild;
namespace apply = game::ui::game_union_apply_union;
namespace create = game::ui::game_union_create_union;
namespace main_union = game::ui::game_union_main_union;

// Makes n guilds numbered upwards from `from`, with ids starting at 1000 + from. guilds(9, 100)
// gives 1100 to 1108, and guilds(1, 7) gives the single guild 1007. Each has 5 of 30 players, so
// none is full unless a test changes it.
json guilds(int n, int from = 1) {
  json out = json::array();
  for (int i = 0; i < n; ++i) {
    out.push_back({{"id", std::to_string(1000 + from + i)}, {"name", "公会" + std::to_string(from + i)}, {"icon", 1},
                   {"player_count", 5}, {"player_max", 30}});
  }
  return out;
}

// Depth-first search for a label with exactly this text, at the node itself or beneath it. A null
// node counts as not showing it.
bool showsText(const engine::NodePtr& node, const std::string& text) {
  if (!node) return false;
  if (auto label = std::dynamic_pointer_cast<engine::LabelTTF>(node); label && label->getString() == text) return true;
  for (const auto& child : node->getChildren()) {
    if (showsText(child, text)) return true;
  }
  return false;
}

// The tests run over a town screen named game_main_scene, with a user of level 15 and portraits
// configured for icons 1 and 2. Requests wait in `fake` until a test answers them.
class GuildScreens : public LoginRoadFixture {
 protected:
  GuildScreens() {
    writeConfigs({{"role_head_icon", {{"1", {{"icon", "1"}}}, {"2", {{"icon", "2"}}}}}});
    addScreen("game_main_scene", {});
    ctx->game_data->setUserStatusDataByJsonData({{"uid", "10001"}, {"level", 15}, {"head_icon", 1}});
  }
  // The town, then the guild screen with its first page answered.
  void openList(const json& first) {
    open("game_main_scene");
    open(guild::kUnionView);
    frames(2);
    // These checks pin the first request: page 0 and no seed, since the seed is only learnt from
    // the reply. `first` is that reply, and it must be given before the list page is looked up.
    ASSERT_EQ(rootName(), guild::kUnionView);
    ASSERT_TRUE(pendingIs("guild_all"));
    EXPECT_EQ(param(pending(), "page"), "0");
    EXPECT_EQ(param(pending(), "seed"), "<absent>");
    reply(first);
    frames(2);
    ASSERT_EQ(instances(guild::kApplyView).size(), 1u);
  }
  // Throws when the list page is not open, as after a change to tab 102. The references from
  // list() and listView() must not be kept across such a change.
  apply::Control& list() { return static_cast<apply::Control&>(*instances(guild::kApplyView).at(0)); }
  apply::View& listView() { return static_cast<apply::View&>(*list().m_view); }
  int rows() { return listView().m_list->numberOfCells(); }
  // A cell carries its layout as the child with tag 1. The result is null when the table has no
  // cell at this index, so check it before use for rows that may be out of view.
  std::shared_ptr<host::LayoutNode> row(int index) {
    auto cell = listView().m_list->cellAtIndex(index);
    return cell ? std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(1)) : nullptr;
  }
  std::string rowLabel(int index, const char* name) {
    auto r = row(index);
    auto l = r ? r->getLabelTTF(name) : nullptr;
    return l ? l->getString() : "<none>";
  }
  bool tipShown(const std::string& text) {
    engine::Scene* scene = eng.director.getRunningScene();
    return scene && showsText(scene->shared_from_this(), text);
  }
};

TEST_F(GuildScreens, TheFirstPageShowsItsRowsAndPagingFollowsTheRowCount) {
  struct Case {
    int first;
    bool pages;
  };
  // With 0 or 9 rows in the first page another page may be asked for; with 5 it may not, and the
  // round ends there.
  for (const Case& c : {Case{0, true}, Case{9, true}, Case{5, false}}) {
    // Each round needs its own context, so the portraits and the town screen that the constructor
    // registered are registered again.
    freshContext();
    writeConfigs({{"role_head_icon", {{"1", {{"icon", "1"}}}}}});
    addScreen("game_main_scene", {});
    openList({{"guild_list", guilds(c.first)}, {"seed", 4242}});
    ASSERT_EQ(rows(), c.first) << c.first;
    EXPECT_EQ(list().model().m_pager.canRefresh(), c.pages) << c.first;
    if (!c.pages) continue;
    // Two pulls without an answer in between must leave one request, otherwise the same page would
    // be sent for twice and its rows appended twice.
    list().requestNextPage();
    list().requestNextPage();  // a second pull while the page is on the way
    ASSERT_EQ(fake->pending.size(), 1u) << "one page at a time";
    ASSERT_TRUE(pendingIs("guild_all"));
    EXPECT_EQ(param(pending(), "seed"), "4242");
    EXPECT_EQ(param(pending(), "page"), "1");
    reply({{"guild_list", guilds(9, 100)}});
    frames(2);
    ASSERT_EQ(rows(), c.first + 9);
    // Index c.first is the first row after the old ones. The second page starts at id 1100, so
    // finding that id there shows that the rows were appended and not put in front.
    EXPECT_EQ(list().model().m_pager.row(c.first)["id"], "1100") << "the new rows follow the old ones";
    const host::TableView& view = *listView().m_list;
    // Worked through for 9 old rows: the content grows to 18 rows, and an offset of minus 9 row
    // heights keeps the 9 new rows below the view's lower edge. The ninth old row, index 8, then
    // sits at the bottom as it did before the pull.
    const float expected = guild::receivedOffset(9, view.getViewSize().height, (c.first + 9) * guild::kRowHeight);
    EXPECT_FLOAT_EQ(view.getContentOffset().y, expected);
    if (c.first == 9) {
      EXPECT_FLOAT_EQ(expected, -9 * guild::kRowHeight) << "the old last rows at the bottom";
      EXPECT_TRUE(listView().m_list->cellAtIndex(8)) << "the ninth row is still in view";
    }
  }
}

TEST_F(GuildScreens, ARowShowsItsGuildAndAJoinChecksTheLimitAndTheId) {
  // Each row has its own part: row 0 is full with 30 of 30, row 1 has no id, and row 2 is open
  // with id 1003 and the second portrait.
  json first = guilds(3);
  first[0]["player_count"] = 30;  // full
  first[1].erase("id");
  first[2]["icon"] = 2;
  openList({{"guild_list", first}, {"seed", 1}});
  EXPECT_EQ(rowLabel(0, "union_name"), "公会1");
  EXPECT_EQ(rowLabel(0, "cur_count"), "30");
  EXPECT_EQ(rowLabel(0, "max_count"), " /30");
  EXPECT_EQ(row(2)->getControlButton("present_btn")->getTag(), 703);
  EXPECT_EQ(row(0)->getMember("icon_node")->getChildren().size(), 1u) << "the portrait";

  // The refused joins come before the accepted one, because their checks need an empty request
  // queue.
  tap(row(0)->getControlButton("present_btn"));
  frames(3);
  EXPECT_TRUE(fake->pending.empty()) << "a full guild sends nothing";
  EXPECT_TRUE(tipShown(guild::kGuildFull));
  tap(row(1)->getControlButton("present_btn"));
  frames(3);
  EXPECT_TRUE(fake->pending.empty()) << "a row without id sends nothing";

  tap(row(2)->getControlButton("present_btn"));
  frames(3);
  ASSERT_TRUE(pendingIs("guild_one"));
  EXPECT_EQ(param(pending(), "guild_id"), "1003");
  // The reply is empty, so the id that the main screen receives must come from the row that was
  // tapped.
  reply(json::object());
  frames(3);
  ASSERT_EQ(rootName(), guild::kMainView);
  EXPECT_EQ(rootParams()["id"], "1003");
  EXPECT_EQ(backStack().front(), guild::kUnionView);
}

TEST_F(GuildScreens, TheSearchNeedsATextAndShowsTheOneGuildFound) {
  openList({{"guild_list", guilds(9)}, {"seed", 1}});
  ASSERT_TRUE(listView().m_box);
  EXPECT_EQ(listView().m_box->getPlaceHolder(), guild::kSearchPlaceholder);
  // The box is still empty, so the button shows the tip and sends no request.
  tap(listView().m_layout->getControlButton("search_btn"));
  frames(3);
  EXPECT_TRUE(fake->pending.empty());
  EXPECT_TRUE(tipShown(guild::kEnterRightInfo));

  listView().m_box->setText("雷霆 & 战队");
  tap(listView().m_layout->getControlButton("search_btn"));
  frames(3);
  ASSERT_TRUE(pendingIs("guild_one"));
  EXPECT_EQ(param(pending(), "ass_id"), "雷霆 & 战队") << "raw: the request layer encodes it";
  // A search is answered with one object under "guild", not with a "guild_list". It replaces the
  // nine rows, and paging stops because there is no further page to a single result.
  reply({{"guild", guilds(1, 7)[0]}});
  frames(2);
  ASSERT_EQ(rows(), 1);
  EXPECT_EQ(rowLabel(0, "union_name"), "公会7");
  EXPECT_FALSE(list().model().m_pager.canRefresh());
  const host::TableView& view = *listView().m_list;
  // The nine rows before were longer content; the offset must be set anew for one row, or the row
  // could lie outside the view.
  EXPECT_GE(view.getContentOffset().y, 0) << "the one row shows in the view";
  EXPECT_TRUE(view.cellAtIndex(0));
}

TEST_F(GuildScreens, TabsSwapThePagesAndFoundingSendsTheNameWithIconOne) {
  openList({{"guild_list", guilds(2)}, {"seed", 1}});
  auto& scene = static_cast<game::ui::game_union::View&>(*root()->m_view);
  ASSERT_TRUE(scene.m_tabBar);
  EXPECT_EQ(scene.m_tabBar->getCurrentTag(), 101);
  // The tab bar's buttons are its children, found by the tab's tag: 101 is the list and 102 the
  // founding page. A change closes the one page and opens the other.
  tap(scene.m_tabBar->getChildByTag(102));
  frames(4);
  EXPECT_TRUE(instances(guild::kApplyView).empty());
  ASSERT_EQ(instances(guild::kCreateView).size(), 1u);
  EXPECT_TRUE(fake->pending.empty()) << "the founding page asks nothing";
  auto& page = static_cast<create::View&>(*instances(guild::kCreateView)[0]->m_view);

  // The name box is empty at first: same tip as the search, and no request.
  tap(page.m_layout->getControlButton("create_btn"));
  frames(3);
  EXPECT_TRUE(fake->pending.empty());
  EXPECT_TRUE(tipShown(guild::kEnterRightInfo));
  page.m_box->setText("新的公会");
  tap(page.m_layout->getControlButton("create_btn"));
  frames(3);
  ASSERT_TRUE(pendingIs("guild_create"));
  EXPECT_EQ(param(pending(), "name"), "新的公会");
  EXPECT_EQ(param(pending(), "icon"), "1") << "nothing caches union_icon";
  reply(json::object());
  frames(2);
  EXPECT_EQ(instances(guild::kCreateView).size(), 1u) << "the page stays";

  // The icon choice opens as a view of its own over the founding page and is closed here without
  // choosing, so the page beneath is still there for the tab change.
  tap(page.m_layout->getControlButton("icon_btn"));
  frames(3);
  ASSERT_EQ(instances(guild::kIconView).size(), 1u);
  auto icon = instances(guild::kIconView)[0];
  tap(static_cast<game::ui::game_union_create_union_replace_icon::View&>(*icon->m_view).m_layout->getControlButton("close_btn"));
  frames(3);
  EXPECT_TRUE(instances(guild::kIconView).empty());

  // Going back builds the list page anew, so it asks for page 0 again instead of showing the two
  // guilds answered earlier.
  tap(scene.m_tabBar->getChildByTag(101));
  frames(4);
  EXPECT_TRUE(instances(guild::kCreateView).empty());
  ASSERT_TRUE(pendingIs("guild_all")) << "tab 101: a fresh first page";
  EXPECT_EQ(param(pending(), "page"), "0");
}

TEST_F(GuildScreens, TheMainScreenShowsTheGuildAndKeepsOneLeavePanel) {
  open("game_main_scene");
  // The labels are filled from these parameters alone; no reply is given before they are read.
  open(guild::kMainView, game::makeParams({{"id", "1007"}, {"name", "苍穹守卫"}, {"icon", 2}, {"player_count", 4}, {"player_max", 20}}));
  frames(2);
  ASSERT_EQ(rootName(), guild::kMainView);
  auto& view = static_cast<main_union::View&>(*root()->m_view);
  auto& control = static_cast<main_union::Control&>(*root());
  EXPECT_EQ(view.m_layout->getLabelTTF("union_name")->getString(), "苍穹守卫");
  EXPECT_EQ(view.m_layout->getLabelTTF("cur_count")->getString(), "4");
  // Written without the leading space that the list rows have in " /30".
  EXPECT_EQ(view.m_layout->getLabelTTF("max_count")->getString(), "/20");
  EXPECT_EQ(view.m_layout->getLabelTTF("address_count")->getString(), "1007");
  EXPECT_EQ(view.m_list->numberOfCells(), guild::kMemberRows);

  // Button 7 opens the management pop once; a member tap closes it first.
  tap(view.m_layout->getControlButton("btn_manage"));
  frames(3);
  // The second tap comes while the pop is open and must not add another one.
  tap(view.m_layout->getControlButton("btn_manage"));
  frames(3);
  ASSERT_EQ(instances(guild::kManageView).size(), 1u);
  EXPECT_TRUE(control.model().manage_union_open);

  // Member rows are numbered from 1, unlike the table's cells. The leave panel hangs under a row's
  // btn_node with a fixed tag, which is how it is found here; a row that does not exist counts as
  // having none.
  auto panelOn = [&](int number) {
    auto r = view.memberRow(number);
    return r && r->getMember("btn_node")->getChildByTag(guild::kLeavePanelTag) != nullptr;
  };
  tap(view.memberRow(2));
  frames(4);
  EXPECT_FALSE(control.model().manage_union_open);
  EXPECT_TRUE(instances(guild::kManageView).empty()) << "the row tap closed the management pop";
  EXPECT_TRUE(panelOn(2));
  tap(view.memberRow(4));
  frames(3);
  // All rows are checked, not just 2 and 4: the panel moves with the tap, so at most one row may
  // hold it.
  for (int r = 1; r <= guild::kMemberRows; ++r) EXPECT_EQ(panelOn(r), r == 4) << "row " << r;
  // Tapping the row that already holds the panel neither stacks a second one nor takes the first
  // away.
  tap(view.memberRow(4));
  frames(3);
  EXPECT_EQ(view.memberRow(4)->getMember("btn_node")->getChildren().size(), 1u) << "a second tap leaves one panel";

  auto panel = std::dynamic_pointer_cast<host::LayoutNode>(view.memberRow(4)->getMember("btn_node")->getChildByTag(guild::kLeavePanelTag));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->getControlButton("present_btn")->getTag(), 604);
  tap(panel->getControlButton("present_btn"));
  frames(3);
  ASSERT_TRUE(pendingIs("guild_quit"));
  // The request names no guild or member.
  EXPECT_TRUE(pending().params.empty() || pending().params == json::object());
  reply(json::object());
  frames(2);
  EXPECT_EQ(rootName(), guild::kMainView) << "the screen stays";

  // Button 6 with the pop closed does nothing; back returns to the town.
  tap(view.m_layout->getControlButton("btn_close_manage"));
  frames(3);
  EXPECT_FALSE(control.model().manage_union_open);
  tap(view.m_layout->getControlButton("btn_back"));
  frames(3);
  EXPECT_EQ(rootName(), "game_main_scene");
}

TEST_F(GuildScreens, TheLeavePageHoldsItsPanelInTheMiddleUnderATitleAndQuestion) {
  namespace leave = game::ui::game_union_main_union_leave_union;
  // Here the panel has a page to itself, opened as a root screen, instead of hanging under a
  // member row.
  open("game_main_scene");
  open(guild::kLeaveView);
  frames(2);
  ASSERT_EQ(rootName(), guild::kLeaveView);
  engine::NodePtr page = root()->m_view->getRootView();
  auto title = std::dynamic_pointer_cast<engine::LabelTTF>(page->getChildByName("leave_title"));
  auto question = std::dynamic_pointer_cast<engine::LabelTTF>(page->getChildByName("leave_question"));
  ASSERT_TRUE(title && question);
  EXPECT_EQ(title->getString(), leave::kLeaveTitle);
  EXPECT_EQ(question->getString(), leave::kLeaveQuestion);
  auto& view = static_cast<leave::View&>(*root()->m_view);
  auto button = view.m_layout->getControlButton("present_btn");
  ASSERT_TRUE(button);
  // Half the content size is the button's centre in its own coordinates. It is converted to world
  // space because the button sits inside nested nodes, and its plain position would be relative to
  // its parent.
  const engine::Vec2 centre = button->convertToWorldSpace({button->getContentSize().width / 2, button->getContentSize().height / 2});
  EXPECT_NEAR(centre.x, 480, 1) << "in the middle";
  EXPECT_GT(centre.y, 200);
  // y grows upwards, so a smaller value means lower on the screen.
  EXPECT_LT(centre.y, question->getPosition().y) << "beneath the question";
}

}  // namespace
}  // namespace game_test
