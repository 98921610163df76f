#include "host/base/ndk_helper.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/director.h"
#include "engine/platform/json.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "engine/platform/shared_instance.h"

namespace host {

namespace {

constexpr std::string_view kAccountKey = "bridge_account_id";
constexpr std::string_view kVideoCompleted = "videoCompleted";
constexpr std::string_view kNoneReply = "\"none\"";

bool ownerAlive(const std::weak_ptr<const void>& owner, bool owned) {
  return !owned || !owner.expired();
}

std::string freshAccountId() {
  std::random_device rd;
  std::uint64_t v = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  return fmt::format("desk{:016x}", v);
}

}  // namespace

NDKHelper& NDKHelper::shared() { return engine::SharedInstance<NDKHelper>::get(); }

void NDKHelper::resetShared() { engine::SharedInstance<NDKHelper>::reset(); }

NDKHelper::NDKHelper(engine::Settings* settings, engine::UserDefault* prefs)
    : settings_(settings), prefs_(prefs) {
  queueBroadcast(std::string(kVideoCompleted), "{}", videoDelay());
}

NDKHelper::~NDKHelper() = default;

engine::Settings& NDKHelper::settings() const {
  return settings_ != nullptr ? *settings_ : engine::Settings::shared();
}

engine::UserDefault& NDKHelper::prefs() const {
  return prefs_ != nullptr ? *prefs_ : engine::UserDefault::shared();
}

double NDKHelper::videoDelay() const {
  double d = settings().getNumber("bridge_video_delay", kDefaultVideoDelay);
  return d > 0 ? d : 0;
}

std::string NDKHelper::accountId() {
  std::string id = settings().getString(kAccountKey);
  if (!id.empty()) return id;
  engine::UserDefault& store = prefs();
  id = store.getStringForKey(kAccountKey);
  if (id.empty()) {
    id = freshAccountId();
    store.setStringForKey(kAccountKey, id);
    if (!store.flush()) engine::logLine("bridge: the account id could not be stored");
  }
  return id;
}

void NDKHelper::queueReply(ReplyHandler fn, const std::weak_ptr<const void>& owner, bool owned,
                           std::string text) {
  Delivery d{now_, nextSeq_++, Kind::Reply, std::move(text), {}, std::move(fn), owner, owned};
  queue_.push_back(std::move(d));
}

void NDKHelper::queueBroadcast(std::string name, std::string payload, double due) {
  Delivery d{due, nextSeq_++, Kind::Broadcast, std::move(payload), std::move(name), {}, {}, false};
  queue_.push_back(std::move(d));
}

void NDKHelper::sendMessageToNative(std::string_view name, std::string_view json,
                                    ReplyHandler reply, const Owner& owner) {
  if (sendObserver_) sendObserver_(name, json);
  const bool owned = owner != nullptr;
  std::weak_ptr<const void> weak = owner;
  if (name == "logIn") {
    if (reply)
      queueReply(std::move(reply), weak, owned, engine::jsonEncode({{"uid", accountId()}}));
  } else if (name == "userLogout") {
    if (reply) logoutRegistrations_.push_back({std::move(reply), std::move(weak), owned});
  } else if (name == "playVelkorVideo") {
    queueBroadcast(std::string(kVideoCompleted), "{}", now_ + videoDelay());
    if (reply) queueReply(std::move(reply), weak, owned, std::string(kNoneReply));
  } else if (name == "exitGame") {
    if (exitHook_)
      exitHook_();
    else
      engine::Director::shared().stop();
    if (reply) queueReply(std::move(reply), weak, owned, std::string(kNoneReply));
  } else if (reply) {
    queueReply(std::move(reply), weak, owned, std::string(kNoneReply));
  }
}

NDKHelper::ListenerId NDKHelper::listenNativeMessage(std::string_view name, Listener listener,
                                                     const Owner& owner) {
  if (name.empty() || !listener) return 0;
  ListenerId id = nextListenerId_++;
  listeners_.push_back(std::make_shared<ListenerEntry>(
      ListenerEntry{id, std::string(name), std::move(listener), owner, owner != nullptr}));
  return id;
}

void NDKHelper::removeListener(ListenerId id) {
  auto it = std::find_if(listeners_.begin(), listeners_.end(),
                         [id](const auto& e) { return e->id == id; });
  if (it == listeners_.end()) return;
  (*it)->removed = true;
  listeners_.erase(it);
}

void NDKHelper::triggerLogout(std::string_view payload) {
  std::erase_if(logoutRegistrations_,
                [](const Registration& r) { return !ownerAlive(r.owner, r.owned); });
  for (const Registration& r : logoutRegistrations_)
    queueReply(r.fn, r.owner, r.owned, std::string(payload));
}

void NDKHelper::broadcast(std::string_view name, std::string_view payload) {
  queueBroadcast(std::string(name), std::string(payload), now_);
}

void NDKHelper::deliverBroadcast(const std::string& name, const std::string& payload) {
  // Listeners of dead owners are dropped; the ones of this name are taken first, so a listener
  // added by one of them waits for the next broadcast and a removed one is skipped.
  std::vector<std::shared_ptr<ListenerEntry>> targets;
  std::erase_if(listeners_, [&](const std::shared_ptr<ListenerEntry>& e) {
    if (!ownerAlive(e->owner, e->owned)) {
      e->removed = true;
      return true;
    }
    if (e->name == name) targets.push_back(e);
    return false;
  });
  const std::uint64_t generation = generation_;
  for (const auto& e : targets) {
    if (generation != generation_) return;
    if (e->removed || !ownerAlive(e->owner, e->owned)) continue;
    e->fn(payload);
  }
}

void NDKHelper::tick(float dt) {
  now_ += dt;
  if (std::none_of(queue_.begin(), queue_.end(), [&](const Delivery& d) { return d.due <= now_; }))
    return;
  // Take what is due now; anything queued while it runs waits for the next tick.
  std::vector<Delivery> due;
  auto split = std::stable_partition(queue_.begin(), queue_.end(),
                                     [&](const Delivery& d) { return d.due > now_; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(queue_.end()));
  queue_.erase(split, queue_.end());
  std::sort(due.begin(), due.end(), [](const Delivery& a, const Delivery& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  const std::uint64_t generation = generation_;
  for (Delivery& d : due) {
    if (generation != generation_) return;  // cleared by a handler: the rest is void
    if (d.kind == Kind::Reply) {
      if (d.reply && ownerAlive(d.owner, d.owned)) d.reply(d.text);
    } else {
      deliverBroadcast(d.name, d.text);
    }
  }
}

void NDKHelper::clear() {
  ++generation_;
  for (const auto& e : listeners_) e->removed = true;
  listeners_.clear();
  logoutRegistrations_.clear();
  queue_.clear();
}

void NDKHelper::restart() {
  clear();
  queueBroadcast(std::string(kVideoCompleted), "{}", now_ + videoDelay());
}

}  // namespace host
