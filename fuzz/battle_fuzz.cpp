// A battle from outside data: the config tables, the start reply, the screen parameters, the
// player record and the scripted first battle's record, lined up by the battle model and fought
// to its end by the fight core, the way the battle screen and the headless runner do.
//
// The input is a list of sections, each starting with a line "#~ <name>":
//   params   the screen parameters (JSON; `battle_type` picks the kind)
//   reply    the start reply's data part (JSON)
//   player   the player record (JSON, the realm's form)
//   record   the scripted first battle's record file (text), read as "ui/battle/velkor_battle.txt"
//            and, on a restart, as "ui/battle/velkor_battle_<faction>.txt"
//   manual   present: auto battle off;  skip: every wave in skip mode
//   any other name: the config table "<name>.config", read with the battle's other tables
//   through BattleConfig::fromFolder.
// Text before the first header is ignored.
#include <filesystem>
#include <map>
#include <stdexcept>

#include "fuzz/fuzz_support.h"
#include "game/battle/battle_inputs.h"
#include "game/battle/fight_core.h"

namespace {

using nlohmann::json;
using namespace game::battle;

using rc_fuzz::sections;

json jsonOf(const std::map<std::string, std::string, std::less<>>& parts, std::string_view name) {
  auto it = parts.find(name);
  if (it == parts.end()) return json();
  json v = json::parse(it->second, nullptr, false);
  return v.is_discarded() ? json() : v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rc_fuzz::quiet();
  const auto parts = sections(rc_fuzz::text(data, size));

  // The config folder holds exactly this input's tables.
  static const std::filesystem::path folder = rc_fuzz::scratch() / "battle_config";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  for (const std::string& name : BattleConfig::tableNames()) {
    auto it = parts.find(name);
    if (it != parts.end()) rc_fuzz::writeScratch("battle_config/" + name + ".config", it->second);
  }
  std::shared_ptr<BattleConfig> config;
  try {
    config = BattleConfig::fromFolder(folder.string());
  } catch (const std::runtime_error&) {
    return 0;  // a table that is not a JSON object: refused as a whole, as the runner does
  }

  BattleSetup setup;
  setup.params = jsonOf(parts, "params");
  setup.reply = jsonOf(parts, "reply");
  setup.player = playerViewOfRecord(jsonOf(parts, "player"));
  auto record = parts.find("record");
  setup.readText = [&](const std::string& name) -> std::optional<std::string> {
    if (record == parts.end() || !name.starts_with("ui/battle/velkor_battle")) return std::nullopt;
    return record->second;
  };
  (void)startRequest(setup.params);

  BattleModel model(config, setup);
  model.enter(20240601u);
  if (model.isInVelkorMode()) {
    // The scripted battle is played from its record: its frames are read, not computed.
    while (model.getPlayBattleData()) {
    }
    model.restartBattle();
    while (model.getPlayBattleData()) {
    }
    return 0;
  }
  FightCore core(model);
  RunOptions options{parts.find("manual") == parts.end(), parts.find("skip") != parts.end()};
  const json out = runBattle(core, options);
  if (!out.contains("win") || !out["waves"].is_array()) __builtin_trap();
  return 0;
}
