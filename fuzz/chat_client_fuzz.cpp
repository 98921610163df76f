// The chat from a mutated byte stream, end to end: the chat pop opens over a game with the
// sample configs and player, its model connects through the game's TCP client (ChatSocket over
// the engine's TcpClient) to a loopback peer of this process, and the peer writes the input's
// stream in chunks; the model cuts the frames and files the records, the pop routes them to its
// tab, and the tab's rows show them. Between chunks the input's control bytes switch tabs, start
// a private chat with the last record's sender and send a line. At the end the peer hangs up.
//
// Input: 4 bytes of chunk sizes and 4 bytes of actions, used in turn, then the stream (the
// frames "<xml><content>{...}</content></xml>" of the chat_frames target).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "fuzz/fuzz_game.h"
#include "game/chat/chat_model.h"
#include "game/chat/chat_rows.h"

namespace {

using nlohmann::json;

// The loopback peer: one listening socket for the process, on an ephemeral port.
struct Peer {
  int listener = -1;
  uint16_t port = 0;
  Peer() {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener, 4) != 0) std::abort();
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
  }
  // The connection the client made, waiting up to `ms`; -1 when none came.
  int accept(int ms) const {
    pollfd p{listener, POLLIN, 0};
    if (::poll(&p, 1, ms) != 1) return -1;
    return ::accept(listener, nullptr, nullptr);
  }
};

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// Drains what the client sent (its hello and lines), so its sends never block.
void drain(int fd) {
  char buf[4096];
  while (::recv(fd, buf, sizeof buf, MSG_DONTWAIT) > 0) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rc_fuzz::quiet();
  static const Peer peer;
  if (size < 8) return 0;
  // A connection left from an earlier input (one that came too late) is dropped.
  for (int stale = peer.accept(0); stale >= 0; stale = peer.accept(0)) ::close(stale);
  const uint8_t* sizes = data;
  const uint8_t* actions = data + 4;
  std::string_view stream = rc_fuzz::text(data + 8, size - 8);

  rc_fuzz::Game game;
  game.loadPlayer(rc_fuzz::samplePlayer());
  game.settings.set("chat_host", "127.0.0.1");
  game.settings.set("chat_port", peer.port);
  auto root = [&] { return game.ctx.framework.static_rootControl; };
  game.openBase();
  game.ctx.framework.openView(game::chat::kChatPop, game::makeParams(json{{"channel", "world"}}));
  // The connect goes out from the pop's model; the client's tick makes it.
  int fd = -1;
  for (int i = 0; i < 30 && fd < 0; ++i) {
    game.frame();
    fd = peer.accept(i < 5 ? 5 : 50);
  }
  if (fd < 0) return 0;  // no connection (the machine's loopback is refused): nothing to feed
  for (int i = 0; i < 6; ++i) game.frame();  // connected: the hello goes out

  size_t at = 0;
  for (size_t turn = 0; at < stream.size() && turn < 256; ++turn) {
    const size_t n = std::min<size_t>(stream.size() - at, 1 + sizes[turn % 4] * 13u);
    writeAll(fd, stream.substr(at, n));
    at += n;
    for (int i = 0; i < 4; ++i) game.frame();
    drain(fd);
    auto r = root();
    if (!r || !r->hasChild(game::chat::kChatPop)) break;
    switch (actions[turn % 4] % 6) {
      case 1: r->updateMsg("tab", game::chat::kWorldTag, game::chat::kChatPop); break;
      case 2: r->updateMsg("tab", game::chat::kPersonalTag, game::chat::kChatPop); break;
      case 3: {
        const json& world = game.ctx.chat_model->getDataByChannel("world");
        json uid = world.is_array() && !world.empty() && world.back().is_object() && world.back().contains("uid")
                       ? world.back()["uid"] : json("10002");
        r->updateMsg("privateChat", json{{"channel", "friend"}, {"friend_uid", uid}}, game::chat::kChatPop);
        break;
      }
      case 4: r->updateMsg("worldEnterClick", json{{"msg", "hi"}}, game::chat::kChatPop); break;
      case 5: r->updateMsg("personnalEnterClick", json{{"msg", "hi"}}, game::chat::kChatPop); break;
      default: break;
    }
    for (const char* channel : {"world", "friend", "gonghui"}) {
      const json& list = game.ctx.chat_model->getDataByChannel(channel);
      if (!list.is_array() || list.size() > game::chat::kMessagesPerChannel) __builtin_trap();
    }
  }
  ::close(fd);  // the peer hangs up: the model tears down and waits to reconnect
  for (int i = 0; i < 10; ++i) game.frame();
  return 0;
}
