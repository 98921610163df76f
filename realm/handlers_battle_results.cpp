// The battles' end methods as the result screens read them: each pays only the battle its start
// opened (battles/open_battle.h: the same kind naming the same stage, chapter, boss or target),
// once, checking again what the start checked (attempts, energy, fuel), and answers the verdict
// the client reported (`is_win`, strictly 0 or 1) with what the fight brought, granting it to the
// player so that the client's state (through `_client_cache_update` and `user_status`) already
// holds the cards, equipment and items its result screen shows. An end without its open battle,
// or whose check fails, is refused with the state unchanged.
//
//  - `forward.forward` (a campaign stage): a win takes the stage's energy and carries `map_info`
//    for the stage's chapter and the seven progress fields of the player's campaign record
//    (handlers_campaign.cpp), `battle_rewards.reward_exp_player` [gain, exp before, level rows]
//    worked out from the "role" spans (the sample gain raises the sample player a level),
//    `enemy_reward` (items, money) and `reward` (a new card, a member piece of a combiner the
//    player does not own, money, experience);
//  - `activity.battle_end`: `times` (the chapter's attempts used today, the difficulty's energy
//    taken: handlers_activity.cpp), rewards on a win;
//  - `arena.battle`: the arena state moved (handlers_arena.cpp: only against an opponent the
//    last `arena.index` offered, refused with no challenges left or fuel below 2; a challenge
//    and 2 fuel spent; a win takes the opponent's better rank), `cur_rank`, and on a win
//    `random_reward` {box, reward, index}, box entry 1 granted;
//  - `activity.world_boss_fight`: `hurt` (the damage the client reported, at most the health of
//    the defenders the start fielded, then at most the boss's health, taken from it:
//    handlers_activity.cpp) and rewards (a new equipment piece among them);
//  - `expedition.complete`: the tower progress of the player's tower record (`compelete_stages`,
//    `enemy_count`, `reward_all`, and for a cleared stage `show_attrs`, `show_buff` and
//    `stage_buff`, the stage's row of fight_forever_buff), rewards when a stage was cleared;
//  - `commander.rob` with pre=0: 2 fuel spent (won or lost); on a win the module robbed at its
//    recipe's chance against the target (`pve_rate` for uids starting with "robot", else
//    `pvp_rate`), coming alternately as a bare item id and a RewardTuple, and the pick `godgift`.
// Losses carry no rewards.
#include <algorithm>
#include <random>
#include <string>

#include "realm/battles/open_battle.h"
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

json& user_status(Player& player) {
  json& us = player.data["user_status"];
  if (!us.is_object()) us = json::object();
  return us;
}

// A counter of the player's kept by name (attempts, tower stages, robs), raised by one.
long long bump(Player& player, const std::string& name) {
  json& counters = player.data["battle_counters"];
  if (!counters.is_object()) counters = json::object();
  const long long n = whole(counters.value(name, json(0))) + 1;
  counters[name] = n;
  return n;
}

// Grants a bundle's items, money and experience; cards and equipment are made by the caller.
void grant_bundle(Player& player, const json& bundle, CacheDelta& delta) {
  json& us = user_status(player);
  for (const char* field : {"money", "coin"}) {
    if (bundle.contains(field)) us[field] = whole(us.value(field, json(0))) + whole(bundle[field]);
  }
  if (!bundle.contains("item") || !bundle["item"].is_array()) return;
  json& items = player_state(player)["items"];
  json stacks = json::object();
  for (const json& idv : bundle["item"]) {
    const std::string id = idv.is_string() ? idv.get<std::string>() : std::to_string(whole(idv));
    json stack = stacks.contains(id) ? stacks[id] : (items.is_object() && items.contains(id) ? items[id] : json::array());
    if (!stack.is_array() || stack.empty()) stack = json::array({0});
    stack[0] = whole(stack[0]) + 1;
    stacks[id] = stack;
  }
  if (!stacks.empty()) delta.merge(set_items(player, stacks));
}

// A new card / piece of the config id granted (shop_state's records, with every field the
// client reads); gives its id.
std::string grant_card(const Request& request, Player& player, int configId, CacheDelta& delta) {
  shop_state::Grant grant;
  const std::string id = shop_state::new_card(request, player, std::to_string(configId), grant);
  delta.merge(grant.delta);
  return id;
}

std::string grant_equip(const Request& request, Player& player, int configId, CacheDelta& delta) {
  shop_state::Grant grant;
  const std::string id = shop_state::new_equip(request, player, std::to_string(configId), grant);
  delta.merge(grant.delta);
  return id;
}

Reply with_state(json data, Player& player, const CacheDelta& delta) {
  Reply reply = Reply::ok(std::move(data));
  reply.user_status = user_status(player);
  if (!delta.empty()) reply.client_cache_update = delta.value();
  return reply;
}

