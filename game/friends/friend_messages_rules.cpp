/*
 * Picks the messages a page shows, decides what accept-all and a gift's card lead to, and takes a
 * sender's messages out, all on the page's JSON. The count text and the limit check read the same
 * two fields through numberAt, so they agree on odd values. Only dropSender changes the data;
 * messagesOf gives copies, so its result has to be fetched again after a removal.
 */
#include "game/friends/friend_messages_rules.h"

#include "engine/platform/loose.h"

namespace game::friends {

namespace loose = engine::loose;

namespace {

double numberAt(const nlohmann::json& data, std::string_view key) {
  return loose::toNumber(loose::field(data, key)).value_or(0);
}

std::string wholeText(double value) { return std::to_string(loose::wholeNumber(value)); }

}  // namespace

nlohmann::json messagesOf(const nlohmann::json& data, const char* sort) {
  nlohmann::json out = nlohmann::json::array();
  const nlohmann::json& messages = loose::field(data, "messages");
  if (!messages.is_array()) return out;
  for (const nlohmann::json& message : messages) {
    const nlohmann::json& kind = loose::field(message, "sort");
    // get_ref throws on a value of another type, so is_string has to come first.
    if (kind.is_string() && kind.get_ref<const std::string&>() == sort) out.push_back(message);
  }
  return out;
}

std::string acceptedText(const nlohmann::json& data) {
  return wholeText(numberAt(data, "accept_action_point")) + "/" + wholeText(numberAt(data, "accept_action_point_top"));
}

bool belowGiftLimit(const nlohmann::json& data) {
  // Strictly below: 30 of 30 is false, and so is 0 of 0, which is what data without either field
  // gives.
  return numberAt(data, "accept_action_point") < numberAt(data, "accept_action_point_top");
}

AcceptAll acceptAllOf(const nlohmann::json& data) {
  // The limit is tested first, so once it is reached the tip is the answer even with no gift
  // waiting.
  if (!belowGiftLimit(data)) return AcceptAll::limitTip;
  return messagesOf(data, kGiftSort).empty() ? AcceptAll::nothing : AcceptAll::send;
}

CardKind cardOf(const nlohmann::json& message) {
  const nlohmann::json& known = loose::field(message, "is_friend");
  if (!known.is_boolean()) return CardKind::none;
  return known.get<bool>() ? CardKind::friendCard : CardKind::strangerCard;
}

std::size_t dropSender(nlohmann::json& data, const nlohmann::json& uid) {
  if (uid.is_null() || !data.is_object()) return 0;
  auto it = data.find("messages");
  if (it == data.end() || !it->is_array()) return 0;
  const std::optional<std::string> wanted = loose::idText(uid);
  nlohmann::json kept = nlohmann::json::array();
  for (nlohmann::json& message : *it) {
    if (loose::idText(loose::field(message, "send_uid")) != wanted) kept.push_back(std::move(message));
  }
  // Counted before the move below, after which the old size is gone: 5 messages with 3 kept give
  // 2.
  const std::size_t dropped = it->size() - kept.size();
  *it = std::move(kept);
  return dropped;
}

std::string friendAddedText(const nlohmann::json& request) {
  const nlohmann::json& name = loose::field(request, "send_name");
  const std::string shown = name.is_string() || name.is_number() ? loose::idText(name).value_or("") : "";
  return "您已成功添加" + shown + "为好友!";
}

}  // namespace game::friends
