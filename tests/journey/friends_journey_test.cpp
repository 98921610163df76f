// The friends screen from the town: a tap on the social menu's "friend" entry opens it; the
// scene shows the friend list page over the town's picture: the count, three friends (online,
// offline, unknown), one already given fuel. A gift to the first friend, then give-all for the
// rest; give-all again answers "已赠送完毕!". A row opens the friend card: a removal cancelled,
// then confirmed (the count follows); private chat from a card opens the chat on that friend.
// Another tab closes the list page for its own; back returns to the town.
// The message pages and the recommendations, from the same entry: the red points of tabs 102 and
// 104; a fuel gift accepted up to the limit, then the limit's tips for one and for all; the
// stranger's card and the friend's card of a gift, the friend removed there taking the gift
// along; a request agreed, the rest refused at once; the recommendations, a search typed and an
// empty one refused, a refresh, requests from a row (a player listed twice goes at once) and
// from the stranger's card, and private chat from that card. Each screen is shot.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/label_ttf.h"
#include "engine/render/render_texture.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/shared/game_util_tips.h"
#include "game/friends/player_rows.h"
#include "game/ui/friend/friend_commend/friend_commend.h"
#include "game/ui/friend/friend_list/friend_list.h"
#include "game/ui/friend/news_list/news_list.h"
#include "game/ui/friend/vitality_receive/vitality_receive.h"
#include "game/ui/friend/friend_scene/friend_scene.h"
#include "game/ui/game_main_scene/main_pop_menu/main_pop_menu.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/edit_box.h"
#include "host/ui/table_view.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kPopMenu = "game_main_scene.main_pop_menu";
constexpr const char* kScene = "friend.friend_scene";
constexpr const char* kList = "friend.friend_list";
constexpr const char* kGifts = "friend.vitality_receive";
constexpr const char* kRequests = "friend.news_list";
constexpr const char* kCommend = "friend.friend_commend";

namespace menu = game::ui::game_main_scene_main_pop_menu;

// The town's social menu opened by its bar button, then its "friend" entry tapped.
bool openFriendsByMenu(Journey& j) {
  if (!j.press(kPopMenu, 3)) return false;
  auto& popMenu = static_cast<menu::Control&>(*j.control(kPopMenu));
  if (!j.waitFor([&] { return popMenu.cur_btntag == 3; }, 60, "the social list")) return false;
  for (int i = 0; i < 15; ++i) j.frame();
  engine::NodePtr entry = static_cast<menu::View&>(*popMenu.m_view).m_showPop->getChildByTag(2);
  if (!entry || entry->getName() != "live") return false;
  if (!j.tap(entry)) return false;
  return j.waitFor([&] { return j.screen() == kScene && j.hasPop(kList); }, 600, "the friend list");
}

std::string labelOf(Journey& j, const char* view, const char* name) {
  auto l = j.member<engine::LabelTTF>(view, name);
  return l ? l->getString() : "<none>";
}

std::shared_ptr<host::LayoutNode> row(Journey& j, int index) {
  auto& v = static_cast<game::ui::friend_friend_list::View&>(*j.control(kList)->m_view);
  auto cell = v.m_list ? v.m_list->cellAtIndex(index) : nullptr;
  return cell ? std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(1)) : nullptr;
}

std::string rowLabel(Journey& j, int index, const char* name) {
  auto r = row(j, index);
  auto l = r ? std::dynamic_pointer_cast<engine::LabelTTF>(r->getMember(name)) : nullptr;
  return l ? l->getString() : "<none>";
}

bool showsText(const engine::NodePtr& node, const std::string& text) {
  if (!node) return false;
  if (auto label = std::dynamic_pointer_cast<engine::LabelTTF>(node); label && label->getString() == text) return true;
  for (const auto& child : node->getChildren()) {
    if (showsText(child, text)) return true;
  }
  return false;
}

