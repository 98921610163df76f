// The friends pages' rules over any reply part: each page keeps only its own sort, a sender's
// removal leaves no message of that sender and drops exactly what it says, the gift limit's
// answers agree with each other, a search gives a list, a request leaves no entry of that
// player, and a kept offset never lies above the top of a list at least as tall as its view.
#include <cmath>

#include "engine/platform/json.h"
#include "engine/platform/loose.h"
#include "game/friends/friend_messages_rules.h"
#include "game/friends/recommend_rules.h"

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace friends = game::friends;
  namespace loose = engine::loose;
  std::optional<nlohmann::json> value = engine::jsonDecode(rc_fuzz::text(data, size));
  if (!value) return 0;
  const nlohmann::json page = value->is_object() && value->contains("messages") ? *value : nlohmann::json{{"messages", *value}};
  for (const char* sort : {friends::kGiftSort, friends::kRequestSort}) {
    for (const nlohmann::json& m : friends::messagesOf(page, sort)) {
      if (loose::field(m, "sort") != sort) __builtin_trap();
    }
  }
  const friends::AcceptAll all = friends::acceptAllOf(page);
  const bool below = friends::belowGiftLimit(page);
  if ((all == friends::AcceptAll::limitTip) == below) __builtin_trap();
  if (all == friends::AcceptAll::send && friends::messagesOf(page, friends::kGiftSort).empty()) __builtin_trap();
  (void)friends::acceptedText(page);
  (void)friends::friendAddedText(page);
  (void)friends::cardOf(page);

  const nlohmann::json& messages = page["messages"];
  const nlohmann::json uid = messages.is_array() && !messages.empty() ? loose::field(messages[0], "send_uid") : nlohmann::json("1");
  nlohmann::json patched = page;
  const std::size_t before = messages.is_array() ? messages.size() : 0;
  const std::size_t dropped = friends::dropSender(patched, uid);
  if (!uid.is_null()) {
    const std::optional<std::string> gone = loose::idText(uid);
    const nlohmann::json& left = patched["messages"];
    if (left.is_array()) {
      if (left.size() + dropped != before) __builtin_trap();
      for (const nlohmann::json& m : left) {
        if (loose::idText(loose::field(m, "send_uid")) == gone) __builtin_trap();
      }
    }
  }

  const nlohmann::json found = friends::searchResult(*value);
  if (!found.is_array()) __builtin_trap();
  const nlohmann::json target = !found.empty() ? loose::field(loose::field(found[0], "user"), "uid") : nlohmann::json("1");
  const nlohmann::json kept = friends::getNewFriendsData(found, target);
  if (!kept.is_array() || kept.size() > found.size()) __builtin_trap();
  if (!target.is_null()) {
    for (const nlohmann::json& e : kept) {
      if (loose::idText(loose::field(loose::field(e, "user"), "uid")) == loose::idText(target)) __builtin_trap();
    }
  }
  const float view = static_cast<float>(size % 700);
  const float content = static_cast<float>(found.size() * 140);
  const float y = -static_cast<float>(size % 1000);
  if (auto offset = friends::keptOffset({0, y}, found.size(), view, content)) {
    if (found.size() <= 3) __builtin_trap();
    if (content >= view && offset->y < view - content) __builtin_trap();
  } else if (found.size() > 3) {
    __builtin_trap();
  }
  return 0;
}
