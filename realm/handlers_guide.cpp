// The tutorial and story-quest methods of the game server.
//
// The player's tutorial progress is user_status "guide" (team -> step, only ever rising); the current story quest
// is player.data "quest" {id, status} with status -1 offered, 0 accepted, 1 objective met. The
// quests follow each other by the `next` field of their `mission` row.
#include <algorithm>
#include <string>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "realm/player_state.h"
#include "realm/record/config_tables.h"
#include "realm/record/numbers.h"
#include "realm/request/params.h"
#include "realm/rules/player_level.h"

namespace realm {
namespace {

using json = nlohmann::json;
using record_numbers::whole;

constexpr long long kMaxGuideStep = 1000000;
// Quest ids of the mission table.
constexpr long long kMaxQuestId = 99999999;

const json* row(const json& t, const std::string& key) {
  auto it = t.find(key);
  return it != t.end() && it->is_object() ? &*it : nullptr;
}

json& user_status(Player& player) {
  json& us = player.data["user_status"];
  if (!us.is_object()) us = json::object();
  return us;
}


std::string id_of(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  return "";
}

// Grants a list of reward tuples [type, id, count], every type the client shows (cards, pieces,
// items, money, diamonds, energy, experience through the level rule, honour:
// shop_state::grant_tuple). Returns the reward bundle; the state delta goes into `delta`.
json grant(const Request& request, Player& player, const json& tuples, CacheDelta& delta) {
  shop_state::Grant granted;
  shop_state::grant_list(request, player, tuples, granted);
  delta.merge(granted.delta);
  return granted.bundle;
}

// A team of the tutorial config ("guide") or of its team table ("guide_team").
bool known_team(const Request& request, const std::string& team) {
  return row(config_table(request, "guide"), team) || row(config_table(request, "guide_team"), team);
}

// "user_guide" {guide_team, guide_id}: moves the team's progress on to the step and grants the
// step's reward_show. Progress only moves forward, so each step pays once: the reached step sent
// again (a dialogue of the reached step reports it once more) is answered with nothing paid and
// nothing changed; a step behind it is refused, as are an unknown team and a step that is no
// whole number in 0..kMaxGuideStep (the progress stays as it was).
Reply user_guide(const Request& request, Player& player) {
  const std::string team = request.param("guide_team");
  const auto step = request_params::whole_text(request.param("guide_id"), 0, kMaxGuideStep);
  if (team.empty() || !known_team(request, team) || !step)
    return Reply::error("error_guide", "引导参数错误");
  json& us = user_status(player);
  const json& progress = us.contains("guide") && us["guide"].is_object() ? us["guide"] : json::object();
  const long long reached = progress.contains(team) ? whole(progress[team]) : -1;
  if (*step < reached) return Reply::error("error_guide_done", "引导步骤已完成");
  if (*step == reached) {
    Reply again = Reply::ok({{"reward", json::object()}, {"drama_mission_reward", json::array()}});
    again.user_status = us;
    return again;
  }
  if (!us["guide"].is_object()) us["guide"] = json::object();
  us["guide"][team] = *step;

  const json* teamRows = row(config_table(request, "guide"), team);
  const json* stepRow = teamRows ? row(*teamRows, std::to_string(*step)) : nullptr;
  const json rewards = stepRow && stepRow->contains("reward_show") ? (*stepRow)["reward_show"] : json::array();
  CacheDelta delta;
  Reply reply = Reply::ok({{"reward", grant(request, player, rewards, delta)}, {"drama_mission_reward", rewards}});
  reply.user_status = us;
  if (!delta.empty()) reply.client_cache_update = delta.value();
  return reply;
}

// Refuses an action on a quest that is not the current one or not in the status it needs.
bool quest_matches(Player& player, const std::string& id, long long status) {
  const json& quest = player.data["quest"];
  return quest.is_object() && id_of(quest.value("id", json())) == id &&
         whole(quest.value("status", json())) == status;
}

// "active_mission" {award_id}: takes the offered quest.
Reply active_mission(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string id = request_params::key_text(n.whole("award_id", 1, kMaxQuestId));
  if (auto refused = n.refusal()) return *refused;
  if (!quest_matches(player, id, -1)) return Reply::error("error_mission", "任务状态不符，无法接受");
  player.data["quest"]["status"] = 0;
  return Reply::ok({{"mission", quest_record(player)}});
}

// "misson_reward" {award_id}: hands in a quest whose objective is met, grants its reward and
// offers the next quest of the chain.
Reply misson_reward(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string id = request_params::key_text(n.whole("award_id", 1, kMaxQuestId));
  if (auto refused = n.refusal()) return *refused;
  if (!quest_matches(player, id, 1)) return Reply::error("error_mission", "任务尚未完成，无法领奖");
  const json& missions = config_table(request, "mission");
  const json* quest = row(missions, id);
  CacheDelta delta;
  json bundle = grant(request, player, quest ? quest->value("reward", json::array()) : json::array(), delta);
  const std::string next = quest ? id_of(quest->value("next", json())) : "";
  if (!next.empty() && row(missions, next)) {
    player.data["quest"] = {{"id", next}, {"status", -1}};
  } else {
    player.data["quest"] = {{"id", id}, {"status", 2}};  // the chain is over
  }
  Reply reply = Reply::ok({{"reward", bundle}, {"mission", quest_record(player)}});
  reply.user_status = user_status(player);
  if (!delta.empty()) reply.client_cache_update = delta.value();
  return reply;
}

}  // namespace

json quest_record(Player& player) {
  const json& quest = player.data["quest"];
  if (!quest.is_object() || whole(quest.value("status", json())) > 1) return {{"result", json::object()}};
  const std::string id = id_of(quest.value("id", json()));
  if (id.empty()) return {{"result", json::object()}};
  return {{"result", {{id, {0, 0, whole(quest.value("status", json()))}}}}};
}

void quest_objective_met(Player& player) {
  json& quest = player.data["quest"];
  if (quest.is_object() && whole(quest.value("status", json())) == 0) quest["status"] = 1;
}

HandlerTable guide_handlers() {
  return {
      {"user.guide", user_guide},
      {"active.mission", active_mission},
      {"mission.reward", misson_reward},
  };
}

}  // namespace realm
