// The game server's friend methods over the player's "social" part
// (players/<token>.d/social.json): the friend list and the fuel gifts to friends, the messages
// received (fuel gifts and friend requests) and their answers, the recommendations, the search
// by uid, the friend request and the removal of a friend.
//
// The part holds {friends: [{user, has_send_gift}], friend_top, messages: [message],
// accept_action_point, accept_action_point_top, players: [user], recommend: [uid]}. A message
// is {id, sort ("action_point", "add_friend" or another), send_uid, send_name, send_level,
// send_combat, send_head_icon[, send_online]}; its `is_friend` is worked out from the friend
// list each time it is sent, so a removal or an agreement shows at once. `players` are the
// realm's players who do not walk the town; `recommend` the uids the recommendations are drawn
// from (the realm's seeded generator shuffles them; an entry listed twice shows twice). A
// player is known when a realm account, a walker of the town, a friend or one of `players`
// has that uid.
//
// The gifts are daily: at the realm's day boundary every friend may be given one again and the
// count of gifts accepted starts from 0 (the part's `gift_day` stamp, rolled before every friend
// method). Accepting a gift adds one unit of fuel (`cmdr_energy`, sent back in user_status) and
// counts against the limit; accept-all takes the gifts in order while the limit allows and leaves the
// rest. Agreeing to a request makes the sender a friend (both ways when the sender is a player
// of the realm), refused when the list is full. A request to a realm player files an
// "add_friend" message at that player. Every method checks first and changes nothing when it
// refuses (an error status with the text the client shows).
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "realm/request/params.h"
#include "realm/rules/clock.h"

