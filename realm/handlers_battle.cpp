// The battles on the game server: the start methods hand the client both teams (the client
// computes the fight). The end methods are the result screens' (handlers_battle_results.cpp).
//
// Start methods: `forward.pre_forward` (a campaign stage), `activity.battle`,
// `activity.world_boss_perfight`, `expedition.battle` and `commander.rob` with pre=1. Each
// checks what its screen checks before it sends (refusing with a message and the state
// unchanged) and opens the player's battle (battles/open_battle.h), which its end method pays
// against once. The attacker is the sample player's line-up (the cards of its alignment with
// their attrs, the skills of their kind and a counter-strike for some) with two combiners; the
// defenders are sample fights:
//  - stage: by the difficulty's chapter_battle fight_ids: 101-103 three waves, the third a boss
//    wave, dialogues at 101 and 103, a bench record in wave 2 that a campaign leaves out, its
//    defenders' health and attack growing with the player's level up to level 10 (a tenth of
//    them a level, a quarter at least), so a new player's first stage is won by its one starter
//    card and the combiners, and a player from level 10 on meets them whole; 104 an
//    assistant stage of feeble soldiers; 105 one wave of feeble soldiers on a stage's first
//    difficulty and of giants on its harder ones (surely lost). So the first difficulty of every
//    stage, a chapter's last among them, is surely won and the campaign can be finished by play.
//    The stage must be reached in the player's campaign record, with an attempt and its energy
//    left (handlers_campaign.cpp);
//  - activity: one wave in the object form with a defending combiner (fight 201), refused
//    without an attempt, level or energy (handlers_activity.cpp);
//  - world boss: the boss "vorrakaiboss" (`is_boss` 1) with two guards, refused while the player
//    revives or once the boss is dead; the open battle keeps the defenders' health, which bounds
//    the hurt its end may report;
//  - tower: only a stage that follows the player's current one (handlers_tower.cpp);
//  - rob: a module of a `QZ_recipe` from a target of the player's last search, with the rob's 2
//    fuel in hand (handlers_soldier.cpp);
//  tower and rob fight defenders with bench records (pos 6-8), which these kinds field.
// `commander.rob` with pre=0 is the rob's end (the result screens' table).
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "realm/battles/open_battle.h"
#include "realm/handlers.h"
#include "realm/record/config_tables.h"
#include "realm/record/numbers.h"

