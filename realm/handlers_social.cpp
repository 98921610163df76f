// The game server's friend methods: the friend list, the fuel gifts to friends and the removal
// of a friend, over the
// player's "social" part (players/<token>.d/social.json): {friends: [{user, has_send_gift}],
// friend_top}.
#include <string>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"

namespace realm {
namespace {

using nlohmann::json;
using shop_state::field;
using shop_state::text;

json& social_of(Player& player) {
  json& social = player.data["social"];
  if (!social.is_object()) social = json::object();
  if (!social["friends"].is_array()) social["friends"] = json::array();
  return social;
}

json* friend_entry(Player& player, const std::string& uid) {
  for (json& entry : social_of(player)["friends"]) {
    if (text(field(field(entry, "user"), "uid")) == uid) return &entry;
  }
  return nullptr;
}

// "friend.friends": data {friends, friend_len, friend_top}.
Reply friends(const Request&, Player& player) {
  json& social = social_of(player);
  const json& list = social["friends"];
  return Reply::ok({{"friends", list},
                    {"friend_len", list.size()},
                    {"friend_top", social.value("friend_top", 30)}});
}

// "friend.send_gift" {target_id}: one fuel gift to a friend, once until the next day.
Reply send_gift(const Request& request, Player& player) {
  json* entry = friend_entry(player, request.param("target_id"));
  if (!entry) return Reply::error("error_friend_target", "该玩家不是你的好友");
  if (field(*entry, "has_send_gift") == true) return Reply::error("error_friend_gift", "今天已经赠送过了");
  (*entry)["has_send_gift"] = true;
  return Reply::ok();
}

// "friend.send_gift_toall": a gift to every friend not given one yet; refused when none is left.
Reply send_gift_toall(const Request&, Player& player) {
  int given = 0;
  for (json& entry : social_of(player)["friends"]) {
    if (field(entry, "has_send_gift") == true) continue;
    entry["has_send_gift"] = true;
    ++given;
  }
  if (given == 0) return Reply::error("error_friend_gift", "已赠送完毕!");
  return Reply::ok();
}

// "friend.remove_friend" {target_id}: ends a friendship (every entry of that uid).
Reply remove_friend(const Request& request, Player& player) {
  const std::string target = request.param("target_id");
  json& list = social_of(player)["friends"];
  json kept = json::array();
  for (json& entry : list) {
    if (text(field(field(entry, "user"), "uid")) != target) kept.push_back(std::move(entry));
  }
  if (kept.size() == list.size()) return Reply::error("error_friend_target", "该玩家不是你的好友");
  list = std::move(kept);
  return Reply::ok();
}

}  // namespace

HandlerTable social_handlers() {
  return {
      {"friend.friends", friends},
      {"friend.send_gift", send_gift},
      {"friend.send_gift_toall", send_gift_toall},
      {"friend.remove_friend", remove_friend},
  };
}

}  // namespace realm
