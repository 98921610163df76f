// The chat protocol: `ChatMessage` records (JSON objects) framed as `ChatFrame`s on the TCP
// stream, "<xml><content>" + JSON + "</content></xml>", with no length prefix and no separator.
// The JSON is written with "/" as "\/" and raw UTF-8, so a frame's content never holds the
// closing tag, whatever the player typed.
//
// `ChatReceiver` cuts the incoming stream into frames and files each decoded record in the list
// of its channel (`pzrFlag`): "system" is filed as "world", a hello ("first") is never stored,
// each list keeps its last 20 records, oldest first. Its rules for a stream that is not only
// frames (each with a log line):
//   - text before the first "<content>" is dropped (the "</xml><xml>" between frames, but also
//     a stray "</content>", which would otherwise stall the stream for good);
//   - at most kChatMaxPending bytes may wait after the last whole frame; beyond that the buffer
//     is dropped and reading resumes at the next "<content>";
//   - a frame that does not decode, is no object, has no text `pzrFlag` or is a hello is dropped
//     and the stream goes on after its closing tag.
//
// `ChatSender` keeps the one outgoing record of a run: `game_id`, `league_id` and `vip` fixed,
// `uid` and `name` taken at the first send at which the player record has them and then kept,
// `lv`, `head_icon` and `combat` refreshed at every send, and `sendToUid`, `toName`, `msg` set
// for one send only. A field whose source is missing is left out.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::chat {

using json = nlohmann::json;

inline constexpr std::string_view kFrameHead = "<xml><content>";
inline constexpr std::string_view kFrameTail = "</content></xml>";
inline constexpr std::string_view kOpenTag = "<content>";
inline constexpr std::string_view kCloseTag = "</content>";
inline constexpr std::size_t kMessagesPerChannel = 20;
// The bytes that may wait after the last whole frame before the buffer is dropped.
inline constexpr std::size_t kChatMaxPending = 64 * 1024;

// The frame of one record: "<xml><content>" + JSON ("/" as "\/", raw UTF-8) + "</content></xml>".
std::string encodeFrame(const json& message);

class ChatReceiver {
 public:
  using Log = std::function<void(std::string_view)>;
  // By default the receiver logs through the game's log.
  ChatReceiver();

  void setLog(Log log) { log_ = std::move(log); }

  // Appends a chunk of the stream and files every complete frame in it. Gives each channel
  // that received records, once, in the order of their first record.
  std::vector<std::string> receive(std::string_view chunk);

  // The list of a channel (a JSON array, oldest first), made empty on first access.
  const json& list(std::string_view channel);
  // The list of a channel when it exists.
  const json* find(std::string_view channel) const;
  // Drops every list.
  void clearLists() { lists_.clear(); }
  // Replaces the lists by empty ones for the given channels.
  void resetLists(std::initializer_list<std::string_view> channels);
  // Drops what waits in the buffer.
  void clearBuffer();
  // The bytes waiting after the last whole frame.
  std::size_t pending() const { return buffer_.size() - head_; }

  // Files one decoded record: gives the channel filed under, or nothing when it is no object,
  // has no text `pzrFlag`, or is a hello.
  std::optional<std::string> file(json record);

 private:
  void log(std::string_view line) const;
  void dropBefore(std::size_t at);

  std::string buffer_;
  std::size_t head_ = 0;        // the first byte not yet cut
  std::size_t closeFrom_ = 0;   // where the search for the next closing tag resumes
  std::map<std::string, json, std::less<>> lists_;
  Log log_;
};

class ChatSender {
 public:
  ChatSender();
  // The frame of one message on `channel` (nothing: a hello, "first") from the player record
  // `user` (may be null); `toUid` (null: none) as given. A hello also carries the player's
  // `token` as "user_token" (when one is given): the chat server knows the player by it and
  // stamps the player's public id on what it relays; no other frame carries it. The per-send
  // fields are gone again afterwards.
  std::string compose(const json* user, const std::optional<std::string>& channel,
                      const std::optional<std::string>& text,
                      const json& toUid, const std::optional<std::string>& toName,
                      std::string_view token = {});
  // The record as it stands between sends.
  const json& record() const { return record_; }

 private:
  json record_;
};

}  // namespace game::chat
