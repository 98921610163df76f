// The friends screen from the town: the town's "friend" message (the social menu's entry) opens it; the
// scene shows the friend list page over the town's picture: the count, three friends (online,
// offline, unknown), one already given fuel. A gift to the first friend, then give-all for the
// rest; give-all again answers "已赠送完毕!". A row opens the friend card: a removal cancelled,
// then confirmed (the count follows); private chat from a card opens the chat on that friend.
// Another tab closes the list page for its own; back returns to the town. Each screen is shot.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/ui/friend/friend_list/friend_list.h"
#include "game/ui/friend/friend_scene/friend_scene.h"
#include "game/ui/game_main_scene/main_pop_menu/main_pop_menu.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kPopMenu = "game_main_scene.main_pop_menu";
constexpr const char* kScene = "friend.friend_scene";
constexpr const char* kList = "friend.friend_list";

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

TEST(FriendsJourney, TheFriendListAndItsGifts) {
  Journey j({.shotDir = journey::shotDir("friends"), .account = journey::kSampleAccount});
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kPopMenu); }, 1500, "the town"));
  for (int i = 0; i < 60; ++i) j.frame();

  // The social menu's "friend" entry reaches the town as its "friend" message.
  j.control(kTown)->updateMsg("friend");
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kScene && j.hasPop(kList); }, 300, "the friend list"));
  auto& scene = static_cast<game::ui::friend_friend_scene::View&>(*j.control(kScene)->m_view);
  EXPECT_TRUE(scene.m_snapshot != nullptr);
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
  ASSERT_TRUE(j.press(kScene, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 600, "the town again"));
}

}  // namespace