namespace realm {
namespace {

using nlohmann::json;
using shop_state::field;
using shop_state::number;
using shop_state::text;

constexpr const char* kGift = "action_point";
constexpr const char* kRequest = "add_friend";
constexpr double kGiftFuel = 1;
constexpr std::size_t kRecommendCount = 8;
// Message ids count up from 1 in each inbox.
constexpr long long kMaxMessageId = 999999999;

json& social_of(Player& player) {
  json& social = player.data["social"];
  if (!social.is_object()) social = json::object();
  for (const char* list : {"friends", "messages", "players", "recommend"}) {
    if (!social[list].is_array()) social[list] = json::array();
  }
  return social;
}

// A new day: the gifts given and accepted start again. Changes nothing on the stamp's own day,
// nor for a player without a friend part.
void roll_gift_day(const Request& request, Player& player) {
  auto it = player.data.find("social");
  if (it == player.data.end() || !it->is_object() || !roll_day(*it, "gift_day", request)) return;
  (*it)["accept_action_point"] = 0;
  if (auto friends = it->find("friends"); friends != it->end() && friends->is_array())
    for (json& entry : *friends)
      if (entry.is_object()) entry["has_send_gift"] = false;
}

// The player's public id; "" for a record without one (never the token, which is a secret).
std::string own_uid(Player& player) { return text(field(shop_state::user_status(player), "uid")); }

json* friend_entry(Player& player, const std::string& uid) {
  for (json& entry : social_of(player)["friends"]) {
    if (text(field(field(entry, "user"), "uid")) == uid) return &entry;
  }
  return nullptr;
}

// The user record a realm player shows to others.
json record_of_player(Player& other) {
  json& status = shop_state::user_status(other);
  json name = field(status, "show_name");
  if (!name.is_string()) name = field(other.data, "name");
  return {{"uid", own_uid(other)},
          {"name", name.is_string() ? name : json("")},
          {"level", number(field(status, "level"))},
          {"vip", number(field(status, "vip"))},
          {"combat", number(field(status, "combat"))},
          {"head_icon", number(field(status, "head_icon"))}};
}

Player* realm_player(const Request& request, const std::string& uid) {
  if (!request.world || uid.empty()) return nullptr;
  return request.world->by_uid(uid);
}

// The user record of a known player other than this one, or null.
json find_player(const Request& request, Player& player, const std::string& uid) {
  if (uid.empty() || uid == own_uid(player)) return nullptr;
  json& social = social_of(player);
  for (const json& entry : social["friends"]) {
    if (text(field(field(entry, "user"), "uid")) == uid) return field(entry, "user");
  }
  for (const json& user : social["players"]) {
    if (text(field(user, "uid")) == uid) return user;
  }
  const json& npcs = field(field(player.data, "town"), "npcs");
  if (npcs.is_array()) {
    for (const json& npc : npcs) {
      if (text(field(field(npc, "user"), "uid")) == uid) return field(npc, "user");
    }
  }
  if (Player* other = realm_player(request, uid)) return record_of_player(*other);
  return nullptr;
}

// The message data as the pages read it: messages with `is_friend`, the gift count and limit.
json message_data(Player& player) {
  json& social = social_of(player);
  json messages = json::array();
  for (const json& message : social["messages"]) {
    json shown = message;
    shown["is_friend"] = friend_entry(player, text(field(message, "send_uid"))) != nullptr;
    messages.push_back(std::move(shown));
  }
  return {{"messages", std::move(messages)},
          {"accept_action_point", number(field(social, "accept_action_point"))},
          {"accept_action_point_top", number(field(social, "accept_action_point_top"))}};
}

Reply message_reply(Player& player) {
  Reply reply = Reply::ok(message_data(player));
  reply.user_status = shop_state::user_status(player);
  return reply;
}

bool is_sort(const json& message, const char* sort) { return text(field(message, "sort")) == sort; }

// The friend-list entry of a request's sender.
json friend_from_message(const json& message) {
  json user = {{"uid", text(field(message, "send_uid"))},
               {"name", field(message, "send_name")},
               {"level", field(message, "send_level")},
               {"vip", 0},
               {"combat", field(message, "send_combat")},
               {"head_icon", field(message, "send_head_icon")}};
  if (field(message, "send_online").is_boolean()) user["online"] = field(message, "send_online");
  return {{"user", std::move(user)}, {"has_send_gift", false}};
}

void add_friend(Player& player, json entry) {
  const std::string uid = text(field(field(entry, "user"), "uid"));
  if (!friend_entry(player, uid)) social_of(player)["friends"].push_back(std::move(entry));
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
  stamp_day(social_of(player), "gift_day", request);
  return Reply::ok();
}

// "friend.send_gift_toall": a gift to every friend not given one yet; refused when none is left.
Reply send_gift_toall(const Request& request, Player& player) {
  int given = 0;
  for (json& entry : social_of(player)["friends"]) {
    if (field(entry, "has_send_gift") == true) continue;
    entry["has_send_gift"] = true;
    ++given;
  }
  if (given == 0) return Reply::error("error_friend_gift", "已赠送完毕!");
  stamp_day(social_of(player), "gift_day", request);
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

// "friend.messages": the message data.
Reply messages(const Request&, Player& player) { return message_reply(player); }

// Accepts the gifts at `positions` of the messages (in order) while the limit allows.
Reply accept_gifts(const Request& request, Player& player, std::vector<std::size_t> positions) {
  json& social = social_of(player);
  const double top = number(field(social, "accept_action_point_top"));
  double accepted = number(field(social, "accept_action_point"));
  if (accepted >= top) return Reply::error("error_friend_gift_limit", "领取次数已达到上限!");
  json& status = shop_state::user_status(player);
  json& list = social["messages"];
  std::vector<std::size_t> taken;
  for (std::size_t at : positions) {
    if (accepted >= top) break;
    accepted += 1;
    status["cmdr_energy"] = number(field(status, "cmdr_energy")) + kGiftFuel;
    taken.push_back(at);
  }
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) list.erase(*it);
  social["accept_action_point"] = accepted;
  stamp_day(social, "gift_day", request);
  return message_reply(player);
}

// Answers the requests at `positions` (in order): agreeing makes each sender a friend.
Reply answer_requests(const Request& request, Player& player, std::vector<std::size_t> positions, bool agree) {
  json& social = social_of(player);
  json& list = social["messages"];
  if (agree) {
    std::size_t newcomers = 0;
    for (std::size_t at : positions) {
      if (!friend_entry(player, text(field(list[at], "send_uid")))) ++newcomers;
    }
    const double top = number(social.value("friend_top", json(30)));
    if (static_cast<double>(social["friends"].size() + newcomers) > top) {
      return Reply::error("error_friend_full", "好友数量已达上限");
    }
    for (std::size_t at : positions) {
      add_friend(player, friend_from_message(list[at]));
      if (Player* other = realm_player(request, text(field(list[at], "send_uid")))) {
        add_friend(*other, {{"user", record_of_player(player)}, {"has_send_gift", false}});
      }
    }
  }
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) list.erase(*it);
  return message_reply(player);
}

// "friend.read_message": {accept_all_point = 1}, {message_id} of a gift, or {agree_friend = 1
// or 0 with message_id of a request or all_friend = 1}.
Reply read_message(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const bool answering = request.has("agree_friend");
  const bool agree = answering && n.flag("agree_friend");
  const bool allRequests = n.whole_or("all_friend", 0, 1, 0) == 1;
  const bool allGifts = n.whole_or("accept_all_point", 0, 1, 0) == 1;
  const long long messageId = n.whole_or("message_id", 1, kMaxMessageId, 0);  // 0: none named
  if (auto refused = n.refusal()) return *refused;
  const std::string id = messageId == 0 ? "" : request_params::key_text(messageId);
  const json& list = social_of(player)["messages"];
  auto positions_of = [&](const char* sort, const std::string& wanted) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (is_sort(list[i], sort) && (wanted.empty() || text(field(list[i], "id")) == wanted)) out.push_back(i);
    }
    return out;
  };
  if (answering) {
    std::vector<std::size_t> positions;
    if (allRequests) {
      positions = positions_of(kRequest, "");
      if (positions.empty()) return Reply::error("error_friend_message", "没有好友申请");
    } else {
      positions = id.empty() ? std::vector<std::size_t>{} : positions_of(kRequest, id);
      if (positions.empty()) return Reply::error("error_friend_message", "该消息不存在");
    }
    return answer_requests(request, player, std::move(positions), agree);
  }
  if (allGifts) {
    std::vector<std::size_t> positions = positions_of(kGift, "");
    if (positions.empty()) return Reply::error("error_friend_message", "没有可领取的燃料");
    return accept_gifts(request, player, std::move(positions));
  }
  std::vector<std::size_t> positions = id.empty() ? std::vector<std::size_t>{} : positions_of(kGift, id);
  if (positions.empty()) return Reply::error("error_friend_message", "该消息不存在");
  return accept_gifts(request, player, std::move(positions));
}

