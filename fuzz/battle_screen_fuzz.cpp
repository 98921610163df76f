// The battle screen from outside data: the screen "battle" opened over a game with the sample
// configs and player, its start request answered with a mutated reply, the fight played on the
// screen (its loop, the fighter sprites, the skill and buff script players, the pop-ups), the
// end request answered with a mutated reply, and the result screens it then opens. It runs to
// the result screens, the screen's leaving, or a bound of frames (kFrameBound) — a battle that
// has not ended by then is a finding when it is an empty one (no fighter on a side, or none can
// ever act), as such a battle must end within seconds.
//
// The input is a list of sections, each starting with a line "#~ <name>" (as the battle target):
//   params   the screen parameters (JSON; `battle_type` picks the kind)
//   reply    the start request's whole reply (text, decoded as the request layer decodes it)
//   end      the end request's whole reply (absent: {"status":"0","data":{}})
//   record   the scripted first battle's record (text), read as "ui/battle/velkor_battle.txt"
//   manual   present: auto battle off;  skip: the skip button is pressed once it can be
// Text before the first header is ignored.
#include <filesystem>
#include <map>

#include "fuzz/fuzz_game.h"
#include "game/battle/scene/battle_loop.h"
#include "game/ui/battle/battle.h"

namespace {

using rc_fuzz::section;

using nlohmann::json;

// Frames the target plays at most: 40 s of game time.
constexpr int kFrameBound = 2400;
// Frames an empty battle may take to end (10 s).
constexpr int kEmptyBattleFrames = 600;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rc_fuzz::quiet();
  const auto parts = rc_fuzz::sections(rc_fuzz::text(data, size));
  const std::string writable = rc_fuzz::gameWritable();
  const std::string recordFile = writable + "/ui/battle/velkor_battle.txt";
  std::error_code ec;
  std::filesystem::remove(recordFile, ec);
  if (auto it = parts.find("record"); it != parts.end()) rc_fuzz::writeScratch("game/writable/ui/battle/velkor_battle.txt", it->second);

  json params = engine::jsonDecode(section(parts, "params", "{}")).value_or(json::object());
  if (!params.is_object()) params = json::object();
  const std::string startReply = section(parts, "reply", R"({"status":"0","msg":"","data":{}})");
  const std::string endReply = section(parts, "end", R"({"status":"0","msg":"","data":{}})");

  rc_fuzz::Game game;
  game.loadPlayer(rc_fuzz::samplePlayer());
  game.ctx.battle_globals.global_auto = parts.find("manual") == parts.end();
  const bool skip = parts.find("skip") != parts.end();
  size_t answered = 0;
  game.replies->replyFor = [&](const rc_fuzz::FuzzReplies::Request&) {
    return answered++ == 0 ? startReply : endReply;
  };
  game.ctx.framework.openView("battle", game::makeParams(params));

  auto battle = [&]() -> game::ui::battle::Control* {
    return dynamic_cast<game::ui::battle::Control*>(game.ctx.framework.static_rootControl.get());
  };
  bool emptyBattle = false, resultShown = false;
  int afterResult = 0;
  for (int frame = 0; frame < kFrameBound; ++frame) {
    game.frame();
    game::ui::battle::Control* c = battle();
    if (!c) break;  // the battle screen left (back, or a screen it opened in its place)
    game::battle::BattleLoop* loop = c->loop();
    if (loop && !emptyBattle && frame == 300) {
      // Past the entrance: a side without fighters, or fighters none of which can act.
      const auto& fighters = loop->core().fighters();
      bool left = false, right = false, canAct = false;
      for (const game::battle::Fighter* f : fighters) {
        (f->side() == 1 ? left : right) = true;
        if (f->getRemainTime()) canAct = true;
      }
      emptyBattle = !loop->core().model().isInVelkorMode() && (!left || !right || !canAct);
    }
    if (loop && skip) loop->pressSkip();
    if (c->hasChild("battle_over")) resultShown = true;
    if (resultShown && ++afterResult > 120) break;
    if (emptyBattle && frame > 300 + kEmptyBattleFrames && loop && !loop->lastVerdict() && !resultShown)
      __builtin_trap();  // an empty battle that has not ended within seconds
  }
  std::filesystem::remove(recordFile, ec);
  return 0;
}
