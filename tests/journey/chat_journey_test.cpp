// The chat from the game's real road: the returning sample player opens the chat with the
// town's chat button; the realm's greeting shows in the world tab; a line typed and sent comes
// back as the realm's echo. A scripted TCP peer, player 10020, says hello and sends a world
// line and a private line; its world row, tapped, opens the stranger card "friend.vip_pop";
// the card's private chat switches the chat to the private tab, which shows the peer's
// private line, and a reply goes to the peer; tab 102 from world chat refuses with the tip;
// tab 101 leads back to the world list; close ends the tabs and the connection. Each screen
// is shot.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/tcp_client.h"
#include "engine/render/label_ttf.h"
#include "game/chat/chat_frame.h"
#include "game/chat/chat_model.h"
#include "game/chat/chat_rows.h"
#include "host/ui/edit_box.h"
#include "game/context.h"
#include "game/ui/pops/game_chat_pop/chat_tabs/chat_tabs.h"
#include "game/ui/pops/game_chat_pop/game_chat_pop.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"
#include "realm/realm.h"
#include "tests/journey/journey_runner.h"
#include "tests/support/sample_tokens.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kChat = "pops.game_chat_pop";
constexpr const char* kWorld = "pops.game_chat_pop.chat_world";
constexpr const char* kPersonal = "pops.game_chat_pop.chat_personnal";

host::TableView* listOf(Journey& j, const char* tab) {
  game::ControlPtr c = j.control(tab);
  auto* v = c ? dynamic_cast<game::ui::pops_game_chat_pop_chat_tabs::View*>(c->m_view.get()) : nullptr;
  return v ? v->m_list.get() : nullptr;
}

int rows(Journey& j, const char* tab) {
  host::TableView* list = listOf(j, tab);
  return list ? list->numberOfCells() : -1;
}

game::ui::pops_game_chat_pop::Model& chatModel(Journey& j) {
  return static_cast<game::ui::pops_game_chat_pop::Model&>(*j.control(kChat)->m_model);
}

// The text of a row's message label.
std::string rowText(Journey& j, const char* tab, int index) {
  host::TableView* list = listOf(j, tab);
  auto cell = list ? list->cellAtIndex(index) : nullptr;
  auto row = cell ? std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(1)) : nullptr;
  auto label = row ? std::dynamic_pointer_cast<engine::LabelTTF>(row->getMember("chat_content_label")) : nullptr;
  return label ? label->getString() : "<none>";
}

// Whether a label under `node` shows `text` (a floating tip sits on the running scene).
bool showsText(const engine::NodePtr& node, const std::string& text) {
  if (!node) return false;
  if (auto label = std::dynamic_pointer_cast<engine::LabelTTF>(node); label && label->getString() == text) return true;
  for (const auto& child : node->getChildren()) {
    if (showsText(child, text)) return true;
  }
  return false;
}

// A scripted chat peer over the engine's TCP client, ticked with every frame.
struct Peer {
  engine::TcpClient client;
  std::string received;
  explicit Peer(int port) {
    client.setListener([this](const engine::TcpEvent& e) {
      if (e.kind == engine::TcpEventKind::Data) received.append(e.data);
    });
    client.connect("127.0.0.1", static_cast<std::uint16_t>(port));
  }
};

