// The chat pop's channels over a stand-in root screen: which tab opens with which channel,
// "privateChat" in world and in private chat, the tabs 101 and 102, and the close that ends the
// tabs and the connection.
#include <gtest/gtest.h>

#include "game/chat/chat_model.h"
#include "game/chat/chat_rows.h"
#include "game/ui/pops/game_chat_pop/chat_tabs/chat_tabs.h"
#include "game/ui/pops/game_chat_pop/game_chat_pop.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"
#include "rc_paths.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

using game::chat::kPersonalTab;
using game::chat::kWorldTab;
constexpr const char* kChat = "pops.game_chat_pop";

// Every test starts with the "town" screen as root, because toChat() sends through the root
// control and needs one before the pop exists. The resource directories are added first, so the
// layouts can be found when a screen opens.
class ChatPopTest : public GameFixture {
 protected:
  ChatPopTest() {
    eng.files.addResourcePath(RC_RES_DIR);
    eng.files.addResourcePath(RC_GEN_RES_DIR);
    eng.settings.set("chat_port", 1);  // nothing answers: the pop works without a connection
    addScreen("town", {});
    open("town");
    frame();
  }
  bool isOpen(const char* name) { return !instances(name).empty(); }
  // Takes the first instance without a check, so call it only while the pop is open; an ASSERT on
  // isOpen() or an open() must come before it.
  game::ui::pops_game_chat_pop::Model& model() {
    return static_cast<game::ui::pops_game_chat_pop::Model&>(*instances(kChat)[0]->m_model);
  }
  // Routes the message through the root control with the pop's name as its target, then runs four
  // frames, so tabs opened or closed by the message have settled before the caller checks them.
  void toChat(game::MsgKey msg, json data = nullptr) {
    ctx->framework.static_rootControl->updateMsg(std::move(msg), std::move(data), kChat);
    frames(4);
  }
};

// One way of opening the pop and the state expected after it. A tag of 0 goes with channels that
// open neither tab.
struct Opening {
  json params;
  const char* channel;
  int tag;
  bool world, personal;
};

TEST_F(ChatPopTest, TheChannelChoosesTheTabAtOpening) {
  const Opening cases[] = {
      {{{"channel", "world"}}, "world", 101, true, false},
      {{{"channel", "friend"}, {"friend_uid", "10002"}}, "friend", 102, false, true},
      {{{"channel", "gonghui"}}, "gonghui", 0, false, false},
      {json::object(), "", 0, false, false},
  };
  // Each round ends with the pop closed, so the next opening starts without a pop or tab left from
  // the round before.
  for (const Opening& c : cases) {
    SCOPED_TRACE(c.params.dump());
    open(kChat, game::makeParams(c.params));
    frames(3);
    // Fatal on purpose: model() below would index an empty list if the pop had not opened.
    ASSERT_TRUE(isOpen(kChat));
    EXPECT_EQ(model().m_channel, c.channel);
    EXPECT_EQ(model().m_channel_tag, c.tag);
    EXPECT_EQ(isOpen(kWorldTab), c.world);
    EXPECT_EQ(isOpen(kPersonalTab), c.personal);
    // The close button: both tabs by message, then the pop and its connection.
    auto* view = dynamic_cast<game::ui::pops_game_chat_pop::View*>(instances(kChat)[0]->m_view.get());
    ASSERT_TRUE(view && view->m_layout);
    tap(view->m_layout->getControlButton("btn_close"));
    frames(6);
    EXPECT_FALSE(isOpen(kChat));
    EXPECT_FALSE(isOpen(kWorldTab));
    EXPECT_FALSE(isOpen(kPersonalTab));
    EXPECT_FALSE(ctx->chat_model->isOnWork());
    EXPECT_FALSE(ctx->chat_model->hasSocket());
  }
}

TEST_F(ChatPopTest, PrivateChatSwitchesFromWorldThenChangesOnlyTheTarget) {
  open(kChat, game::makeParams({{"channel", "world"}}));
  frames(3);
  toChat("privateChat", {{"channel", "friend"}, {"friend_uid", "10002"}});
  EXPECT_EQ(model().m_channel, "friend");
  EXPECT_EQ(model().m_channel_tag, 102);
  EXPECT_EQ(model().friend_uid, "10002");
  EXPECT_TRUE(isOpen(kPersonalTab));
  EXPECT_FALSE(isOpen(kWorldTab));
  // The channel is already "friend", so only friend_uid moves, from 10002 to 10003. The count of
  // one shows that the open tab is kept and no second one is put beside it.
  toChat("privateChat", {{"channel", "friend"}, {"friend_uid", "10003"}});
  EXPECT_EQ(model().friend_uid, "10003");
  EXPECT_EQ(instances(kPersonalTab).size(), 1u);
  // Tab 102 in private chat and tab 101 back to world.
  toChat("tab", 101);
  EXPECT_EQ(model().m_channel, "world");
  EXPECT_TRUE(isOpen(kWorldTab));
  EXPECT_FALSE(isOpen(kPersonalTab));
  // Unlike 101, this tag does not switch here: the channel stays "world" and no personal tab
  // opens. Private chat was entered above by "privateChat", which names the friend.
  toChat("tab", 102);
  EXPECT_EQ(model().m_channel, "world");
  EXPECT_FALSE(isOpen(kPersonalTab));
}

TEST_F(ChatPopTest, ATabTakesTheListItIsGivenAndScrollsByItsRule) {
  open(kChat, game::makeParams({{"channel", "world"}}));
  frames(3);
  // Five rows with the texts "0" to "4" go to the pop, not to the tab; the tab's model must then
  // hold all five and its table must show five cells.
  json list = json::array();
  for (int i = 0; i < 5; ++i) list.push_back({{"pzrFlag", "world"}, {"msg", std::to_string(i)}});
  toChat("world", {{"content", list}});
  frames(3);
  auto tab = instances(kWorldTab)[0];
  auto& tabModel = static_cast<game::ui::pops_game_chat_pop_chat_tabs::Model&>(*tab->m_model);
  EXPECT_EQ(tabModel.m_content_params.size(), 5u);
  auto* view = dynamic_cast<game::ui::pops_game_chat_pop_chat_tabs::View*>(tab->m_view.get());
  ASSERT_TRUE(view && view->m_list);
  EXPECT_EQ(view->m_list->numberOfCells(), 5);
  EXPECT_FLOAT_EQ(view->m_list->getContentOffset().y, 0.0f);  // the end
  // The rule depends on the channel: "world" with 3 does not scroll, while "gonghui" scrolls even
  // with 0.
  EXPECT_FALSE(game::chat::scrollsToEnd("world", 3));
  EXPECT_TRUE(game::chat::scrollsToEnd("friend", 4));
  EXPECT_TRUE(game::chat::scrollsToEnd("gonghui", 0));
}

}  // namespace
}  // namespace game_test
