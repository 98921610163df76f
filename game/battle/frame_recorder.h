// The battle frame recorder: what the scene must show of one action, as an ordered list of
// frames (`BattleFrame`), each a JSON object {"flag": <text>, "params": {...}}.
//
// Flags written here: "lck"/"rls" (bracket one skill's playback), "skillpop" (the skill name
// pop), "skl" (a skill script with its targets, parallel `des`/`hurt`/`htp` lists), "mkb" (a buff
// script put on: a granted buff, the counter-strike marker "fanji.lua", or a per-turn buff with a
// numeric `hurt`), "rmb" (a buff removed), "dth" (a fighter's death) and "sbt" (a bench fighter
// taking the lane of the fighter who died). A recorder lives for one action; in skip mode every
// generator returns at once and the list stays empty, whatever the action did.
//
// `HitStatus` bits: 1 missed, 2 critical hit, 4 parried.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/battle/fighter.h"

namespace game::battle {

using json = nlohmann::json;

// A buff put on a holder in one action: [holder id, buff, the buff it replaced].
struct BuffGrant {
  std::string holder;
  Buff buff;
  std::optional<Buff> replaced;
};

class FrameRecorder {
 public:
  void skipRecord() { skip_ = true; }
  bool skipping() const { return skip_; }

  void lockData(const std::string& id);
  void unlockData(const std::string& id);
  void generateSkillPopInfo(const Fighter& caster, const SkillInfo& skill);
  // results: one [hurt, HitStatus] pair per target id.
  void generateSkillData(const std::string& casterId, const SkillInfo& skill,
                         const std::vector<std::string>& targets,
                         const std::vector<std::pair<double, int>>& results);
  void generateBuffData(const std::vector<BuffGrant>& grants);
  void generateStrikeBackEffect(const Fighter& striker);
  void generateRoundBuffData(const Buff& buff, const Fighter& holder);
  void generateRemoveBuffData(const Buff& buff, const Fighter& holder);
  void generateDeathData(const Fighter& fighter);
  void generateSubstitution(int camp, const std::string& benchId, int pos);

  // `getBattleData`: the list itself.
  json& data() { return data_; }
  const json& data() const { return data_; }

 private:
  void push(const char* flag, json params);

  json data_ = json::array();
  bool skip_ = false;
};

// A number for a frame or a printed result: whole values as integers (50, not 50.0).
json numberJson(double v);

// The skill script name of a skill: its `sprite_lua`, or "shenxianshizu.lua" when empty.
std::string skillScriptName(const SkillInfo& skill);

}  // namespace game::battle
