// What the chat pop and its tabs decide without a screen: the tab pop of a channel, the
// message a typed line becomes, the scroll after a refresh, and how a peer's record is shown.
//
// A peer's record is outside input shown as text: `msg`, `name` and `lv` go into plain
// TrueType labels (never the rich-text one), `msg` cut to 100 and `name` to 16 characters; a
// field of the wrong type shows nothing, and `head_icon` only selects a `role_head_icon` row
// (a number or a text; anything else shows no portrait).
#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game::chat {

inline constexpr const char* kChatPop = "pops.game_chat_pop";
inline constexpr const char* kWorldTab = "pops.game_chat_pop.chat_world";
inline constexpr const char* kPersonalTab = "pops.game_chat_pop.chat_personnal";
inline constexpr const char* kGuildTab = "pops.game_chat_pop.chat_gonghui";
inline constexpr int kWorldTag = 101;
inline constexpr int kPersonalTag = 102;
inline constexpr std::size_t kShownTextChars = 100;
inline constexpr std::size_t kShownNameChars = 16;
// The world and private tabs scroll to the end once they hold this many records.
inline constexpr std::size_t kScrollFrom = 4;

struct ChannelRoute {
  const char* channel;
  const char* tab;          // the tab pop showing it
  const char* enterMsg;     // what a typed line becomes on the pop's control
  const char* dataMsg;      // what the tab's control is told of a new list
  int tag;                  // the tab bar's tag (0: none)
};

// The route of a channel, or null for one the pop does not know.
const ChannelRoute* routeOf(std::string_view channel);

// Whether a refreshed tab of `channel` holding `records` scrolls to its end.
bool scrollsToEnd(std::string_view channel, std::size_t records);

// The shown texts of a peer's record ("" when the field is absent or of the wrong type).
std::string shownText(const nlohmann::json& message);
std::string shownName(const nlohmann::json& message);
std::string shownLevel(const nlohmann::json& message);
// The portrait key, or null when the record gives none usable.
nlohmann::json shownHead(const nlohmann::json& message);

}  // namespace game::chat
