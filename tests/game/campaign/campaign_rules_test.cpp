// The campaign's rules as tables: chapter, stage and chest statuses, world progress, the
// faction's chapter list, actions held to the current chapter and stage, battle parameters, the
// drag rule, the stage pop's rows, buttons and fight tests, the sweep count pop, the reset price,
// the sweep rows and the experience bar's fills.
#include <gtest/gtest.h>

#include "game/campaign/campaign_rules.h"

namespace {

using nlohmann::json;
namespace cp = game::campaign;

// Chapters 101 (cleared), 102 (current, stage 10202 next), 103 (reached ahead, as a record may
// hold a chapter the battle opened), 104 absent.
json record() {
  // Each stage maps the difficulty keys "0" to "2" to a number. As the tests below read it, -1 is
  // open and not won, 0 or more is won with that many attempts used, and a missing key is locked.
  return json::parse(R"({
    "next_chapter": 102, "next_stage_id": 10202, "cur_star_count": 5, "config_star_count": 20,
    "world_reward": [1], "chapter_reward": [1011],
    "map_info": {
      "101": {"stage": {"10101": {"0": 1}, "10102": {"0": 2, "1": -1}}, "cur_star": 4, "reward": [1011]},
      "102": {"stage": {"10201": {"0": 3, "1": 0, "2": -1}, "10202": {"0": -1}, "10203": {"0": -1}}, "cur_star": 2,
              "reward": [], "clear_sweep_log": {"10201": 1}},
      "103": {"stage": {}, "cur_star": 0, "reward": []}
    }})");
}

// Status 3 is the current chapter, 1 an earlier one and 2 a locked one. Chapter 103 has an entry
// and still reads 2, so its place after next_chapter decides and the entry alone opens nothing.
TEST(CampaignStatus, ChaptersStagesAndChestsFollowTheRecord) {
  const json r = record();
  struct ChapterCase { const char* id; int status; };
  for (const ChapterCase& c : {ChapterCase{"102", 3}, {"101", 1}, {"103", 2}, {"104", 2}}) {
    EXPECT_EQ(cp::chapterStatus(r, c.id), c.status) << "chapter " << c.id;
  }
  struct StageCase { const char* chapter; const char* stage; int status; };
  const StageCase stages[] = {
      {"101", "10199", 1},  // any stage of an earlier chapter, even one the record lacks
      {"102", "10202", 3},  // next_stage_id
      {"102", "10201", 1},  // reached, below it
      {"102", "10203", 2},  // reached, above it
      {"102", "10204", 2},  // missing
  };
  for (const StageCase& s : stages) EXPECT_EQ(cp::stageStatus(r, s.chapter, s.stage), s.status) << s.stage;

  struct ChestCase { const char* id; int top; int status; };
  // 2 is claimed, 1 claimable, 0 short of stars. Chapter 102 has 2 stars, so tops 1 and 2 pass and
  // 3 does not. 1011 asks for 9 but is claimed, which outranks the star count.
  const ChestCase chests[] = {{"1011", 9, 2}, {"1021", 1, 1}, {"1022", 2, 1}, {"1023", 3, 0}};
  for (const ChestCase& c : chests) {
    EXPECT_EQ(cp::chestStatus(r, "102", c.id, {{"top", c.top}}), c.status) << "chest " << c.id;
  }
  EXPECT_EQ(cp::wonDifficulties(cp::chapterEntry(r, "102")), 2) << "3 and 0 are won, -1 is not";
}

TEST(CampaignWorld, ProgressHasAFloorOfSixAndNeverDividesByZero) {
  struct Case { double stars, total; int percent; };
  // 1 of 20 is 5 percent and is raised to 6, while 2 of 20 gives 10 and stands. A total of 0 gives
  // the floor even with 7 stars.
  const Case cases[] = {{0, 20, 6}, {1, 20, 6}, {2, 20, 10}, {19, 20, 95}, {20, 20, 100}, {0, 0, 6}, {7, 0, 6}};
  for (const Case& c : cases) {
    const cp::WorldProgress p = cp::worldProgress({{"cur_star_count", c.stars}, {"config_star_count", c.total}});
    EXPECT_EQ(p.percent, c.percent) << c.stars << "/" << c.total;
    EXPECT_EQ(p.stars, static_cast<int>(c.stars));
  }
  const json world = {{"1", {{"top", 3}}}, {"2", {{"top", 5}}}, {"3", {{"top", 6}}}};
  json r = record();
  EXPECT_TRUE(cp::worldRewardClaimable(world, r)) << "2 is reached at exactly 5 stars";
  // One id is a number and the other a text; both have to count as claimed.
  r["world_reward"] = {1, "2"};
  EXPECT_FALSE(cp::worldRewardClaimable(world, r)) << "3 is still ahead";
}