// "friend.recommend": {recommend_friends: [{user}]}, drawn from the part's `recommend` uids that
// are known players, not friends and not asked already, shuffled, at most kRecommendCount.
Reply recommend(const Request& request, Player& player) {
  json& social = social_of(player);
  const json& applied = field(player.data, "friend_applied");
  json candidates = json::array();
  for (const json& uid : social["recommend"]) {
    const std::string id = text(uid);
    if (friend_entry(player, id)) continue;
    if (applied.is_array() && std::find(applied.begin(), applied.end(), json(id)) != applied.end()) continue;
    json user = find_player(request, player, id);
    if (!user.is_null()) candidates.push_back({{"user", std::move(user)}});
  }
  if (request.world) std::shuffle(candidates.begin(), candidates.end(), request.world->rng);
  if (candidates.size() > kRecommendCount) candidates.erase(candidates.begin() + kRecommendCount, candidates.end());
  return Reply::ok({{"recommend_friends", std::move(candidates)}});
}

// "friend.search" {target_id}: {user: [{user}]} of the known player of that uid, or an empty
// list; an empty text is refused.
Reply search(const Request& request, Player& player) {
  const std::string target = request.param("target_id");
  if (target.empty()) return Reply::error("error_friend_search", "请输入正确的信息!");
  json found = json::array();
  json user = find_player(request, player, target);
  if (!user.is_null()) found.push_back({{"user", std::move(user)}});
  return Reply::ok({{"user", std::move(found)}});
}

// "friend.apply_friend" {target_id}: a request to a known player; an unknown id and the
// player's own are refused. A request to a realm player is filed at that player, once.
Reply apply_friend(const Request& request, Player& player) {
  const std::string target = request.param("target_id");
  if (target.empty() || target == own_uid(player)) {
    return Reply::error("error_friend_target", "不能向自己发送好友申请");
  }
  if (find_player(request, player, target).is_null()) return Reply::error("error_friend_target", "该玩家不存在");
  json& applied = player.data["friend_applied"];
  if (!applied.is_array()) applied = json::array();
  if (std::find(applied.begin(), applied.end(), json(target)) == applied.end()) applied.push_back(target);
  if (Player* other = realm_player(request, target)) {
    json& inbox = social_of(*other)["messages"];
    const std::string from = own_uid(player);
    const bool filed = std::any_of(inbox.begin(), inbox.end(), [&](const json& m) {
      return is_sort(m, kRequest) && text(field(m, "send_uid")) == from;
    });
    if (!filed) {
      long long next = 1;
      for (const json& m : inbox) next = std::max(next, static_cast<long long>(number(field(m, "id"))) + 1);
      const json me = record_of_player(player);
      inbox.push_back({{"id", next},
                       {"sort", kRequest},
                       {"send_uid", from},
                       {"send_name", me["name"]},
                       {"send_level", me["level"]},
                       {"send_combat", me["combat"]},
                       {"send_head_icon", me["head_icon"]},
                       {"send_online", true}});
    }
  }
  return Reply::ok();
}

}  // namespace

json social_alerts(const Request& request, Player& player) {
  roll_gift_day(request, player);
  const json data = message_data(player);
  bool gifts = false, requests = false;
  for (const json& message : data["messages"]) {
    gifts = gifts || is_sort(message, kGift);
    requests = requests || is_sort(message, kRequest);
  }
  const bool below = number(data["accept_action_point"]) < number(data["accept_action_point_top"]);
  return {{"friend_apply", requests ? 1 : 0}, {"friend_action_point", gifts && below ? 1 : 0}};
}

HandlerTable social_handlers() {
  HandlerTable table = {
      {"friend.friends", friends},
      {"friend.send_gift", send_gift},
      {"friend.send_gift_toall", send_gift_toall},
      {"friend.remove_friend", remove_friend},
      {"friend.messages", messages},
      {"friend.read_message", read_message},
      {"friend.recommend", recommend},
      {"friend.search", search},
      {"friend.apply_friend", apply_friend},
  };
  // Every friend method sees today's gifts.
  for (auto& [method, handler] : table) {
    handler = [inner = std::move(handler)](const Request& request, Player& player) {
      roll_gift_day(request, player);
      return inner(request, player);
    };
  }
  return table;
}

}  // namespace realm
