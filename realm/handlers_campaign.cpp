// The campaign on the game server: one campaign record per player (player.data "campaign", the
// shape the client caches as "mapinfo"), read by "chapter_info" and written by every campaign
// method and by a won stage battle.
//
// Methods: `forward.get_record` (the record, with `config_star_count` summed over the player's
// faction), `forward.sweep` (a won difficulty swept `times` over: tickets (item 33), attempts
// and energy checked and taken; one bundle per sweep, the experience walked through the levels
// of config "role"), `forward.receive_clear_sweep` (buys back a stage's attempts while `pay`
// row "11" allows another reset today, for its coin price; the resets of every stage start again
// at the realm's day boundary), `forward.world_reward` and the chapter chest claim ({reward_id} a
// whole number; only a reached, unclaimed threshold of a chapter the player has entered; the
// reward granted; a refusal writes nothing).
//
// `campaign_battle_won` is what the stage battle's end calls on a win: the difficulty counts
// an attempt and lights its star, a first win moves `next_stage_id` (and `next_chapter` at a
// chapter's end) and opens the next stage, and a win on the current quest's objective stage
// meets the quest's objective. It pays what the stage's rows name and nothing else: one or two
// of the stage's `loot_show` items (the enemies' reward, drawn as a sweep draws them), the
// difficulty's `chapter_battle` `reward_money` and `reward_role_exp`, and on the difficulty's
// first win its `reward_first_show` (the battle's reward).
#include <algorithm>
#include <string>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "realm/record/numbers.h"
#include "realm/request/params.h"
#include "realm/rules/clock.h"
#include "realm/rules/player_level.h"