TEST(ChatJourney, WorldAndPrivateChatWithAPeer) {
  Journey j({.shotDir = journey::shotDir("chat"), .account = journey::kSampleAccount});
  j.realm().chat().keep_records();
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop("game_main_scene/user_info_node"); }, 1500, "the town"));
  for (int i = 0; i < 60; ++i) j.frame();

  // The chat button: the pop, the world tab, the realm's greeting.
  ASSERT_TRUE(j.press(kTown, 1000));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kChat) && j.hasPop(kWorld); }, 300, "the chat pop"));
  ASSERT_TRUE(j.waitFor([&] { return rows(j, kWorld) == 1; }, 600, "the greeting"));
  EXPECT_EQ(rowText(j, kWorld, 0), std::string(realm::kChatGreeting));
  j.shootNow();

  // A typed line, sent, comes back from the realm; the box is empty again.
  ASSERT_TRUE(j.type(kChat, "input_node", "大家好"));
  ASSERT_TRUE(j.press(kChat, 3));
  ASSERT_TRUE(j.waitFor([&] { return rows(j, kWorld) == 2; }, 600, "the echo"));
  EXPECT_EQ(rowText(j, kWorld, 1), "大家好");
  auto& view = static_cast<game::ui::pops_game_chat_pop::View&>(*j.control(kChat)->m_view);
  EXPECT_EQ(view.m_box->getText(), "");
  // Sending with an empty box sends nothing.
  const std::size_t relayed = j.realm().chat().relayed().size();
  ASSERT_TRUE(j.press(kChat, 3));
  for (int i = 0; i < 30; ++i) j.frame();
  EXPECT_EQ(j.realm().chat().relayed().size(), relayed);

  // Tab 102 without a private target: the tip, and world chat stays.
  game::VQTabBar& bar = *view.m_tabBar;
  ASSERT_TRUE(j.tap(bar.getChildByTag(game::chat::kPersonalTag)));
  for (int i = 0; i < 10; ++i) j.frame();
  EXPECT_EQ(chatModel(j).m_channel, "world");
  EXPECT_EQ(bar.getCurrentTag(), game::chat::kWorldTag);
  engine::Scene* scene = j.ctx().engine.director.getRunningScene();
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(showsText(scene->shared_from_this(), "请选择一个私聊对象!"));

  // Player 10020 joins (its hello names it by its token) and speaks in both channels.
  Peer peer(j.realm().chat_port());
  auto tickPeer = [&] { peer.client.tick(); };
  ASSERT_TRUE(j.waitFor([&] { tickPeer(); return peer.client.isConnected(); }, 300, "the peer's connection"));
  peer.client.send(game::chat::encodeFrame(json{{"pzrFlag", "first"}, {"user_token", rc_test::kSampleToken10020}, {"lv", 20}, {"head_icon", 2}}));
  peer.client.send(game::chat::encodeFrame(json{{"pzrFlag", "world"}, {"msg", "有人组队吗"}, {"lv", 20}, {"head_icon", 2}, {"combat", 9000}}));
  peer.client.send(game::chat::encodeFrame(json{{"pzrFlag", "friend"}, {"sendToUid", "10001"}, {"msg", "私聊你一下"}}));
  ASSERT_TRUE(j.waitFor([&] { tickPeer(); return rows(j, kWorld) == 3; }, 600, "the peer's world line"));
  EXPECT_EQ(rowText(j, kWorld, 2), "有人组队吗");
  j.shootNow();

  // The peer's row opens the stranger card with that row's record.
  host::TableView* world = listOf(j, kWorld);
  world->setContentOffset({0, 0});
  j.frame();
  auto cell = world->cellAtIndex(2);
  ASSERT_TRUE(cell);
  ASSERT_TRUE(j.tap(cell->getChildByTag(1)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("friend.vip_pop"); }, 120, "the stranger card"));
  EXPECT_EQ(j.control("friend.vip_pop")->m_model->m_params->data.value("uid", ""), "10020");
  auto nameLabel = j.member<engine::LabelTTF>("friend.vip_pop", "player_name_label");
  ASSERT_TRUE(nameLabel);
  EXPECT_EQ(nameLabel->getString(), "新手指挥官");
  j.shootNow();

  // The card's private chat switches the open chat pop to the private tab.
  ASSERT_TRUE(j.press("friend.vip_pop", 3));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kPersonal) && !j.hasPop(kWorld) && !j.hasPop("friend.vip_pop"); }, 120, "the private tab"));
  EXPECT_EQ(chatModel(j).friend_uid, "10020");
  EXPECT_EQ(bar.getCurrentTag(), game::chat::kPersonalTag);
  ASSERT_TRUE(j.waitFor([&] { return rows(j, kPersonal) == 1; }, 120, "the private line"));
  EXPECT_EQ(rowText(j, kPersonal, 0), "私聊你一下");
  j.shootNow();

  // A private reply reaches the peer and comes back into the private tab.
  ASSERT_TRUE(j.type(kChat, "input_node", "你好雷霆"));
  ASSERT_TRUE(j.press(kChat, 3));
  ASSERT_TRUE(j.waitFor([&] { tickPeer(); return rows(j, kPersonal) == 2 && peer.received.find("你好雷霆") != std::string::npos; }, 600, "the reply"));

  // Tab 101: the world list last reported.
  ASSERT_TRUE(j.tap(bar.getChildByTag(game::chat::kWorldTag)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kWorld) && !j.hasPop(kPersonal); }, 120, "the world tab again"));
  EXPECT_EQ(rows(j, kWorld), 3);

  // Close: the tabs and the connection end.
  ASSERT_TRUE(j.press(kChat, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kChat) && !j.hasPop(kWorld) && !j.hasPop(kPersonal); }, 120, "closed"));
  EXPECT_FALSE(j.ctx().chat_model->isOnWork());
  EXPECT_TRUE(j.waitFor([&] { tickPeer(); return j.realm().chat().registered() == 1; }, 300, "the connection closed"));
}

}  // namespace