constexpr long long kStageGain = 14500;
constexpr long long kWorldBossGain = 120;

// The verdict of an end request (is_win, strictly 0 or 1), or its refusal.
std::optional<Reply> verdict_refusal(const Request& request, bool* won) {
  request_params::Numbers n(request);
  *won = n.flag("is_win");
  return n.refusal();
}

Reply stage_end(const Request& request, Player& player) {
  bool won = false;
  if (auto refused = verdict_refusal(request, &won)) return *refused;
  // The stage is checked again: an attempt and the energy must still be there.
  json named;
  if (auto refused = campaign_battle_refusal(request, player, &named)) return *refused;
  if (!open_battle::find(player, "stage", named)) return open_battle::not_started();
  open_battle::close(player);
  if (!won) return Reply::ok({{"is_win", 0}});
  CacheDelta delta;
  json enemy = {{"item", {"102"}}, {"money", 100}};
  json reward = {{"item", {"411"}}, {"money", 300}, {"exp", kStageGain}};
  reward["cards"] = {grant_card(request, player, 1020, delta)};
  grant_bundle(player, enemy, delta);
  grant_bundle(player, reward, delta);
  json data = {{"is_win", 1},
               {"battle_rewards", {{"reward_exp_player", gain_player_experience(request, player, kStageGain, delta)}}},
               {"enemy_reward", enemy},
               {"reward", reward}};
  // The player's campaign record moves (handlers_campaign.cpp): map_info and the progress fields.
  data.update(campaign_battle_won(request, player));
  // A story quest the win finished and that is handed in without a visit (handlers_guide.cpp).
  if (json award = quest_handed_in_by_win(request, player, delta); !award.is_null()) data["_mission_award"] = std::move(award);
  daily_missions_counted(request, player, 0);  // "关卡挑战"
  return with_state(std::move(data), player, delta);
}

Reply activity_end(const Request& request, Player& player) {
  bool won = false;
  if (auto refused = verdict_refusal(request, &won)) return *refused;
  json named;
  if (auto refused = activity_battle_refusal(request, player, &named)) return *refused;
  if (!open_battle::find(player, "activity", named)) return open_battle::not_started();
  open_battle::close(player);
  const long long times = activity_battle_done(request, player);
  json data = {{"is_win", won ? 1 : 0}, {"times", times}};
  CacheDelta delta;
  if (won) {
    json reward = {{"item", {"103", "103"}}, {"money", 500}};
    grant_bundle(player, reward, delta);
    data["enemy_reward"] = json::object();
    data["reward"] = reward;
    data["battle_rewards"] = {{"reward_exp_player", gain_player_experience(request, player, 60, delta)}};
  }
  return with_state(std::move(data), player, delta);
}

// The three-card pick: box entry 1 is granted.
json reward_pick(Player& player, CacheDelta& delta, json box) {
  json bundle = json::object();
  const json& first = box[0];
  if (whole(first[0]) == 3) {
    bundle["item"] = json::array();
    for (long long i = 0; i < whole(first[2]); ++i) bundle["item"].push_back(first[1]);
  } else if (whole(first[0]) == 4) {
    bundle["money"] = first[2];
  }
  grant_bundle(player, bundle, delta);
  return {{"box", std::move(box)}, {"reward", bundle}, {"index", 0}};
}

Reply arena_end(const Request& request, Player& player) {
  bool won = false;
  if (auto refused = verdict_refusal(request, &won)) return *refused;
  std::string refusal;
  json standing = arena_battle_done(request, player, won, &refusal);
  if (standing.is_null()) return Reply::error("error_arena", refusal);
  daily_missions_counted(request, player, 1);  // "竞技场 参加1次竞技场", won or lost
  json data = {{"is_win", won ? 1 : 0}, {"cur_rank", standing["cur_rank"]}, {"can_battle_times", standing["can_battle_times"]}};
  CacheDelta delta;
  if (won) data["random_reward"] = reward_pick(player, delta, {{3, "102", 2}, {4, 0, 2000}, {3, "201", 1}});
  return with_state(std::move(data), player, delta);
}

Reply world_boss_end(const Request& request, Player& player) {
  bool won = false;
  if (auto refused = verdict_refusal(request, &won)) return *refused;
  json named;
  if (auto refused = world_boss_refusal(request, player, &named)) return *refused;
  const json* open = open_battle::find(player, "world_boss", named);
  if (!open || !request.world) return open_battle::not_started();
  long long reported = 0;
  if (auto refused = world_boss_hurt_refusal(request, open->value("health", 0.0), &reported)) return *refused;
  open_battle::close(player);
  CacheDelta delta;
  json enemy = {{"item", {"102"}}};
  json reward = {{"item", {"101"}}, {"money", 800}, {"exp", kWorldBossGain}};
  reward["equip"] = {grant_equip(request, player, 2130, delta)};
  grant_bundle(player, enemy, delta);
  grant_bundle(player, reward, delta);
  gain_player_experience(request, player, kWorldBossGain, delta);  // the experience the reward shows
  const long long hurt = world_boss_fight_done(player, *request.world, reported);
  json data = {{"is_win", won ? 1 : 0}, {"hurt", hurt}, {"enemy_reward", enemy}, {"reward", reward}};
  return with_state(std::move(data), player, delta);
}

