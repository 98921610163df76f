// The realm's chat server over raw loopback sockets: who a hello names, what a relayed frame
// carries, the slow peer that never reads and the fast sender beside a normal one, guild lines
// as players join and leave, the hello deadline and the descriptor limit.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <thread>

#include <nlohmann/json.hpp>

#include "realm/realm.h"
#include "tests/realm/realm_client.h"
#include "tests/support/sample_tokens.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

std::string frame(const json& record) { return "<xml><content>" + record.dump() + "</content></xml>"; }

// One blocking loopback connection; reads go through `drain`, which never blocks.
struct Conn {
  int fd = -1;
  std::string in;
  bool closed = false;

  explicit Conn(int port) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  }
  ~Conn() { ::close(fd); }

  void send(const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return;
      at += static_cast<std::size_t>(n);
    }
  }
  // Takes whatever has arrived, without waiting.
  void drain() {
    char buf[64 * 1024];
    for (;;) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n > 0) {
        in.append(buf, static_cast<std::size_t>(n));
        continue;
      }
      if (n == 0) closed = true;
      return;
    }
  }
};

class ChatServerTest : public ::testing::Test {
 protected:
  ChatServerTest() {
    realm.start();
    realm.chat().keep_records();
  }
  ~ChatServerTest() override { realm.stop(); }