TEST(CampaignChapters, TheFactionListIsNumericallyOrdered) {
  // A json object hands out its keys in text order, 1002, 101, 201, 99, so the list has to be
  // sorted by value. The camp and the faction asked for may each be a number or a text.
  const json table = {{"1002", {{"camp", 1}}}, {"201", {{"camp", 2}}}, {"99", {{"camp", "1"}}}, {"101", {{"camp", 1}}}};
  EXPECT_EQ(cp::factionChapters(table, 1), (std::vector<std::string>{"99", "101", "1002"}));
  EXPECT_EQ(cp::factionChapters(table, json()), (std::vector<std::string>{"99", "101", "1002"})) << "no role: faction 1";
  EXPECT_EQ(cp::factionChapters(table, "2"), (std::vector<std::string>{"201"}));
}

TEST(CampaignActions, AnActionIsHeldToTheCurrentChapterAndStage) {
  const json r = record();
  // An action is read by position: element 1 is the chapter, element 2 the stage. 101 lies before
  // next_chapter and is kept; a later chapter falls back to 102.
  EXPECT_EQ(cp::actionChapter(json::array({1, 101, 10101}), r), "101");
  EXPECT_EQ(cp::actionChapter(json::array({1, "102", 10203}), r), "102");
  EXPECT_EQ(cp::actionChapter(json::array({1, 105, 10501}), r), "102") << "beyond next_chapter";
  EXPECT_EQ(cp::actionChapter(json(), r), "");
  // On the stage map of chapter 102.
  EXPECT_EQ(cp::actionStage(json::array({1, 102, 10201}), r, "102"), "10201");
  EXPECT_EQ(cp::actionStage(json::array({1, 102, 10204}), r, "102"), "10202") << "beyond next_stage_id";
  EXPECT_EQ(cp::actionStage(json::array({1, 105, 10501}), r, "102"), "10202") << "the chapter map put 102 in its place";
}

TEST(CampaignBattle, ParamsArePositionsMinusOneAsTexts) {
  const json chapter = {{"stage_team", {10301, 10302, 10303}}};
  // 10303 is third in stage_team and the difficulty is 3, so both steps are "2". The comparison is
  // exact, down to texts for numbers and the key diffculty_step.
  EXPECT_EQ(cp::battleParams(chapter, "103", "10303", 3),
            (json{{"chapter", "103"}, {"stage_step", "2"}, {"diffculty_step", "2"}, {"page", "0"}}));
  EXPECT_EQ(cp::battleParams(chapter, "103", "10301", 1)["stage_step"], "0");
  EXPECT_FALSE(cp::battleParams(chapter, "103", "10309", 1).contains("battle_type"));
  EXPECT_TRUE(cp::battleParams(chapter, "103", "10309", 1).is_null()) << "not in the chapter";
}

TEST(CampaignTouch, EightIsATapAndNineADrag) {
  // The axes are judged apart: (108, 108) is about 11 px away in a straight line and still a tap,
  // since neither axis moved more than 8. One axis at 9 is enough for a drag.
  EXPECT_FALSE(cp::isDrag(100, 100, 108, 108));
  EXPECT_FALSE(cp::isDrag(100, 100, 92, 92));
  EXPECT_TRUE(cp::isDrag(100, 100, 109, 100));
  EXPECT_TRUE(cp::isDrag(100, 100, 100, 91));
}

TEST(CampaignMerge, ReplyEntriesReplaceWholeChapters) {
  json r = record();
  // The reply has no sweep log for chapter 102. A merge field by field would keep the old one, so
  // its absence afterwards shows the replacement.
  cp::mergeChapterEntries(r, {{"102", {{"stage", {{"10202", {{"0", 1}}}}}, {"cur_star", 3}, {"reward", json::array()}}}});
  EXPECT_FALSE(r["map_info"]["102"].contains("clear_sweep_log")) << "the old entry is gone whole";
  EXPECT_EQ(r["map_info"]["102"]["cur_star"], 3);
  EXPECT_EQ(r["map_info"]["101"]["cur_star"], 4) << "other chapters stay";
  cp::mergeChapterEntries(r, "not an object");
  EXPECT_EQ(r["map_info"].size(), 3u);
}

