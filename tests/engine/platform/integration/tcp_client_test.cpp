/*
 * Runs engine::TcpClient over real loopback sockets against a test peer and checks which events it
 * reports and in what order. The tests pump tick() until a condition holds, while the listener set
 * in SetUp() records events for comparison with an exact list. connect() brings the link up and
 * clears that list, so later expectations start from an empty record. Some tests replace the
 * listener to act on the client from inside an event.
 */
#include "engine/platform/tcp_client.h"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/helpers.h"
#include "tests/support/tcp_test_peer.h"

namespace {

using namespace std::chrono_literals;
using Kind = engine::TcpEventKind;

// Holds its own copy of the bytes, so a record stays valid after the listener has returned.
struct Seen {
  Kind kind;
  std::string data;
};

struct Tcp : ::testing::Test {
  rc_test::TcpTestPeer peer;
  // Held by pointer so that a listener can destroy the client in the middle of a test.
  std::unique_ptr<engine::TcpClient> client = std::make_unique<engine::TcpClient>();
  std::vector<Seen> events;

  void SetUp() override {
    client->setListener([this](const engine::TcpEvent& e) {
      events.push_back({e.kind, std::string(e.data)});
    });
  }

  // The client may be gone after a listener reset it, and the pumping loops still call this.
  void tick() {
    if (client) client->tick();
  }
  bool tickUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
    return rc_test::pumpUntil([&] { tick(); }, done, timeout);
  }
  bool seen(Kind kind) const {
    for (const Seen& e : events) {
      if (e.kind == kind) return true;
    }
    return false;
  }
  std::vector<Kind> kinds() const {
    std::vector<Kind> k;
    for (const Seen& e : events) k.push_back(e.kind);
    return k;
  }
  // TCP keeps no message boundaries, so tests that care about content compare the joined bytes and
  // not single events.
  std::string allData() const {
    std::string all;
    for (const Seen& e : events) {
      if (e.kind == Kind::Data) all += e.data;
    }
    return all;
  }
  void connect() {
    client->connect("127.0.0.1", peer.port());
    // The state changes within the call itself, before any tick.
    ASSERT_EQ(client->state(), engine::TcpClient::State::Connecting);
    // Both ends are awaited: the client can be connected before the peer has accepted, and the
    // tests go on to use the peer's side at once.
    ASSERT_TRUE(tickUntil([&] { return seen(Kind::Connected) && peer.connected(); }));
    ASSERT_TRUE(client->isConnected());
    events.clear();
  }
  // Ticks until `count` bytes arrived in all.
  bool tickUntilData(std::size_t count) {
    // Counts everything since `events` was last cleared, not just what is new.
    return tickUntil([&] { return allData().size() >= count; });
  }
};

TEST_F(Tcp, ConnectsAndSendsBytesBothWays) {
  EXPECT_FALSE(client->send("too early")) << "nothing is sent before the connection is up";
  connect();
  const std::string hello = "<xml><content>{\"pzrFlag\":\"first\"}</content></xml>";
  EXPECT_TRUE(client->send(hello));
  EXPECT_TRUE(client->send("second"));
  // The 6 is the length of "second". The two sends arrive back to back, with nothing between them.
  ASSERT_TRUE(tickUntil([&] { return peer.received().size() >= hello.size() + 6; }));
  EXPECT_EQ(peer.received(), hello + "second");

  peer.send("reply");
  ASSERT_TRUE(tickUntil([&] { return allData() == "reply"; }));
}

TEST_F(Tcp, SeveralMessagesWrittenAtOnceArriveInOneDataEvent) {
  connect();
  peer.send("<a>1</a><a>2</a><a>3</a>");  // one write, one segment
  // Three messages of 8 bytes make 24. The client does not split them, so finding the boundaries
  // is left to the listener.
  ASSERT_TRUE(tickUntilData(24));
  ASSERT_EQ(kinds(), std::vector<Kind>{Kind::Data});
  EXPECT_EQ(events[0].data, "<a>1</a><a>2</a><a>3</a>");
}

TEST_F(Tcp, AMessageSplitAcrossReadsArrivesInOrderAcrossEvents) {
  connect();
  peer.send("<xml><cont");
  // Waiting for the first half before sending the second forces two separate reads, which the
  // check for at least two events relies on.
  ASSERT_TRUE(tickUntil([&] { return allData() == "<xml><cont"; }));
  peer.send("ent>{}</content>");
  ASSERT_TRUE(tickUntil([&] { return allData() == "<xml><content>{}</content>"; }));
  EXPECT_GE(events.size(), 2u);
  for (const Seen& e : events) EXPECT_EQ(e.kind, Kind::Data);
}

TEST_F(Tcp, APeerCloseReportsTheLastBytesThenCloseThenClosed) {
  connect();
  peer.send("bye");
  // The peer closes right behind its last bytes, so the client may meet both together and must
  // still hand over the data first.
  peer.closeConnection();
  ASSERT_TRUE(tickUntil([&] { return seen(Kind::Closed); }));
  EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Data, Kind::Close, Kind::Closed}));
  EXPECT_EQ(events[0].data, "bye");
  EXPECT_EQ(client->state(), engine::TcpClient::State::Idle);
  EXPECT_FALSE(client->send("x"));
}