template <class V>
host::TableView* listOf(Journey& j, const char* view) {
  game::ControlPtr c = j.control(view);
  auto* v = c ? dynamic_cast<V*>(c->m_view.get()) : nullptr;
  return v && v->m_list ? v->m_list.get() : nullptr;
}

template <class V>
int rowsOf(Journey& j, const char* view) {
  host::TableView* list = listOf<V>(j, view);
  return list ? list->numberOfCells() : -1;
}

template <class V>
std::shared_ptr<host::LayoutNode> pageRowOf(Journey& j, const char* view, int index) {
  host::TableView* list = listOf<V>(j, view);
  return list ? game::friends::pageRow(*list, index) : nullptr;
}

template <class V>
std::string pageRowLabel(Journey& j, const char* view, int index, const char* name) {
  auto r = pageRowOf<V>(j, view, index);
  auto l = r ? std::dynamic_pointer_cast<engine::LabelTTF>(r->getMember(name)) : nullptr;
  return l ? l->getString() : "<none>";
}

bool tabDot(game::ui::friend_friend_scene::View& scene, int tag) {
  engine::NodePtr tab = scene.m_tabBar->getChildByTag(tag);
  return tab && tab->getChildByTag(game::GameUtilTips::kRedPointTag) != nullptr;
}

bool sceneShows(Journey& j, const std::string& text) {
  return showsText(j.ctx().engine.director.getRunningScene()->shared_from_this(), text);
}

double fuel(Journey& j) {
  return j.ctx().game_data->getUserStatusDataByKey("cmdr_energy").get<double>();
}

