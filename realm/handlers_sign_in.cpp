// Daily sign-in, mail and activation codes on the game server.
//
// Sign-in: the player's record "sign_in" keeps the loop day (`score`, from 1 over the rows of
// config `daily_award_loop`), the realm day (UTC+8 of the player's server clock) of the last
// daily claim, the luxury days claimed, the realm day of the last luxury claim, whether the
// player has recharged and the recharge's amount. Today's claim token is "<day>-<score>" while
// today is unclaimed; a claim must send it. The day after a claim the loop moves on one day (from
// the last row back to 1). A luxury day is claimable (`coin_status` 1) once the player has
// recharged, once a day, until the rows of `month_award_coin` are done. A claim grants the row's
// first award, times the `vip_extra` multiplier when the player's VIP reaches its level. A claim
// without the token, a second claim, or a luxury claim at status 0 is refused and grants nothing.
//
// Mail: the record "mail" holds {messages: [{id, title, content, gift, send_name}]}; a read
// (its `message_id` a whole number)
// grants the mail's gifts once and removes it, and answers the new list with what it granted;
// an unknown id is refused.
//
// Codes: each sample code text names one row of config `code`; the record "codes" lists the row
// ids the player has used. A code is matched exactly as it arrives (the request's decoded value),
// used once per player; an unknown or used code is refused. The texts live only here, never in a
// config table the client downloads.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "realm/player_state.h"
#include "realm/request/params.h"

