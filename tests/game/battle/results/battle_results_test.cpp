// The result screens' rules: the routing table, the cache merges of each battle kind, the one
// reward list of two bundles, the experience bar's walk through the levels, card positions, the
// tower's buff lines, the world boss's leader and damage, the rob's fragment forms and the
// three-card pick's placement.
#include <gtest/gtest.h>

#include "game/battle/results/battle_results.h"

namespace {

using nlohmann::json;
namespace r = game::battle::results;

// Only the number 1 counts as a win: 0, 2, an empty reply and the text "1" all read as lost. The
// routing half then takes the verdict as a plain bool, so the two rules are checked apart.
TEST(ResultRouting, EachKindAndVerdictOpensItsScreen) {
  const json verdicts[] = {json{{"is_win", 1}}, json{{"is_win", 0}}, json{{"is_win", 2}}, json::object(),
                           json{{"is_win", "1"}}};
  const bool won[] = {true, false, false, false, false};
  for (int v = 0; v < 5; ++v) EXPECT_EQ(r::isWin(verdicts[v]), won[v]) << verdicts[v].dump();

  struct Case {
    int type;
    bool won;
    // An empty view means the kind has no route, as with kinds 1, 7 and -1 below. Lost fights of
    // kinds 0, 2 and 5 share one lose screen that takes no parameters.
    std::optional<std::string_view> view;
    r::RouteParams params;
  };
  using P = r::RouteParams;
  const Case cases[] = {
      {0, true, "battle_over.battle_win", P::Wrapped},
      {0, false, "battle_over.battle_lose", P::None},
      {2, true, "battle_over.battle_win", P::Wrapped},
      {2, false, "battle_over.battle_lose", P::None},
      {3, true, "battle_over.pvp_result", P::Data},
      {3, false, "battle_over.pvp_result", P::Data},
      {4, true, "battle_over.world_boss_result.battle_win", P::Data},
      {4, false, "battle_over.world_boss_result.battle_lose", P::Data},
      {5, true, "battle_over.qiancengta_win", P::Data},
      {5, false, "battle_over.battle_lose", P::None},
      {6, true, "battle_over.rob_result.battle_win", P::Data},
      {6, false, "battle_over.rob_result.battle_lose", P::Data},
      {1, true, std::nullopt, P::None},
      {1, false, std::nullopt, P::None},
      {7, true, std::nullopt, P::None},
      {-1, false, std::nullopt, P::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << (c.won ? " won" : " lost"));
    std::optional<r::Route> route = r::routeResult(c.type, c.won);
    ASSERT_EQ(route.has_value(), c.view.has_value());
    if (!route) continue;
    EXPECT_EQ(route->view, *c.view);
    EXPECT_EQ(route->params, c.params);
  }
}

// Builds the cached campaign record afresh on each call, so a test can change its copy and still
// compare with an untouched one. The seven fields beside map_info follow the reply; "other" is a
// key the merge must leave alone.
json mapinfo() {
  return {{"map_info", {{"1", {{"stars", 9}}}, {"2", {{"stars", 3}}}}},
          {"next_stage_id", 11}, {"max_stage_id", 11}, {"next_chapter", 2}, {"max_chapter", 2},
          {"world_reward", json::array()}, {"cur_star_count", 12}, {"chapter_reward", {1}}, {"other", "kept"}};
}

TEST(ResultMerges, AWonStageReplacesItsChapterAndSetsOrRemovesTheSevenFields) {
  json cached = mapinfo();
  json reply = {{"is_win", 1},
                {"map_info", {{"2", {{"stars", 6}, {"new", true}}}}},
                {"next_stage_id", 12}, {"max_stage_id", 12}, {"next_chapter", 2}, {"max_chapter", 2},
                {"world_reward", {5}}, {"cur_star_count", 15}};  // no chapter_reward
  ASSERT_TRUE(r::mergeStage(&cached, reply));
  EXPECT_EQ(cached["map_info"]["1"], json({{"stars", 9}})) << "the other chapter is untouched";
  EXPECT_EQ(cached["map_info"]["2"], json({{"stars", 6}, {"new", true}})) << "replaced whole";
  EXPECT_EQ(cached["next_stage_id"], 12);
  EXPECT_EQ(cached["cur_star_count"], 15);
  EXPECT_EQ(cached["world_reward"], json({5}));
  EXPECT_FALSE(cached.contains("chapter_reward")) << "a field the reply lacks is removed";
  EXPECT_EQ(cached["other"], "kept");

  struct Case {
    const char* name;
    json reply;
  };
  // Both replies carry next_stage_id 99, a value the cached record does not hold, so a merge that
  // wrote fields before checking is_win and map_info would show in the whole-record comparison.
  const Case untouched[] = {
      {"a lost stage", {{"is_win", 0}, {"map_info", {{"2", {{"stars", 6}}}}}, {"next_stage_id", 99}}},
      {"a won stage without map_info", {{"is_win", 1}, {"next_stage_id", 99}}},
  };
  for (const Case& c : untouched) {
    json record = mapinfo();
    EXPECT_FALSE(r::mergeStage(&record, c.reply)) << c.name;
    EXPECT_EQ(record, mapinfo()) << c.name;
  }
  EXPECT_FALSE(r::mergeStage(nullptr, reply)) << "nothing cached: skipped, no partial record";
}

// The reply's times lands in cur_times (2) while the entry's own times stays 5, and the tag comes
// from the last argument. The chapter may be given as a number: 7 finds the key "7".
TEST(ResultMerges, AnActivityWritesItsEntryWonOrLostAndSkipsAMissingOne) {
  json cached = {{"index", {{"7", {{"times", 5}, {"cur_times", 1}, {"cur_buy_times", 0}, {"tag", 1}}},
                            {"8", {{"times", 5}, {"cur_times", 0}}}}}};
  ASSERT_TRUE(r::mergeActivity(&cached, {{"is_win", 0}, {"times", 2}}, 7, 3)) << "a lost activity is written too";
  EXPECT_EQ(cached["index"]["7"], json({{"times", 5}, {"cur_times", 2}, {"cur_buy_times", 0}, {"tag", 3}}));
  EXPECT_EQ(cached["index"]["8"], json({{"times", 5}, {"cur_times", 0}}));

  const json before = cached;
  EXPECT_FALSE(r::mergeActivity(&cached, {{"times", 4}}, "9", 1)) << "no entry for the chapter";
  EXPECT_FALSE(r::mergeActivity(nullptr, {{"times", 4}}, "7", 1)) << "nothing cached";
  EXPECT_EQ(cached, before);
}

TEST(ResultMerges, TheTowerFieldsAreReplacedOrRemovedAndTheWinAddsTwo) {
  json cached = {{"compelete_stages", 3}, {"enemy_count", 10}, {"reward_all", {1}}, {"floor", 4}};
  ASSERT_TRUE(r::mergeTower(&cached, {{"is_win", 0}, {"compelete_stages", 4}, {"reward_all", {1, 2}}}));
  EXPECT_EQ(cached, json({{"compelete_stages", 4}, {"reward_all", {1, 2}}, {"floor", 4}}));
  ASSERT_TRUE(r::mergeTowerWin(&cached, {{"show_attrs", {{"atk", 10}}}, {"show_buff", {2}}}));
  EXPECT_EQ(cached["show_attrs"], json({{"atk", 10}}));
  EXPECT_EQ(cached["show_buff"], json({2}));
  EXPECT_FALSE(r::mergeTower(nullptr, {{"compelete_stages", 1}}));
  EXPECT_FALSE(r::mergeTowerWin(nullptr, {{"show_buff", {1}}}));
}

// Turns an owned card or equipment id into its config id; an unknown id gives JSON null. The merge
// takes it twice, once for cards and once for equipment.
json configIdOf(const std::string& id) {
  if (id == "c1") return 1011;
  if (id == "e1") return 2140;
  return nullptr;
}

// Each row is kind, id, count, with kinds 1 card, 2 equipment, 3 item, 4 money and 7 experience.
// In the first case 5, 5, 7 gives 5 twice and 7 once, the second bundle's 5 gets a row of its own,
// and money is 300 because the first bundle's 999 is dropped. A money amount of 0 adds no row.
TEST(RewardMerge, CardsEquipmentItemsPerBundleThenMoneyAndExperienceOfTheSecond) {
  struct Case {
    const char* name;
    json first, second, rows;
  };
  const Case cases[] = {
      {"items counted per bundle, money of the second",
       {{"item", {5, 5, 7}}, {"money", 999}}, {{"item", {5}}, {"money", 300}},
       {{3, "5", 2}, {3, "7", 1}, {3, "5", 1}, {4, 0, 300}}},
      {"experience alone", json(), {{"exp", 120}, {"money", 0}}, {{7, 0, 120}}},
      {"both absent", json(), json(), json::array()},
      {"cards and equipment of both, ungrouped, before the items",
       {{"cards", {"c1"}}, {"item", {"101"}}, {"exp", 50}}, {{"cards", {"c1"}}, {"equip", {"e1"}}, {"money", 10}, {"exp", 20}},
       {{1, 1011, 1}, {1, 1011, 1}, {2, 2140, 1}, {3, "101", 1}, {4, 0, 10}, {7, 0, 20}}},
      {"lists that are no lists add nothing", {{"item", "5"}, {"cards", 3}}, {{"equip", json::object()}}, json::array()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r::mergeRewardData(c.first, c.second, configIdOf, configIdOf), c.rows) << c.name;
  }
}

TEST(ExperienceChain, ThreeRowsWalkTheLevelsAndTheHandlerStopsWhenUsedUp) {
  // The walk is [gained, held before, rows of level and span]. What is left starts at 230 + 40 =
  // 270 and loses each span as its bar is reported full: 170, 50, then -100, which ends it. The
  // first row shows the held 40, later rows what is left.
  std::optional<r::ExpChain> chain = r::ExpChain::from(json::parse("[230, 40, [[5, 100], [6, 120], [7, 150]]]"));
  ASSERT_TRUE(chain);
  EXPECT_EQ(chain->first().level, 5);
  EXPECT_EQ(chain->first().span, 100);
  EXPECT_EQ(chain->first().value, 40);
  std::optional<r::LevelShow> next = chain->onShown(100);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->level, 6);
  EXPECT_EQ(next->span, 120);
  EXPECT_EQ(next->value, 170);
  next = chain->onShown(120);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->level, 7);
  EXPECT_EQ(next->value, 50);
  EXPECT_FALSE(chain->onShown(150)) << "T is -100: the handler goes";
  EXPECT_TRUE(chain->finished());
  EXPECT_FALSE(chain->onShown(150)) << "nothing after the end";
  EXPECT_EQ(chain->startLevel(), 5);
  EXPECT_EQ(chain->endLevel(), 7);
}

