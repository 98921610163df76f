// Every road by which the game server pays the player, on the sample player: each pays exactly
// what the config row the client reads for it names, and nothing else. A row of the table makes
// the reward due, sends the request the screen sends, and names the row's figures (RewardTuples,
// read from the sample configs; a stage's drops are the reply's, each checked to be one of the
// stage's listed drops). The player's wealth (money, diamonds, honour, experience over its
// levels, every item, card and piece by config id) must change by those figures exactly.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/player_state.h"
#include "tests/support/realm_handler_call.h"

namespace {

using nlohmann::json;

realm::Params with(realm::Params params, realm::Params more) {
  for (auto& [k, v] : more) {
    params.erase(k);
    params.emplace(k, v);
  }
  return params;
}

std::string idText(const json& v) { return v.is_string() ? v.get<std::string>() : std::to_string(v.get<long long>()); }

// What the player holds that a reward can change.
struct Wealth {
  std::map<std::string, double> amounts;  // money, coin, honor_point, experience over the levels
  std::map<std::string, double> items;    // by item id
  std::map<std::string, int> cards;       // by config id
  std::map<std::string, int> pieces;      // by config id

  // Adds a RewardTuple's figures.
  void add(const json& tuple) {
    const int type = tuple[0].get<int>();
    const std::string id = idText(tuple[1]);
    const double count = tuple[2].get<double>();
    switch (type) {
      case 1: cards[id] += static_cast<int>(count); break;
      case 2: pieces[id] += static_cast<int>(count); break;
      case 3: items[id] += count; break;
      case 4: amounts["money"] += count; break;
      case 5: amounts["coin"] += count; break;
      case 7: amounts["experience"] += count; break;
      case 8: amounts["honor_point"] += count; break;
      default: ADD_FAILURE() << "a tuple of type " << type << " in a reward row"; break;
    }
  }
  bool operator==(const Wealth&) const = default;
};

void PrintTo(const Wealth& w, std::ostream* os) {
  *os << json({{"amounts", w.amounts}, {"items", w.items}, {"cards", w.cards}, {"pieces", w.pieces}}).dump();
}

// A fresh sample player, its realm data and world.
struct Sample {
  Sample() : data(realm::load_data(RC_REALM_DATA_DIR)), player(data.players.at("10001")) {}

  realm::Reply call(const std::string& method, realm::Params params = {}) {
    return rc_test::callHandler(realm::game_handlers(), method, std::move(params), data, world, player);
  }
  const json& config(const char* table) { return data.configs.at(table); }
  json& status() { return player.data["user_status"]; }

  Wealth wealth() {
    Wealth w;
    const json& us = status();
    for (const char* f : {"money", "coin", "honor_point"}) w.amounts[f] = us.value(f, 0.0);
    double experience = us.value("exp", 0.0);
    for (long long level = 1; level < us["level"].get<long long>(); ++level)
      experience += config("role")[std::to_string(level)]["exp"].get<double>();
    w.amounts["experience"] = experience;
    const json& state = realm::player_state(player);
    for (const auto& [id, stacks] : state["items"].items())
      for (const json& n : stacks) w.items[id] += n.get<double>();
    for (const auto& [id, card] : state["cards"].items()) ++w.cards[idText(card["c_id"])];
    for (const auto& [id, piece] : state["equip"].items()) ++w.pieces[idText(piece["c_id"])];
    return w;
  }

