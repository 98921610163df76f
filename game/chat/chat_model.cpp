/*
 * Runs one chat connection at a time and turns its socket events into filed records. The scheduler
 * polls the TCP client, whose listener posts each event on the bus with the client's number; the
 * model receives it in onUpdateEvent, compares the number and then says hello, files the data or
 * arranges a new start. That state lives in socket_, clientNumber_ and onWork_: startUp sets them,
 * and reset has to run before startUp will open another connection.
 */
#include "game/chat/chat_model.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/scheduler.h"
#include "engine/platform/loose.h"
#include "engine/platform/settings.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/shared/debug.h"
#include "game/shared/trackback.h"

namespace game::chat {

// The listener and the tick both capture `this`, so the destructor has to take both away again.
ChatSocket::ChatSocket(engine::Scheduler& scheduler, EventDispatcher& events, std::uint64_t number)
    : scheduler_(scheduler), events_(events), number_(number) {
  client_.setConnectTimeout(kConnectTimeout);
  client_.setListener([this](const engine::TcpEvent& ev) {
    switch (ev.kind) {
      case engine::TcpEventKind::Connected: post(kTcpConnected); break;
      case engine::TcpEventKind::Data: post(kTcpData, ev.data); break;
      case engine::TcpEventKind::Close: post(kTcpClose); break;
      // The client dropping an overfull connection ends it like the peer would.
      case engine::TcpEventKind::Closed:
      case engine::TcpEventKind::Error: post(kTcpClosed); break;
      case engine::TcpEventKind::ConnectFailure: post(kTcpConnectFailure); break;
    }
  });
  tickId_ = scheduler_.schedule(this, guarded("chat socket tick", [this](float) { client_.tick(); }),
                                kPollPeriod);
}

ChatSocket::~ChatSocket() {
  // client_ is destroyed after this body, so with the listener emptied first, closing the
  // connection can no longer reach post().
  if (tickId_) scheduler_.unschedule(tickId_);
  client_.setListener({});
}

void ChatSocket::connect(const std::string& host, std::uint16_t port) { client_.connect(host, port); }

bool ChatSocket::send(std::string_view bytes) { return client_.send(bytes); }

void ChatSocket::post(const char* name, std::string_view data) {
  json ev = json::object();
  ev["client"] = number_;
  // Empty data leaves the key out, which is why onUpdateEvent looks it up with find. A chunk may
  // end inside a UTF-8 character: json stores the bytes unchecked, and only a dump would reject
  // them.
  if (!data.empty()) ev["data"] = std::string(data);
  events_.dipatchEvent(name, std::move(ev));
}

ChatModel::ChatModel(AppContext& ctx) : ctx_(ctx) {}

// reset() cannot be used here: it calls shared_from_this, which throws once the last shared owner
// is gone.
ChatModel::~ChatModel() { socket_.reset(); }

void ChatModel::startUp() {
  if (onWork_) return;
  receiver_.clearLists();
  onWork_ = true;
  socket_ = std::make_unique<ChatSocket>(ctx_.engine.director.getScheduler(), ctx_.events,
                                         ++clientNumber_);
  EventListenerPtr self = shared_from_this();
  // Registered before connect, so that an event raised early already finds the model listening.
  for (const char* name : {kTcpData, kTcpClose, kTcpClosed, kTcpConnected, kTcpConnectFailure}) {
    ctx_.events.registerEvent(name, self);
  }
  const std::string host = ctx_.engine.settings.getString("chat_host", kDefaultChatHost);
  double port = ctx_.engine.settings.getNumber("chat_port", kDefaultChatPort);
  // The negated test also catches NaN, for which both comparisons are false. A port of 0 or 70000
  // becomes 9998 too, which keeps the cast below in range.
  if (!(port >= 1 && port <= 65535)) port = kDefaultChatPort;
  socket_->connect(host, static_cast<std::uint16_t>(port));
}

void ChatModel::sendMsg(const std::optional<std::string>& channel, const std::optional<std::string>& text,
                        const json& toUid, const std::optional<std::string>& toName) {
  JsonPtr user = ctx_.game_data ? ctx_.game_data->getUserStatusData() : nullptr;
  const std::string_view token = !channel && ctx_.game_url ? std::string_view(ctx_.game_url->USER_TOKEN)
                                                            : std::string_view();
  // Composed even while not connected, so a dropped message can still fix the sender's `uid` and
  // `name`.
  std::string frame = sender_.compose(user.get(), channel, text, toUid, toName, token);
  if (socket_ && socket_->isConnected()) socket_->send(frame);
}

void ChatModel::destroy() {
  reset();
  receiver_.resetLists({"world", "league", "friend"});
}

void ChatModel::reset() {
  ctx_.events.unRegisterAllEvent(shared_from_this());
  socket_.reset();  // its close reaches nobody: the model listens no more, and the number is gone
  receiver_.clearBuffer();
  onWork_ = false;
}

void ChatModel::onUpdateEvent(const std::string& name, const json& data) {
  // The timer fires while no socket is held, so it must be answered before the check below, which
  // would discard it.
  if (name == kReconnectTimer) {
    startUp();
    return;
  }
  // An event of a client this model no longer holds.
  const json* number = data.is_object() && data.contains("client") ? &data["client"] : nullptr;
  // The sign is tested before the unsigned read, since -1 would otherwise turn into a huge number.
  if (!socket_ || !number || !number->is_number_integer() || number->get<std::int64_t>() < 0 ||
      number->get<std::uint64_t>() != clientNumber_) {
    return;
  }
  if (name == kTcpConnected) {
    sayHello();
  } else if (name == kTcpData) {
    auto text = data.find("data");
    if (text != data.end() && text->is_string()) handleData(text->get_ref<const std::string&>());
  } else if (name == kTcpClose || name == kTcpClosed || name == kTcpConnectFailure) {
    reset();
    // This has to follow reset(), which unregisters everything the model listens to, the timer
    // included.
    ctx_.events.registerTimeEvent(kReconnectTimer, kReconnectDelay, shared_from_this(), false);
  }
}

void ChatModel::handleData(std::string_view chunk) {
  // The whole chunk is filed before the first notice goes out, so a listener reading the list sees
  // all of its records.
  for (std::string& channel : receiver_.receive(chunk)) notify(kDataChanged, json(std::move(channel)));
}

void ChatModel::notify(const std::string& name, json data) { ctx_.events.dipatchEvent(name, std::move(data)); }

}  // namespace game::chat
