// The friend list's rules without a screen: the count text, whether a gift is still due to some
// friend (the give-all button), and the removal of a friend by uid.
//
// A removal compares uids as text ("10002" and 10002 are the same friend), drops every entry of
// that uid (a duplicate goes too), and keeps every entry when no uid is given. The list's rows
// that stay keep their places on screen: its vertical offset moves by one row (140) after a
// removal.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace game::friends {

inline constexpr float kFriendRowHeight = 140;

// "%d/%d": the friends counted and the most the player may have.
std::string countText(long long count, const nlohmann::json& top);
// True when some entry of `friends` has `has_send_gift` false (absent counts as false).
bool giftDue(const nlohmann::json& friends);
// Drops the entries whose `user.uid` as text is `uid` (null: none); gives how many are left.
std::size_t removeFriend(nlohmann::json& friends, const nlohmann::json& uid);

}  // namespace game::friends
