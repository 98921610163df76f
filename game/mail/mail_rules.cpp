/*
 * Reads mail data leniently and works out button meanings and gift positions. Lookup by position
 * goes through the same list function that the display uses, so both agree on what counts as an
 * empty list.
 */
#include "game/mail/mail_rules.h"

#include "engine/platform/loose.h"

namespace game::mail {

namespace loose = engine::loose;

json mailList(const json& data) {
  const json& messages = loose::field(data, "messages");
  return messages.is_array() ? messages : json::array();
}

std::optional<json> mailAt(const json& data, int position) {
  const json list = mailList(data);
  // The range is checked first because the cast of a position below 1 would wrap to a huge index.
  if (position < 1 || static_cast<size_t>(position) > list.size()) return std::nullopt;
  return list[static_cast<size_t>(position - 1)];
}

bool hasGifts(const json& mail) {
  const json& gift = loose::field(mail, "gift");
  return gift.is_array() && !gift.empty();
}

MailTag mailTag(int tag) {
  if (tag == kCloseTag) return MailTag::toScene;
  if (tag == 101 || tag == 103) return MailTag::read;
  if (tag % 2 == 0) return MailTag::backToList;
  return MailTag::none;
}

float giftShare(int k) { return 0.1f + 0.3f * static_cast<float>(k); }

std::string messageTitle(const json& mail) {
  const std::string sender = loose::idText(loose::field(mail, "send_name")).value_or("");
  return sender == "sys" ? "系统消息" : sender;
}

// Three gifts stand at 0.25, 0.5 and 0.75; without gifts the middle is returned.
float spreadShare(int k, int n) { return n <= 0 ? 0.5f : static_cast<float>(k + 1) / static_cast<float>(n + 1); }

}  // namespace game::mail