Reply tower_end(const Request& request, Player& player) {
  bool won = false;
  if (auto refused = verdict_refusal(request, &won)) return *refused;
  json named;
  if (auto refused = tower_battle_refusal(request, player, &named)) return *refused;
  if (!open_battle::find(player, "tower", named)) return open_battle::not_started();
  open_battle::close(player);
  CacheDelta delta;
  json data = {{"is_win", won ? 1 : 0}};
  // The run's progress comes from the player's tower record (handlers_tower.cpp): a win clears
  // the stage and brings its rewards.
  data.update(tower_battle_done(request, player, won));
  if (won) {
    json reward = {{"item", {"102", "103", "411"}}, {"money", 600}};
    grant_bundle(player, reward, delta);
    data["enemy_reward"] = json::object();
    data["reward"] = reward;
  }
  return with_state(std::move(data), player, delta);
}

const json* find_field(const json& object, const char* name) {
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// The recipe of the soldier workshop that holds a module, or null.
const json* recipe_holding(const Request& request, const std::string& item) {
  for (const auto& [key, row] : config_table(request, "QZ_recipe").items()) {
    if (!row.is_object() || !row.contains("part") || !row["part"].is_array()) continue;
    for (const json& part : row["part"]) {
      if ((part.is_string() ? part.get<std::string>() : std::to_string(whole(part))) == item) return &row;
    }
  }
  return nullptr;
}

Reply rob_end(const Request& request, Player& player) {
  bool won = false;
  if (auto refused = verdict_refusal(request, &won)) return *refused;
  json named;
  if (auto refused = rob_battle_refusal(request, player, &named)) return *refused;
  if (!open_battle::find(player, "rob", named)) return open_battle::not_started();
  open_battle::close(player);
  // A rob costs 2 fuel, won or lost.
  json& us = user_status(player);
  us["cmdr_energy"] = whole(us.value("cmdr_energy", json(0))) - 2;
  if (!won) return with_state({{"is_win", 0}}, player, CacheDelta{});
  const std::string item = named["item_id"];
  CacheDelta delta;
  json fragments = json::array();
  const json* recipe = recipe_holding(request, item);
  // A module of a recipe is robbed at the recipe's chance against the target (computer
  // targets, uids starting with "robot", at `pve_rate`), drawn from the world's generator.
  const std::string uid = request.param("target_uid");
  const json* rateField = recipe ? find_field(*recipe, uid.rfind("robot", 0) == 0 ? "pve_rate" : "pvp_rate") : nullptr;
  const double rate = rateField && rateField->is_number() ? std::clamp(rateField->get<double>(), 0.0, 1.0) : 0;
  const long long form = request.world && std::uniform_real_distribution<double>(0, 1)(request.world->rng) < rate
                             ? 1 + bump(player, "robbed") % 2
                             : 0;
  switch (form) {
    case 1:  // a bare item id
      fragments.push_back(item);
      break;
    case 2:  // a RewardTuple
      fragments.push_back(json::array({3, item, 1}));
      break;
    default:  // the fight was won but the fragment stayed
      break;
  }
  if (!fragments.empty()) grant_bundle(player, {{"item", {item}}}, delta);
  json data = {{"is_win", 1},
               {"reward", {{"item", fragments}}},
               {"godgift", reward_pick(player, delta, {{4, 0, 1500}, {3, "101", 3}, {3, "103", 1}})}};
  return with_state(std::move(data), player, delta);
}

Reply rob(const Request& request, Player& player, const Handler& start) {
  request_params::Numbers n(request);
  const bool pre = n.flag("pre");
  if (auto refused = n.refusal()) return *refused;
  return pre ? start(request, player) : rob_end(request, player);
}

}  // namespace

HandlerTable battle_result_handlers() {
  // The rob's start stays with the battle's start methods; pre=0 is answered here.
  Handler start = battle_handlers().at("commander.rob");
  return {
      {"forward.forward", stage_end},
      {"activity.battle_end", activity_end},
      {"arena.battle", arena_end},
      {"activity.world_boss_fight", world_boss_end},
      {"expedition.complete", tower_end},
      {"commander.rob", [start](const Request& request, Player& player) { return rob(request, player, start); }},
  };
}

}  // namespace realm
