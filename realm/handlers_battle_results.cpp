// The battles' end methods as the result screens read them: each answers the verdict the client
// reported (`is_win`) with what the fight brought, granting it to the player so that the
// client's state (through `_client_cache_update` and `user_status`) already holds the cards,
// equipment and items its result screen shows.
//
//  - `forward.forward` (a campaign stage): a win carries `map_info` for the stage's chapter and
//    the seven progress fields, `battle_rewards.reward_exp_player` [gain, exp before, level rows]
//    worked out from the "role" spans (the sample gain raises the sample player a level),
//    `enemy_reward` (items, money) and `reward` (a new card, a member piece of a combiner the
//    player does not own, money, experience);
//  - `activity.battle_end`: `times` (the chapter's attempts used today, the difficulty's energy
//    taken: handlers_activity.cpp), rewards on a win;
//  - `arena.battle`: the arena state moved (handlers_arena.cpp: refused with no challenges left
//    or fuel below 2; a challenge and 2 fuel spent; a win takes the opponent's better rank),
//    `cur_rank`, and on a win `random_reward` {box, reward, index}, box entry 1 granted;
//  - `activity.world_boss_fight`: `hurt` (the damage the client reported, at most the boss's
//    health, taken from it: handlers_activity.cpp) and rewards (a new
//    equipment piece among them);
//  - `expedition.complete`: the tower progress of the player's tower record (`compelete_stages`,
//    `enemy_count`, `reward_all`, and for a cleared stage `show_attrs`, `show_buff` and
//    `stage_buff`, the stage's row of fight_forever_buff), rewards when a stage was cleared;
//  - `commander.rob` with pre=0: 2 fuel spent (won or lost); on a win the fragment robbed, and
//    the pick `godgift`. A module of a `QZ_recipe` is robbed at the recipe's chance against the
//    target (`pve_rate` for uids starting with "robot", else `pvp_rate`), coming alternately as
//    a bare item id and a RewardTuple; any other item's form cycles per player over a bare id,
//    a RewardTuple and nothing.
// Losses carry no rewards. Numbers the client sends are read leniently; a bad number counts as 0.
#include <algorithm>
#include <random>
#include <string>

#include "realm/handlers.h"
#include "realm/player_state.h"