TEST(ExperienceChain, OneRowEndsAtTheFirstCallAndNoRowIsReadPastTheList) {
  std::optional<r::ExpChain> one = r::ExpChain::from(json::parse("[30, 40, [[9, 100]]]"));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->first().value, 40);
  EXPECT_EQ(one->rowCount(), 1u) << "no level-up pop";
  EXPECT_FALSE(one->onShown(100));
  EXPECT_TRUE(one->finished());

  std::optional<r::ExpChain> past = r::ExpChain::from(json::parse("[500, 40, [[5, 100], [6, 120]]]"));
  ASSERT_TRUE(past);
  ASSERT_TRUE(past->onShown(100));
  EXPECT_FALSE(past->onShown(120)) << "T is still 320 after the last row: the walk stops there";
  EXPECT_TRUE(past->finished());

  // Each malformed walk gives no chain at all: no array, too few parts, no rows, or a row without
  // its span. Code that holds a chain can then rely on first() having a row.
  for (const char* bad : {"null", "[1, 2]", "[1, 2, []]", "[1, 2, [[5]]]", "{}"}) {
    EXPECT_FALSE(r::ExpChain::from(json::parse(bad))) << bad;
  }
}

TEST(ResultLayout, CardsAndTheBossRowStandWhereTheirRulesPutThem) {
  // Cards stand 130 apart and the row is centred: four take 520 of 600, leaving 40 on the left,
  // and the first card stands 60 further at 100. Three take 390, leaving 105, and the tower's card
  // stands 40 further at 145.
  auto xs = r::cardXs(600, {true, true, true, true}, r::kCardPitch, r::kWinCardOffset);
  ASSERT_EQ(xs.size(), 4u);
  const float win[] = {100, 230, 360, 490};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(*xs[i], win[i]);

  xs = r::cardXs(600, {true, true, true}, r::kCardPitch, r::kTowerCardOffset);
  const float tower[] = {145, 275, 405};
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(*xs[i], tower[i]);

  // The start still counts three rows (145); counting only the two icons would centre a shorter
  // row and move it to 210. The third card then takes the second place, 145 + 130.
  xs = r::cardXs(600, {true, false, true}, r::kCardPitch, r::kTowerCardOffset);
  EXPECT_FLOAT_EQ(*xs[0], 145);
  EXPECT_FALSE(xs[1]) << "a row without an icon takes no place";
  EXPECT_FLOAT_EQ(*xs[2], 275) << "but counts in n";

  // Each icon takes 1.2 times its width and stands in the middle of that slot: 100 gives 120, so
  // the centres are 60 and 180. With {100, 0, 50} the zero takes nothing, the last slot runs from
  // 120 to 180 and its centre is 150.
  r::RowPlacement row = r::bossRewardRow({100, 100});
  EXPECT_FLOAT_EQ(row.width, 240);
  EXPECT_FLOAT_EQ(*row.xs[0], 60);
  EXPECT_FLOAT_EQ(*row.xs[1], 180);
  row = r::bossRewardRow({100, 0, 50});
  EXPECT_FALSE(row.xs[1]);
  EXPECT_FLOAT_EQ(*row.xs[2], 150);
  EXPECT_FLOAT_EQ(row.width, 180);
}

