// The battles' end methods as the result screens read them: each pays only the battle its start
// opened (battles/open_battle.h: the same kind naming the same stage, chapter, boss or target),
// once, checking again what the start checked (attempts, energy, fuel), and answers the verdict
// the client reported (`is_win`, strictly 0 or 1) with what the fight brought, granting it to the
// player so that the client's state (through `_client_cache_update` and `user_status`) already
// holds the cards, equipment and items its result screen shows. An end without its open battle,
// or whose check fails, is refused with the state unchanged.
//
//  - `forward.forward` (a campaign stage): a win takes the stage's energy and carries `map_info`
//    for the stage's chapter and the seven progress fields of the player's campaign record, and
//    pays the stage's rows (handlers_campaign.cpp): `enemy_reward` (one or two of the stage's
//    `loot_show` items), `reward` (the difficulty's `reward_money` and `reward_role_exp`, and on
//    its first win its `reward_first_show`) and `battle_rewards.reward_exp_player` [gain, exp
//    before, level rows] worked out from the "role" spans;
//  - `activity.battle_end`: `times` (the chapter's attempts used today, the difficulty's energy
//    taken: handlers_activity.cpp); a win pays the first kActivityRewardsShown of its
//    `active_detail` row's `reward`, as its screen shows them;
//  - `arena.battle`: the arena state moved (handlers_arena.cpp: only against an opponent the
//    last `arena.index` offered, refused with no challenges left or fuel below 2; a challenge
//    and 2 fuel spent; a win takes the opponent's better rank), `cur_rank`, and on a win
//    `random_reward` {box, reward, index}: the box is the `win_pick` of the new rank's
//    `arena_award` row, its entry 1 granted;
//  - `activity.world_boss_fight`: `hurt` (the damage the client reported, at most the health of
//    the defenders the start fielded, then at most the boss's health, taken from it:
//    handlers_activity.cpp) and the world boss activity's `reward_show` (config "active", the
//    row of `is_active` 4), which both its result screens list;
//  - `expedition.complete`: the tower progress of the player's tower record (`compelete_stages`,
//    `enemy_count`, `reward_all`, and for a cleared stage `show_attrs`, `show_buff` and
//    `stage_buff`, the stage's row of fight_forever_buff); a cleared stage pays its
//    `enemy.reward`, the rewards that join `reward_all`;
//  - `commander.rob` with pre=0: 2 fuel spent (won or lost); on a win the module robbed at its
//    recipe's chance against the target (`pve_rate` for uids starting with "robot", else
//    `pvp_rate`), coming alternately as a bare item id and a RewardTuple, and the pick `godgift`
//    of the recipe row's `rob_pick`, its entry 1 granted.
// Nothing is paid that no row names.
// Losses carry no rewards, but for the world boss, whose every attack pays.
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
  const long long n = record_numbers::saturating_add(whole(counters.value(name, json(0))), 1);
  counters[name] = n;
  return n;
}

Reply with_state(json data, Player& player, const CacheDelta& delta) {
  Reply reply = Reply::ok(std::move(data));
  reply.user_status = user_status(player);
  if (!delta.empty()) reply.client_cache_update = delta.value();
  return reply;
}

// The activity difficulty's rewards its screen shows: the first of its row's `reward`.
constexpr size_t kActivityRewardsShown = 3;
// The world boss's activity in config "active" (its `is_active`).
constexpr long long kWorldBossActivity = 4;

// The rewards of a config row granted into a reply's data: `reward` (the bundle) and, when they
// brought experience, `battle_rewards.reward_exp_player` (the win screen's bar).
void paid(json& data, const shop_state::Grant& grant) {
  data["reward"] = grant.bundle;
  if (!grant.expPlayer.is_null()) data["battle_rewards"] = {{"reward_exp_player", grant.expPlayer}};
}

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
  // The player's campaign record moves and the stage's rows are paid (handlers_campaign.cpp):
  // map_info, the progress fields, enemy_reward, reward and the experience bar's walk.
  CacheDelta delta;
  json data = {{"is_win", 1}};
  if (json won = campaign_battle_won(request, player, delta); won.is_object()) data.update(won);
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
  shop_state::Grant grant;
  if (won) {
    // The difficulty's row pays what its screen shows of it.
    const json& rewards = shop_state::field(config_table(request, "active_detail"), request_params::key_text(whole(named["active_id"])));
    const json& listed = shop_state::field(rewards, "reward");
    if (listed.is_array())
      for (size_t i = 0; i < listed.size() && i < kActivityRewardsShown; ++i) shop_state::grant_tuple(request, player, listed[i], 1, grant);
    data["enemy_reward"] = json::object();
    paid(data, grant);
  }
  return with_state(std::move(data), player, grant.delta);
}