namespace realm {
namespace {

using json = nlohmann::json;

const json& table(const Request& request, std::string_view name) {
  static const json none = json::object();
  if (!request.configs) return none;
  auto it = request.configs->find(name);
  return it == request.configs->end() ? none : it->second;
}

long long number_of(const json& v) {
  if (v.is_number()) return v.get<long long>();
  if (v.is_string()) {
    try {
      return std::stoll(v.get<std::string>());
    } catch (...) {
    }
  }
  return 0;
}

long long param_number(const Request& request, std::string_view name) { return number_of(json(request.param(name))); }

json& user_status(Player& player) {
  json& us = player.data["user_status"];
  if (!us.is_object()) us = json::object();
  return us;
}

// A counter of the player's kept by name (attempts, tower stages, robs), raised by one.
long long bump(Player& player, const std::string& name) {
  json& counters = player.data["battle_counters"];
  if (!counters.is_object()) counters = json::object();
  const long long n = number_of(counters.value(name, json(0))) + 1;
  counters[name] = n;
  return n;
}

// Grants a bundle's items, money and experience; cards and equipment are made by the caller.
void grant_bundle(Player& player, const json& bundle, CacheDelta& delta) {
  json& us = user_status(player);
  for (const char* field : {"money", "coin"}) {
    if (bundle.contains(field)) us[field] = number_of(us.value(field, json(0))) + number_of(bundle[field]);
  }
  if (!bundle.contains("item") || !bundle["item"].is_array()) return;
  json& items = player_state(player)["items"];
  json stacks = json::object();
  for (const json& idv : bundle["item"]) {
    const std::string id = idv.is_string() ? idv.get<std::string>() : std::to_string(number_of(idv));
    json stack = stacks.contains(id) ? stacks[id] : (items.is_object() && items.contains(id) ? items[id] : json::array());
    if (!stack.is_array() || stack.empty()) stack = json::array({0});
    stack[0] = number_of(stack[0]) + 1;
    stacks[id] = stack;
  }
  if (!stacks.empty()) delta.merge(set_items(player, stacks));
}

// A new card of the config id, modelled on the player's first card, granted; gives its id.
std::string grant_card(Player& player, int configId, CacheDelta& delta) {
  const std::string id = "reward-card-" + std::to_string(bump(player, "reward_cards"));
  json record = {{"id", id}, {"c_id", configId}, {"level", 1}, {"exp", 0}, {"pos", "0"}, {"quality", 3},
                 {"is_chosen", 0}, {"attrs", {{"atk", 300}, {"hp", 1800}, {"pdef", 150}, {"mdef", 150}, {"speed", 95}}},
                 {"strengthen_attrs", {{"atk", 0}, {"pdef", 0}, {"mdef", 0}, {"hp", 0}}}, {"cards_hist", json::array()},
                 {"exp_hist", 0}, {"money_hist", 0}};
  delta.merge(add_or_update_cards(player, json::array({record})));
  return id;
}

std::string grant_equip(Player& player, int configId, CacheDelta& delta) {
  const std::string id = "reward-equip-" + std::to_string(bump(player, "reward_equips"));
  json record = {{"id", id}, {"c_id", configId}, {"equip_id", 1}, {"level", 1}, {"pos", 0},
                 {"attr_abilitys", {{"1", 10}}}, {"equips_hist", json::array()}, {"exp_hist", 0}, {"money_hist", 0}};
  delta.merge(add_or_update_equips(player, {{id, record}}));
  return id;
}

// The experience of a fight: the player gains `gain`; the level rows go from the level before
// to the level after, each with its span (the "role" row's exp).
json gain_experience(const Request& request, Player& player, long long gain) {
  json& us = user_status(player);
  long long level = number_of(us.value("level", json(1)));
  long long exp = number_of(us.value("exp", json(0)));
  const long long before = exp;
  const json& role = table(request, "role");
  auto span = [&](long long lv) {
    auto it = role.find(std::to_string(lv));
    return it != role.end() && it->is_object() ? number_of(it->value("exp", json(0))) : 0;
  };
  json rows = json::array({json::array({level, span(level)})});
  exp += gain;
  while (span(level) > 0 && exp >= span(level) && role.contains(std::to_string(level + 1))) {
    exp -= span(level);
    ++level;
    rows.push_back(json::array({level, span(level)}));
  }
  us["level"] = level;
  us["exp"] = exp;
  return json::array({gain, before, rows});
}

Reply with_state(json data, Player& player, const CacheDelta& delta) {
  Reply reply = Reply::ok(std::move(data));
  reply.user_status = user_status(player);
  if (!delta.empty()) reply.client_cache_update = delta.value();
  return reply;
}

constexpr long long kStageGain = 14500;

Reply stage_end(const Request& request, Player& player) {
  const long long win = param_number(request, "is_win");
  if (win != 1) return Reply::ok({{"is_win", win}});
  long long chapter = param_number(request, "chapter");
  if (chapter < 1) chapter = 1;
  const long long step = param_number(request, "stage_step");
  const std::string chapterId = std::to_string(chapter);
  const long long stage = (chapter - 1) * 10 + step + 1;
  CacheDelta delta;
  json enemy = {{"item", {"102"}}, {"money", 100}};
  json reward = {{"item", {"411"}}, {"money", 300}, {"exp", kStageGain}};
  reward["cards"] = {grant_card(player, 1020, delta)};
  grant_bundle(player, enemy, delta);
  grant_bundle(player, reward, delta);
  json data = {{"is_win", 1},
               // In the campaign record's shape (handlers_campaign.cpp), which the client caches.
               {"map_info",
                {{chapterId,
                  {{"stage", {{std::to_string(stage), {{"0", 1}}}}}, {"cur_star", 1}, {"reward", json::array()}}}}},
               {"next_stage_id", stage + 1},
               {"max_stage_id", stage + 1},
               {"next_chapter", chapter},
               {"max_chapter", chapter},
               {"world_reward", json::array()},
               {"cur_star_count", 3},
               {"chapter_reward", json::array()},
               {"battle_rewards", {{"reward_exp_player", gain_experience(request, player, kStageGain)}}},
               {"enemy_reward", enemy},
               {"reward", reward}};
  // A stage of the campaign's config moves the player's campaign record (handlers_campaign.cpp),
  // whose change replaces the placeholder progress above.
  const json progress = campaign_battle_won(request, player);
  if (progress.is_object()) data.update(progress);
  return with_state(std::move(data), player, delta);
}

Reply activity_end(const Request& request, Player& player) {
  const long long win = param_number(request, "is_win");
  const long long times = activity_battle_done(request, player);
  json data = {{"is_win", win}, {"times", times}};
  CacheDelta delta;
  if (win == 1) {
    json reward = {{"item", {"103", "103"}}, {"money", 500}};
    grant_bundle(player, reward, delta);
    data["enemy_reward"] = json::object();
    data["reward"] = reward;
    data["battle_rewards"] = {{"reward_exp_player", gain_experience(request, player, 60)}};
  }
  return with_state(std::move(data), player, delta);
}

// The three-card pick: box entry 1 is granted.
json reward_pick(Player& player, CacheDelta& delta, json box) {
  json bundle = json::object();
  const json& first = box[0];
  if (number_of(first[0]) == 3) {
    bundle["item"] = json::array();
    for (long long i = 0; i < number_of(first[2]); ++i) bundle["item"].push_back(first[1]);
  } else if (number_of(first[0]) == 4) {
    bundle["money"] = first[2];
  }
  grant_bundle(player, bundle, delta);
  return {{"box", std::move(box)}, {"reward", bundle}, {"index", 0}};
}

Reply arena_end(const Request& request, Player& player) {
  const long long win = param_number(request, "is_win");
  std::string refusal;
  json standing = arena_battle_done(request, player, win == 1, &refusal);
  if (standing.is_null()) return Reply::error("error_arena", refusal);
  json data = {{"is_win", win}, {"cur_rank", standing["cur_rank"]}, {"can_battle_times", standing["can_battle_times"]}};
  CacheDelta delta;
  if (win == 1) data["random_reward"] = reward_pick(player, delta, {{3, "102", 2}, {4, 0, 2000}, {3, "201", 1}});
  return with_state(std::move(data), player, delta);
}

Reply world_boss_end(const Request& request, Player& player) {
  const long long win = param_number(request, "is_win");
  CacheDelta delta;
  json enemy = {{"item", {"102"}}};
  json reward = {{"item", {"101"}}, {"money", 800}, {"exp", 120}};
  reward["equip"] = {grant_equip(player, 2130, delta)};
  grant_bundle(player, enemy, delta);
  grant_bundle(player, reward, delta);
  const long long hurt = world_boss_fight_done(request, player);
  json data = {{"is_win", win}, {"hurt", hurt}, {"enemy_reward", enemy}, {"reward", reward}};
  return with_state(std::move(data), player, delta);
}

Reply tower_end(const Request& request, Player& player) {
  const long long win = param_number(request, "is_win");
  CacheDelta delta;
  json data = {{"is_win", win}};
  // The run's progress comes from the player's tower record (handlers_tower.cpp): a win clears
  // the stage only when it follows the current one, and only then brings rewards.
  data.update(tower_battle_done(request, player, win == 1));
  if (win == 1 && data.contains("stage_buff")) {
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
  for (const auto& [key, row] : table(request, "QZ_recipe").items()) {
    if (!row.is_object() || !row.contains("part") || !row["part"].is_array()) continue;
    for (const json& part : row["part"]) {
      if ((part.is_string() ? part.get<std::string>() : std::to_string(number_of(part))) == item) return &row;
    }
  }
  return nullptr;
}

Reply rob_end(const Request& request, Player& player) {
  const long long win = param_number(request, "is_win");
  // A rob costs 2 fuel, won or lost.
  json& us = user_status(player);
  us["cmdr_energy"] = std::max(0LL, number_of(us.value("cmdr_energy", json(0))) - 2);
  if (win != 1) return with_state({{"is_win", win}}, player, CacheDelta{});
  std::string item = request.param("item_id");
  if (number_of(json(item)) <= 0) item = "201";
  CacheDelta delta;
  json fragments = json::array();
  const json* recipe = recipe_holding(request, item);
  // A module of a recipe is robbed at the recipe's chance against the target (computer
  // targets, uids starting with "robot", at `pve_rate`), drawn from the world's generator.
  const std::string uid = request.param("target_uid");
  const json* rateField = recipe ? find_field(*recipe, uid.rfind("robot", 0) == 0 ? "pve_rate" : "pvp_rate") : nullptr;
  const double rate = rateField && rateField->is_number() ? std::clamp(rateField->get<double>(), 0.0, 1.0) : 0;
  const long long form = recipe ? (request.world && std::uniform_real_distribution<double>(0, 1)(request.world->rng) < rate
                                       ? 1 + bump(player, "robbed") % 2
                                       : 0)
                                : bump(player, "robs") % 3;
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
  return request.param("pre") == "1" ? start(request, player) : rob_end(request, player);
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
