// Small battle set-ups for the battle tests: config tables built in code, fighters from records,
// and an action host with a scripted generator.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/battle/action.h"
#include "game/battle/battle_config.h"
#include "game/battle/fighter.h"

namespace battle_test {

using json = nlohmann::json;
using namespace game::battle;

// Config tables, filled by the test, built into a BattleConfig.
struct Tables {
  std::map<std::string, json> t;
  Tables& skill(const std::string& id, json row) {
    t["skill_detail"][id] = std::move(row);
    return *this;
  }
  Tables& effect(const std::string& id, int logic, int target, double p1, double p2 = 0,
                 double p3 = 0, int defType = 1) {
    t["skill_effect"][id] = {{"effect_logic", logic}, {"effect_target", target},
                             {"effect_param1", p1}, {"effect_param2", p2},
                             {"effect_param3", p3}, {"def_type", defType}};
    return *this;
  }
  Tables& buff(const std::string& id, json row) {
    t["skill_buff"][id] = std::move(row);
    return *this;
  }
  std::shared_ptr<BattleConfig> build() const { return std::make_shared<BattleConfig>(t); }
};

// An active skill row (type 1, rate 100, no cooldown).
inline json activeSkill(json effects, json buffs = json::array(), const std::string& sprite = "") {
  return {{"skill_type", 1}, {"rate", 100}, {"cd", 0}, {"pre_cd", 0},
          {"effects", std::move(effects)}, {"buffs", std::move(buffs)}, {"sprite_lua", sprite}};
}
inline json typedSkill(int type, json effects, json buffs = json::array()) {
  json s = activeSkill(std::move(effects), std::move(buffs));
  s["skill_type"] = type;
  return s;
}

// A fighter record with `attrs` (hp 1000, atk 100, defences 0, speed 10 unless given).
inline json record(json attrs = json::object(), json skills = json::array()) {
  json a = {{"hp", 1000}, {"atk", 100}, {"pdef", 0}, {"mdef", 0}, {"speed", 10}};
  for (auto& [k, v] : attrs.items()) a[k] = v;
  return {{"attrs", a}, {"skills", std::move(skills)}};
}

inline std::unique_ptr<Fighter> fighter(const BattleConfig& cfg, const std::string& id, int side,
                                        int pos, const json& rec = record()) {
  auto f = std::make_unique<Fighter>(id, side, pos);
  f->initProperty(rec, false, cfg);
  return f;
}

// An action host over a config with a scripted generator.
class TestHost : public ActionHost {
 public:
  explicit TestHost(std::shared_ptr<BattleConfig> cfg) : cfg_(std::move(cfg)) { rng_.script({}); }
  BattleRandom& random() override { return rng_; }
  bool skipping() const override { return skip; }
  const BattleConfig& config() const override { return *cfg_; }
  int deathManCount(const Fighter&, const FighterList&) const override { return dead; }
  std::optional<std::string> substitutionId(const Fighter& f) const override {
    auto it = bench.find(std::to_string(f.side()) + ":" + std::to_string(f.lane()));
    if (it == bench.end()) return std::nullopt;
    return it->second;
  }

  bool skip = false;
  int dead = 0;
  std::map<std::string, std::string> bench;  // "<side>:<lane>" -> bench id

 private:
  std::shared_ptr<BattleConfig> cfg_;
  BattleRandom rng_;
};

inline FighterList listOf(std::initializer_list<Fighter*> fs) {
  FighterList l(fs);
  std::sort(l.begin(), l.end(), [](Fighter* a, Fighter* b) { return fighterBefore(*a, *b); });
  return l;
}

// The flags of a frame list, for short expectations.
inline std::vector<std::string> flags(const json& frames) {
  std::vector<std::string> out;
  for (const auto& f : frames) out.push_back(f["flag"].get<std::string>());
  return out;
}

}  // namespace battle_test
