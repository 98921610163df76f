// The attribute rules' hot paths on a full line-up: nine cards with six pieces each (suits,
// soldiers with refinement rows), nine active assistants, chains, battle masters, a leader and
// portraits. Measured: the whole line-up's combat value, and one card's final attributes.
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "engine/platform/log.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/shared/game_data_util.h"
#include "tests/game/game_fixture.h"

namespace {

using game::json;

// Builds a full line-up as config tables and player records, then times two calls of the attribute
// rules against it. World writes the tables into the engine's writable folder, creates the context
// over them and passes the records through the store's setters. Both benchmarks construct their
// own World before the loop, so its setup is not timed. Tables and records refer to each other by
// key, so an id range changed on one side must change on the other.
struct World {
  game_test::TestEngine eng;
  std::unique_ptr<game::AppContext> ctx;

  World() {
    engine::setLogSink([](std::string_view) {});
    std::filesystem::create_directories(eng.dir.file("writable/config"));
    json detail, info, chain, equip, equipInfo, suit, qz, cards, pieces, equipPos;
    json team = json::array(), assistant = json::array();
    // Characters 1..18: 1..9 in the line-up, 10..18 assistants; each lists three chains.
    for (int c = 1; c <= 18; ++c) {
      const std::string cid = std::to_string(1000 + c);
      detail[cid] = {{"character_id", c}, {"quality", 5}, {"star", 1}, {"step", 1},
                     {"base_atk", 500 + c}, {"base_pdef", 200}, {"base_mdef", 180}, {"base_hp", 3000},
                     {"base_speed", 100 + c}, {"growth_atk", 12.5}, {"growth_pdef", 4.5},
                     {"growth_mdef", 4}, {"growth_hp", 60}, {"growth_speed", 0.5}, {"accuracy", 5},
                     {"dodge", 5}, {"parry", 3}, {"crit", 10}, {"anti_crit", 4}, {"crit_extra", 50},
                     {"anti_hurt", 2}, {"star_pro", {{21, 10}}}, {"leader_skill", c == 1 ? 1 : 0}};
      // Keeps the partner among the nine line-up cards: character 1 gets 2, character 9 wraps to 1
      // and assistant 10 gets 2.
      const int partner = c % 9 + 1;
      info[std::to_string(c)] = {{"profession", 1 + c % 8}, {"chain", {c * 10, c * 10 + 1, c * 10 + 2}}};
      // Each character owns ten keys, 10 to 12 being used for character 1 and 180 to 182 for 18,
      // so they never collide and match the ids listed in info. In nlohmann json a brace pair led
      // by a number, as in {{16, 10}}, becomes an array of arrays; pairs led by strings become an
      // object.
      chain[std::to_string(c * 10)] = {{"condition_sort", 0}, {"data", {c, partner}}, {"effect", {{16, 10}}}};
      chain[std::to_string(c * 10 + 1)] = {{"condition_sort", 0}, {"data", {c, partner, c + 9}}, {"effect", {{19, 8}}}};
      chain[std::to_string(c * 10 + 2)] = {{"condition_sort", 1}, {"data", {1, 2}}, {"effect", {{1, 150}}}};
      const std::string id = cid + "-261201080000-a" + std::to_string(100000 + c);
      json card = {{"id", id}, {"c_id", 1000 + c}, {"character_id", c}, {"level", 40},
                   {"strengthen_attrs", {{"atk", 30}, {"pdef", 10}, {"mdef", 10}, {"hp", 200}}}};
      // Slots count from zero and are stored as text: character 1 gets "0", character 9 gets "8".
      card["pos"] = c <= 9 ? std::to_string(c - 1) : "-1";
      cards[id] = card;
      (c <= 9 ? team : assistant).push_back(id);
    }
    // Six families, one per slot; suit 1 spans families 1..4, families 5 and 6 are soldiers.
    for (int f = 1; f <= 6; ++f) {
      equipInfo[std::to_string(f)] = {{"sort", f}};
      // The pieces below carry this key as their c_id, 2001 to 2006.
      equip[std::to_string(2000 + f)] = {
          {"equip_id", f}, {"quality", 5}, {"star", 0}, {"step", 1}, {"suit", f <= 4 ? 1 : 0},
          {"refine", f >= 5 ? 2 : 0},
          {"abilitys", {{1, 80, 8}, {4, 600, 40}, {2, 30, 3}}}, {"extra_ability", {{16, 5, 0}}}};
    }
    suit["1"] = {{"part", {{1, 5}, {2, 5}, {3, 5}, {4, 5}}},
                 {"effect_2", {{1, 100}}}, {"effect_3", {{16, 5}}}, {"effect_4", {{20, 5}}}};
    // The 2 in the key equals the refine value of families 5 and 6. Row "2_30" holds the pairs {1,
    // 150} and {4, 1200}.
    for (int lv = 1; lv <= 60; ++lv) qz["2_" + std::to_string(lv)] = {{"ability", {{1, lv * 5}, {4, lv * 40}}}};
    for (int p = 0; p < 9; ++p) {
      json row = json::array();
      for (int f = 1; f <= 6; ++f) {
        // Unique because f stays below ten: e1 to e6 for slot 0, e81 to e86 for slot 8.
        const std::string id = "e" + std::to_string(p * 10 + f);
        pieces[id] = {{"id", id}, {"c_id", 2000 + f}, {"equip_id", f}, {"level", 30}, {"pos", p}};
        row.push_back(id);
      }
      // The placement is recorded twice, as pos in each piece and as this row of ids, and the two
      // must agree.
      equipPos[std::to_string(p)] = row;
    }
    json masters, equipMasters, cheer;
    for (int i = 1; i <= 5; ++i) {
      masters[std::to_string(i)] = {{"quality", 3 + i % 3}, {"star", i % 2}, {"step", 0}, {"ability", {{1, 100 * i}, {16, i}}}};
      equipMasters[std::to_string(i)] = {{"quality", 4 + i % 2}, {"star", 0}, {"step", i % 2}, {"ability", {{1, 50 * i}}}};
    }
    for (int s = 1; s <= 9; ++s) cheer[std::to_string(s)] = {{"ability", {{16, 5}, {19, 5}}}};
    write("character_detail", detail);
    write("character_info", info);
    write("chain", chain);
    write("equip", equip);
    write("equip_info", equipInfo);
    write("equip_suit", suit);
    write("QZ_ability", qz);
    write("battle_master", masters);
    write("equip_battle_master", equipMasters);
    write("cheer_new", cheer);
    write("leader_skill", {{"1", {{"effection", {{16, 5}}}}}});
    write("role_head_icon", {{"1", {{"add_effection", {{1, 20}, {4, 200}}}, {"select_effection1", {{16, 2}}},
                                    {"select_effection1_career", 2}}}});

    // Created only once every table is on disk, so the context finds them complete whenever it
    // reads them.
    ctx = std::make_unique<game::AppContext>(eng.services());
    game::GameData& store = *ctx->game_data;
    store.setCardsByJsonData(cards);
    store.setTeamByJsonData(team);
    store.setAssistantByJsonData(assistant);
    store.setAssisActiveByJsonData(json::array({true, true, true, true, true, true, true, true, true}));
    store.setEquipDataByJsonData(pieces);
    store.setEquipPosDataByJsonData(equipPos);
    // The team was filled in character order, so its first entry is character 1, the one card
    // whose leader_skill is 1.
    store.setLeaderIdByJsonData(team[0].get<std::string>());
    store.setBattleMasterHistByJsonData(json::array({1}));
    store.setUserStatusDataByJsonData({{"head_icon", 1}, {"actived_head_icon", {1}}});
    store.setCombinerByJsonData({{"1", {{"attrs", {{"atk", 1550}, {"crit", 12}, {"marp", 6}, {"parp", 6}}}}},
                                 {"2", {{"attrs", {{"atk", 1300}, {"crit", 11}, {"marp", 5}, {"parp", 5}}}}}});
    store.setCombinerInUseByJsonData(json::array({"1", "2"}));
  }
  ~World() { engine::setLogSink({}); }

