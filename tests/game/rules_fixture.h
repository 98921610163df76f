// A fresh context with its player state for the rule tests: config tables written into the
// writable folder per test, and short builders of card, piece and line-up records.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/game_data.h"
#include "game/shared/game_data_util.h"
#include "tests/game/game_fixture.h"

namespace game_test {

class RulesFixture : public GameFixture {
 protected:
  RulesFixture() { std::filesystem::create_directories(eng.dir.file("writable/config")); }

  game::GameData& store() { return *ctx->game_data; }
  game::GameDataUtil rules() { return game::GameDataUtil(*ctx); }

 public:
  // A card kind with flat base values (growth 0 unless given) and the other fields as given.
  static json kind(int character, double atk, json extra = json::object()) {
    json row = {{"character_id", character}, {"base_atk", atk},     {"base_pdef", 0},
                {"base_mdef", 0},            {"base_hp", 0},        {"base_speed", 0},
                {"quality", 1},              {"star", 0},           {"step", 0}};
    row.update(extra);
    return row;
  }
  static json card(const std::string& id, int cid, int character, double level = 1,
                   const std::string& pos = "-1") {
    return {{"id", id}, {"c_id", cid}, {"character_id", character}, {"level", level}, {"pos", pos}};
  }
  static json piece(const std::string& id, int cid, int family, double level = 1, int pos = -1) {
    return {{"id", id}, {"c_id", cid}, {"equip_id", family}, {"level", level}, {"pos", pos}};
  }
  // Nine entries, "-1" after the given ones.
  static json nine(std::vector<json> entries, json fill = "-1") {
    json list = json::array();
    for (auto& e : entries) list.push_back(e);
    while (list.size() < 9) list.push_back(fill);
    return list;
  }
  // Six slots, 0 after the given ones.
  static json slots(std::vector<json> entries) {
    json row = json::array();
    for (auto& e : entries) row.push_back(e);
    while (row.size() < 6) row.push_back(0);
    return row;
  }
};

}  // namespace game_test