namespace realm {
namespace {

using nlohmann::json;
using namespace shop_state;

constexpr double kUtc8 = 8 * 3600;
constexpr double kDay = 86400;

// The sample activation codes: text -> config `code` row.
const std::map<std::string, std::string, std::less<>>& sample_codes() {
  static const std::map<std::string, std::string, std::less<>> codes = {
      {"ROBOT-2026", "1"}, {"新兵 礼包", "2"}, {"ab c-1", "3"}};
  return codes;
}

double wall_clock() {
  return static_cast<double>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

long long realm_day(Player& player) {
  const double t = number(field(user_status(player), "server_time"));
  return static_cast<long long>(std::floor(((t > 0 ? t : wall_clock()) + kUtc8) / kDay));
}

json& sign_of(Player& player) {
  json& sign = player.data["sign_in"];
  if (!sign.is_object()) sign = json::object();
  for (const char* key : {"score", "coin_days", "coin_pay_rmb"})
    if (!sign.contains(key)) sign[key] = key == std::string("score") ? 1 : 0;
  for (const char* key : {"daily_day", "coin_day"})
    if (!sign.contains(key)) sign[key] = -1;
  if (!sign.contains("recharged")) sign["recharged"] = false;
  return sign;
}

// Moves the loop on a day when the last claim was on an earlier day.
void roll_day(const Request& request, Player& player) {
  json& sign = sign_of(player);
  const double claimed = number(sign["daily_day"]);
  if (claimed < 0 || claimed >= static_cast<double>(realm_day(player))) return;
  const double rows = static_cast<double>(std::max<size_t>(1, config(request, "daily_award_loop").size()));
  const double score = number(sign["score"]);
  sign["score"] = score >= rows ? 1 : score + 1;
  sign["daily_day"] = -1;
}

std::string daily_token(Player& player) {
  json& sign = sign_of(player);
  if (number(sign["daily_day"]) >= 0) return "";
  return std::to_string(realm_day(player)) + "-" + std::to_string(static_cast<long long>(number(sign["score"])));
}

int coin_status(const Request* request, Player& player) {
  json& sign = sign_of(player);
  const json& recharged = sign["recharged"];
  if (!(recharged.is_boolean() ? recharged.get<bool>() : number(recharged) != 0)) return 0;
  if (number(sign["coin_day"]) == static_cast<double>(realm_day(player))) return 0;
  if (request && number(sign["coin_days"]) >= static_cast<double>(config(*request, "month_award_coin").size())) return 0;
  return 1;
}

// Grants the row's first award, times the VIP multiplier the player reaches.
void grant_row(const Request& request, Player& player, const json& row, Grant& grant) {
  const json& award = field(row, "award");
  if (!award.is_array() || award.empty()) return;
  double times = 1;
  const json& extra = field(row, "vip_extra");
  if (extra.is_array() && !extra.empty() && extra[0].is_array() && extra[0].size() >= 2 &&
      number(field(user_status(player), "vip")) >= number(extra[0][0]))
    times = std::max(1.0, number(extra[0][1]));
  grant_tuple(request, player, award[0], times, grant);
}

json sign_record(const Request& request, Player& player) {
  json& sign = sign_of(player);
  json data = {{"score", sign["score"]}, {"coin_days", sign["coin_days"]}, {"coin_status", coin_status(&request, player)},
               {"coin_pay_rmb", sign["coin_pay_rmb"]}};
  const std::string token = daily_token(player);
  data["reward"] = token.empty() ? json::array() : json::array({token});
  return data;
}

Reply all_reward(const Request& request, Player& player) {
  roll_day(request, player);
  Reply reply = Reply::ok(sign_record(request, player));
  reply.user_status = user_status(player);
  return reply;
}

Reply get_daily_reward(const Request& request, Player& player) {
  roll_day(request, player);
  const std::string token = daily_token(player);
  if (token.empty()) return Reply::error("error_signed", "今日已签到");
  if (request.param("reward") != token) return Reply::error("error_token", "签到信息已过期");
  json& sign = sign_of(player);
  const std::string day = std::to_string(static_cast<long long>(number(sign["score"])));
  Grant grant;
  grant_row(request, player, field(config(request, "daily_award_loop"), day), grant);
  sign["daily_day"] = realm_day(player);
  Reply reply = Reply::ok({{"reward", grant.bundle}});
  return grant.finish(player, reply);
}

Reply get_coin_award(const Request& request, Player& player) {
  if (coin_status(&request, player) == 0) return Reply::error("error_recharge", "充值后才能领取豪华签到奖励");
  json& sign = sign_of(player);
  const double next = number(sign["coin_days"]) + 1;
  Grant grant;
  grant_row(request, player, field(config(request, "month_award_coin"), std::to_string(static_cast<long long>(next))), grant);
  sign["coin_days"] = next;
  sign["coin_day"] = realm_day(player);
  Reply reply = Reply::ok({{"reward", grant.bundle},
                           {"coin_status", coin_status(&request, player)},
                           {"coin_days", sign["coin_days"]},
                           {"coin_pay_rmb", sign["coin_pay_rmb"]}});
  return grant.finish(player, reply);
}

// ---- Mail -------------------------------------------------------------------------------

json& mails_of(Player& player) {
  json& mail = player.data["mail"];
  if (!mail.is_object()) mail = json::object();
  if (!mail["messages"].is_array()) mail["messages"] = json::array();
  return mail["messages"];
}

Reply notify_messages(const Request&, Player& player) { return Reply::ok({{"messages", mails_of(player)}}); }

Reply notify_read(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string id = request_params::key_text(n.whole("message_id", 1, 999999999999LL));
  if (auto refused = n.refusal()) return *refused;
  json& mails = mails_of(player);
  auto it = std::find_if(mails.begin(), mails.end(), [&](const json& m) { return text(field(m, "id")) == id; });
  if (it == mails.end()) return Reply::error("error_message", "邮件不存在");
  const json gifts = field(*it, "gift");
  // A gift the player cannot take whole (a count out of range, a full bag) leaves the mail.
  if (auto refused = grant_refusal(player, gifts)) return *refused;
  Grant grant;
  if (gifts.is_array())
    for (const json& tuple : gifts) grant_tuple(request, player, tuple, 1, grant);
  mails.erase(it);
  Reply reply = Reply::ok({{"messages", mails}, {"reward", grant.bundle}});
  return grant.finish(player, reply);
}

// ---- Codes ------------------------------------------------------------------------------

json& codes_of(Player& player) {
  json& codes = player.data["codes"];
  if (!codes.is_array()) codes = json::array();
  return codes;
}

Reply code_index(const Request&, Player& player) { return Reply::ok({{"codes", codes_of(player)}}); }

Reply code_use_code(const Request& request, Player& player) {
  const auto found = sample_codes().find(request.param("code"));
  if (found == sample_codes().end() || !field(config(request, "code"), found->second).is_object())
    return Reply::error("error_code", "激活码无效");
  json& used = codes_of(player);
  if (std::find(used.begin(), used.end(), json(found->second)) != used.end())
    return Reply::error("error_code_used", "激活码已使用");
  const json& rewards = field(field(config(request, "code"), found->second), "reward");
  if (auto refused = grant_refusal(player, rewards)) return *refused;
  Grant grant;
  if (rewards.is_array())
    for (const json& tuple : rewards) grant_tuple(request, player, tuple, 1, grant);
  used.push_back(found->second);
  Reply reply = Reply::ok({{"codes", used}, {"reward", grant.bundle}});
  return grant.finish(player, reply);
}

}  // namespace

json sign_in_alerts(Player& player) {
  json& sign = sign_of(player);
  const bool unclaimed = number(sign["daily_day"]) < 0 || number(sign["daily_day"]) < static_cast<double>(realm_day(player));
  return {{"daily_award", unclaimed ? 1 : 0}, {"coin_status", coin_status(nullptr, player)},
          {"notify", static_cast<long long>(mails_of(player).size())}};
}

void sign_in_test_recharge(Player& player, double rmb) {
  json& sign = sign_of(player);
  sign["recharged"] = true;
  sign["coin_pay_rmb"] = number(sign["coin_pay_rmb"]) + rmb;
}

HandlerTable sign_in_handlers() {
  return {
      {"daily_award.all_reward", all_reward},
      {"reward.get_daily_reward", get_daily_reward},
      {"reward.get_coin_award", get_coin_award},
      {"notify.messages", notify_messages},
      {"notify.read", notify_read},
      {"code.index", code_index},
      {"code.use_code", code_use_code},
  };
}

}  // namespace realm
