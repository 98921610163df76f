// What the player holds that a paying step changes, as the client's store has it after the
// reply (money, diamonds, experience over the levels, level, energy, every item, card and piece
// by config id), and the holdings a step's announced figures lead to: the journeys check that a
// step changed the state by exactly what its screen announced, nothing more or less.
#pragma once
#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "tests/journey/journey_runner.h"

namespace journey {

struct Holdings {
  std::map<std::string, double> amounts;  // money, coin, experience (over the levels), level, action_point, honor_point
  std::map<std::string, double> items;    // by item id
  std::map<std::string, int> cards;       // by config id
  std::map<std::string, int> pieces;      // by config id
  bool operator==(const Holdings&) const = default;
};

inline void PrintTo(const Holdings& h, std::ostream* os) {
  *os << nlohmann::json({{"amounts", h.amounts}, {"items", h.items}, {"cards", h.cards}, {"pieces", h.pieces}}).dump();
}

// The level rule over config "role" (experience past a level's span raises it; equal stays):
// the level a total of experience reaches, and what each level reached grants in energy (its
// row's `action_point` for each level passed), as the level-up pop shows it.
struct LevelRule {
  nlohmann::json roles;
  double span(long long level) const {
    const nlohmann::json* row = engine::loose::find(roles, std::to_string(level));
    return row ? engine::loose::toNumber(engine::loose::field(*row, "exp")).value_or(0) : 0;
  }
  bool has(long long level) const { return engine::loose::find(roles, std::to_string(level)) != nullptr; }
  // The experience of the levels below `level`.
  double below(long long level) const {
    double sum = 0;
    for (long long l = 1; l < level; ++l) sum += span(l);
    return sum;
  }
  long long levelOf(double total) const {
    long long level = 1;
    while (has(level + 1) && span(level) > 0 && total > below(level + 1)) ++level;
    return level;
  }
  double energyOf(long long from, long long to) const {
    if (to <= from) return 0;
    const nlohmann::json* row = engine::loose::find(roles, std::to_string(to));
    return static_cast<double>(to - from) * (row ? engine::loose::toNumber(engine::loose::field(*row, "action_point")).value_or(0) : 0);
  }
};

inline LevelRule levelRule(Journey& j) {
  auto table = j.ctx().config.getConfigTable("role");
  return {table ? *table : nlohmann::json::object()};
}

inline Holdings holdings(Journey& j) {
  game::GameData& store = *j.ctx().game_data;
  auto status = [&](const char* key) { return engine::loose::toNumber(store.getUserStatusDataByKey(key)).value_or(0); };
  Holdings h;
  for (const char* key : {"money", "coin", "action_point", "honor_point"}) h.amounts[key] = status(key);
  const long long level = engine::loose::wholeInt(status("level"), 1);
  h.amounts["level"] = static_cast<double>(level);
  h.amounts["experience"] = levelRule(j).below(level) + status("exp");
  for (const auto& [id, stacks] : store.getItemsData()->items()) {
    double n = 0;
    if (stacks.is_array())
      for (const auto& s : stacks) n += engine::loose::toNumber(s).value_or(0);
    if (n != 0) h.items[id] = n;
  }
  for (const auto& id : *store.getCardsIdTable())
    if (game::CardEntry e = store.getCardDataById(id.get<std::string>()); e.card)
      ++h.cards[engine::loose::idText(e.card->at("c_id")).value_or("")];
  for (const auto& id : *store.getEquipIdTable())
    if (game::EquipEntry e = store.getEquipDataById(id.get<std::string>()); e.equip)
      ++h.pieces[engine::loose::idText(e.equip->at("c_id")).value_or("")];
  return h;
}

// The holdings after a step that announced `rows` (RewardTuples [type, id, count]: 1 card and
// 2 piece by config id, 3 item, 4 money, 5 diamonds, 6 energy, 7 experience, 8 honour) and cost `energy`: the level
// and the energy the level-up brings follow from the experience by the level rule.
inline Holdings announced(Journey& j, Holdings h, const nlohmann::json& rows, double energy = 0) {
  const LevelRule rule = levelRule(j);
  const long long from = engine::loose::wholeInt(h.amounts["level"], 1);
  for (const auto& row : rows) {
    const int type = engine::loose::wholeInt(engine::loose::toNumber(row[0]).value_or(0), 0);
    const std::string id = engine::loose::idText(row[1]).value_or("");
    const double count = engine::loose::toNumber(row[2]).value_or(0);
    switch (type) {
      case 1: h.cards[id] += engine::loose::wholeInt(count, 0); break;
      case 2: h.pieces[id] += engine::loose::wholeInt(count, 0); break;
      case 3: h.items[id] += count; break;
      case 4: h.amounts["money"] += count; break;
      case 5: h.amounts["coin"] += count; break;
      case 6: h.amounts["action_point"] += count; break;
      case 7: h.amounts["experience"] += count; break;
      case 8: h.amounts["honor_point"] += count; break;
      default: ADD_FAILURE() << "an announced row of type " << type; break;
    }
  }
  std::erase_if(h.items, [](const auto& kv) { return kv.second == 0; });
  const long long to = rule.levelOf(h.amounts["experience"]);
  h.amounts["level"] = static_cast<double>(to);
  h.amounts["action_point"] += rule.energyOf(from, to) - energy;
  return h;
}

}  // namespace journey