TEST(FriendsJourney, TheFriendListAndItsGifts) {
  Journey j({.shotDir = journey::shotDir("friends"), .account = journey::kSampleAccount});
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kPopMenu); }, 1500, "the town"));
  for (int i = 0; i < 60; ++i) j.frame();

  ASSERT_TRUE(openFriendsByMenu(j));
  auto& scene = static_cast<game::ui::friend_friend_scene::View&>(*j.control(kScene)->m_view);
  ASSERT_TRUE(scene.m_snapshot != nullptr);
  // The town's picture lies over the whole screen behind the layout, its corners on the screen's.
  {
    auto picture = std::dynamic_pointer_cast<engine::RenderTexture>(scene.m_snapshot);
    ASSERT_TRUE(picture && picture->getSprite());
    const engine::Node& sprite = *picture->getSprite();
    const engine::Vec2 low = sprite.convertToWorldSpace({0, 0});
    const engine::Vec2 high = sprite.convertToWorldSpace({sprite.getContentSize().width, sprite.getContentSize().height});
    const engine::Size screen = j.ctx().engine.director.winSize();
    EXPECT_NEAR(low.x, 0, 1);
    EXPECT_NEAR(low.y, 0, 1);
    EXPECT_NEAR(high.x, screen.width, 1);
    EXPECT_NEAR(high.y, screen.height, 1);
  }
  for (int i = 0; i < 10; ++i) j.frame();
  EXPECT_EQ(labelOf(j, kList, "friend_count_label"), "3/30");
  auto& list = static_cast<game::ui::friend_friend_list::View&>(*j.control(kList)->m_view);
  ASSERT_EQ(list.m_list->numberOfCells(), 3);
  EXPECT_EQ(rowLabel(j, 0, "player_name_label"), "铁壁");
  EXPECT_EQ(rowLabel(j, 0, "online_label"), "在线");
  EXPECT_EQ(rowLabel(j, 1, "online_label"), "离线");
  EXPECT_EQ(rowLabel(j, 2, "online_label"), "");
  EXPECT_FALSE(row(j, 1)->getControlButton("present_btn")->isEnabled());
  EXPECT_TRUE(j.button(kList, 1)->isEnabled());
  j.shootNow();

  // A gift to the first friend: its button turns off.
  const long gifts = journey::gameCalls(j.realm(), "friend.send_gift");
  ASSERT_TRUE(j.tap(row(j, 0)->getControlButton("present_btn")));
  ASSERT_TRUE(j.waitFor([&] { return !row(j, 0)->getControlButton("present_btn")->isEnabled(); }, 300, "the gift"));
  EXPECT_EQ(journey::gameCalls(j.realm(), "friend.send_gift"), gifts + 1);
  // Give-all for the one left, then the tip.
  ASSERT_TRUE(j.press(kList, 1));
  ASSERT_TRUE(j.waitFor([&] { return !row(j, 2)->getControlButton("present_btn")->isEnabled(); }, 300, "give-all"));
  EXPECT_EQ(journey::gameCalls(j.realm(), "friend.send_gift_toall"), 1);
  ASSERT_TRUE(j.press(kList, 1));
  for (int i = 0; i < 5; ++i) j.frame();
  EXPECT_TRUE(showsText(j.ctx().engine.director.getRunningScene()->shared_from_this(), "已赠送完毕!"));
  EXPECT_EQ(journey::gameCalls(j.realm(), "friend.send_gift_toall"), 1);

  // A row opens the friend card; removal cancelled closes both pops and removes nobody.
  ASSERT_TRUE(j.tap(row(j, 1)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("friend.detail_pop"); }, 120, "the friend card"));
  EXPECT_EQ(labelOf(j, "friend.detail_pop", "online_label"), "离线");
  EXPECT_EQ(labelOf(j, "friend.detail_pop", "player_vip_count"), "3");
  j.shootNow();
  ASSERT_TRUE(j.press("friend.detail_pop", 4));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("friend.delete_comfirm"); }, 120, "the confirmation"));
  EXPECT_EQ(labelOf(j, "friend.delete_comfirm", "describe_label"), "你确定要和疾风骑士解除好友关系吗?");
  j.shootNow();
  ASSERT_TRUE(j.press("friend.delete_comfirm", 11));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("friend.delete_comfirm") && !j.hasPop("friend.detail_pop"); }, 120, "cancelled"));
  EXPECT_EQ(journey::gameCalls(j.realm(), "friend.remove_friend"), 0);
  EXPECT_EQ(list.m_list->numberOfCells(), 3);

  // Confirmed: the friend goes and the count shows the entries left.
  ASSERT_TRUE(j.tap(row(j, 1)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("friend.detail_pop"); }, 120, "the friend card again"));
  ASSERT_TRUE(j.press("friend.detail_pop", 4));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("friend.delete_comfirm"); }, 120, "the confirmation again"));
  ASSERT_TRUE(j.press("friend.delete_comfirm", 12));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("friend.detail_pop") && list.m_list->numberOfCells() == 2; }, 300, "the removal"));
  EXPECT_EQ(labelOf(j, kList, "friend_count_label"), "2/30");
  EXPECT_EQ(rowLabel(j, 1, "player_name_label"), "烈焰");

  // Private chat from a card opens the chat on that friend (the list at its top first).
  list.m_list->setContentOffset({0, std::min(0.0f, list.m_list->getViewSize().height - list.m_list->getContainer()->getContentSize().height)});
  j.frame();
  ASSERT_TRUE(j.tap(row(j, 0)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("friend.detail_pop"); }, 120, "the first friend's card"));
  ASSERT_TRUE(j.press("friend.detail_pop", 3));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("pops.game_chat_pop") && j.hasPop("pops.game_chat_pop.chat_personnal"); }, 300, "the private chat"));
  ASSERT_TRUE(j.press("pops.game_chat_pop", 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("pops.game_chat_pop"); }, 120, "the chat closed"));

  // Another tab closes the list page for its own; back to the town.
  ASSERT_TRUE(j.tap(scene.m_tabBar->getChildByTag(103)));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kList); }, 120, "the list page closed"));
  // The new page fetches its rows under the loading overlay, which takes every touch: the close
  // is pressed once the page is there and the overlay gone.
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kCommend) && !j.hasPop("loading_pop"); }, 300, "the new page loaded"));
  ASSERT_TRUE(j.press(kScene, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 600, "the town again"));
}

