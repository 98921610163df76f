// battle_runner: computes a fight headless, through the same fight core as the battle screen,
// and prints it as JSON: per wave the opening frames, the action frame lists and the verdict,
// then the end request.
//
//   battle_runner --reply <start reply .json> --params <screen parameters: JSON text or file>
//                 --config <folder of .config tables> --player <player record .json>
//                 --seed <n> [--manual] [--skip]
//
// The reply may be the whole server reply (its "data" part is used) or the data part itself; the
// kinds without a start request (1, 3) take "-" for none. --manual turns auto battle off (only
// the defender's combiners then never cast), --skip computes every wave in skip mode. Bad input
// gives a message on standard error and exit status 2.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/loose.h"
#include "game/battle/battle_inputs.h"
#include "game/battle/fight_core.h"

using nlohmann::json;
using namespace game::battle;

namespace {

[[noreturn]] void fail(const std::string& message) {
  std::cerr << "battle_runner: " << message << "\n";
  std::exit(2);
}

json readJsonFile(const std::string& path, const char* what) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(std::string("cannot read the ") + what + " file " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  json v = json::parse(ss.str(), nullptr, false);
  if (v.is_discarded()) fail(std::string("the ") + what + " file " + path + " is not JSON");
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> opts;
  bool manual = false, skip = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--manual") {
      manual = true;
    } else if (a == "--skip") {
      skip = true;
    } else if (a.rfind("--", 0) == 0 && i + 1 < argc) {
      opts[a.substr(2)] = argv[++i];
    } else {
      fail("unexpected argument " + a);
    }
  }
  for (const char* need : {"reply", "params", "config", "player", "seed"})
    if (!opts.count(need)) fail(std::string("missing --") + need);

  json reply;
  if (opts["reply"] != "-") {
    reply = readJsonFile(opts["reply"], "reply");
    if (reply.is_object() && reply.contains("data") && reply.contains("status")) reply = reply["data"];
    if (!reply.is_object()) fail("the start reply's data is not an object");
  }
  json params = json::parse(opts["params"], nullptr, false);
  if (params.is_discarded()) params = readJsonFile(opts["params"], "parameters");
  if (!params.is_object()) fail("the screen parameters are not an object");
  json player = readJsonFile(opts["player"], "player");
  if (!player.is_object()) fail("the player record is not an object");

  std::uint32_t seed = 0;
  try {
    std::size_t used = 0;
    unsigned long v = std::stoul(opts["seed"], &used);
    if (used != opts["seed"].size()) throw std::invalid_argument("seed");
    seed = static_cast<std::uint32_t>(v);
  } catch (const std::exception&) {
    fail("the seed is not a whole number: " + opts["seed"]);
  }

  std::shared_ptr<BattleConfig> config;
  try {
    config = BattleConfig::fromFolder(opts["config"]);
  } catch (const std::exception& e) {
    fail(e.what());
  }
  if (config->table("skill_detail").empty()) fail("no skill_detail table in " + opts["config"]);

  BattleSetup setup;
  setup.params = params;
  setup.reply = reply;
  setup.player = playerViewOfRecord(player);
  const int kind = engine::loose::wholeInt(num(params, "battle_type", 0));
  if (kind != 1 && kind != 3 && reply.is_null()) fail("this battle kind needs a start reply");
  if (kind == 1) fail("the scripted first battle is played from its record, not computed");

  BattleModel model(config, setup);
  model.enter(seed);
  FightCore core(model);
  json out = runBattle(core, RunOptions{!manual, skip});
  std::cout << out.dump(1) << "\n";
  return 0;
}