// The three-card pick of a config row's box (its three RewardTuples): box entry 1 is granted,
// the entry the touched card shows. Null when the row names no box of three.
json reward_pick(const Request& request, Player& player, CacheDelta& delta, const json& box) {
  if (!box.is_array() || box.size() != 3) return nullptr;
  shop_state::Grant grant;
  shop_state::grant_tuple(request, player, box[0], 1, grant);
  delta.merge(grant.delta);
  return {{"box", box}, {"reward", grant.bundle}, {"index", 0}};
}

// The arena_award row of a rank (the one whose start_rank..end_rank holds it, else the row of
// the lowest ranks); a null value when the table is empty.
const json& arena_row(const Request& request, long long rank) {
  const json* lowest = nullptr;
  for (const auto& [id, row] : config_table(request, "arena_award").items()) {
    if (rank >= whole(shop_state::field(row, "start_rank")) && rank <= whole(shop_state::field(row, "end_rank"))) return row;
    if (!lowest || whole(shop_state::field(row, "end_rank")) > whole(shop_state::field(*lowest, "end_rank"))) lowest = &row;
  }
  return lowest ? *lowest : shop_state::field(json::object(), "");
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
  // A win offers the pick of the rank's arena_award row (`win_pick`).
  if (won) {
    json pick = reward_pick(request, player, delta, shop_state::field(arena_row(request, whole(standing["cur_rank"])), "win_pick"));
    if (!pick.is_null()) data["random_reward"] = std::move(pick);
  }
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
  // Every attack pays the world boss activity's `reward_show` (what its gallery card shows);
  // both result screens list it.
  shop_state::Grant grant;
  for (const auto& [id, row] : config_table(request, "active").items())
    if (whole(shop_state::field(row, "is_active")) == kWorldBossActivity) {
      shop_state::grant_list(request, player, shop_state::field(row, "reward_show"), grant);
      break;
    }
  const long long hurt = world_boss_fight_done(player, *request.world, reported);
  json data = {{"is_win", won ? 1 : 0}, {"hurt", hurt}, {"enemy_reward", json::object()}};
  paid(data, grant);
  data.erase("battle_rewards");  // the world boss's screens show no bar
  return with_state(std::move(data), player, grant.delta);
}

Reply tower_end(const Request& request, Player& player) {
  bool won = false;
  if (auto refused = verdict_refusal(request, &won)) return *refused;
  json named;
  if (auto refused = tower_battle_refusal(request, player, &named)) return *refused;
  if (!open_battle::find(player, "tower", named)) return open_battle::not_started();
  open_battle::close(player);
  json data = {{"is_win", won ? 1 : 0}};
  // The run's progress comes from the player's tower record (handlers_tower.cpp): a win clears
  // the stage and brings its rewards, the stage's rewards that join the run's `reward_all`.
  data.update(tower_battle_done(request, player, won));
  shop_state::Grant grant;
  if (won) {
    shop_state::grant_list(request, player, tower_stage_rewards(request, named["stage"]), grant);
    data["enemy_reward"] = json::object();
    paid(data, grant);
  }
  return with_state(std::move(data), player, grant.delta);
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
  if (!fragments.empty()) delta.merge(shop_state::add_items(player, item, 1));
  json data = {{"is_win", 1}, {"reward", {{"item", fragments}}}};
  // The win's pick is the recipe row's (`rob_pick`).
  json pick = reward_pick(request, player, delta, recipe ? shop_state::field(*recipe, "rob_pick") : json());
  if (!pick.is_null()) data["godgift"] = std::move(pick);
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