  realm::RealmData data;
  realm::Player player;
  realm::World world;
};

// Drops a cleaned-up map: a count of 0 is no holding.
Wealth tidy(Wealth w) {
  auto clean = [](auto& m) { std::erase_if(m, [](const auto& kv) { return kv.second == 0; }); };
  clean(w.items);
  clean(w.cards);
  clean(w.pieces);
  return w;
}

TEST(RewardRoads, EachRoadPaysExactlyWhatItsRowNames) {
  using T = Sample;
  struct Road {
    const char* name;
    std::function<void(T&)> before;  // makes the reward due
    std::string method;
    realm::Params params;
    // The row's figures as RewardTuples (the reply for the random parts: drops and fragments).
    std::function<json(T&, const realm::Reply&)> figures;
  };
  const realm::Params stage = {{"chapter", "102"}, {"stage_step", "1"}, {"diffculty_step", "0"}, {"page", "0"}};
  // A won stage: its difficulty's money and experience, its first-clear reward on a first win,
  // and the reply's drops, each one of the stage's listed drops.
  auto stageFigures = [](bool first) {
    return [first](T& t, const realm::Reply& reply) {
      const json& row = t.config("chapter_battle")["102021"];
      json tuples = {{4, 0, row["reward_money"]}, {7, 0, row["reward_role_exp"]}};
      if (first)
        for (const json& f : row["reward_first_show"]) tuples.push_back(f);
      const json& drops = reply.data["enemy_reward"]["item"];
      EXPECT_TRUE(drops.size() == 1 || drops.size() == 2) << "one or two drops";
      json listed = json::array();
      for (const json& l : t.config("chapter_stage")["10202"]["loot_show"])
        if (l[0] == 3) listed.push_back(idText(l[1]));
      for (const json& d : drops) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), json(idText(d))), listed.end()) << d << " is a listed drop";
        tuples.push_back({3, d, 1});
      }
      // The win screen announces the same: the battle's reward shows the money and experience.
      EXPECT_EQ(reply.data["reward"]["money"], row["reward_money"]);
      EXPECT_EQ(reply.data["reward"]["exp"], row["reward_role_exp"]);
      return tuples;
    };
  };
  auto rows = [](const char* table, const char* id, const char* field) {
    return [=](T& t, const realm::Reply&) { return t.config(table)[id][field]; };
  };
  const std::vector<Road> roads = {
      {"a stage's first win", [&](T& t) { ASSERT_EQ(t.call("forward.pre_forward", stage).status, "0"); },
       "forward.forward", with(stage, {{"is_win", "1"}}), stageFigures(true)},
      {"the same stage won again: no first-clear reward",
       [&](T& t) {
         for (int i = 0; i < 2; ++i) {
           ASSERT_EQ(t.call("forward.pre_forward", stage).status, "0");
           if (i == 0) ASSERT_EQ(t.call("forward.forward", with(stage, {{"is_win", "1"}})).status, "0");
         }
       },
       "forward.forward", with(stage, {{"is_win", "1"}}), stageFigures(false)},
      {"a lost stage pays nothing", [&](T& t) { ASSERT_EQ(t.call("forward.pre_forward", stage).status, "0"); },
       "forward.forward", with(stage, {{"is_win", "0"}}), [](T&, const realm::Reply&) { return json::array(); }},
      {"an activity difficulty: the first three of its row's rewards, as its screen shows them",
       [](T& t) {
         t.status()["action_point"] = 100;
         ASSERT_EQ(t.call("activity.battle", {{"chapter", "1"}, {"active_id", "1"}}).status, "0");
       },
       "activity.battle_end", {{"chapter", "1"}, {"active_id", "1"}, {"is_win", "1"}},
       [](T& t, const realm::Reply&) {
         json shown = t.config("active_detail")["1"]["reward"];
         if (shown.size() > 3) shown.erase(shown.begin() + 3, shown.end());
         return shown;
       }},
      {"the world boss: its activity's reward_show",
       [](T& t) { ASSERT_EQ(t.call("activity.world_boss_perfight", {{"boss_id", "1"}}).status, "0"); },
       "activity.world_boss_fight", {{"is_win", "1"}, {"boss_id", "1"}, {"hurt", "777"}}, rows("active", "1005", "reward_show")},
      {"a tower stage: its row's rewards, which join the run's", [](T& t) {
         ASSERT_EQ(t.call("expedition.battle", {{"stage", "2"}}).status, "0");
       },
       "expedition.complete", {{"stage_info", "0"}, {"is_win", "1"}, {"stage", "2"}},
       [](T& t, const realm::Reply& reply) {
         const json& row = t.config("fight_forever_stage")["2"]["enemy"]["reward"];
         EXPECT_EQ(reply.data["reward_all"], row);
         return row;
       }},
      {"an arena win: entry 1 of its rank's pick", nullptr, "arena.battle", {{"is_win", "1"}, {"rank", "$rank"}},
       [](T& t, const realm::Reply& reply) {
         const long long rank = reply.data["cur_rank"];
         for (const auto& [id, row] : t.config("arena_award").items())
           if (rank >= row["start_rank"].get<long long>() && rank <= row["end_rank"].get<long long>()) {
             EXPECT_EQ(reply.data["random_reward"]["box"], row["win_pick"]);
             return json::array({row["win_pick"][0]});
           }
         ADD_FAILURE() << "no arena_award row holds rank " << rank;
         return json::array();
       }},
      {"a rob: entry 1 of the recipe's pick, and the fragment when it came", nullptr, "commander.rob",
       {{"pre", "0"}, {"is_win", "1"}, {"item_id", "622"}, {"target_uid", "$target"}},
       [](T& t, const realm::Reply& reply) {
         json tuples = json::array();
         for (const auto& [id, row] : t.config("QZ_recipe").items()) {
           const json& parts = row["part"];
           if (std::find(parts.begin(), parts.end(), json(622)) == parts.end()) continue;
           EXPECT_EQ(reply.data["godgift"]["box"], row["rob_pick"]) << "the first recipe holding the module";
           tuples.push_back(row["rob_pick"][0]);
           break;
         }
         if (!reply.data["reward"]["item"].empty()) tuples.push_back({3, "622", 1});
         return tuples;
       }},
      {"a one-time mission", [](T& t) { t.player.data["missions"]["once"]["3001"] = {1, 1, 1}; }, "reward.once_award",
       {{"award_id", "3001"}}, rows("main_mission", "3001", "reward")},
      {"a daily mission",
       [](T& t) {
         ASSERT_EQ(t.call("reward.index").status, "0");  // today's missions
         t.player.data["missions"]["daily"]["5012"] = {1, 1, 1};
       },
       "reward.daily_award", {{"award_id", "5012"}}, rows("daily_mission", "5012", "reward")},
      {"a story task handed in", [](T& t) { t.player.data["quest"] = {{"id", "101"}, {"status", 1}}; }, "mission.reward",
       {{"award_id", "101"}}, rows("mission", "101", "reward")},
      {"a tutorial step", [](T& t) { t.status()["guide"]["1"] = 406; }, "user.guide", {{"guide_team", "1"}, {"guide_id", "407"}},
       [](T& t, const realm::Reply&) { return t.config("guide")["1"]["407"]["reward_show"]; }},
      {"a chapter's star chest", nullptr, "mission.receive_reward", {{"reward_id", "1012"}},
       rows("integration_chapter", "1012", "reward")},
      {"the world's star chest", nullptr, "forward.world_reward", {{"reward_id", "1"}}, rows("integration_world", "1", "reward")},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    Sample t;  // each road on a fresh sample player
    if (road.before) road.before(t);
    if (HasFatalFailure()) return;
    realm::Params params = road.params;
    if (params.count("rank")) {
      const realm::Reply index = t.call("arena.index");
      params = with(params, {{"rank", std::to_string(index.data["front_user"][0]["rank"].get<int>())}});
    }
    if (params.count("target_uid")) {
      t.player.data["cards_open"]["items"].erase("622");  // a rob is for a module not held
      const realm::Reply search = t.call("commander.search");
      for (const json& u : search.data["users"])
        if (u["uid"].get<std::string>().rfind("robot", 0) == 0) params = with(params, {{"target_uid", u["uid"].get<std::string>()}});
      const realm::Reply start = t.call("commander.rob", with(params, {{"pre", "1"}}));
      ASSERT_EQ(start.status, "0") << start.msg;
    }
    Wealth expected = t.wealth();
    const realm::Reply reply = t.call(road.method, params);
    ASSERT_EQ(reply.status, "0") << reply.msg;
    for (const json& tuple : road.figures(t, reply)) expected.add(tuple);
    EXPECT_EQ(tidy(t.wealth()), tidy(expected));
  }
}