namespace realm {
namespace {

using nlohmann::json;

// A soldier of the defender: kind 0..4 picks the look and skill, 5 is the world boss.
json soldier(int pos, int kind, double hp, double atk, double speed) {
  static const char* looks[] = {"soldier_wulidps", "soldier_fashidps", "soldier_wulit", "soldier_fashit", "soldier"};
  json rec = {{"pos", pos}, {"c_id", 0}, {"is_enemy", 1}, {"enemy_type", ""},
              {"attrs", {{"hp", hp}, {"atk", atk}, {"pdef", atk * 0.3}, {"mdef", atk * 0.3}, {"speed", speed},
                         {"accuracy", 5}, {"dodge", 5}, {"crit", 10}, {"anti_crit", 5}, {"parry", 8},
                         {"crit_extra", 20}, {"anti_hurt", 10}, {"parp", 5}, {"marp", 5}, {"hp_recovery", 0}}}};
  if (kind == 5) {
    rec["animation"] = "vorrakaiboss";
    rec["is_boss"] = 1;
    rec["enemy_type"] = "boss";
    rec["skills"] = {5101, 5102};
  } else {
    rec["animation"] = looks[kind];
    rec["skills"] = {5001 + kind};
    if (kind == 2) rec["skill_back"] = 5006;
  }
  return rec;
}

// The attacker: the alignment's cards with their skills, and two combiners.
json attacker(const Request& request, const Player& player) {
  json cards = json::object();
  const json& open = player.data.contains("cards_open") ? player.data["cards_open"] : json::object();
  const json& owned = open.contains("cards") ? open["cards"] : json::object();
  const json& details = config_table(request, "character_detail");
  if (open.contains("alignment") && open["alignment"].is_array()) {
    for (const auto& idv : open["alignment"]) {
      if (!idv.is_string() || !owned.contains(idv.get<std::string>())) continue;
      json card = owned[idv.get<std::string>()];
      std::string kind = card.contains("c_id") ? card["c_id"].dump() : "";
      if (!kind.empty() && kind.front() == '"') kind = kind.substr(1, kind.size() - 2);
      json attrs = card.value("attrs", json::object());
      int robot = 1;
      if (details.contains(kind)) {
        const json& d = details[kind];
        for (const char* sub : {"accuracy", "anti_crit", "anti_hurt", "crit", "crit_extra", "dodge",
                                "hp_recovery", "marp", "parp", "parry"})
          if (d.contains(sub)) attrs[sub] = d[sub];
        // A trick id is 2000 + 10 x the robot kind; one past a billion names none.
        const std::optional<long long> trick =
            d.contains("skill_trick") ? record_numbers::whole_if(d["skill_trick"]) : std::nullopt;
        if (trick && std::llabs(*trick) < 1000000000) robot = static_cast<int>((*trick - 2000) / 10);
        card["animation"] = d.value("animation", "");
      }
      int base = 2000 + robot * 10;
      json skills = {base + 1, base + 2};
      for (int extra : {5, 6, 7, 8})
        if (config_table(request, "skill_detail").contains(std::to_string(base + extra))) skills.push_back(base + extra);
      card["skills"] = skills;
      card["skill_back"] = robot % 2 == 1 ? base + 4 : 0;
      card["attrs"] = attrs;
      cards[idv.get<std::string>()] = card;
    }
  }
  json combiner = {{"combiner_in_use", {"1", "2"}},
                   {"combiner",
                    {{"1", {{"attrs", {{"atk", 1200}, {"speed", 120}, {"hp", 30000}, {"crit", 10}, {"parp", 10}}},
                            {"skill", {9001, 9002}}}},
                     {"2", {{"attrs", {{"atk", 1000}, {"speed", 110}, {"hp", 30000}, {"marp", 10}}},
                            {"skill", 9011}}}}}};
  return {{"cards", cards}, {"combiner", combiner}};
}

json team(std::initializer_list<std::pair<const char*, json>> members) {
  json t = json::object();
  for (const auto& [id, rec] : members) t[id] = rec;
  return t;
}

// The share of the sample stage's strength the player meets: level / 10, from a quarter to whole.
double stage_scale(const Player& player) {
  const json* status = player.data.contains("user_status") ? &player.data["user_status"] : nullptr;
  double level = 1;
  if (status && status->contains("level") && (*status)["level"].is_number()) level = (*status)["level"].get<double>();
  return std::clamp(level / 10, 0.25, 1.0);
}

// The sample fights of a stage's difficulty.
json stage_fight(const json& fightIds, long long difficulty, double k) {
  json data = json::object();
  if (fightIds == json::array({104})) {  // an assistant stage, a chapter's last: surely won
    data["fight_ids"] = {104};
    data["defender"] = {{{"team", team({{"s1", soldier(0, 0, 30, 3, 60)}, {"s2", soldier(4, 1, 25, 3, 65)}})}}};
  } else if (fightIds == json::array({105}) && difficulty == 0) {  // surely won
    data["fight_ids"] = {105};
    data["defender"] = {{{"team", team({{"s1", soldier(0, 0, 10, 1, 1)}, {"s2", soldier(1, 4, 10, 1, 1)}})}}};
  } else if (fightIds == json::array({105})) {  // surely lost
    data["fight_ids"] = {105};
    data["defender"] = {{{"team", team({{"g1", soldier(0, 2, 9e6, 9e4, 400)}, {"g2", soldier(1, 2, 9e6, 9e4, 390)},
                                        {"g3", soldier(2, 2, 9e6, 9e4, 380)}})}}};
  } else {  // three waves, a boss wave last
    data["fight_ids"] = {101, 102, 103};
    data["defender"] = {
        {{"team", team({{"w1a", soldier(0, 0, 2500 * k, 300 * k, 90)}, {"w1b", soldier(1, 1, 2200 * k, 320 * k, 95)},
                        {"w1c", soldier(4, 3, 2000 * k, 200 * k, 85)}})}},
        {{"team", team({{"w2a", soldier(0, 2, 3500 * k, 350 * k, 92)}, {"w2b", soldier(2, 0, 2800 * k, 360 * k, 97)},
                        {"w2c", soldier(3, 1, 2400 * k, 380 * k, 99)}, {"w2x", soldier(6, 0, 2500 * k, 300 * k, 90)}})}},
        {{"team", team({{"boss", soldier(1, 5, 12000 * k, 600 * k, 100)}, {"w3a", soldier(0, 2, 4000 * k, 380 * k, 95)}})}}};
  }
  return data;
}

Reply stage_start(const Request& request, Player& player) {
  json named, fightIds;
  if (std::optional<Reply> refusal = campaign_battle_refusal(request, player, &named, &fightIds)) return *refusal;
  json data = stage_fight(fightIds, named.value("difficulty", 0), stage_scale(player));
  data["attacker"] = attacker(request, player);
  data["battle_rewards"] = json::object();
  open_battle::open(player, "stage", std::move(named));
  return Reply::ok(std::move(data));
}

Reply activity_start(const Request& request, Player& player) {
  json named;
  if (std::optional<Reply> refusal = activity_battle_refusal(request, player, &named)) return *refusal;
  json data = {{"attacker", attacker(request, player)}, {"fight_ids", {201}}};
  data["defender"] = {
      {"cards", team({{"a1", soldier(0, 0, 3000, 350, 95)}, {"a2", soldier(1, 1, 2600, 380, 98)},
                      {"a3", soldier(3, 3, 2400, 250, 88)}, {"a4", soldier(5, 4, 2200, 330, 93)}})},
      {"combiner", {{"combiner_in_use", {"3"}},
                    {"combiner", {{"3", {{"attrs", {{"atk", 900}, {"speed", 100}, {"hp", 20000}}}, {"skill", {9001}}}}}}}}};
  open_battle::open(player, "activity", std::move(named));
  return Reply::ok(std::move(data));
}

// The health of a team's members in all.
double team_health(const json& members) {
  double sum = 0;
  for (const json& member : members) sum += member["attrs"].value("hp", 0.0);
  return sum;
}

Reply world_boss_start(const Request& request, Player& player) {
  json named;
  if (std::optional<Reply> refusal = world_boss_refusal(request, player, &named)) return *refusal;
  json data = {{"attacker", attacker(request, player)}};
  data["defender"] = team({{"vorrakai", soldier(1, 5, 200000, 700, 80)},
                           {"guard1", soldier(0, 2, 5000, 300, 90)},
                           {"guard2", soldier(2, 2, 5000, 300, 90)}});
  // The hurt the fight can deal: the defenders' health.
  named["health"] = team_health(data["defender"]);
  open_battle::open(player, "world_boss", std::move(named));
  return Reply::ok(std::move(data));
}

// The tower and the rob fights: defenders with bench records, which these kinds field.
json benchDefenders(double scale) {
  return {{"cards", team({{"t1", soldier(0, 0, 2500 * scale, 320 * scale, 92)},
                          {"t2", soldier(1, 2, 3200 * scale, 300 * scale, 90)},
                          {"t5", soldier(4, 1, 2200 * scale, 360 * scale, 96)},
                          {"t7", soldier(6, 3, 2000 * scale, 220 * scale, 85)},
                          {"t8", soldier(7, 4, 2100 * scale, 300 * scale, 94)}})}};
}

Reply tower_start(const Request& request, Player& player) {
  json named;
  if (std::optional<Reply> refusal = tower_battle_refusal(request, player, &named)) return *refusal;
  open_battle::open(player, "tower", std::move(named));
  return Reply::ok({{"attacker", attacker(request, player)}, {"defender", benchDefenders(1)}});
}

// The rob's start (pre=1); pre=0 is its end, answered by the result screens' table.
Reply rob(const Request& request, Player& player) {
  json named;
  if (std::optional<Reply> refusal = rob_battle_refusal(request, player, &named)) return *refusal;
  open_battle::open(player, "rob", std::move(named));
  return Reply::ok({{"attacker", attacker(request, player)}, {"defender", benchDefenders(0.8)}});
}

}  // namespace

json battle_attacker(const Request& request, const Player& player) { return attacker(request, player); }
json bench_defenders(double scale) { return benchDefenders(scale); }

HandlerTable battle_handlers() {
  return {
      {"forward.pre_forward", stage_start},
      {"activity.battle", activity_start},
      {"activity.world_boss_perfight", world_boss_start},
      {"expedition.battle", tower_start},
      {"commander.rob", rob},
  };
}

}  // namespace realm
