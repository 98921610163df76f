// A skill or buff script file (res/skill/<animation>/<name>.json, res/buff/<name>.json) through
// the script parser; a script that loads keeps the time order the player relies on and writes
// back to a file that loads to the same record.
#include "fuzz/fuzz_support.h"
#include "game/battle/script/skill_script.h"

namespace {

using namespace game::battle::script;

void checkOrder(const Timeline& t) {
  for (size_t i = 1; i < t.anim.size(); ++i)
    if (t.anim[i].start <= t.anim[i - 1].end) __builtin_trap();
  for (size_t i = 1; i < t.pos.size(); ++i)
    if (t.pos[i].start <= t.pos[i - 1].start) __builtin_trap();
  for (const AnimEntry& a : t.anim)
    if (a.end != -1 && (a.end < a.start || a.end > kScriptMaxFrame)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto script = parseScriptText(rc_fuzz::text(data, size), &error);
  if (!script) return 0;
  if (script->bloodNum < 0 || script->bloodNum > kScriptMaxBloodNum) __builtin_trap();
  checkOrder(script->timeline);
  for (const OtherEntry& o : script->other) checkOrder(o.timeline);
  auto again = parseScript(scriptToJson(*script), &error);
  if (!again || again->bloodNum != script->bloodNum || again->other.size() != script->other.size() ||
      again->timeline.anim.size() != script->timeline.anim.size())
    __builtin_trap();
  return 0;
}