// The piece-sources pop lists the `item_road` roads of a piece as the stages that give it: each
// road names a stage of its chapter whose rows pay every item of its row (the stage's
// `loot_show` drops, or a difficulty's first-clear `reward_first_show`), so the player who
// follows a road can win the piece there.
TEST(RewardRoads, EveryPieceSourceIsAStageThatGivesThePiece) {
  const realm::RealmData data = realm::load_data(RC_REALM_DATA_DIR);
  const json& roads = data.configs.at("item_road");
  const json& chapters = data.configs.at("chapter");
  const json& stages = data.configs.at("chapter_stage");
  const json& battles = data.configs.at("chapter_battle");
  ASSERT_FALSE(roads.empty());
  for (const auto& [key, row] : roads.items()) {
    SCOPED_TRACE("item_road " + key);
    // The row's items: one [type, id, ...] entry, or a list of them.
    std::vector<std::string> items;
    const json& named = row.at("num_id");
    if (!named.empty() && named[0].is_array()) {
      for (const json& entry : named) items.push_back(idText(entry.at(0)) + ":" + idText(entry.at(1)));
    } else {
      items.push_back(idText(named.at(0)) + ":" + idText(named.at(1)));
    }
    ASSERT_FALSE(row.at("road").empty());
    for (const json& road : row.at("road")) {
      ASSERT_EQ(road.at(0), 2) << road.dump();
      const std::string chapter = idText(road.at(1)), stage = idText(road.at(2));
      SCOPED_TRACE("stage " + stage);
      ASSERT_TRUE(chapters.contains(chapter));
      const json& team = chapters.at(chapter).at("stage_team");
      EXPECT_TRUE(std::any_of(team.begin(), team.end(), [&](const json& s) { return idText(s) == stage; }))
          << "a stage of its chapter";
      ASSERT_TRUE(stages.contains(stage));
      std::vector<std::string> given;
      auto take = [&](const json& tuples) {
        if (!tuples.is_array()) return;
        for (const json& t : tuples) given.push_back(idText(t.at(0)) + ":" + idText(t.at(1)));
      };
      take(stages.at(stage).value("loot_show", json()));
      for (const json& difficulty : stages.at(stage).at("battle_team"))
        if (battles.contains(idText(difficulty))) take(battles.at(idText(difficulty)).value("reward_first_show", json()));
      for (const std::string& item : items)
        EXPECT_NE(std::find(given.begin(), given.end(), item), given.end()) << item << " is given there";
    }
  }
}