TEST(FriendsJourney, FuelGiftsRequestsAndRecommendations) {
  using Gifts = game::ui::friend_vitality_receive::View;
  using Requests = game::ui::friend_news_list::View;
  using Commend = game::ui::friend_friend_commend::View;
  Journey j({.shotDir = journey::shotDir("friends_messages"), .account = journey::kSampleAccount});
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kPopMenu); }, 1500, "the town"));
  for (int i = 0; i < 60; ++i) j.frame();
  ASSERT_TRUE(openFriendsByMenu(j));
  auto& scene = static_cast<game::ui::friend_friend_scene::View&>(*j.control(kScene)->m_view);
  // The main page's alerts: a gift below the limit and a request wait.
  EXPECT_TRUE(tabDot(scene, 102));
  EXPECT_TRUE(tabDot(scene, 104));
  EXPECT_FALSE(tabDot(scene, 101));
  EXPECT_FALSE(tabDot(scene, 103));

  // ---- Fuel gifts: three of them, one accepted up to the limit.
  ASSERT_TRUE(j.tap(scene.m_tabBar->getChildByTag(102)));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kList) && rowsOf<Gifts>(j, kGifts) == 3; }, 300, "the fuel gifts"));
  for (int i = 0; i < 10; ++i) j.frame();
  EXPECT_EQ(labelOf(j, kGifts, "receive_count_label"), "4/5");
  EXPECT_EQ(pageRowLabel<Gifts>(j, kGifts, 0, "player_name_label"), "铁壁");
  EXPECT_EQ(pageRowLabel<Gifts>(j, kGifts, 1, "online_label"), "离线");
  EXPECT_EQ(pageRowLabel<Gifts>(j, kGifts, 2, "online_label"), "");
  EXPECT_TRUE(j.button(kGifts, 11)->isEnabled());
  j.shootNow();
  const double fuelBefore = fuel(j);
  ASSERT_TRUE(j.tap(pageRowOf<Gifts>(j, kGifts, 0)->getControlButton("present_btn")));
  ASSERT_TRUE(j.waitFor([&] { return rowsOf<Gifts>(j, kGifts) == 2 && labelOf(j, kGifts, "receive_count_label") == "5/5"; }, 300,
                        "the gift accepted"));
  EXPECT_TRUE(sceneShows(j, "领取成功!"));
  EXPECT_EQ(fuel(j), fuelBefore + 1);
  ASSERT_TRUE(j.waitFor([&] { return !tabDot(scene, 102); }, 30, "the gift tab's red point gone"));
  EXPECT_TRUE(tabDot(scene, 104));
  for (int i = 0; i < 120; ++i) j.frame();  // the tip floats away
  // At the limit: one more and all are refused here, nothing is sent.
  const long reads = journey::gameCalls(j.realm(), "friend.read_message");
  ASSERT_TRUE(j.tap(pageRowOf<Gifts>(j, kGifts, 0)->getControlButton("present_btn")));
  for (int i = 0; i < 5; ++i) j.frame();
  EXPECT_TRUE(sceneShows(j, "领取次数已达到上限!"));
  ASSERT_TRUE(j.press(kGifts, 11));
  for (int i = 0; i < 5; ++i) j.frame();
  EXPECT_TRUE(sceneShows(j, "领取完毕！"));
  EXPECT_EQ(journey::gameCalls(j.realm(), "friend.read_message"), reads);
  EXPECT_EQ(rowsOf<Gifts>(j, kGifts), 2);

  // A stranger's gift opens the stranger's card; a friend's gift the friend's card, whose
  // removal takes that friend's gift off the page.
  ASSERT_TRUE(j.tap(pageRowOf<Gifts>(j, kGifts, 0)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("friend.vip_pop"); }, 120, "the stranger's card"));
  EXPECT_EQ(labelOf(j, "friend.vip_pop", "player_name_label"), "星海先锋");
  ASSERT_TRUE(j.press("friend.vip_pop", 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("friend.vip_pop"); }, 120, "the stranger's card closed"));
  ASSERT_TRUE(j.tap(pageRowOf<Gifts>(j, kGifts, 1)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("friend.detail_pop"); }, 120, "the friend's card"));
  EXPECT_EQ(labelOf(j, "friend.detail_pop", "player_name_label"), "烈焰");
  ASSERT_TRUE(j.press("friend.detail_pop", 4));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("friend.delete_comfirm"); }, 120, "the confirmation"));
  ASSERT_TRUE(j.press("friend.delete_comfirm", 12));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("friend.detail_pop") && rowsOf<Gifts>(j, kGifts) == 1; }, 300, "the removal"));
  EXPECT_EQ(journey::gameCalls(j.realm(), "friend.remove_friend"), 1);
  EXPECT_EQ(pageRowLabel<Gifts>(j, kGifts, 0, "player_name_label"), "星海先锋");
  EXPECT_EQ(labelOf(j, kGifts, "receive_count_label"), "5/5");

  // ---- Requests: one agreed, the other refused by refuse-all.
  ASSERT_TRUE(j.tap(scene.m_tabBar->getChildByTag(104)));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kGifts) && rowsOf<Requests>(j, kRequests) == 2; }, 300, "the requests"));
  for (int i = 0; i < 10; ++i) j.frame();
  EXPECT_EQ(pageRowLabel<Requests>(j, kRequests, 0, "player_name_label"), "钢铁之心");
  EXPECT_TRUE(j.button(kRequests, 111)->isEnabled());
  EXPECT_TRUE(j.button(kRequests, 112)->isEnabled());
  j.shootNow();
  ASSERT_TRUE(j.tap(pageRowOf<Requests>(j, kRequests, 0)->getControlButton("agree_btn")));
  ASSERT_TRUE(j.waitFor([&] { return rowsOf<Requests>(j, kRequests) == 1; }, 300, "the request agreed"));
  for (int i = 0; i < 2; ++i) j.frame();
  EXPECT_TRUE(sceneShows(j, "您已成功添加钢铁之心为好友!"));
  ASSERT_TRUE(j.waitFor([&] { return !tabDot(scene, 104); }, 30, "the request tab's red point gone"));
  // The sender's card opens from its row.
  ASSERT_TRUE(j.tap(pageRowOf<Requests>(j, kRequests, 0)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("friend.vip_pop"); }, 120, "the sender's card"));
  EXPECT_EQ(labelOf(j, "friend.vip_pop", "player_name_label"), "夜枭");
  ASSERT_TRUE(j.press("friend.vip_pop", 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("friend.vip_pop"); }, 120, "the sender's card closed"));
  ASSERT_TRUE(j.press(kRequests, 112));
  ASSERT_TRUE(j.waitFor([&] { return rowsOf<Requests>(j, kRequests) == 0; }, 300, "the rest refused"));
  const long answered = journey::gameCalls(j.realm(), "friend.read_message");
  ASSERT_TRUE(j.press(kRequests, 111));
  for (int i = 0; i < 5; ++i) j.frame();
  EXPECT_EQ(journey::gameCalls(j.realm(), "friend.read_message"), answered) << "nothing left to answer";

  // ---- Recommendations: the new friend is no longer recommended; one player is listed twice.
  ASSERT_TRUE(j.tap(scene.m_tabBar->getChildByTag(103)));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kRequests) && rowsOf<Commend>(j, kCommend) == 5; }, 300, "the recommendations"));
  for (int i = 0; i < 10; ++i) j.frame();
  j.shootNow();
  auto& commend = static_cast<Commend&>(*j.control(kCommend)->m_view);
  ASSERT_TRUE(commend.m_box);
  EXPECT_EQ(commend.m_box->getPlaceHolder(), "请输入要查找的玩家的uid...");
  // An empty search is refused; a typed one shows the player found and keeps the text.
  ASSERT_TRUE(j.press(kCommend, 11));
  for (int i = 0; i < 3; ++i) j.frame();
  EXPECT_TRUE(sceneShows(j, "请输入正确的信息!"));
  EXPECT_EQ(journey::gameCalls(j.realm(), "friend.search"), 0);
  ASSERT_TRUE(j.type(kCommend, "text_node", "10009"));
  ASSERT_TRUE(j.press(kCommend, 11));
  ASSERT_TRUE(j.waitFor([&] { return rowsOf<Commend>(j, kCommend) == 1; }, 300, "the search"));
  for (int i = 0; i < 3; ++i) j.frame();
  EXPECT_EQ(pageRowLabel<Commend>(j, kCommend, 0, "player_name_label"), "银翼");
  EXPECT_EQ(commend.searchText(), "10009");
  j.shootNow();
  // A refresh brings recommendations again and empties the box.
  ASSERT_TRUE(j.press(kCommend, 12));
  ASSERT_TRUE(j.waitFor([&] { return rowsOf<Commend>(j, kCommend) == 5; }, 300, "the refresh"));
  for (int i = 0; i < 3; ++i) j.frame();
  EXPECT_EQ(commend.searchText(), "");
  // A request from the row of the player listed twice drops both rows.
  int twice = -1;
  for (int i = 0; i < 5 && twice < 0; ++i) {
    if (pageRowLabel<Commend>(j, kCommend, i, "player_name_label") == "雷霆战将") twice = i;
  }
  ASSERT_GE(twice, 0);
  ASSERT_TRUE(j.tap(pageRowOf<Commend>(j, kCommend, twice)->getControlButton("present_btn")));
  ASSERT_TRUE(j.waitFor([&] { return rowsOf<Commend>(j, kCommend) == 3; }, 300, "the request from a row"));
  for (int i = 0; i < 3; ++i) j.frame();
  EXPECT_EQ(journey::gameCalls(j.realm(), "friend.apply_friend"), 1);
  // A request from the stranger's card drops that player here too.
  const std::string carded = pageRowLabel<Commend>(j, kCommend, 0, "player_name_label");
  ASSERT_TRUE(j.tap(pageRowOf<Commend>(j, kCommend, 0)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("friend.vip_pop"); }, 120, "a recommended player's card"));
  EXPECT_EQ(labelOf(j, "friend.vip_pop", "player_name_label"), carded);
  ASSERT_TRUE(j.press("friend.vip_pop", 4));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("friend.vip_pop") && rowsOf<Commend>(j, kCommend) == 2; }, 300,
                        "the request from the card"));
  for (int i = 0; i < 3; ++i) j.frame();
  EXPECT_NE(pageRowLabel<Commend>(j, kCommend, 0, "player_name_label"), carded);
  EXPECT_NE(pageRowLabel<Commend>(j, kCommend, 1, "player_name_label"), carded);
  // Private chat from a recommended player's card.
  ASSERT_TRUE(j.tap(pageRowOf<Commend>(j, kCommend, 0)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("friend.vip_pop"); }, 120, "another card"));
  ASSERT_TRUE(j.press("friend.vip_pop", 3));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("pops.game_chat_pop") && j.hasPop("pops.game_chat_pop.chat_personnal"); }, 300,
                        "the private chat"));
  ASSERT_TRUE(j.press("pops.game_chat_pop", 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("pops.game_chat_pop"); }, 120, "the chat closed"));

  ASSERT_TRUE(j.press(kScene, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 600, "the town again"));
}

}  // namespace
