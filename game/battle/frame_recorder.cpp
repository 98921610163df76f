/*
 * Turns battle events into JSON frames appended in call order, so the order of the calls is the
 * order of playback. The generators test the skip flag first, then copy ids, script names and
 * amounts out of the fighters and buffs, so later changes to those do not alter a recorded frame.
 */
#include "game/battle/frame_recorder.h"

#include <cmath>

#include "engine/platform/loose.h"

namespace game::battle {

json numberJson(double v) {
  // 9e15 lies just below 2^53, up to which a double holds every whole number exactly. Larger
  // values, fractions, infinities and NaN stay doubles; the JSON library prints the last two as
  // null.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9e15) return engine::loose::wholeNumber(v);
  return v;
}

void FrameRecorder::push(const char* flag, json params) {
  data_.push_back(json{{"flag", flag}, {"params", std::move(params)}});
}

void FrameRecorder::lockData(const std::string& id) {
  if (skip_) return;
  push("lck", {{"src", id}});
}

void FrameRecorder::unlockData(const std::string& id) {
  if (skip_) return;
  push("rls", {{"src", id}});
}

void FrameRecorder::generateSkillPopInfo(const Fighter& caster, const SkillInfo& skill) {
  if (skip_) return;
  push("skillpop", {{"src", caster.id()}, {"skillid", skill.id}});
}

std::string skillScriptName(const SkillInfo& skill) {
  if (skill.detail && !skill.detail->sprite_lua.empty()) return skill.detail->sprite_lua;
  return "shenxianshizu.lua";
}

void FrameRecorder::generateSkillData(const std::string& casterId, const SkillInfo& skill,
                                      const std::vector<std::string>& targets,
                                      const std::vector<std::pair<double, int>>& results) {
  // A skill without a caster id writes no frame.
  if (skip_ || casterId.empty()) return;
  json hurt = json::array(), htp = json::array();
  // The two lists are split from one list of pairs, so they stay parallel. The caller must give
  // `results` in the order of `targets`, one pair for each.
  for (const auto& [h, s] : results) {
    hurt.push_back(numberJson(h));
    htp.push_back(s);
  }
  push("skl", {{"src", casterId},
               {"des", targets},
               {"name", skillScriptName(skill)},
               {"skillid", skill.id},
               {"hurt", std::move(hurt)},
               {"htp", std::move(htp)}});
}

void FrameRecorder::generateBuffData(const std::vector<BuffGrant>& grants) {
  if (skip_) return;
  for (const auto& g : grants) {
    // A buff without a script has nothing to show and is passed over; the other grants still get
    // their frames.
    if (!g.buff.detail || g.buff.detail->buff_lua.empty()) continue;
    push("mkb", {{"src", g.holder}, {"des", g.holder}, {"name", g.buff.detail->buff_lua}});
  }
}

void FrameRecorder::generateStrikeBackEffect(const Fighter& striker) {
  if (skip_) return;
  push("mkb", {{"src", striker.id()}, {"des", striker.id()}, {"name", "fanji.lua"}});
}

void FrameRecorder::generateRoundBuffData(const Buff& buff, const Fighter& holder) {
  if (skip_ || !buff.detail || buff.detail->buff_each_lua.empty()) return;
  // For hp buffs this is the same percent of base hp that `changePropertyValue` adds, before its
  // clamp to the maximum. Fire holds a fixed amount, so the base is ignored.
  push("mkb", {{"src", holder.id()},
               {"des", holder.id()},
               {"name", buff.detail->buff_each_lua},
               {"hurt", numberJson(buff.value(holder.base(Stat::hp)))}});
}

void FrameRecorder::generateRemoveBuffData(const Buff& buff, const Fighter& holder) {
  if (skip_) return;
  // The frame is written even for a buff without a row, with an empty script name.
  push("rmb", {{"src", holder.id()},
               {"des", holder.id()},
               {"name", buff.detail ? buff.detail->buff_lua : std::string()}});
}

void FrameRecorder::generateDeathData(const Fighter& fighter) {
  if (skip_) return;
  push("dth", {{"src", fighter.id()}});
}

void FrameRecorder::generateSubstitution(int camp, const std::string& benchId, int pos) {
  if (skip_) return;
  push("sbt", {{"camp", camp}, {"src", benchId}, {"pos", pos}});
}

}  // namespace game::battle