  // Drains the connections until `done` holds or `limit` passes (the flood is slow under the
  // sanitizers on a busy machine).
  bool until(const std::function<bool()>& done, std::initializer_list<Conn*> conns,
             std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto end = Clock::now() + limit;
    while (!done()) {
      if (Clock::now() > end) return false;
      for (Conn* c : conns) c->drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  realm::Realm realm{RC_REALM_DATA_DIR};
};

// A hello registers only with the token of a realm player; the relayed frames carry that
// player's public id and name, and never a token.
TEST_F(ChatServerTest, AHelloNamesItsPlayerByTokenAndRelaysCarryPublicIdsOnly) {
  struct Case {
    const char* what;
    json hello;
    bool registers;
  };
  const Case cases[] = {
      {"the token of player 10020", {{"pzrFlag", "first"}, {"user_token", rc_test::kSampleToken10020}, {"uid", "10001"}}, true},
      {"no token, a uid only", {{"pzrFlag", "first"}, {"uid", "10020"}, {"name", "x"}}, false},
      {"the public id as a token", {{"pzrFlag", "first"}, {"user_token", "10020"}}, false},
      {"an unknown token", {{"pzrFlag", "first"}, {"user_token", "no-such-token"}}, false},
      {"a token that is no text", {{"pzrFlag", "first"}, {"user_token", 10020}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    realm.chat().clear_relayed();
    Conn listener(realm.chat_port());
    listener.send(frame({{"pzrFlag", "first"}, {"user_token", rc_test::kSampleToken}}));
    ASSERT_TRUE(until([&] { return listener.in.find("system") != std::string::npos; }, {&listener}));
    Conn peer(realm.chat_port());
    peer.send(frame(c.hello));
    peer.send(frame({{"pzrFlag", "world"}, {"msg", "hi"}, {"uid", "10001"}, {"user_token", "leak"}}));
    listener.send(frame({{"pzrFlag", "world"}, {"msg", "marker"}}));
    ASSERT_TRUE(until([&] { return listener.in.find("marker") != std::string::npos; }, {&listener, &peer}));
    const auto relays = realm.chat().relayed();
    const bool relayedHi = std::any_of(relays.begin(), relays.end(),
                                       [](const realm::ChatRelay& r) { return r.frame.value("msg", "") == "hi"; });
    if (c.registers) {
      ASSERT_TRUE(until([&] { return listener.in.find("\"hi\"") != std::string::npos; }, {&listener, &peer}));
      ASSERT_TRUE(relayedHi);
      for (const realm::ChatRelay& r : relays) {
        if (r.frame.value("msg", "") != "hi") continue;
        EXPECT_EQ(r.frame["uid"], "10020") << "stamped from the token's player";
        EXPECT_EQ(r.frame["name"], "新手指挥官");
        EXPECT_FALSE(r.frame.contains("user_token"));
      }
    } else {
      EXPECT_FALSE(relayedHi);
      EXPECT_EQ(peer.in.find("system"), std::string::npos) << "no greeting";
    }
    EXPECT_EQ(listener.in.find(rc_test::kSampleToken), std::string::npos);
    EXPECT_EQ(listener.in.find("leak"), std::string::npos);
  }
}

// A peer that never reads is dropped once its unread output passes the bound, while a fast
// sender's flood does not hold up a normal peer's line. Neither rests on how fast this test
// reads what comes back: the flood that shows the turns is of guild lines, which reach no one
// (the sender has no guild) and are seen in the relay log; the lines that fill the slow peer
// come a batch at a time, the next only once the readers have had the last, so that they never
// have more than a batch unread.
TEST_F(ChatServerTest, ASlowPeerIsDroppedAndAFastSenderHoldsUpNoOne) {
  Conn slow(realm.chat_port());
  Conn normal(realm.chat_port());
  Conn fast(realm.chat_port());
  slow.send(frame({{"pzrFlag", "first"}, {"user_token", rc_test::kSampleToken10605}}));
  normal.send(frame({{"pzrFlag", "first"}, {"user_token", rc_test::kSampleToken}}));
  fast.send(frame({{"pzrFlag", "first"}, {"user_token", rc_test::kSampleToken10020}}));
  ASSERT_TRUE(until([&] { return realm.chat().registered() == 3; }, {&normal, &fast}));

  // The turns. The fast sender floods on a thread of its own, batch after batch; once it is
  // under way the normal peer sends its line, and the flood goes on for kAfter batches more,
  // every byte of them sent after that line was in. The server reads a bounded share of the
  // flood before each look at the others, so most of those batches are relayed after the line.
  constexpr int kLinesPerBatch = 500;
  constexpr int kAfter = 30;
  std::string batch;
  for (int i = 0; i < kLinesPerBatch; ++i) batch += frame({{"pzrFlag", "gonghui"}, {"msg", std::string(90, 'g')}});
  std::atomic<int> batches_sent{0};
  std::atomic<bool> normal_sent{false};
  std::atomic<int> batches_after{0};
  std::thread writer([&] {
    for (int i = 0; i < 1000 && batches_after < kAfter; ++i) {
      const bool after = normal_sent;
      fast.send(batch);
      ++batches_sent;
      if (after) ++batches_after;
    }
    fast.send(frame({{"pzrFlag", "world"}, {"msg", "end of the flood"}}));
  });
  const auto start = Clock::now();
  while (batches_sent < 4 && Clock::now() - start < std::chrono::seconds(60)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  normal.send(frame({{"pzrFlag", "world"}, {"msg", "normal line"}}));
  normal_sent = true;
  const bool flood_done = until([&] { return normal.in.find("end of the flood") != std::string::npos; }, {&normal, &fast},
                                std::chrono::seconds(120));
  writer.join();
  ASSERT_TRUE(flood_done);
  ASSERT_EQ(batches_after, kAfter);
  const auto relays = realm.chat().relayed();
  const auto normal_at = std::find_if(relays.begin(), relays.end(),
                                      [](const realm::ChatRelay& r) { return r.frame.value("msg", "") == "normal line"; });
  ASSERT_NE(normal_at, relays.end());
  const auto guild_after = std::count_if(normal_at, relays.end(), [](const realm::ChatRelay& r) {
    return r.frame.value("pzrFlag", "") == "gonghui";
  });
  EXPECT_EQ(normal_at->receivers, 3u);
  EXPECT_GE(guild_after, kAfter * kLinesPerBatch / 2) << "the normal line waited on the flood";

  // The slow peer: world lines a batch at a time, each batch's output well within the bound,
  // until the slow peer, reading nothing, is over it.
  std::string lines;
  for (int i = 0; i < 2000; ++i) lines += frame({{"pzrFlag", "world"}, {"msg", std::string(90, 'f')}});
  for (int b = 0; b < 100 && realm.chat().registered() == 3; ++b) {
    const std::string marker = "\"batch " + std::to_string(b) + "\"";
    normal.in.clear();
    fast.in.clear();
    fast.send(lines + frame({{"pzrFlag", "world"}, {"msg", "batch " + std::to_string(b)}}));
    ASSERT_TRUE(until([&] {
      return normal.in.find(marker) != std::string::npos && fast.in.find(marker) != std::string::npos;
    }, {&normal, &fast}, std::chrono::seconds(60))) << marker;
  }
  EXPECT_EQ(realm.chat().registered(), 2u) << "the slow peer is gone";
  EXPECT_FALSE(normal.closed);
  EXPECT_FALSE(fast.closed);
  const auto log = realm.chat().log();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
    return l.find("\"10605\" closed: over") != std::string::npos && l.find("unread") != std::string::npos;
  }));
}

// A connection that says no hello in time is closed, a frame before the hello buying it no
// time; one that said its hello stays.
TEST_F(ChatServerTest, AConnectionWithoutAHelloIsClosedInTime) {
  Conn quiet(realm.chat_port());
  Conn early(realm.chat_port());
  early.send(frame({{"pzrFlag", "world"}, {"msg", "before any hello"}}));
  Conn greeted(realm.chat_port());
  greeted.send(frame({{"pzrFlag", "first"}, {"user_token", rc_test::kSampleToken}}));
  const auto start = Clock::now();
  ASSERT_TRUE(until([&] { return quiet.closed && early.closed; }, {&quiet, &early, &greeted}, std::chrono::seconds(6)));
  EXPECT_GE(Clock::now() - start, realm::kChatHelloDeadline - std::chrono::milliseconds(300));
  greeted.drain();
  EXPECT_FALSE(greeted.closed);
  EXPECT_NE(greeted.in.find("system"), std::string::npos);
  EXPECT_EQ(realm.chat().registered(), 1u);
  const auto log = realm.chat().log();
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("no hello within") != std::string::npos; }), 2);
}