TEST(TowerBuff, NonZeroAttributesInTheFixedOrderAtMostTwo) {
  struct Case {
    const char* name;
    json row;
    std::vector<std::pair<std::string, std::string>> lines;
  };
  const Case cases[] = {
      {"atk 10 and mdef -5", {{"atk", 10}, {"hp", 0}, {"mdef", -5}, {"pdef", 0}}, {{"攻击强度", "+10%"}, {"能量防御", "-5%"}}},
      {"the order is fixed, not the row's", {{"pdef", 8}, {"hp", "15"}}, {{"生命上限", "+15%"}, {"物理防御", "+8%"}}},
      {"one attribute leaves the spare line", {{"hp", 20}}, {{"生命上限", "+20%"}}},
      {"more than two: the first two", {{"atk", 1}, {"hp", 2}, {"mdef", 3}}, {{"攻击强度", "+1%"}, {"生命上限", "+2%"}}},
      {"no row", json(), {}},
  };
  for (const Case& c : cases) {
    // Zero attributes are left out before the limit of two applies, positive numbers gain a plus
    // sign, and a number given as text ("15") reads like any other.
    std::vector<r::BuffLine> lines = r::towerBuffLines(c.row);
    ASSERT_EQ(lines.size(), c.lines.size()) << c.name;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].name, c.lines[i].first) << c.name;
      EXPECT_EQ(lines[i].number, c.lines[i].second) << c.name;
    }
  }
}

