/*
 * Packs chat messages into tagged frames and rebuilds them from a stream cut at arbitrary points.
 * `receive` appends a chunk, cuts out the whole frames, decodes their JSON and hands it to `file`,
 * which stores it in a list per channel; an unfinished frame waits in the buffer for the next
 * chunk. `head_` marks the first byte not yet consumed and `closeFrom_` where the search for a
 * closing tag resumes; both index into `buffer_` and must be moved with it. The sender keeps one
 * record across messages and frames it anew each time.
 */
#include "game/chat/chat_frame.h"

#include <algorithm>

#include "engine/platform/json.h"
#include "game/shared/debug.h"

namespace game::chat {

namespace {

// True when `text` holds nothing but the frame's outer tags (and blanks): the "</xml>" of the
// last frame and the "<xml>" of the next, which are dropped without a word.
bool onlyOuterTags(std::string_view text) {
  static constexpr std::string_view kTags[] = {"</xml>", "<xml>"};
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      ++i;
      continue;
    }
    bool matched = false;
    for (std::string_view tag : kTags) {
      if (text.substr(i, tag.size()) == tag) {
        i += tag.size();
        matched = true;
        break;
      }
    }
    if (!matched) return false;
  }
  return true;
}

// Where the text that may still begin a tag starts: the last "<" when fewer bytes than an
// opening tag follow it and no ">" closes it, else the end.
std::size_t tagStartAtEnd(std::string_view text) {
  const std::size_t lt = text.rfind('<');
  // An unfinished opening tag is shorter than the whole one, so a longer tail cannot be its start
  // and need not be kept.
  if (lt != std::string_view::npos && text.size() - lt < kOpenTag.size() &&
      text.find('>', lt) == std::string_view::npos) {
    return lt;
  }
  return text.size();
}

}  // namespace

std::string encodeFrame(const json& message) {
  // With slashes escaped, a text containing "</xml>" travels as "<\/xml>", so a search of the raw
  // bytes does not take it for a tag.
  const std::string body = engine::jsonEncode(message, {.escapeSlash = true});
  std::string frame;
  frame.reserve(kFrameHead.size() + body.size() + kFrameTail.size());
  frame.append(kFrameHead).append(body).append(kFrameTail);
  return frame;
}

ChatReceiver::ChatReceiver() = default;

void ChatReceiver::log(std::string_view line) const {
  if (log_) {
    log_(line);
  } else {
    cclog(line);
  }
}

const json& ChatReceiver::list(std::string_view channel) {
  auto it = lists_.find(channel);
  if (it == lists_.end()) it = lists_.emplace(std::string(channel), json::array()).first;
  return it->second;
}

const json* ChatReceiver::find(std::string_view channel) const {
  auto it = lists_.find(channel);
  return it == lists_.end() ? nullptr : &it->second;
}

void ChatReceiver::resetLists(std::initializer_list<std::string_view> channels) {
  lists_.clear();
  for (std::string_view c : channels) lists_.emplace(std::string(c), json::array());
}

void ChatReceiver::clearBuffer() {
  buffer_.clear();
  head_ = 0;
  closeFrom_ = 0;
}

void ChatReceiver::dropBefore(std::size_t at) {
  // Also keeps the unsigned subtraction below from wrapping.
  if (at <= head_) return;
  const std::string_view dropped(buffer_.data() + head_, at - head_);
  if (!onlyOuterTags(dropped)) {
    log("chat: " + std::to_string(dropped.size()) + " bytes outside a frame dropped");
  }
  head_ = at;
}

std::optional<std::string> ChatReceiver::file(json record) {
  if (!record.is_object()) {
    log("chat: a frame that is no object dropped");
    return std::nullopt;
  }
  auto flag = record.find("pzrFlag");
  if (flag == record.end() || !flag->is_string()) {
    log("chat: a frame without a channel dropped");
    return std::nullopt;
  }
  std::string channel = flag->get<std::string>();
  if (channel == "first") {
    log("chat: a hello frame dropped");
    return std::nullopt;
  }
  // System messages share the world list; the stored record keeps its own `pzrFlag`, so a reader
  // can still tell them apart.
  if (channel == "system") channel = "world";
  auto it = lists_.find(channel);
  if (it == lists_.end()) it = lists_.emplace(channel, json::array()).first;
  json& list = it->second;
  list.push_back(std::move(record));
  // The oldest message makes room for the one just appended.
  if (list.size() > kMessagesPerChannel) list.erase(list.begin());
  return channel;
}

