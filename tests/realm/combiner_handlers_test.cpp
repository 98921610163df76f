// The combiner feeding (`combiner.engulf`) against a hostile client, and its levels by the
// client's preview rule: each unit raises at most one level.
#include <gtest/gtest.h>

#include "realm/handlers_shop_state.h"
#include "tests/realm/hostile_client.h"

namespace {

using realm_test::HostileClient;
using realm_test::json;

// The sample player holds combiners 1 (level 1) and 2 (level 2), 12 of item 501 and 4 of 502;
// row 1 feeds 501 (50 exp) to both, row 2 feeds 502 (120 exp) to 2 only, row 3 is money. The
// levels need 100, 150, 200 and 300.
TEST(CombinerHandlers, HostileFeedingIsRefused) {
  // The client supplies the sample player and tables that the stock and money figures in the rows
  // below rely on.
  HostileClient client;
  // Each row gives a label, method, parameters, expected status and message, and an optional
  // change made to the player first. Materials are row_count pairs joined by underscores, so
  // 1_7_1_6 asks for 7 and 6 units of row 1. Units of one row must be added up before the stock
  // check: neither 7 nor 6 exceeds the 12 owned, but their sum of 13 does. The money row leaves
  // 99, less than one unit of row 1 costs.
  client.refuses({
      {"a row that feeds another combiner", "combiner.engulf", {{"combiner_id", "1"}, {"materials", "2_1"}},
       "error_item", "材料不存在"},
      {"a row that is no item", "combiner.engulf", {{"combiner_id", "2"}, {"materials", "3_1"}}, "error_item",
       "材料不存在"},
      {"more units than owned", "combiner.engulf", {{"combiner_id", "1"}, {"materials", "1_13"}}, "error_item",
       "材料不足"},
      {"one row listed twice past the stock", "combiner.engulf", {{"combiner_id", "1"}, {"materials", "1_7_1_6"}},
       "error_item", "材料不足"},
      {"no units", "combiner.engulf", {{"combiner_id", "1"}, {"materials", "1_0"}}, "error_item", "材料不存在"},
      {"a negative count", "combiner.engulf", {{"combiner_id", "1"}, {"materials", "1_-1"}}, "error_item",
       "请选择吞噬的材料!"},
      {"a combiner the player lacks", "combiner.engulf", {{"combiner_id", "3"}, {"materials", "4_1"}},
       "error_combiner", "没有合成"},
      {"too little money", "combiner.engulf", {{"combiner_id", "1"}, {"materials", "1_1"}}, "error_money",
       "Quorath币不足，请充值!", [](realm::Player& p, realm::World&) { p.data["user_status"]["money"] = 99; }},
  });
}

// The combiner and member ids and the feeding list's numbers are read by the request number
// rule.
TEST(CombinerHandlers, IdsAndCountsAreStrictNumbers) {
  HostileClient client;
  // A bad id is refused with error_param naming the field, while a bad number inside the materials
  // list gives error_item, as if nothing had been chosen. 9223372036854775807 is a well-formed
  // integer, the largest signed 64-bit value, so a syntax check alone would let it through.
  client.refuses({
      {"a combiner in words", "combiner.engulf", {{"combiner_id", "one"}, {"materials", "1_1"}}, "error_param",
       "参数错误：combiner_id"},
      {"a combiner 1.5", "combiner.engulf", {{"combiner_id", "1.5"}, {"materials", "1_1"}}, "error_param",
       "参数错误：combiner_id"},
      {"a combiner past every range", "combiner.engulf", {{"combiner_id", "9223372036854775807"}, {"materials", "1_1"}},
       "error_param", "参数错误：combiner_id"},
      {"no combiner", "combiner.engulf", {{"materials", "1_1"}}, "error_param", "参数错误：combiner_id"},
      {"a synthesis of a combiner in words", "combiner.synthesis_combiner", {{"combiner_id", "one"}}, "error_param",
       "参数错误：combiner_id"},
      {"a synthesis of no combiner", "combiner.synthesis_combiner", {}, "error_param", "参数错误：combiner_id"},
      {"a quality rise of combiner 1.5", "combiner.quality_up", {{"combiner_id", "1.5"}}, "error_param",
       "参数错误：combiner_id"},
      {"a member in words", "combiner.leaguer_step_up", {{"combiner_id", "1"}, {"leaguer_id", "first"}},
       "error_param", "参数错误：leaguer_id"},
      {"a member 1.5", "combiner.leaguer_step_up", {{"combiner_id", "1"}, {"leaguer_id", "1.5"}}, "error_param",
       "参数错误：leaguer_id"},
      {"a member past every range", "combiner.leaguer_step_up",
       {{"combiner_id", "1"}, {"leaguer_id", "9223372036854775807"}}, "error_param", "参数错误：leaguer_id"},
      {"no member", "combiner.leaguer_step_up", {{"combiner_id", "1"}}, "error_param", "参数错误：leaguer_id"},
      {"a feeding count 1.5", "combiner.engulf", {{"combiner_id", "1"}, {"materials", "1_1.5"}}, "error_item",
       "请选择吞噬的材料!"},
      {"a feeding count past every range", "combiner.engulf",
       {{"combiner_id", "1"}, {"materials", "1_9223372036854775807"}}, "error_item", "请选择吞噬的材料!"},
  });
  // The fielding list answers any unreadable id as a combiner that does not exist, not as a
  // parameter error. In 1_1.0 both entries read as 1, so duplicates have to be found by value and
  // not by text.
  client.refuses({
      {"a fielded id 1.5", "combiner.set_combiner", {{"combiner_ids", "1_1.5"}}, "error_combiner", "合体Torvane不存在"},
      {"a fielded id past every range", "combiner.set_combiner", {{"combiner_ids", "9223372036854775807"}},
       "error_combiner", "合体Torvane不存在"},
      {"a fielded id in words", "combiner.set_combiner", {{"combiner_ids", "one_2"}}, "error_combiner",
       "合体Torvane不存在"},
      {"one combiner fielded twice in two spellings", "combiner.set_combiner", {{"combiner_ids", "1_1.0"}},
       "error_combiner", "合体Torvane不存在"},
  });
  // Here the fourth entry is the optional setup and the fifth checks the reply and player. Whole
  // numbers written with a fraction of zero are accepted, and the fielded ids come back in plain
  // form: 1.0_2 is answered as "1" and "2".
  client.accepts({
      {"combiners 1 and 2 fielded, spelt 1.0_2", "combiner.set_combiner", {{"combiner_ids", "1.0_2"}}, nullptr,
       [](const realm::Reply& r, realm::Player&) { EXPECT_EQ(r.data["combiner_in_use"], json::array({"1", "2"})); }},
      {"combiner 1 fed row 1 spelt 1.0_2.0", "combiner.engulf", {{"combiner_id", "1.0"}, {"materials", "1.0_2.0"}},
       nullptr, [](const realm::Reply&, realm::Player& p) {
         // Two units leave 10 of the 12 owned, so the count 2.0 was read as 2.
         EXPECT_DOUBLE_EQ(realm::shop_state::owned_count(p, "501"), 10);
         // 2 x 50 = 100 meets the need of level 1 exactly, so reaching the need is enough to rise.
         EXPECT_EQ(p.data["cards_open"]["combiner"]["1"]["level"], 2);
       }},
  });
}

// Feeding works unit by unit: a unit adds its experience, then at most one level is gained,
// however much is left over. A 400-exp unit at level 2 could pay for both 150 and 200, yet it
// gives only level 3. Summing all units first and then climbing would break the match with the
// preview.
TEST(CombinerHandlers, EachUnitRaisesAtMostOneLevelAsThePreviewShows) {
  // Row 9 is added to the tables once, before the loop, and the cases that feed it need it to
  // outlast each reset() below. Its money cost of 0 keeps these cases about experience alone.
  HostileClient client;
  // A 400-exp unit (item 501) for combiner 2.
  client.configs()["combiner_engulf_item"]["9"] = {
      {"combiner_id", {2}}, {"engulf_exp", 400}, {"engulf_item", {3, 501, 1}}, {"engulf_money", 0}};
  struct Case {
    const char* what;
    std::string combiner, materials;
    long long level;
  };
  // Needs count from the level just reached and are not running totals. With five units of 50, the
  // first two make 100 and give level 2, and the other three make 150 and give level 3. In the
  // mixed list, 120 stays short of 150, then 120 + 400 passes it and gives one level. Twelve
  // 400-exp units stop at 5, because the last need, 300, leads from level 4 to 5.
  const Case cases[] = {
      {"a 400-exp unit from level 2 (need 150, then 200) rises once", "2", "9_1", 3},
      {"two of them rise twice", "2", "9_2", 4},
      {"units gather their experience: 3 x 50 from level 1 (need 100)", "1", "1_3", 2},
      {"five units of 50 pass 100 and then 150", "1", "1_5", 3},
      {"units short of the need raise nothing", "1", "1_1", 1},
      {"the rows in list order: 120, then 400 rises once from level 2", "2", "2_1_9_1", 3},
      {"never past the last level with a row", "2", "9_12", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every expected level counts from the sample state. Without the reset, the second case would
    // start from the level 3 left by the first, and the stock of 501 would run down.
    client.reset();
    const realm::Reply r = client.call("combiner.engulf", {{"combiner_id", c.combiner}, {"materials", c.materials}});
    // A refused call would leave the old level in place, so the test stops here and shows the
    // server's message instead of a misleading level mismatch.
    ASSERT_EQ(r.status, "0") << r.msg;
    EXPECT_EQ(client.player().data["cards_open"]["combiner"][c.combiner]["level"], c.level);
  }
}

}  // namespace