// A guild line reaches the players in the sender's guild as it is now: a player that joins
// hears the next line, one that leaves no longer does, one outside never does.
TEST_F(ChatServerTest, GuildLinesReachTheGuildsMembersAsTheyJoinAndLeave) {
  Conn a(realm.chat_port());  // 10001 founds the guild
  Conn b(realm.chat_port());  // 10020 joins, then leaves
  Conn c(realm.chat_port());  // 10605 joins late
  a.send(frame({{"pzrFlag", "first"}, {"user_token", rc_test::kSampleToken}}));
  b.send(frame({{"pzrFlag", "first"}, {"user_token", rc_test::kSampleToken10020}}));
  c.send(frame({{"pzrFlag", "first"}, {"user_token", rc_test::kSampleToken10605}}));
  ASSERT_TRUE(until([&] { return realm.chat().registered() == 3; }, {&a, &b, &c}));

  auto call = [&](const char* token, const std::string& query) {
    return realm_test::envelope(realm_test::get(realm, realm::Server::game, "/api/?method=" + query + "&user_token=" + token));
  };
  // Who heard a guild line `text` from `from`: a world line sent after it marks when to look.
  auto heard = [&](Conn& from, const std::string& text) {
    from.send(frame({{"pzrFlag", "gonghui"}, {"msg", text}}));
    from.send(frame({{"pzrFlag", "world"}, {"msg", "after " + text}}));
    const std::string marker = "\"after " + text + "\"";
    EXPECT_TRUE(until([&] {
      return a.in.find(marker) != std::string::npos && b.in.find(marker) != std::string::npos &&
             c.in.find(marker) != std::string::npos;
    }, {&a, &b, &c}));
    std::string who;
    const std::string line = "\"msg\":\"" + text + "\"";
    for (auto [name, conn] : {std::pair{"a", &a}, std::pair{"b", &b}, std::pair{"c", &c}}) {
      if (conn->in.find(line) != std::string::npos) who += name;
    }
    return who;
  };

  EXPECT_EQ(heard(a, "nobody yet"), "") << "outside a guild a line reaches no one";
  const json made = call(rc_test::kSampleToken, "guild.create&icon=1&name=" + realm_test::percent_encode("Chat guild"));
  ASSERT_EQ(made["status"], "0");
  const std::string id = made["data"]["guild"]["id"];
  EXPECT_EQ(heard(a, "founded"), "a");
  ASSERT_EQ(call(rc_test::kSampleToken10020, "guild.one&guild_id=" + id)["status"], "0");
  EXPECT_EQ(heard(a, "one"), "ab");
  EXPECT_EQ(heard(b, "from b"), "ab");
  ASSERT_EQ(call(rc_test::kSampleToken10020, "guild.quit")["status"], "0");
  EXPECT_EQ(heard(a, "two"), "a");
  EXPECT_EQ(heard(b, "b outside"), "");
  ASSERT_EQ(call(rc_test::kSampleToken10605, "guild.one&guild_id=" + id)["status"], "0");
  EXPECT_EQ(heard(a, "three"), "ac");

  // A connection made after the join is in the guild from its hello.
  Conn late(realm.chat_port());
  late.send(frame({{"pzrFlag", "first"}, {"user_token", rc_test::kSampleToken10605}}));
  ASSERT_TRUE(until([&] { return realm.chat().registered() == 4; }, {&a, &b, &c, &late}));
  a.send(frame({{"pzrFlag", "gonghui"}, {"msg", "four"}}));
  EXPECT_TRUE(until([&] { return late.in.find("\"msg\":\"four\"") != std::string::npos; }, {&a, &b, &c, &late}));
}