std::vector<std::string> ChatReceiver::receive(std::string_view chunk) {
  std::vector<std::string> changed;
  buffer_.append(chunk);
  for (;;) {
    const std::string_view rest(buffer_.data() + head_, buffer_.size() - head_);
    const std::size_t open = rest.find(kOpenTag);
    if (open == std::string_view::npos) {
      // No frame begins here: keep only a tail that may be the start of a tag.
      dropBefore(head_ + tagStartAtEnd(rest));
      closeFrom_ = head_;
      break;
    }
    if (open > 0) {
      dropBefore(head_ + open);
      closeFrom_ = std::max(closeFrom_, head_);
    }
    const std::size_t bodyStart = head_ + kOpenTag.size();
    // Starts behind the opening tag and skips what an earlier call already searched.
    const std::size_t from = std::max(closeFrom_, bodyStart);
    const std::size_t close = buffer_.find(kCloseTag, from);
    if (close == std::string::npos) {
      // Tested only while the closing tag is missing: a large frame that is whole passes, but one
      // that never closes cannot grow the buffer without end.
      if (pending() > kChatMaxPending) {
        log("chat: " + std::to_string(pending()) + " bytes without a whole frame dropped");
        clearBuffer();
        break;
      }
      // Resume the search where a closing tag could still begin.
      closeFrom_ = buffer_.size() >= kCloseTag.size() - 1
                       ? std::max(bodyStart, buffer_.size() - (kCloseTag.size() - 1))
                       : bodyStart;
      break;
    }
    const std::string_view body(buffer_.data() + bodyStart, close - bodyStart);
    // Consumed before decoding, so a broken body is skipped and the loop goes on with the next
    // frame. `body` stays readable because the buffer is not cut until the loop ends.
    head_ = close + kCloseTag.size();
    closeFrom_ = head_;
    std::optional<json> decoded = engine::jsonDecode(body);
    if (!decoded) {
      log("chat: a frame that does not decode dropped");
      continue;
    }
    if (std::optional<std::string> channel = file(std::move(*decoded))) {
      // Names a channel once per call, in order of first arrival, however many messages it got.
      if (std::find(changed.begin(), changed.end(), *channel) == changed.end()) {
        changed.push_back(std::move(*channel));
      }
    }
  }
  // Keep only the bytes after the last cut.
  if (head_ > 0) {
    // One cut per call spares moving the remaining bytes after each frame. The offsets are then
    // rebased: with `head_` 100 and `closeFrom_` 130 the search resumes at 30.
    buffer_.erase(0, head_);
    closeFrom_ -= std::min(closeFrom_, head_);
    head_ = 0;
  }
  return changed;
}

ChatSender::ChatSender() {
  record_ = json::object();
  record_["game_id"] = "222";
  record_["league_id"] = "333";
  record_["vip"] = 0;
}

std::string ChatSender::compose(const json* user, const std::optional<std::string>& channel,
                                const std::optional<std::string>& text, const json& toUid,
                                const std::optional<std::string>& toName, std::string_view token) {
  const json empty = json::object();
  const json& status = user && user->is_object() ? *user : empty;
  auto from = [&](const char* key) -> const json* {
    auto it = status.find(key);
    return it == status.end() || it->is_null() ? nullptr : &*it;
  };
  // No channel means the hello frame, the kind that `ChatReceiver::file` drops.
  record_["pzrFlag"] = channel.value_or("first");
  // Taken once: the first non-null uid stays for the sender's lifetime, even if a later `user`
  // differs. The name below follows the same rule.
  if (!record_.contains("uid")) {
    if (const json* v = from("uid")) record_["uid"] = *v;
  }
  if (!record_.contains("name")) {
    if (const json* v = from("show_name")) record_["name"] = *v;
  }
  const std::pair<const char*, const char*> refreshed[] = {
      {"lv", "level"}, {"head_icon", "head_icon"}, {"combat", "combat"}};
  for (const auto& [field, source] : refreshed) {
    if (const json* v = from(source)) {
      record_[field] = *v;
    } else {
      // A value gone from the status must not linger from an earlier message.
      record_.erase(field);
    }
  }
  if (!toUid.is_null()) record_["sendToUid"] = toUid;
  if (toName) record_["toName"] = *toName;
  if (text) record_["msg"] = *text;
  if (!channel && !token.empty()) record_["user_token"] = std::string(token);
  std::string frame = encodeFrame(record_);
  // The record outlives the call, so these fields go once the frame is built; otherwise the next
  // message would repeat the recipient, the text or the token.
  record_.erase("user_token");
  record_.erase("sendToUid");
  record_.erase("toName");
  record_.erase("msg");
  return frame;
}

}  // namespace game::chat