TEST(StagePop, RowsButtonsAndTagsFollowStatusAttemptsAndResets) {
  const json stage = {{"max_sweep", 5}, {"battle_team", {1, 2, 3}}};
  const json battles = {{"1", {{"reward_money", 100}}}};
  // Three battles in battle_team give three rows, whatever the record holds: key "0" has 2 and is
  // passed, "1" has -1 and is open, "2" is missing and closed.
  const std::vector<cp::DifficultyRow> rows = cp::difficultyRows(stage, {{"0", 2}, {"1", -1}}, battles);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].status, "pass");
  EXPECT_EQ(rows[0].battleCfg["reward_money"], 100);
  EXPECT_EQ(rows[1].status, "open");
  EXPECT_EQ(rows[2].status, "close");
  // All difficulties draw on one max_sweep: 5 - 2 - 1 = 2. The -1 of an open difficulty counts as
  // 0; subtracting it would give 3.
  EXPECT_EQ(cp::attemptsLeft(stage, {{"0", 2}, {"1", -1}, {"2", 1}}), 2);
  EXPECT_EQ(cp::attemptsLeft({{"battle_team", {1}}}, {{"0", 0}}), 0) << "no max_sweep: 0";

  struct Case {
    const char* status;
    int attempts;
    bool canReset;
    std::vector<std::tuple<std::string, float, int>> buttons;
  };
  // A tag is a thousand per kind of button plus the row, here 2. A second button moves fight from
  // 0.5 to 0.7. Raid needs attempts left; reset needs none left and canReset.
  const Case cases[] = {
      {"close", 3, true, {}},
      {"open", 3, true, {{"fight", 0.5f, 3002}}},
      {"pass", 3, false, {{"raid", 0.25f, 1002}, {"fight", 0.7f, 3002}}},
      {"pass", 0, true, {{"reset", 0.25f, 2002}, {"fight", 0.7f, 3002}}},
      {"pass", 0, false, {{"fight", 0.5f, 3002}}},
  };
  for (const Case& c : cases) {
    std::vector<std::tuple<std::string, float, int>> got;
    for (const cp::RowButton& b : cp::rowButtons(c.status, 2, c.attempts, c.canReset)) got.emplace_back(b.name, b.position, b.tag);
    EXPECT_EQ(got, c.buttons) << c.status << " " << c.attempts << " " << c.canReset;
  }
  const json pay = {{"11", {{"coin", {20, 50}}}}};
  // The row lists two prices. With 1 reset bought the second is still to come; with 2 the list is
  // used up.
  EXPECT_TRUE(cp::resetPossible(pay, 1));
  EXPECT_FALSE(cp::resetPossible(pay, 2));
  EXPECT_FALSE(cp::resetPossible(json::object(), 0)) << "no row: no reset";
  EXPECT_EQ(cp::resetsBought({{"clear_sweep_log", {{"10201", 1}}}}, "10201"), 1);
  EXPECT_EQ(cp::resetsBought(json::object(), "10201"), 0);
}

