// The chat connection's states on a stepped clock: a failed connect waits 20 s and starts
// again with empty lists, destroy while waiting leaves no timer, and events of a client the
// model dropped reach nobody.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/chat/chat_model.h"
#include "game/context.h"
#include "game/game_data.h"
#include "tests/game/test_engine.h"

namespace {

using game::json;
using game::chat::ChatModel;

// A loopback port nothing listens on.
int closedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

class ChatModelStates : public ::testing::Test {
 protected:
  ChatModelStates() {
    eng.settings.set("chat_port", closedPort());
    ctx = std::make_unique<game::AppContext>(eng.services());
    model = ctx->chat_model;
    changed = game::EventListener::make([this](const std::string&, const json& data) {
      reports.push_back(data.is_string() ? data.get<std::string>() : "?");
    });
    ctx->events.registerEvent(game::chat::kDataChanged, changed);
  }

  // Steps the clock by `seconds` in frames of 1/60 s.
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) eng.director.step(1.0f / 60);
  }
  // Steps until `done` (real time too: the socket works in it), at most 3 s of frames.
  bool runUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !done(); ++i) {
      eng.director.step(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  game_test::TestEngine eng;
  std::unique_ptr<game::AppContext> ctx;
  std::shared_ptr<ChatModel> model;
  game::EventListenerPtr changed;
  std::vector<std::string> reports;
};

TEST_F(ChatModelStates, AFailedConnectWaitsTwentySecondsThenStartsAgainWithEmptyLists) {
  model->startUp();
  EXPECT_TRUE(model->isOnWork());
  ASSERT_TRUE(runUntil([&] { return !model->isOnWork(); })) << "the refused connect was not seen";
  EXPECT_FALSE(model->hasSocket());
  // Records of the earlier connection stay until the restart.
  model->receiver().receive(game::chat::encodeFrame(json{{"pzrFlag", "world"}, {"msg", "old"}}));
  EXPECT_EQ(model->getDataByChannel("world").size(), 1u);
  double waited = 0;
  while (!model->isOnWork() && waited < 30) {
    eng.director.step(1.0f / 60);
    waited += 1.0 / 60;
  }
  EXPECT_NEAR(waited, 20.0, 0.1);
  EXPECT_TRUE(model->hasSocket());
  EXPECT_TRUE(model->getDataByChannel("world").empty());
  // A second start-up while at work changes nothing.
  model->startUp();
  EXPECT_TRUE(model->isOnWork());
}

TEST_F(ChatModelStates, DestroyWhileWaitingLeavesNoConnectionAndNoTimer) {
  model->startUp();
  ASSERT_TRUE(runUntil([&] { return !model->isOnWork(); }));
  model->destroy();
  run(25);
  EXPECT_FALSE(model->isOnWork());
  EXPECT_FALSE(model->hasSocket());
  for (const char* channel : {"world", "league", "friend"}) {
    const json* list = model->receiver().find(channel);
    ASSERT_NE(list, nullptr) << channel;
    EXPECT_TRUE(list->empty());
  }
}

TEST_F(ChatModelStates, EventsOfADroppedClientReachNobody) {
  // A listener that never answers: the connections stay up in its backlog.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(fd, 4), 0);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  eng.settings.set("chat_port", ntohs(addr.sin_port));

  model->startUp();  // client 1
  model->destroy();
  model->startUp();  // client 2
  ASSERT_TRUE(model->isOnWork());
  const std::string frame = game::chat::encodeFrame(json{{"pzrFlag", "world"}, {"msg", "stale"}});
  // Client 1 is gone: its data and its close change nothing.
  ctx->events.dipatchEvent(game::chat::kTcpData, json{{"client", 1}, {"data", frame}});
  ctx->events.dipatchEvent(game::chat::kTcpClose, json{{"client", 1}});
  run(0.2);
  EXPECT_TRUE(model->getDataByChannel("world").empty());
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(model->isOnWork());
  EXPECT_TRUE(model->hasSocket());
  // The current client's data is filed and reported once.
  ctx->events.dipatchEvent(game::chat::kTcpData, json{{"client", 2}, {"data", frame + frame}});
  run(0.2);
  EXPECT_EQ(model->getDataByChannel("world").size(), 2u);
  EXPECT_EQ(reports, std::vector<std::string>{"world"});
  model->destroy();
  ::close(fd);
}

TEST_F(ChatModelStates, ASendThatCannotGoKeepsTheSenderButNoPerSendField) {
  ctx->game_data->setUserStatusDataByJsonData(json{{"uid", "10001"}, {"show_name", "甲"}, {"level", 3}});
  model->startUp();
  model->sendMsg("friend", "hi", "10002");
  EXPECT_EQ(model->outgoing().value("uid", ""), "10001");
  EXPECT_FALSE(model->outgoing().contains("msg"));
  EXPECT_FALSE(model->outgoing().contains("sendToUid"));
  model->destroy();
}

}  // namespace
