/*
 * Works on loosely typed JSON, where a friend list that is no array gives false or 0 instead of
 * throwing.
 */
#include "game/friends/friend_list_rules.h"

#include "engine/platform/loose.h"

namespace game::friends {

namespace loose = engine::loose;

std::string countText(long long count, const nlohmann::json& top) {
  // A top that does not read as a number counts as 0, so 3 friends without one give "3/0".
  const long long most = loose::wholeNumber(loose::toNumber(top).value_or(0));
  return std::to_string(count) + "/" + std::to_string(most);
}

bool giftDue(const nlohmann::json& friends) {
  if (!friends.is_array()) return false;
  for (const nlohmann::json& entry : friends) {
    // Only the JSON boolean true counts as sent; a number 1 is still due. An empty list has
    // nothing due.
    if (loose::field(entry, "has_send_gift") != true) return true;
  }
  return false;
}

std::size_t removeFriend(nlohmann::json& friends, const nlohmann::json& uid) {
  if (!friends.is_array()) return 0;
  // Without a wanted text the filter is skipped, since comparing nothing with nothing would drop
  // the entries that have no uid.
  const std::optional<std::string> wanted = uid.is_null() ? std::nullopt : loose::idText(uid);
  if (wanted) {
    nlohmann::json kept = nlohmann::json::array();
    for (nlohmann::json& entry : friends) {
      if (loose::idText(loose::field(loose::field(entry, "user"), "uid")) != wanted) kept.push_back(std::move(entry));
    }
    friends = std::move(kept);
  }
  return friends.size();
}

}  // namespace game::friends
