// A fresh application context with its player state, and small config tables written into the
// writable folder the config readers search first.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "game/game_data.h"
#include "game/game_data_download.h"
#include "game/game_mark_data.h"
#include "host/base/host_clock.h"
#include "tests/game/game_fixture.h"

namespace game_test {

// Card kinds 101..105 (qualities 5, 4, 3, 2, 3) and 111 (kind 1 stepped up); characters 1..5
// with professions 1, 8, 4, 2, 4. Equipment families 1 weapon, 2 armour, 3 shield, 5 soldier;
// kinds 201 (weapon q2), 202 (weapon q5), 203 (armour q4), 204 (weapon q2 step 1), 205
// (soldier q2), 206 (shield q4), 207 (weapon q3).
inline json standardConfigs() {
  return {
      {"character_detail",
       {{"101", {{"character_id", 1}, {"quality", 5}, {"star", 0}, {"step", 0}, {"exchange_id", 7}}},
        {"102", {{"character_id", 2}, {"quality", 4}, {"star", 0}, {"step", 0}, {"exchange_id", 0}}},
        {"103", {{"character_id", 3}, {"quality", 3}, {"star", 0}, {"step", 0}}},
        {"104", {{"character_id", 4}, {"quality", 2}, {"star", 0}, {"step", 0}}},
        {"105", {{"character_id", 5}, {"quality", 3}, {"star", 0}, {"step", 0}}},
        {"111", {{"character_id", 1}, {"quality", 5}, {"star", 1}, {"step", 1}, {"exchange_id", 7}}}}},
      {"character_info",
       {{"1", {{"profession", 1}}},
        {"2", {{"profession", 8}}},
        {"3", {{"profession", 4}}},
        {"4", {{"profession", 2}}},
        {"5", {{"profession", 4}}}}},
      {"equip_info",
       {{"1", {{"sort", 1}}}, {"2", {{"sort", 2}}}, {"3", {{"sort", 3}}}, {"5", {{"sort", 5}}}}},
      {"equip",
       {{"201", {{"equip_id", 1}, {"quality", 2}, {"step", 0}}},
        {"202", {{"equip_id", 1}, {"quality", 5}, {"step", 0}}},
        {"203", {{"equip_id", 2}, {"quality", 4}, {"step", 0}}},
        {"204", {{"equip_id", 1}, {"quality", 2}, {"step", 1}}},
        {"205", {{"equip_id", 5}, {"quality", 2}, {"step", 0}}},
        {"206", {{"equip_id", 3}, {"quality", 4}, {"step", 0}}},
        {"207", {{"equip_id", 1}, {"quality", 3}, {"step", 0}}}}},
  };
}

class StoreFixture : public GameFixture {
 protected:
  StoreFixture() {
    writeConfigs(standardConfigs());
    host::HostClock::shared().setTime(1'800'000'000'000);
  }
  ~StoreFixture() override { host::HostClock::shared().reset(); }

  game::GameData& store() { return *ctx->game_data; }
  game::GameMarkData& marks() { return *ctx->game_mark_data; }

  // A CardRecord of a kind; the character comes from the kind's config row.
  static json card(const std::string& id, int cid, int level = 1) {
    static const json kinds = standardConfigs()["character_detail"];
    const std::string key = std::to_string(cid);
    json character = kinds.contains(key) ? kinds[key]["character_id"] : json(0);
    return {{"id", id}, {"c_id", cid}, {"character_id", character}, {"level", level}, {"pos", "-1"}};
  }
  static json piece(const std::string& id, int cid, int family, int level = 1, int pos = -1) {
    return {{"id", id}, {"c_id", cid}, {"equip_id", family}, {"level", level}, {"pos", pos}};
  }
  // The stored id list as strings.
  static std::vector<std::string> ids(const game::JsonPtr& list) {
    std::vector<std::string> out;
    for (const json& id : *list) out.push_back(id.get<std::string>());
    return out;
  }
  static json team(std::vector<std::string> entries) {
    json list = json::array();
    for (auto& e : entries) list.push_back(e);
    while (list.size() < 9) list.push_back("-1");
    return list;
  }
};

// A store holding four cards of known kinds, with a snapshot of its records and a valid
// cards_open data part, for the tests of the card-list and leader records.
class CardRecordsStoreTest : public StoreFixture {
 protected:
  // Kinds 101 (q5, profession 1), 102 (q4, profession 8), 103 (q3, profession 4), 104 (q2,
  // profession 2); D in the alignment, C among the assistants.
  void loadCards() {
    store().setTeamByJsonData(team({"D", "0"}));
    store().setAssistantByJsonData(team({"C"}));
    json a = card("A", 101, 1);
    a["lv"] = 99;  // a field the records of this store do not use
    store().setCardsByJsonData({{"A", a}, {"B", card("B", 102, 10)}, {"C", card("C", 103, 30)},
                                {"D", card("D", 104, 5)}});
  }
  // A snapshot of what the store holds.
  json snapshot() {
    return {*store().getTableCardsData(), *store().getCardsIdTable(), *store().getTeamData(),
            *store().getAssistant(),      *store().getEquipPosData(),  *store().getEquipData(),
            *store().getUserStatusData(), store().getCardSortType()};
  }
  // A valid cards_open data part (the required members) with extra members.
  static json cardsOpen(json extra) {
    json data = {{"assistant", team({"0"})},
                 {"alignment", team({"0"})},
                 {"equip_pos", json::object()},
                 {"leader_card_id", ""},
                 {"assis_active", json::array()}};
    for (auto it = extra.begin(); it != extra.end(); ++it) data[it.key()] = *it;
    return data;
  }
};

}  // namespace game_test