TEST(StagePop, FightTestsRunInTheirOrder) {
  struct Case { int attempts; const char* status; double energy; const char* refusal; };
  // The first row fails all three tests, the second two and the third one, so the text returned
  // shows which test came first. An empty text lets the fight go.
  const Case cases[] = {
      {0, "close", 0, "挑战次数不足"},  // attempts first, whatever else fails
      {1, "close", 0, "难度没有解锁"},
      {1, "open", 5, "体力不足"},
      {1, "open", 6, ""},  // energy equal to the cost passes
      {1, "pass", 60, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(cp::fightRefusal(c.attempts, c.status, c.energy, 6), c.refusal) << c.attempts << c.status;
}

TEST(SweepCount, OpensOnTheLargestAllowedCountAndRefusesOneMoreInOrder) {
  struct Case {
    const char* name;
    int tickets, last;
    double energy;
    int opens;
    const char* more;
    bool shown;
  };
  // The opening count is the smallest of tickets, attempts, energy bound and 10, held at 0 or
  // more. In the first row 30 / 6 = 5, so 3, 8, 5 and 10 give 3; in the last, -1 attempts become
  // 0. In each row one bound alone stops the next attempt, and its text is expected.
  const Case cases[] = {
      {"tickets bind", 3, 8, 30, 3, "兑换券不足以扫荡更多次数", true},
      {"the limit of 10 is silent", 20, 12, 240, 10, "一次最多扫荡10次", false},
      {"attempts bind", 9, 2, 240, 2, "挑战次数不足以扫荡更多次数", true},
      {"energy below one attempt", 9, 8, 5, 0, "体力不足以扫荡更多次数", true},
      {"no attempts left", 5, -1, 60, 0, "挑战次数不足以扫荡更多次数", true},
  };
  for (const Case& c : cases) {
    const int bound = cp::sweepEnergyBound(c.energy, 6);
    const int count = cp::sweepOpeningCount(c.tickets, c.last, bound);
    EXPECT_EQ(count, c.opens) << c.name;
    const cp::Refusal r = cp::sweepOneMore(count, c.tickets, c.last, bound);
    EXPECT_EQ(r.text, c.more) << c.name;
    EXPECT_EQ(r.shown, c.shown) << c.name;
  }
  EXPECT_EQ(cp::sweepOneMore(2, 5, 5, 5).text, "") << "room for a third";
  EXPECT_EQ(cp::sweepEnergyBound(30, 0), 30) << "a cost of 0 counts as 1";
}

TEST(ResetPrice, TheNextElementOrTheLastOrOneHundred) {
  const json prices = {20, 50, 100};
  // The second argument is the number of resets already bought, which indexes the next price:
  // after 1 it is 50.
  EXPECT_EQ(cp::resetPrice(prices, 1), 50);
  EXPECT_EQ(cp::resetPrice(prices, 0), 20);
  EXPECT_EQ(cp::resetPrice(prices, 7), 100) << "held to the list's length";
  EXPECT_EQ(cp::resetPrice(json::array(), 0), 100);
  EXPECT_EQ(cp::resetPrice(json(), 3), 100);
  EXPECT_EQ(cp::resetPrices({{"11", {{"coin", prices}}}}), prices);
}

// Numbers of a reply or table that no int can hold read as 0 rather than overflowing.
TEST(CampaignNumbers, ValuesOutsideTheIntRangeReadAsZero) {
  // Converting a double this far past the int range is undefined in C++, so the range has to be
  // tested first. The element reads 0; neither the 50 beside it nor the default 100 takes its
  // place.
  EXPECT_EQ(cp::resetPrice(json::array({2e107, 50}), 0), 0);
  EXPECT_EQ(cp::sweepEnergyBound(1e300, 1), 0);
  EXPECT_EQ(cp::worldProgress({{"cur_star_count", -1e300}, {"config_star_count", 10}}).stars, 0);
  EXPECT_EQ(cp::worldProgress({{"cur_star_count", -1e300}, {"config_star_count", 10}}).percent,
            cp::kWorldProgressFloor);
}

TEST(SweepResult, RowsFallBackAndGroupItems) {
  const json battle = {{"reward_money", 300}, {"reward_role_exp", 40}};
  // Money and experience fall back in opposite directions: money takes the bundle's 120 before the
  // battle row's 300, experience the battle row's 40 before the bundle's 9. Missing in both is 0.
  cp::SweepRowMoney m = cp::sweepRowMoney({{"money", 120}, {"exp", 9}}, battle);
  EXPECT_EQ(m.money, 120);
  EXPECT_EQ(m.exp, 40) << "the battle row's experience wins over the bundle's";
  m = cp::sweepRowMoney({{"exp", 9}}, json::object());
  EXPECT_EQ(m.money, 0);
  EXPECT_EQ(m.exp, 9);
  EXPECT_EQ(cp::sweepRowMoney(json::object(), battle).money, 300);

  auto cid = [](const std::string& id) { return id == "lost" ? std::string() : "c" + id; };
  // Each reward is [kind, id, count]. "lost" gets an empty config id and is left out. Items skip
  // the lookup and are counted per id, number or text alike, so 13, "11", 13 gives 11 once and 13
  // twice, in order.
  const json rewards = cp::sweepRowRewards({{"cards", {"7"}}, {"equip", {"lost", "9"}}, {"item", {13, "11", 13}}}, cid, cid);
  EXPECT_EQ(rewards, json::parse(R"([[1, "c7", 1], [2, "c9", 1], [3, "11", 1], [3, "13", 2]])"));
}

TEST(SweepResult, TheExpBarFillsOncePerLevelAndStopsOnABrokenList) {
  struct Case {
    const char* name;
    json exp;
    std::vector<std::tuple<int, double, double, double>> fills;  // level, max, from, to
  };
  // The list is [gained, value before, [[level, maximum], ...]]. For two levels, 12 goes from 50
  // to 100 and takes 50 of the 400, 13 takes 200, and 14 gets the last 150. A pair that is
  // missing, malformed or has maximum 0 ends the walk: earlier fills stay and the rest of the gain
  // is dropped.
  const Case cases[] = {
      {"no level gained", json::parse("[30, 50, [[12, 100]]]"), {{12, 100, 50, 80}}},
      {"one level", json::parse("[80, 50, [[12, 100], [13, 200]]]"), {{12, 100, 50, 100}, {13, 200, 0, 30}}},
      {"two levels", json::parse("[400, 50, [[12, 100], [13, 200], [14, 300]]]"),
       {{12, 100, 50, 100}, {13, 200, 0, 200}, {14, 300, 0, 150}}},
      {"a list shorter than the gain", json::parse("[400, 50, [[12, 100]]]"), {{12, 100, 50, 100}}},
      {"a level without room", json::parse("[400, 50, [[12, 100], [13, 0], [14, 300]]]"), {{12, 100, 50, 100}}},
      {"a broken entry", json::parse("[400, 50, [[12, 100], \"x\"]]"), {{12, 100, 50, 100}}},
      {"no list", json::parse("[400, 50]"), {}},
  };
  for (const Case& c : cases) {
    std::vector<std::tuple<int, double, double, double>> got;
    for (const cp::ExpFill& f : cp::expFills(c.exp)) got.emplace_back(f.level, f.maximum, f.from, f.to);
    EXPECT_EQ(got, c.fills) << c.name;
  }
}

}  // namespace

namespace {

// The point is counted from the bottom left but an area from the top, so the area's y has to be
// turned over first. With areas given, being in the picture is not enough.
TEST(ChapterMarker, HitsInsideThePictureAndItsTouchAreas) {
  const json picture = {100, 200, 200, 100};  // x 100..300, y 200..300
  EXPECT_TRUE(cp::chapterBlockHit(picture, nullptr, 150, 250)) << "no areas: the picture alone";
  EXPECT_FALSE(cp::chapterBlockHit(picture, nullptr, 350, 250));
  // An area 100..200 x, y 360..400 from the top: 240..280 from the bottom of a 640 chart.
  const json areas = json::array({json::array({100, 360, 100, 40})});
  EXPECT_TRUE(cp::chapterBlockHit(picture, areas, 150, 260));
  EXPECT_FALSE(cp::chapterBlockHit(picture, areas, 150, 290)) << "in the picture, outside every area";
  EXPECT_FALSE(cp::chapterBlockHit(picture, areas, 250, 260));
  EXPECT_FALSE(cp::chapterBlockHit(json::array(), nullptr, 0, 0));
}

}  // namespace

namespace {

TEST(EarlierStagePop, TheCurrentDifficultyAndItsAttempts) {
  struct Case { json dict; int count; int current; };
  // Keys start at "0", the result at 1. The highest -1 wins, then the highest won key, and an
  // empty dict gives 1. So "0": -1 gives 1 although "2" is won.
  const Case cases[] = {
      {{{"0", 2}}, 3, 1},                          // easy won, the others locked
      {{{"0", 2}, {"1", -1}}, 3, 2},               // the highest open one
      {{{"0", -1}, {"1", 0}, {"2", 1}}, 3, 1},      // open beats won
      {{{"0", 1}, {"1", 0}, {"2", 3}}, 3, 3},       // all won: the highest
      {json::object(), 2, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(cp::profileDifficulty(c.dict, c.count), c.current) << c.dict.dump();
  const json sweep = {5, 3};
  // Each difficulty has its own limit here, unlike attemptsLeft: difficulty 1 has 5 - 2 = 3,
  // difficulty 2 its full 3.
  EXPECT_EQ(cp::profileAttemptsLeft(sweep, {{"0", 2}, {"1", -1}}, 1), 3);
  EXPECT_EQ(cp::profileAttemptsLeft(sweep, {{"0", 2}, {"1", -1}}, 2), 3) << "-1 counts as none used";
  EXPECT_EQ(cp::profileAttemptsLeft(sweep, json::object(), 3), 0) << "beyond the list";
}

TEST(EarlierSweepResult, TheOlderBarWalksTheLevelsAndStopsOnABrokenList) {
  struct Case { const char* name; json exp; std::vector<std::pair<int, double>> fills; };  // level, value
  // The first level shows the starting 50, not the sum, even when the gain of 30 stays within it.
  // Past a full level the rest moves on: 50 + 80 - 100 = 30 in level 13.
  const Case cases[] = {
      {"no level gained", json::parse("[30, 50, [[12, 100]]]"), {{12, 50}}},
      {"one level", json::parse("[80, 50, [[12, 100], [13, 200]]]"), {{12, 50}, {13, 30}}},
      {"short list", json::parse("[900, 50, [[12, 100]]]"), {{12, 50}}},
      {"a level without room", json::parse("[900, 50, [[12, 100], [13, -1], [14, 10]]]"), {{12, 50}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, double>> got;
    for (const cp::ExpFill& f : cp::olderExpFills(c.exp)) got.emplace_back(f.level, f.to);
    EXPECT_EQ(got, c.fills) << c.name;
  }
}

}  // namespace