  // The folder must already exist, since ofstream creates no directories and would fail silently
  // here. The temporary stream closes at the end of the statement, which flushes the table.
  void write(const std::string& name, const json& table) {
    std::ofstream(eng.dir.file("writable/config/" + name + ".config")) << table.dump();
  }
};

void BM_TotalCombatFullLineUp(benchmark::State& state) {
  World w;
  const game::GameDataUtil& rules = *w.ctx->game_data_util;
  // Declared outside the loop so that the last result can be reported as a counter, which shows
  // whether a change in time came with a change in value.
  std::int64_t total = 0;
  for (auto _ : state) {
    total = rules.getTotalCombat();
    benchmark::DoNotOptimize(total);
  }
  state.counters["combat"] = static_cast<double>(total);
}
BENCHMARK(BM_TotalCombatFullLineUp);

void BM_FinalAttributesOneCard(benchmark::State& state) {
  World w;
  const game::GameDataUtil& rules = *w.ctx->game_data_util;
  // The first team entry is also the leader, so the card measured is character 1.
  const std::string id = (*w.ctx->game_data->getTeamData())[0].get<std::string>();
  double atk = 0;
  for (auto _ : state) {
    // The table is built and destroyed inside the loop, so both costs count, as does the lookup of
    // atk.
    game::AttrTable t = rules.getCardAttrsById(id);
    atk = t.get("atk");
    benchmark::DoNotOptimize(atk);
  }
  state.counters["atk"] = atk;
}
BENCHMARK(BM_FinalAttributesOneCard);

}  // namespace