namespace realm {

using nlohmann::json;
using namespace shop_state;
using record_numbers::whole;

namespace {

json& record(Player& player) {
  json& r = player.data["campaign"];
  if (!r.is_object()) r = json::object();
  if (!r["map_info"].is_object()) r["map_info"] = json::object();
  for (const char* list : {"world_reward", "chapter_reward"})
    if (!r[list].is_array()) r[list] = json::array();
  return r;
}

bool listHas(const json& list, long long id) {
  return list.is_array() && std::any_of(list.begin(), list.end(), [id](const json& v) { return whole(v, -1) == id; });
}

// The chapter row and the stage id a request's chapter and stage_step name; empty when unknown.
struct StageRef {
  std::string chapter;
  std::string stage;
  int difficulty = -1;  // diffculty_step
  const json* chapterRow = nullptr;
  const json* stageRow = nullptr;
};

StageRef stage_of(const Request& request) {
  StageRef ref;
  const auto chapter = request_params::whole_text(request.param("chapter"), 1, 999999);
  if (!chapter) return ref;
  ref.chapter = request_params::key_text(*chapter);
  const json& row = field(config(request, "chapter"), ref.chapter);
  if (!row.is_object()) return ref;
  const json& team = field(row, "stage_team");
  const auto step = request_params::whole_text(request.param("stage_step"), 0, 99);
  const auto diff = request_params::whole_text(request.param("diffculty_step"), 0, 9);
  if (!team.is_array() || !step || static_cast<size_t>(*step) >= team.size() || !diff) return ref;
  ref.chapterRow = &row;
  ref.stage = text(team[static_cast<size_t>(*step)]);
  const json& stageRow = field(config(request, "chapter_stage"), ref.stage);
  if (stageRow.is_object()) ref.stageRow = &stageRow;
  ref.difficulty = static_cast<int>(*diff);
  return ref;
}

int attempts_used(const json& dict) {
  int used = 0;
  if (dict.is_object())
    for (const json& v : dict) used += std::max<long long>(0, whole(v, -1));
  return used;
}

// A faction's chapters in order (numeric ids).
std::vector<std::string> faction_chapters(const Request& request, long long role) {
  std::vector<std::pair<long long, std::string>> keyed;
  const json& table = config(request, "chapter");
  for (auto it = table.begin(); it != table.end(); ++it)
    if (whole(field(it.value(), "camp")) == role) keyed.emplace_back(whole(json(it.key())), it.key());
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> out;
  for (auto& k : keyed) out.push_back(k.second);
  return out;
}

// The player's faction chapters in order.
std::vector<std::string> faction_chapters(const Request& request, Player& player) {
  return faction_chapters(request, whole(field(user_status(player), "role"), 1));
}

// The chapter entry of a reached chapter, or null: a refused request adds no entry.
json* reached_entry(Player& player, const std::string& chapter) {
  json& map = record(player)["map_info"];
  auto it = map.find(chapter);
  return it != map.end() && it->is_object() ? &*it : nullptr;
}

// The stage's attempts of a reached chapter entry ({difficulty: attempts}), or null.
json* stage_attempts(json& entry, const std::string& stage) {
  auto stages = entry.find("stage");
  if (stages == entry.end() || !stages->is_object()) return nullptr;
  auto it = stages->find(stage);
  return it != stages->end() && it->is_object() ? &*it : nullptr;
}

// The record with today's sweep resets: on a new day every stage may be reset again.
json& record_today(const Request& request, Player& player) {
  json& rec = record(player);
  if (roll_day(rec, "sweep_reset_day", request)) {
    for (auto& [chapter, entry] : rec["map_info"].items())
      if (entry.is_object() && entry.contains("clear_sweep_log")) entry["clear_sweep_log"] = json::object();
  }
  return rec;
}

// The chapter_battle row of the stage's difficulty (a null value when there is none).
const json& battle_row(const Request& request, const StageRef& ref) {
  const json& team = field(*ref.stageRow, "battle_team");
  if (!team.is_array() || ref.difficulty < 0 || static_cast<size_t>(ref.difficulty) >= team.size())
    return field(json::object(), "");
  return field(config(request, "chapter_battle"), text(team[static_cast<size_t>(ref.difficulty)]));
}

// What one won attempt of a stage drops: one or two of the items its `loot_show` lists (the
// possible drops the stage pop shows), drawn with the realm's generator; nothing when it lists
// no item.
json draw_drops(const Request& request, const json& stageRow) {
  json items = json::array();
  const json& loot = field(stageRow, "loot_show");
  std::vector<std::string> pool;
  if (loot.is_array())
    for (const json& t : loot)
      if (t.is_array() && t.size() >= 3 && whole(t[0]) == 3) pool.push_back(text(t[1]));
  if (pool.empty()) return items;
  const int drops = request.world ? 1 + static_cast<int>(request.world->rng() % 2) : 1;
  for (int d = 0; d < drops; ++d) items.push_back(pool[request.world ? request.world->rng() % pool.size() : 0]);
  return items;
}

Reply get_record(const Request& request, Player& player) {
  json data = record_today(request, player);
  data.erase("sweep_reset_day");
  long long stars = 0;
  for (const std::string& id : faction_chapters(request, player))
    stars += whole(field(field(config(request, "chapter"), id), "stars"));
  data["config_star_count"] = stars;
  return Reply::ok(std::move(data));
}

Reply sweep(const Request& request, Player& player) {
  StageRef ref = stage_of(request);
  const auto times = request_params::whole_text(request.param("times"), 1, 10);
  if (!ref.stageRow || !times) return Reply::error("error_sweep", "扫荡参数错误");
  json* reached = reached_entry(player, ref.chapter);
  json* attempts = reached ? stage_attempts(*reached, ref.stage) : nullptr;
  const std::string key = std::to_string(ref.difficulty);
  if (!attempts || !attempts->contains(key) || whole((*attempts)[key], -1) < 0)
    return Reply::error("error_sweep_locked", "该难度尚未通关");
  json& entry = *reached;
  json& dict = *attempts;
  const long long left = whole(field(*ref.stageRow, "max_sweep")) - attempts_used(dict);
  if (left < *times) return Reply::error("error_sweep_times", "挑战次数不足");
  if (owned_count(player, "33") < static_cast<double>(*times)) return Reply::error("error_sweep_ticket", "扫荡券不足");
  json& status = user_status(player);
  const double energy = number(field(*ref.stageRow, "need_energy")) * static_cast<double>(*times);
  if (number(field(status, "action_point")) < energy) return Reply::error("error_energy", "体力不足");

  const json& battleRow = battle_row(request, ref);
  Grant grant;
  take_items(player, "33", static_cast<double>(*times));
  json touched = {{"33", true}};
  status["action_point"] = number(field(status, "action_point")) - energy;
  const double money = number(field(battleRow, "reward_money"));
  const double exp = number(field(battleRow, "reward_role_exp"));
  json bundles = json::array();
  for (long long i = 0; i < *times; ++i) {
    json items = draw_drops(request, *ref.stageRow);
    for (const json& item : items) {
      add_items(player, text(item), 1);
      touched[text(item)] = true;
    }
    bundles.push_back({{"money", money}, {"exp", exp}, {"item", items}, {"cards", json::array()}, {"equip", json::array()}});
  }
  status["money"] = number(field(status, "money")) + money * static_cast<double>(*times);
  const json expPlayer = gain_player_experience(request, player, exp * static_cast<double>(*times), grant.delta);
  dict[key] = record_numbers::saturating_add(whole(dict[key]), *times);
  // One delta for every item the sweep touched (deltas of one part replace each other).
  json stacks = json::object();
  const json& held = player_state(player)["items"];
  for (auto it = touched.begin(); it != touched.end(); ++it)
    stacks[it.key()] = held.contains(it.key()) ? held[it.key()] : json::array();
  grant.delta.merge(set_items(player, stacks));
  Reply reply = Reply::ok({{"rewards", bundles},
                           {"battle_reward", {{"reward_exp_player", expPlayer}}},
                           {"map_info", {{ref.chapter, entry}}}});
  return grant.finish(player, reply);
}

Reply clear_sweep(const Request& request, Player& player) {
  StageRef ref = stage_of(request);
  if (!ref.stageRow) return Reply::error("error_stage", "关卡不存在");
  json& rec = record_today(request, player);
  json* reached = reached_entry(player, ref.chapter);
  json* attempts = reached ? stage_attempts(*reached, ref.stage) : nullptr;
  if (!attempts) return Reply::error("error_stage_locked", "关卡尚未开启");
  json& entry = *reached;
  const long long bought = whole(field(field(entry, "clear_sweep_log"), ref.stage));
  const json& prices = field(field(config(request, "pay"), "11"), "coin");
  if (!prices.is_array() || bought < 0 || bought >= static_cast<long long>(prices.size()))
    return Reply::error("error_reset_used", "今日重置次数已用完");
  const double price = number(prices[static_cast<size_t>(bought)]);
  json& status = user_status(player);
  if (number(field(status, "coin")) < price) return Reply::error("error_funds", "钻石不足");
  status["coin"] = number(field(status, "coin")) - price;
  // Every won difficulty keeps its star and gets its attempts back.
  for (auto& v : *attempts) if (whole(v, -1) > 0) v = 0;
  if (!entry["clear_sweep_log"].is_object()) entry["clear_sweep_log"] = json::object();
  entry["clear_sweep_log"][ref.stage] = bought + 1;
  stamp_day(rec, "sweep_reset_day", request);
  Reply reply = Reply::ok({{"map_info", {{ref.chapter, entry}}}});
  reply.user_status = status;
  return reply;
}

Reply chapter_reward(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const long long rid = n.whole("reward_id", 1, 999999999);
  if (auto refused = n.refusal()) return *refused;
  const json& row = field(config(request, "integration_chapter"), request_params::key_text(rid));
  if (!row.is_object()) return Reply::error("error_reward", "奖励不存在");
  const std::string chapter = text(field(row, "chapter_id"));
  // Read without writing: a refused claim adds no chapter entry.
  const json& seen = field(field(field(player.data, "campaign"), "map_info"), chapter);
  if (!seen.is_object()) return Reply::error("error_reward_stars", "星数不足");
  if (listHas(field(field(player.data, "campaign"), "chapter_reward"), rid))
    return Reply::error("error_reward_claimed", "奖励已领取");
  if (whole(field(seen, "cur_star")) < whole(field(row, "top"))) return Reply::error("error_reward_stars", "星数不足");
  json& rec = record(player);
  json& entry = rec["map_info"][chapter];
  if (!entry["reward"].is_array()) entry["reward"] = json::array();
  entry["reward"].push_back(rid);
  rec["chapter_reward"].push_back(rid);
  Grant grant;
  Reply reply = Reply::ok({{"map_info", {{chapter, entry}}},
                           {"chapter_reward", rec["chapter_reward"]},
                           {"reward", grant_list(request, player, field(row, "reward"), grant)}});
  return grant.finish(player, reply);
}

Reply world_reward(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const long long rid = n.whole("reward_id", 1, 999999999);
  if (auto refused = n.refusal()) return *refused;
  const json& row = field(config(request, "integration_world"), request_params::key_text(rid));
  if (!row.is_object()) return Reply::error("error_reward", "奖励不存在");
  json& rec = record(player);
  if (listHas(rec["world_reward"], rid)) return Reply::error("error_reward_claimed", "奖励已领取");
  if (whole(field(rec, "cur_star_count")) < whole(field(row, "top"))) return Reply::error("error_reward_stars", "星数不足");
  rec["world_reward"].push_back(rid);
  Grant grant;
  Reply reply = Reply::ok({{"world_reward", rec["world_reward"]},
                           {"reward", grant_list(request, player, field(row, "reward"), grant)}});
  return grant.finish(player, reply);
}

// The stage a battle names (chapter, stage_step, diffculty_step, page), its numbers read
// strictly: a refusal for a bad number, a stage not in the chapter's list or a difficulty the
// stage does not have.
std::optional<Reply> battle_stage(const Request& request, StageRef* ref) {
  request_params::Numbers n(request);
  const long long chapter = n.whole("chapter", 1, 999999);
  const long long step = n.whole("stage_step", 0, 99);
  const long long difficulty = n.whole("diffculty_step", 0, 9);
  n.whole_or("page", 0, 99, 0);
  if (auto refused = n.refusal()) return refused;
  ref->chapter = request_params::key_text(chapter);
  const json& row = field(config(request, "chapter"), ref->chapter);
  const json& team = field(row, "stage_team");
  if (!team.is_array() || static_cast<size_t>(step) >= team.size()) return Reply::error("error_stage", "关卡不存在");
  ref->chapterRow = &row;
  ref->stage = text(team[static_cast<size_t>(step)]);
  const json& stageRow = field(config(request, "chapter_stage"), ref->stage);
  const json& battles = field(stageRow, "battle_team");
  if (!stageRow.is_object() || !battles.is_array() || static_cast<size_t>(difficulty) >= battles.size())
    return Reply::error("error_stage", "关卡不存在");
  ref->stageRow = &stageRow;
  ref->difficulty = static_cast<int>(difficulty);
  return std::nullopt;
}

// The stage's difficulties in the player's record (null when the stage is not reached), read
// without adding anything to the record.
const json& reached_difficulties(const Player& player, const StageRef& ref) {
  const json& chapters = field(field(player.data, "campaign"), "map_info");
  return field(field(field(chapters, ref.chapter), "stage"), ref.stage);
}

}  // namespace

json new_campaign(const Request& request, int role) {
  json rec = {{"cur_star_count", 0}, {"world_reward", json::array()}, {"chapter_reward", json::array()},
              {"map_info", json::object()}};
  const std::vector<std::string> chapters = faction_chapters(request, role);
  if (chapters.empty()) return rec;
  const std::string& chapter = chapters.front();
  const json& stages = field(field(config(request, "chapter"), chapter), "stage_team");
  if (!stages.is_array() || stages.empty()) return rec;
  const std::string stage = text(stages[0]);
  rec["next_chapter"] = whole(json(chapter));
  rec["next_stage_id"] = whole(json(stage));
  rec["max_chapter"] = rec["next_chapter"];
  rec["max_stage_id"] = rec["next_stage_id"];
  json entry = {{"stage", {{stage, {{"0", -1}}}}}, {"cur_star", 0}, {"reward", json::array()},
                {"clear_sweep_log", json::object()}};
  rec["map_info"][chapter] = std::move(entry);
  return rec;
}

std::optional<Reply> campaign_battle_refusal(const Request& request, Player& player, json* named, json* fightIds) {
  StageRef ref;
  if (auto refused = battle_stage(request, &ref)) return refused;
  const json& dict = reached_difficulties(player, ref);
  const std::string key = std::to_string(ref.difficulty);
  if (!dict.is_object() || !dict.contains(key)) return Reply::error("error_stage_locked", "关卡尚未开启");
  if (attempts_used(dict) >= whole(field(*ref.stageRow, "max_sweep"))) return Reply::error("error_sweep_times", "挑战次数不足");
  if (number(field(field(player.data, "user_status"), "action_point")) < number(field(*ref.stageRow, "need_energy")))
    return Reply::error("error_energy", "体力不足");
  if (named) *named = {{"chapter", ref.chapter}, {"stage", ref.stage}, {"difficulty", ref.difficulty}};
  if (fightIds) {
    const json& team = field(*ref.stageRow, "battle_team");
    *fightIds = field(field(config(request, "chapter_battle"), text(team[static_cast<size_t>(ref.difficulty)])), "fight_ids");
  }
  return std::nullopt;
}

json campaign_battle_won(const Request& request, Player& player, CacheDelta& delta) {
  StageRef ref;
  if (battle_stage(request, &ref)) return nullptr;
  json& rec = record(player);
  json& status = user_status(player);
  status["action_point"] = number(field(status, "action_point")) - number(field(*ref.stageRow, "need_energy"));
  json& entry = rec["map_info"][ref.chapter];
  if (!entry.is_object()) entry = {{"stage", json::object()}, {"cur_star", 0}, {"reward", json::array()}};
  json& dict = entry["stage"][ref.stage];
  const std::string key = std::to_string(ref.difficulty);
  if (!dict.is_object() || !dict.contains(key)) return nullptr;  // a locked difficulty wins nothing
  const bool first = whole(dict[key], -1) < 0;
  dict[key] = record_numbers::saturating_add(std::max<long long>(0, whole(dict[key], -1)), 1);
  if (first) {
    entry["cur_star"] = record_numbers::saturating_add(whole(field(entry, "cur_star")), 1);
    rec["cur_star_count"] = record_numbers::saturating_add(whole(field(rec, "cur_star_count")), 1);
    // The next difficulty of this stage opens.
    const json& team = field(*ref.stageRow, "battle_team");
    const std::string harder = std::to_string(ref.difficulty + 1);
    if (team.is_array() && static_cast<size_t>(ref.difficulty + 1) < team.size() && !dict.contains(harder)) dict[harder] = -1;
  }
  if (first && ref.stage == text(field(rec, "next_stage_id"))) {
    const json& stages = field(*ref.chapterRow, "stage_team");
    std::string nextChapter = ref.chapter, nextStage;
    for (size_t i = 0; i + 1 < stages.size(); ++i)
      if (text(stages[i]) == ref.stage) nextStage = text(stages[i + 1]);
    if (nextStage.empty()) {
      // The chapter is done: the next chapter of the faction opens on its first stage.
      std::vector<std::string> chapters = faction_chapters(request, player);
      auto it = std::find(chapters.begin(), chapters.end(), ref.chapter);
      if (it != chapters.end() && it + 1 != chapters.end()) {
        nextChapter = *(it + 1);
        const json& first_stage = field(field(config(request, "chapter"), nextChapter), "stage_team");
        if (first_stage.is_array() && !first_stage.empty()) nextStage = text(first_stage[0]);
      }
    }
    if (!nextStage.empty()) {
      rec["next_chapter"] = whole(json(nextChapter));
      rec["next_stage_id"] = whole(json(nextStage));
      rec["max_chapter"] = rec["next_chapter"];
      rec["max_stage_id"] = rec["next_stage_id"];
      json& nextEntry = rec["map_info"][nextChapter];
      if (!nextEntry.is_object()) nextEntry = {{"stage", json::object()}, {"cur_star", 0}, {"reward", json::array()}};
      if (!nextEntry["stage"].contains(nextStage)) nextEntry["stage"][nextStage] = {{"0", -1}};
    }
  }
  // The current quest's objective stage: its objective is met.
  const json& quest = player.data["quest"];
  if (quest.is_object()) {
    const json& row = field(config(request, "mission"), text(field(quest, "id")));
    const json& action = field(row, "obj1_action");
    if (action.is_array() && action.size() >= 3 && text(action[2]) == ref.stage) quest_objective_met(request, player);
  }
  // The branch missions of the first chapter's stages (handlers_missions.cpp).
  if (first) branch_missions_progress(request, player);
  // The win pays by the rows the stage pop shows: the drops of the stage's loot as the enemies'
  // reward; the difficulty's money and experience, and on its first win its first-clear reward,
  // as the battle's reward.
  const json& battleRow = battle_row(request, ref);
  Grant enemy, reward;
  for (const json& item : draw_drops(request, *ref.stageRow)) grant_tuple(request, player, json::array({3, item, 1}), 1, enemy);
  reward.money(player, number(field(battleRow, "reward_money")));
  grant_tuple(request, player, json::array({7, 0, number(field(battleRow, "reward_role_exp"))}), 1, reward);
  if (first) grant_list(request, player, field(battleRow, "reward_first_show"), reward);
  delta.merge(enemy.delta).merge(reward.delta);
  json mapInfo = json::object();
  mapInfo[ref.chapter] = entry;
  if (text(field(rec, "next_chapter")) != ref.chapter) mapInfo[text(field(rec, "next_chapter"))] = rec["map_info"][text(field(rec, "next_chapter"))];
  json won = {{"map_info", mapInfo},
              {"next_stage_id", rec["next_stage_id"]}, {"max_stage_id", rec["max_stage_id"]},
              {"next_chapter", rec["next_chapter"]}, {"max_chapter", rec["max_chapter"]},
              {"world_reward", rec["world_reward"]}, {"cur_star_count", rec["cur_star_count"]},
              {"chapter_reward", rec["chapter_reward"]},
              {"enemy_reward", enemy.bundle}, {"reward", reward.bundle}};
  if (!reward.expPlayer.is_null()) won["battle_rewards"] = {{"reward_exp_player", reward.expPlayer}};
  return won;
}

HandlerTable campaign_handlers() {
  return {
      {"forward.get_record", get_record},
      {"forward.sweep", sweep},
      {"forward.receive_clear_sweep", clear_sweep},
      {"forward.world_reward", world_reward},
      {"mission.receive_reward", chapter_reward},
  };
}

}  // namespace realm