// A relayed line carries what the sender's record says now (its id, name, level, portrait,
// combat and VIP level, which the chat rows and the player card show) and, of the sender's own
// frame, only the channel, the text and a private line's target: no value of its own, no pad.
TEST_F(ChatServerTest, ALineCarriesTheSendersRecordAndNothingOfItsOwn) {
  // Sets player 10020's shown fields (as a level-up or a portrait change would), and reads its
  // user_status back.
  realm.set_handler(realm::Server::game, "test.shown", [](const realm::Request& request, realm::Player& p) {
    json& us = p.data["user_status"];
    if (request.has("level")) {
      us["level"] = 31;
      us["head_icon"] = 3;
      us["vip"] = 5;
    }
    return realm::Reply::ok(us);
  });
  auto status = [&](const char* query) {
    return realm_test::envelope(realm_test::get(realm, realm::Server::game,
                                                std::string("/api/?method=test.shown&user_token=") +
                                                    rc_test::kSampleToken10020 + query))["data"];
  };
  Conn listener(realm.chat_port());
  Conn sender(realm.chat_port());
  listener.send(frame({{"pzrFlag", "first"}, {"user_token", rc_test::kSampleToken}}));
  sender.send(frame({{"pzrFlag", "first"}, {"user_token", rc_test::kSampleToken10020}}));
  ASSERT_TRUE(until([&] { return realm.chat().registered() == 2; }, {&listener, &sender}));

  const json own = {{"lv", 999},        {"head_icon", "../../etc"}, {"combat", 1e300}, {"vip", 15},
                    {"name", "GM"},     {"uid", "10001"},           {"level", 88},     {"send_name", "GM"},
                    {"toName", "x"},    {"online", true},           {"game_id", "9"},  {"pad", std::string(7000, 'x')}};
  auto line = [&](const char* channel, const std::string& text, json extra = json::object()) {
    json f = own;
    f.update(extra);
    f["pzrFlag"] = channel;
    f["msg"] = text;
    sender.send(frame(f));
    EXPECT_TRUE(until([&] { return listener.in.find("\"" + text + "\"") != std::string::npos; }, {&listener, &sender}));
    for (const realm::ChatRelay& r : realm.chat().relayed())
      if (r.frame.value("msg", "") == text) return r.frame;
    return json();
  };
  auto stamped = [](const json& us, const char* channel, const char* text) {
    return json{{"pzrFlag", channel}, {"msg", text},           {"uid", "10020"},      {"name", us["show_name"]},
                {"lv", us["level"]},  {"head_icon", us["head_icon"]}, {"combat", us["combat"]}, {"vip", us["vip"]}};
  };

  status("");  // the realm settles the combat value after a request; the second reads it settled
  const json before = status("");
  EXPECT_EQ(line("world", "hi"), stamped(before, "world", "hi"));
  EXPECT_LT(listener.in.size(), 2000u) << "no pad reached the receiver";
  json to10001 = stamped(before, "friend", "psst");
  to10001["sendToUid"] = "10001";
  EXPECT_EQ(line("friend", "psst", {{"sendToUid", 10001}}), to10001) << "the target as text, nothing more";

  status("&level=31");
  const json after = status("");
  ASSERT_EQ(after["level"], 31);
  EXPECT_EQ(line("world", "levelled"), stamped(after, "world", "levelled")) << "the record as it is now";
  EXPECT_EQ(listener.in.find("999"), std::string::npos);
  EXPECT_EQ(listener.in.find("etc"), std::string::npos);
}

