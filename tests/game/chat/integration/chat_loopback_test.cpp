// The chat connection against the realm's chat server on loopback: the greeting, the relay of
// world and private lines, the stamped sender, malformed and oversized frames, a server close.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/tcp_client.h"
#include "game/chat/chat_model.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "realm/realm.h"
#include "tests/game/test_engine.h"
#include "tests/support/sample_tokens.h"

namespace {

using game::json;
using game::chat::encodeFrame;

// A scripted peer: the engine's client, ticked by hand, keeping what it received.
struct Peer {
  engine::TcpClient client;
  std::string received;
  bool closed = false;
  explicit Peer(int port) {
    client.setListener([this](const engine::TcpEvent& e) {
      if (e.kind == engine::TcpEventKind::Data) received.append(e.data);
      if (e.kind == engine::TcpEventKind::Close) closed = true;
    });
    client.connect("127.0.0.1", static_cast<std::uint16_t>(port));
  }
};

class ChatLoopback : public ::testing::Test {
 protected:
  ChatLoopback() {
    realm.start();
    realm.chat().keep_records();
    eng.settings.set("chat_port", realm.chat_port());
    ctx = std::make_unique<game::AppContext>(eng.services());
    ctx->game_url->USER_TOKEN = rc_test::kSampleToken;
    ctx->game_data->setUserStatusDataByJsonData(
        json{{"uid", "10001"}, {"show_name", "机甲新兵"}, {"level", 12}, {"head_icon", 1}, {"combat", 15800}});
    model = ctx->chat_model;
  }
  ~ChatLoopback() override {
    model->destroy();
    ctx.reset();
    realm.stop();
  }

  bool runUntil(const std::function<bool()>& done, Peer* peer = nullptr) {
    for (int i = 0; i < 1500 && !done(); ++i) {
      eng.director.step(1.0f / 60);
      if (peer) peer->client.tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  std::size_t count(const char* channel) { return model->getDataByChannel(channel).size(); }
  const json& last(const char* channel) { return model->getDataByChannel(channel).back(); }

  realm::Realm realm{RC_REALM_DATA_DIR};
  game_test::TestEngine eng;
  std::unique_ptr<game::AppContext> ctx;
  std::shared_ptr<game::chat::ChatModel> model;
};

TEST_F(ChatLoopback, HelloGreetingEchoAndPrivateLinesWithStampedSenders) {
  // Sent before the connection is up: nothing reaches the server.
  model->startUp();
  model->sendMsg("world", "too early");
  ASSERT_TRUE(runUntil([&] { return count("world") == 1; })) << "no greeting";
  EXPECT_EQ(last("world").value("pzrFlag", ""), "system");
  EXPECT_TRUE(realm.chat().relayed().empty());

  model->sendMsg("world", "大家好/</content>");
  ASSERT_TRUE(runUntil([&] { return count("world") == 2; })) << "no echo";
  EXPECT_EQ(last("world").value("msg", ""), "大家好/</content>");
  EXPECT_EQ(last("world").value("uid", ""), "10001");

  // A peer says hello as player 10020 (by its token), then claims to be 10001: the server
  // stamps the hello's player.
  Peer peer(realm.chat_port());
  ASSERT_TRUE(runUntil([&] { return peer.client.isConnected(); }, &peer));
  peer.client.send(encodeFrame(json{{"pzrFlag", "world"}, {"msg", "before hello"}}));
  peer.client.send(encodeFrame(json{{"pzrFlag", "first"}, {"user_token", rc_test::kSampleToken10020}, {"name", "对手"}}));
  peer.client.send(encodeFrame(json{{"pzrFlag", "world"}, {"uid", "10001"}, {"name", "机甲新兵"}, {"msg", "spoof"}}));
  ASSERT_TRUE(runUntil([&] { return count("world") == 3; }, &peer));
  EXPECT_EQ(last("world").value("uid", ""), "10020");
  EXPECT_EQ(last("world").value("name", ""), "新手指挥官");
  EXPECT_EQ(last("world").value("msg", ""), "spoof");

  // Private: the peer's line reaches 10001; 10001's reply reaches the peer and comes back.
  peer.client.send(encodeFrame(json{{"pzrFlag", "friend"}, {"sendToUid", "10001"}, {"msg", "悄悄话"}}));
  ASSERT_TRUE(runUntil([&] { return count("friend") == 1; }, &peer));
  EXPECT_EQ(last("friend").value("uid", ""), "10020");
  model->sendMsg("friend", "回复", "10020");
  ASSERT_TRUE(runUntil([&] { return count("friend") == 2 && peer.received.find("回复") != std::string::npos; }, &peer));
  EXPECT_EQ(last("friend").value("sendToUid", ""), "10020");
  // The next world line carries no target.
  model->sendMsg("world", "again");
  ASSERT_TRUE(runUntil([&] { return count("world") == 4; }, &peer));
  EXPECT_FALSE(last("world").contains("sendToUid"));
}

TEST_F(ChatLoopback, MalformedFramesAreDroppedOversizedOnesCloseTheConnection) {
  model->startUp();
  ASSERT_TRUE(runUntil([&] { return count("world") == 1; }));
  Peer peer(realm.chat_port());
  ASSERT_TRUE(runUntil([&] { return peer.client.isConnected(); }, &peer));
  peer.client.send(encodeFrame(json{{"pzrFlag", "first"}, {"user_token", rc_test::kSampleToken10020}}));
  // Bad JSON, no object, a text over 100 characters: dropped; the connection lives on.
  peer.client.send("<xml><content>{nope</content></xml><xml><content>[1]</content></xml>");
  peer.client.send(encodeFrame(json{{"pzrFlag", "world"}, {"msg", std::string(101, 'x')}}));
  peer.client.send(encodeFrame(json{{"pzrFlag", "world"}, {"msg", std::string(100, 'y')}}));
  ASSERT_TRUE(runUntil([&] { return count("world") == 2; }, &peer));
  EXPECT_EQ(last("world").value("msg", ""), std::string(100, 'y'));
  EXPECT_FALSE(peer.closed);
  // A frame over 8 KiB closes the peer's connection, not the model's.
  peer.client.send("<xml><content>" + std::string(9000, 'z'));
  ASSERT_TRUE(runUntil([&] { return peer.closed; }, &peer));
  EXPECT_TRUE(model->isOnWork());
  EXPECT_FALSE(realm.chat().log().empty());
}

TEST_F(ChatLoopback, AServerCloseWaitsToReconnect) {
  model->startUp();
  ASSERT_TRUE(runUntil([&] { return count("world") == 1; }));
  realm.chat().close_all();
  ASSERT_TRUE(runUntil([&] { return !model->isOnWork(); }));
  EXPECT_FALSE(model->hasSocket());
  // Raw bytes to the connection of a uid reach nobody now.
  realm.chat().send_raw("10001", "<xml><content>{\"pzrFlag\":\"world\",\"msg\":\"x\"}</content></xml>");
  for (int i = 0; i < 30; ++i) eng.director.step(1.0f / 60);
  EXPECT_EQ(count("world"), 1u);
}

}  // namespace