// An activity's card announces what its difficulties pay: the kinds of reward (type and id) its
// `reward_show` lists are those the first three rewards of its chapters' `active_detail` rows
// name, no more and no fewer (figures differ by difficulty). The world boss, which has no
// chapters, pays its `reward_show` itself (EachRoadPaysExactlyWhatItsRowNames).
TEST(RewardRoads, EveryActivityCardNamesWhatItsDifficultiesPay) {
  const realm::RealmData data = realm::load_data(RC_REALM_DATA_DIR);
  const json& chapters = data.configs.at("active_chapter");
  const json& details = data.configs.at("active_detail");
  auto kindOf = [](const json& tuple) { return idText(tuple.at(0)) + ":" + idText(tuple.at(1)); };
  int checked = 0;
  for (const auto& [id, row] : data.configs.at("active").items()) {
    const json& ids = row.value("active_chapterID", json::array());
    if (ids.empty()) continue;
    SCOPED_TRACE("active " + id);
    std::set<std::string> shown, paid;
    for (const json& t : row.at("reward_show")) shown.insert(kindOf(t));
    for (const json& chapter : ids)
      for (const json& detail : chapters.at(idText(chapter)).at("active_detail")) {
        const json& reward = details.at(idText(detail)).at("reward");
        for (size_t i = 0; i < reward.size() && i < 3; ++i) paid.insert(kindOf(reward[i]));
      }
    EXPECT_EQ(shown, paid);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