// A player cleared from the realm leaves everything: its guild has its place back (21 players
// that joined and were cleared left guild 1009 full of nobody) and its open chat connection is
// closed, so it hears no more lines.
TEST_F(ChatServerTest, AClearedPlayerLeavesItsGuildAndItsChatConnection) {
  using realm::Server;
  auto call = [&](Server server, const std::string& method, const realm_test::Pairs& params) {
    return realm_test::envelope(realm_test::get(realm, server, "/api/?method=" + method + "&" + realm_test::form(params)));
  };
  auto count_of_1009 = [&] {
    return call(Server::game, "guild.one", {{"ass_id", "1009"}, {"user_token", rc_test::kSampleToken}})["data"]["guild"]["player_count"];
  };
  const json start = count_of_1009();
  Conn listener(realm.chat_port());
  listener.send(frame({{"pzrFlag", "first"}, {"user_token", rc_test::kSampleToken}}));
  for (int cycle = 0; cycle < 22; ++cycle) {
    SCOPED_TRACE(cycle);
    const realm_test::Pairs account = {{"account", "cycler"}, {"passwd", "pw"}};
    ASSERT_EQ(call(Server::master, "register", account)["status"], "0");
    const json made = call(Server::master, "new_user", {{"account", "cycler"}, {"passwd", "pw"}, {"server_name", "1"}});
    const std::string token = made["data"].value("uid", "");
    ASSERT_FALSE(token.empty());
    ASSERT_EQ(call(Server::game, "guild.one", {{"guild_id", "1009"}, {"user_token", token}})["status"], "0");
    if (cycle < 21) {
      ASSERT_EQ(call(Server::master, "clear_user", account)["status"], "0");
      continue;
    }
    // The last one is in the chat when it is cleared.
    Conn cleared(realm.chat_port());
    cleared.send(frame({{"pzrFlag", "first"}, {"user_token", token}}));
    ASSERT_TRUE(until([&] { return realm.chat().registered() == 2; }, {&listener, &cleared}));
    ASSERT_EQ(call(Server::master, "clear_user", account)["status"], "0");
    EXPECT_TRUE(until([&] { return cleared.closed; }, {&listener, &cleared})) << "its connection closed";
    realm.chat().clear_relayed();
    listener.send(frame({{"pzrFlag", "world"}, {"msg", "after"}}));
    ASSERT_TRUE(until([&] { return listener.in.find("\"after\"") != std::string::npos; }, {&listener}));
    const auto relays = realm.chat().relayed();
    ASSERT_EQ(relays.size(), 1u);
    EXPECT_EQ(relays[0].receivers, 1u) << "the cleared player hears nothing";
  }
  EXPECT_EQ(count_of_1009(), start) << "every cleared player's place given back";
}

// At the descriptor limit the server waits instead of spinning on its listening socket, which
// stays readable; once descriptors are free it takes the waiting connections in.
TEST(ChatServerLimits, AtTheDescriptorLimitItBacksOffAndAcceptsLater) {
  realm::ChatServer chat([](const std::string& token) -> std::optional<realm::ChatPlayer> {
    if (token != "t") return std::nullopt;
    return realm::ChatPlayer{"1", "one", ""};
  });
  chat.keep_records();
  chat.start();
  std::vector<int> socks;
  for (int i = 0; i < 4; ++i) socks.push_back(::socket(AF_INET, SOCK_STREAM, 0));

  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  const int next_free = ::dup(0);  // the lowest free descriptor: none is left below the limit
  ::close(next_free);
  rlimit low = before;
  low.rlim_cur = static_cast<rlim_t>(next_free);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  double cpu_seconds = 0;
  {
    struct Restore {
      rlimit limit;
      ~Restore() { ::setrlimit(RLIMIT_NOFILE, &limit); }
    } restore{before};
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(chat.port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int fd : socks) ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    auto cpu = [] {
      timespec t{};
      ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
      return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    };
    const double from = cpu();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    cpu_seconds = cpu() - from;
  }
  EXPECT_LT(cpu_seconds, 0.3) << "the server backs off rather than spin";
  const auto log = chat.log();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.find("no descriptor left") != std::string::npos; }));

  // Descriptors are free again: the connection that waited is taken in and greeted.
  const std::string hello = frame({{"pzrFlag", "first"}, {"user_token", "t"}});
  ASSERT_EQ(::send(socks[0], hello.data(), hello.size(), MSG_NOSIGNAL), static_cast<ssize_t>(hello.size()));
  std::string in;
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (in.find("system") == std::string::npos && Clock::now() < end) {
    char buf[1024];
    const ssize_t n = ::recv(socks[0], buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) in.append(buf, static_cast<std::size_t>(n));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_NE(in.find("system"), std::string::npos);
  for (int fd : socks) ::close(fd);
  chat.stop();
}

// Without a test asking, the server keeps no record of what it relayed.
TEST(ChatServerRecords, NothingIsKeptUnlessATestAsks) {
  realm::Realm realm{RC_REALM_DATA_DIR};
  realm.start();
  Conn a(realm.chat_port());
  a.send(frame({{"pzrFlag", "first"}, {"user_token", rc_test::kSampleToken}}));
  a.send(frame({{"pzrFlag", "world"}, {"msg", "one"}}));
  a.send(frame({{"pzrFlag", "world"}, {"msg", std::string(101, 'x')}}));
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (a.in.find("one") == std::string::npos && Clock::now() < end) {
    a.drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_NE(a.in.find("one"), std::string::npos);
  EXPECT_TRUE(realm.chat().relayed().empty());
  EXPECT_TRUE(realm.chat().log().empty());
  realm.stop();
}

}  // namespace
