// The tutorial and story-quest methods of the game server.
//
// The player's tutorial progress is user_status "guide" (team -> step, only ever rising); the current story quest
// is player.data "quest" {id, status} with status -1 offered, 0 accepted, 1 objective met. The
// quests follow each other by the `next` field of their `mission` row. A quest without a start
// building (`start_npc` absent or 0) is offered as accepted, since the client takes it without a
// visit and sends no "active_mission"; one without a finish building is handed in by the stage
// win that meets its objective (the win's "_mission_award"), since the client hands it in
// without a visit and sends no "misson_reward". A reply whose step or quest grants nothing
// carries no "reward", so the client's completion pop shows nothing. The story follows the
// tutorial: a player who never held a quest gets the chain's first one from the main page once
// the tutorial's first lessons are over (kStoryAfterGuideStep), since before that the
// tutorial's task boards and pointers hold the tracker the quest would share.
#include <algorithm>
#include <optional>
#include <set>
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
// The tutorial step of team 1 from which the story runs: past the town's last lesson of the
// first hour (after the first stages, the summon, the line-up and the star chest, its pointer
// to a hero's level-up, 605), the first step a road on from there reports (the skip's 606, the
// level-up's 610); from there the town's tutorial leaves the tracker to the story.
constexpr long long kStoryAfterGuideStep = 606;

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
// step's reward_show (none for a board row: its rewards are the tracker's announcement). Progress only moves forward, so each step pays once: the reached step sent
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
    Reply again = Reply::ok({{"drama_mission_reward", json::array()}});
    again.user_status = us;
    return again;
  }
  if (!us["guide"].is_object()) us["guide"] = json::object();
  us["guide"][team] = *step;

  const json* teamRows = row(config_table(request, "guide"), team);
  const json* stepRow = teamRows ? row(*teamRows, std::to_string(*step)) : nullptr;
  // A board row's rewards announce its task on the tracker; the step that completes the task
  // pays them, so a board reported pays nothing (else the task would pay twice).
  const bool board = stepRow && stepRow->contains("mission_board");
  const json rewards =
      stepRow && !board && stepRow->contains("reward_show") ? (*stepRow)["reward_show"] : json::array();
  CacheDelta delta;
  json data = {{"drama_mission_reward", rewards}};
  if (json bundle = grant(request, player, rewards, delta); !bundle.empty()) data["reward"] = std::move(bundle);
  Reply reply = Reply::ok(std::move(data));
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

const json* quest_row(const Request& request, Player& player) {
  const json& quest = player.data["quest"];
  return quest.is_object() ? row(config_table(request, "mission"), id_of(quest.value("id", json()))) : nullptr;
}

// The quest is open at the player's level (its `open_data`).
bool quest_open(const json& quest, Player& player) {
  return whole(user_status(player).value("level", json(1))) >= whole(quest.value("open_data", json(0)));
}

bool has_building(const json& quest, const char* which) { return whole(quest.value(which, json(0))) > 0; }

// Hands in the current quest: grants its row's reward and offers the next quest of the chain
// (accepted at once when it has no start building), or ends the chain. Gives {reward, mission},
// without "reward" when the row grants nothing.
json hand_in(const Request& request, Player& player, CacheDelta& delta) {
  const json& missions = config_table(request, "mission");
  const std::string id = id_of(player.data["quest"].value("id", json()));
  const json* quest = row(missions, id);
  json bundle = grant(request, player, quest ? quest->value("reward", json::array()) : json::array(), delta);
  const std::string next = quest ? id_of(quest->value("next", json())) : "";
  if (const json* following = next.empty() ? nullptr : row(missions, next)) {
    player.data["quest"] = {{"id", next}, {"status", has_building(*following, "start_npc") ? -1 : 0}};
  } else {
    player.data["quest"] = {{"id", id}, {"status", 2}};  // the chain is over
  }
  json award = {{"mission", quest_record(player)}};
  if (!bundle.empty()) award["reward"] = std::move(bundle);
  return award;
}