TEST_F(Tcp, ARefusedConnectionReportsCloseThenConnectFailure) {
  client->connect("127.0.0.1", rc_test::TcpTestPeer::refusedPort());
  ASSERT_TRUE(tickUntil([&] { return seen(Kind::ConnectFailure); }));
  // Close is reported even though the connection never came up, and it precedes the failure.
  EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Close, Kind::ConnectFailure}));
  EXPECT_EQ(client->state(), engine::TcpClient::State::Idle);
}

TEST_F(Tcp, ConnectingToAHostNameWorks) {
  client->connect("localhost", peer.port());
  ASSERT_TRUE(tickUntil([&] { return seen(Kind::Connected) || seen(Kind::ConnectFailure); }));
  // localhost may resolve to ::1 first; the peer listens on 127.0.0.1, which is tried next.
  EXPECT_EQ(kinds(), std::vector<Kind>{Kind::Connected});
}

TEST_F(Tcp, NoConnectionWithinTheConnectTimeoutIsAConnectFailure) {
  // A listener that never accepts and whose queue is full leaves new connections unanswered.
  asio::io_context io;
  // Port 0 lets the system pick a free one, read back through local_endpoint().
  asio::ip::tcp::acceptor full(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  full.listen(0);
  std::vector<std::unique_ptr<asio::ip::tcp::socket>> fillers;
  for (int i = 0; i < 4; ++i) {
    auto s = std::make_unique<asio::ip::tcp::socket>(io);
    // The connection attempt starts inside this call, so it takes up room in the queue although no
    // handler ever runs.
    s->async_connect(full.local_endpoint(), [](const asio::error_code&) {});  // io never runs
    // Destroying a socket would close it and could free its place in the queue, so all are kept to
    // the end of the test.
    fillers.push_back(std::move(s));
  }
  client->setConnectTimeout(0.3);
  // Taken before connect(), so the measured time cannot come out shorter than the 0.3 s timeout.
  const auto start = std::chrono::steady_clock::now();
  client->connect("127.0.0.1", full.local_endpoint().port());
  ASSERT_TRUE(tickUntil([&] { return seen(Kind::ConnectFailure); }));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Close, Kind::ConnectFailure}));
}

TEST_F(Tcp, TheOwnersCloseReportsCloseOnlyAndThePeerSeesIt) {
  connect();
  client->close();
  // No tick lies between, so the event must be reported from within close() itself.
  EXPECT_EQ(kinds(), std::vector<Kind>{Kind::Close});
  client->close();
  EXPECT_EQ(kinds(), std::vector<Kind>{Kind::Close}) << "an idle client stays silent";
  ASSERT_TRUE(rc_test::pumpUntil([&] { tick(); }, [&] { return peer.clientClosed(); }));
  // Gives a late Closed or a second Close the chance to show up before the list is compared again.
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_EQ(kinds(), std::vector<Kind>{Kind::Close});
}

TEST_F(Tcp, MoreThanTheReceiveLimitInOneTickDropsTheConnection) {
  client->setReceiveLimit(1024);
  connect();
  peer.send(std::string(800, 'a'));
  // The first 800 bytes must be handed over before more are sent. Arriving in one tick, the two
  // batches would make 1600 bytes and exceed the limit of 1024. Taken one by one, each stays below
  // it.
  ASSERT_TRUE(tickUntilData(800));
  peer.send(std::string(800, 'b'));
  ASSERT_TRUE(tickUntilData(1600));
  EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Data, Kind::Data})) << "handed-over bytes do not count";

  events.clear();
  peer.send(std::string(64 * 1024, 'c'));  // segments far above the limit
  ASSERT_TRUE(tickUntil([&] { return !events.empty(); }));
  // No Data event comes first: the bytes of the tick that broke the limit are not handed over.
  EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Close, Kind::Error}));
  EXPECT_EQ(client->state(), engine::TcpClient::State::Idle);
  ASSERT_TRUE(rc_test::pumpUntil([&] { tick(); }, [&] { return peer.clientClosed(); }));
}

TEST_F(Tcp, TheListenerMayDestroyTheClientOrReconnectFromAnEvent) {
  connect();
  client->setListener([this](const engine::TcpEvent& e) {
    events.push_back({e.kind, std::string(e.data)});
    // This destroys the client while it is still reporting. The Closed that normally follows a
    // peer's close must then not arrive.
    if (e.kind == Kind::Close) client.reset();  // what a chat reset does
  });
  peer.closeConnection();
  ASSERT_TRUE(tickUntil([&] { return client == nullptr; }));
  EXPECT_EQ(kinds(), std::vector<Kind>{Kind::Close}) << "a destroyed client reports nothing more";

  client = std::make_unique<engine::TcpClient>();
  events.clear();
  int attempts = 0;
  client->setListener([&](const engine::TcpEvent& e) {
    events.push_back({e.kind, std::string(e.data)});
    // Only the first Close reconnects, as `attempts` is 0 just once; a later one cannot start an
    // endless loop. The new attempt begins while the old one is still being reported, so a
    // ConnectFailure after it would seem to belong to the new attempt.
    if (e.kind == Kind::Close && attempts++ == 0) client->connect("127.0.0.1", peer.port());
  });
  client->connect("127.0.0.1", rc_test::TcpTestPeer::refusedPort());
  ASSERT_TRUE(tickUntil([&] { return seen(Kind::Connected); }));
  EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Close, Kind::Connected}))
      << "the failure of an attempt replaced on Close is not reported";
}

}  // namespace