TEST(WorldBossResult, TheLeaderFollowsTheFactionAndAbsentDamageIsZero) {
  EXPECT_EQ(r::leaderName(1), "hadrune");
  EXPECT_EQ(r::leaderName("1"), "hadrune");
  EXPECT_EQ(r::leaderName(json()), "hadrune");
  EXPECT_EQ(r::leaderName(2), "kruskad");
  EXPECT_EQ(r::leaderName(3), "kruskad");
  EXPECT_EQ(r::hurtText({{"hurt", 12345}}), "12345");
  EXPECT_EQ(r::hurtText(json::object()), "0");
}

TEST(RobResult, FragmentsComeAsTuplesOrBareIdsAndThePickKeepsEntryOneUnderTheTouch) {
  // An array entry is kept whole as a tuple; a bare entry becomes an item id in text form, so the
  // number 87 reads "87". A missing or empty list gives no fragments.
  std::vector<r::Fragment> f = r::robFragments({{"item", {json::array({3, "201", 1}), "202", 87}}});
  ASSERT_EQ(f.size(), 3u);
  EXPECT_TRUE(f[0].tuple);
  EXPECT_EQ(f[0].entry, json::array({3, "201", 1}));
  EXPECT_FALSE(f[1].tuple);
  EXPECT_EQ(f[1].itemId, "202");
  EXPECT_EQ(f[2].itemId, "87");
  EXPECT_TRUE(r::robFragments({{"item", json::array()}}).empty());
  EXPECT_TRUE(r::robFragments(json::object()).empty());

  // Card 3 shows entries 1, 2, 3 on cards 3, 1, 2; card 2 on cards 2, 3, 1.
  EXPECT_EQ(r::pickEntries(3), (std::array<int, 3>{1, 2, 0}));
  // The result holds zero-based entries by card, so the touched card reads 0 and the others follow
  // in turn, wrapping round: for card 2, card 3 gets 1 and card 1 gets 2.
  EXPECT_EQ(r::pickEntries(2), (std::array<int, 3>{2, 0, 1}));
  EXPECT_EQ(r::pickEntries(1), (std::array<int, 3>{0, 1, 2}));

  const json box = {"a", "b", "c"};
  // The position counts from 1 and the entry from 0: entry 0 ("a") goes to the third place and the
  // others keep their order, giving b, c, a.
  EXPECT_EQ(r::getBoxDataBySelectIndex(box, 3, 0), json({"b", "c", "a"}));
  EXPECT_EQ(r::getBoxDataBySelectIndex(box, 1, 2), json({"c", "a", "b"}));
  EXPECT_EQ(r::getBoxDataBySelectIndex(box, 2, 1), box);
  EXPECT_EQ(r::getBoxDataBySelectIndex(box, 2, 7), box) << "an index outside the box changes nothing";
}

}  // namespace