// "active_mission" {award_id}: takes the offered quest at its start building, once the player's
// level opens it.
Reply active_mission(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string id = request_params::key_text(n.whole("award_id", 1, kMaxQuestId));
  if (auto refused = n.refusal()) return *refused;
  const json* quest = quest_row(request, player);
  if (!quest_matches(player, id, -1) || !quest || !quest_open(*quest, player))
    return Reply::error("error_mission", "任务状态不符，无法接受");
  player.data["quest"]["status"] = 0;
  return Reply::ok({{"mission", quest_record(player)}});
}

// "misson_reward" {award_id}: hands in a quest whose objective is met at its finish building,
// grants its reward and offers the next quest of the chain.
Reply misson_reward(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string id = request_params::key_text(n.whole("award_id", 1, kMaxQuestId));
  if (auto refused = n.refusal()) return *refused;
  if (!quest_matches(player, id, 1)) return Reply::error("error_mission", "任务尚未完成，无法领奖");
  CacheDelta delta;
  Reply reply = Reply::ok(hand_in(request, player, delta));
  reply.user_status = user_status(player);
  if (!delta.empty()) reply.client_cache_update = delta.value();
  return reply;
}

// The chain's first quest: of the mission rows that no row names as its `next`, the one of the
// lowest id (empty when the table has none).
std::string first_quest(const json& missions) {
  if (!missions.is_object()) return "";
  std::set<std::string> named;
  for (const auto& [id, quest] : missions.items())
    if (quest.is_object()) named.insert(id_of(quest.value("next", json())));
  std::optional<long long> first;
  for (const auto& [id, quest] : missions.items()) {
    const std::optional<long long> key = request_params::whole_text(id, 1, kMaxQuestId);
    if (!key || !quest.is_object() || named.contains(id)) continue;
    if (!first || *key < *first) first = key;
  }
  return first ? std::to_string(*first) : "";
}

}  // namespace

void guide_resumed_at_login(const Request& request, Player& player) {
  json& us = user_status(player);
  if (!us.contains("guide") || !us["guide"].is_object()) return;
  for (auto& [team, step] : us["guide"].items()) {
    const json* teamRows = row(config_table(request, "guide"), team);
    const long long reached = whole(step);
    const json* stepRow = teamRows ? row(*teamRows, std::to_string(reached)) : nullptr;
    if (!stepRow || !stepRow->contains("resume_step")) continue;
    const auto resume = request_params::whole_text(id_of((*stepRow)["resume_step"]), 0, kMaxGuideStep);
    if (resume && *resume > reached) step = *resume;
  }
}

json story_quest_record(const Request& request, Player& player) {
  const json& progress = user_status(player).value("guide", json::object());
  const long long reached = progress.is_object() && progress.contains("1") ? whole(progress["1"]) : -1;
  // A quest ended keeps its record (status 2); only a player who never held one has none.
  if (!player.data.value("quest", json()).is_object() && reached >= kStoryAfterGuideStep) {
    const json& missions = config_table(request, "mission");
    if (const std::string id = first_quest(missions); !id.empty())
      player.data["quest"] = {{"id", id}, {"status", has_building(missions[id], "start_npc") ? -1 : 0}};
  }
  return quest_record(player);
}

json quest_record(Player& player) {
  const json& quest = player.data["quest"];
  if (!quest.is_object() || whole(quest.value("status", json())) > 1) return {{"result", json::object()}};
  const std::string id = id_of(quest.value("id", json()));
  if (id.empty()) return {{"result", json::object()}};
  return {{"result", {{id, {0, 0, whole(quest.value("status", json()))}}}}};
}

void quest_objective_met(const Request& request, Player& player) {
  const json* row = quest_row(request, player);
  json& quest = player.data["quest"];
  if (row && quest_open(*row, player) && whole(quest.value("status", json())) == 0) quest["status"] = 1;
}

json quest_handed_in_by_win(const Request& request, Player& player, CacheDelta& delta) {
  const json* row = quest_row(request, player);
  if (!row || has_building(*row, "finish_npc") || whole(player.data["quest"].value("status", json())) != 1)
    return nullptr;
  return hand_in(request, player, delta);
}

HandlerTable guide_handlers() {
  return {
      {"user.guide", user_guide},
      {"active.mission", active_mission},
      {"mission.reward", misson_reward},
  };
}

}  // namespace realm
