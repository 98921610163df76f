/*
 * Maps a chat channel to its tab and turns the fields of a received record into short display
 * values. Each shown function looks its field up through member, which gives null for a non-object
 * or an absent key, and tests the type before reading, so a malformed record ends as an empty
 * string or null instead of a json type error.
 */
#include "game/chat/chat_rows.h"

#include "host/ui/utf8.h"

namespace game::chat {

namespace {

constexpr ChannelRoute kRoutes[] = {
    {"world", kWorldTab, "worldEnterClick", "worldDataChanged", kWorldTag},
    {"friend", kPersonalTab, "personnalEnterClick", "personnalDataChanged", kPersonalTag},
    {"gonghui", kGuildTab, "gonghuiEnterClick", "gonghuiDataChanged", 0},
};

const nlohmann::json* member(const nlohmann::json& message, const char* key) {
  if (!message.is_object()) return nullptr;
  auto it = message.find(key);
  return it == message.end() ? nullptr : &*it;
}

std::string cut(const nlohmann::json* value, std::size_t chars) {
  if (!value || !value->is_string()) return "";
  return std::string(host::utf8::prefix(value->get_ref<const std::string&>(), chars));
}

}  // namespace

// The pointer leads into a static table and stays valid for the whole run.
const ChannelRoute* routeOf(std::string_view channel) {
  for (const ChannelRoute& r : kRoutes) {
    if (channel == r.channel) return &r;
  }
  return nullptr;
}

bool scrollsToEnd(std::string_view channel, std::size_t records) {
  // "gonghui" scrolls even when empty; the others stay put at 3 records and scroll at 4.
  return channel == "gonghui" || records >= kScrollFrom;
}

std::string shownText(const nlohmann::json& message) { return cut(member(message, "msg"), kShownTextChars); }

std::string shownName(const nlohmann::json& message) { return cut(member(message, "name"), kShownNameChars); }

std::string shownLevel(const nlohmann::json& message) {
  const nlohmann::json* lv = member(message, "lv");
  if (!lv) return "";
  if (lv->is_number_integer()) return std::to_string(lv->get<long long>());
  if (lv->is_number_unsigned()) return std::to_string(lv->get<unsigned long long>());
  // A text level is cut to 8 characters; a fractional number such as 3.5 shows nothing.
  if (lv->is_string()) return cut(lv, 8);
  return "";
}

nlohmann::json shownHead(const nlohmann::json& message) {
  const nlohmann::json* head = member(message, "head_icon");
  // A floating-point number counts as unusable too.
  if (!head || !(head->is_number_integer() || head->is_number_unsigned() || head->is_string())) return nullptr;
  return *head;
}

}  // namespace game::chat
