// The realm's recombination and reborn methods on the shipped sample realm: five free
// materials of a listed quality and the money make one record of the next quality; anything
// else is refused and changes nothing; a reborn resets the record and gives back its history,
// its experience as items and its money.
#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "rc_paths.h"
#include "tests/realm/hostile_rows.h"

namespace {

using nlohmann::json;

// Five card ids joined by underscores, the form in which `materials` is sent. The two literals are
// concatenated by the language, so the underscore ending the first one is the separator between
// the third and fourth id.
constexpr const char* kFive = "1110-261229080100-g00000_1110-261229080100-g00001_1110-261229080100-g00002_"
                              "1110-261229080100-g00003_1110-261229080100-g00004";
constexpr const char* kHistory = "1010-261229080200-g00010";
constexpr const char* kLocked = "2040-261229080300-g00011";

// Every test starts from a new copy of the sample player, which matters here because a merge or a
// reborn uses up or resets records.
class SmeltingHandlers : public ::testing::Test {
 protected:
  SmeltingHandlers() : data(realm::load_data(RC_REALM_DATA_DIR)), table(realm::smelting_handlers()) {
    player = data.players.at("10001");
  }
  realm::Reply call(const std::string& method, realm::Params params) {
    realm::Request r;
    r.method = method;
    r.params = std::move(params);
    r.configs = &data.configs;
    r.world = &world;
    return table.at(method)(r, player);
  }
  double status(const char* key) { return player.data["user_status"][key].get<double>(); }
  json& cards() { return player.data["cards_open"]["cards"]; }
  json& equip() { return player.data["cards_open"]["equip"]; }
  // A record stores only its kind, so the quality is looked up in the config under `c_id` written
  // as text. The kind must exist there: `[]` on a const json object does not handle a missing key.
  double quality(const json& kinds, const json& record) {
    return kinds[std::to_string(record["c_id"].get<long long>())]["quality"].get<double>();
  }

  realm::RealmData data;
  realm::HandlerTable table;
  realm::World world;
  realm::Player player;
};

TEST_F(SmeltingHandlers, FiveFreeCardsBecomeOneOfTheNextQuality) {
  const std::size_t had = cards().size();
  const double money = status("money");
  realm::Reply r = call("cards.merge", {{"quality", "2"}, {"materials", kFive}});
  ASSERT_EQ(r.status, "0") << r.msg;
  // Five cards go and one comes, so the count falls by four.
  EXPECT_EQ(cards().size(), had - 4);
  EXPECT_EQ(money - status("money"), data.configs.at("character_mix")["2"]["need_money"].get<double>());
  const std::string made = r.data["cards"][0];
  // Materials of quality 2 give a card of quality 3. The price is likewise taken from row "2" of
  // the mix config, the quality of the materials and not of the result.
  EXPECT_EQ(quality(data.configs.at("character_detail"), cards()[made]), 3);
  EXPECT_FALSE(cards().contains("1110-261229080100-g00000"));
  EXPECT_EQ(r.client_cache_update["cards"]["cards"]["remove"].size(), 5u);
}

TEST_F(SmeltingHandlers, RecombinationRefusalsChangeNothing) {
  struct Case {
    const char* what;
    std::string method, quality, materials;
  };
  const std::string team = "1011-261201080000-a00000";
  // Each row breaks one condition. "One twice" does list five ids, but only four different cards,
  // so counting the entries is not enough to accept it.
  const Case cases[] = {
      {"four materials", "cards.merge", "2", "1110-261229080100-g00000_1110-261229080100-g00001_1110-261229080100-g00002_1110-261229080100-g00003"},
      {"one twice", "cards.merge", "2", "1110-261229080100-g00000_1110-261229080100-g00000_1110-261229080100-g00002_1110-261229080100-g00003_1110-261229080100-g00004"},
      {"the wrong quality", "cards.merge", "3", kFive},
      {"an unlisted quality", "cards.merge", "9", kFive},
      {"a card in the team", "cards.merge", "2", team + "_1110-261229080100-g00001_1110-261229080100-g00002_1110-261229080100-g00003_1110-261229080100-g00004"},
      {"a worn piece", "equip.mix", "3", "e0004_e0010_e0011_e0016_e0019"},
  };
  const json before = player.data;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(call(c.method, {{"quality", c.quality}, {"materials", c.materials}}).status, "0");
    EXPECT_EQ(player.data, before);
  }
  // Done after the loop because it changes the player and would break the snapshot comparison. The
  // request is otherwise the one that succeeds in the merge test, so the missing money is what
  // refuses it.
  player.data["user_status"]["money"] = 0;
  EXPECT_NE(call("cards.merge", {{"quality", "2"}, {"materials", kFive}}).status, "0") << "money short";
}

TEST_F(SmeltingHandlers, FiveUnwornPiecesBecomeOneOfTheirGroup) {
  realm::Reply r = call("equip.mix", {{"quality", "2"}, {"materials", "g0001_g0002_g0003_g0004_g0005"}});
  ASSERT_EQ(r.status, "0") << r.msg;
  const std::string made = r.data["equip"][0];
  EXPECT_EQ(quality(data.configs.at("equip"), equip()[made]), 3);
  // A new piece starts unworn, so it can itself serve as material later.
  EXPECT_EQ(equip()[made]["pos"], -1);
  EXPECT_FALSE(equip().contains("g0001"));
}

TEST_F(SmeltingHandlers, RebornGivesBackTheHistoryTheExperienceAndTheMoney) {
  const double coin = status("coin"), money = status("money");
  const std::size_t had = cards().size();
  realm::Reply r = call("cards.reborn", {{"card", kHistory}});
  ASSERT_EQ(r.status, "0") << r.msg;
  EXPECT_EQ(coin - status("coin"), 50) << "the reborn row 1-5-0-0";
  EXPECT_EQ(status("money") - money, 5000);
  EXPECT_EQ(cards().size(), had + 2) << "the two cards fed into it";
  EXPECT_EQ(cards()[kHistory]["level"], 1);
  // Emptying the history and the experience matters as much as returning them: if they stayed,
  // another reborn could give the same cards and items again.
  EXPECT_TRUE(cards()[kHistory]["cards_hist"].empty());
  EXPECT_EQ(cards()[kHistory]["exp_hist"], 0);
  // 765 = 500 + 200 + 50 + 10 (+ 5 lost): one each of items 10, 9, 8 and 7.
  EXPECT_EQ(r.data["reward"]["item"], json::parse(R"(["10","9","8","7"])"));
  EXPECT_EQ(r.data["reward"]["money"], 5000);
  // The 50 coins are the fee of the reborn. They are spent, not part of what is given back.
  EXPECT_FALSE(r.data["reward"].contains("coin"));
  // Three records change for the client: the card that was reset and the two that came back.
  EXPECT_EQ(r.client_cache_update["cards"]["cards"]["update"].size(), 3u);

  // Taken after the successful reborn, so it already holds the reset card. The first refusal below
  // depends on that: the same card is now at level 1 and has nothing to give back.
  const json before = player.data;
  EXPECT_EQ(call("cards.reborn", {{"card", kHistory}}).msg, "1级0阶不能重生，请重新选择或退出");
  EXPECT_EQ(call("cards.reborn", {{"card", "1011-261201080000-a00000"}}).msg, "请先下阵后再重生");
  EXPECT_EQ(call("equip.reborn", {{"equip", "e0001"}}).msg, "已装备，请先卸下再重生");
  EXPECT_EQ(call("cards.reborn", {{"card", "nobody"}}).msg, "请添加材料");
  // The balance is emptied for this one refusal and restored right after, so the final comparison
  // can cover all five refusals against a single snapshot.
  player.data["user_status"]["coin"] = 0;
  EXPECT_EQ(call("cards.reborn", {{"card", kLocked}}).msg, "钻石不足！");
  player.data["user_status"]["coin"] = before["user_status"]["coin"];
  EXPECT_EQ(player.data, before);
}

}  // namespace

// Numbers the recombination screens never send: refused by the request number rule.
TEST(SmeltingHostile, RequestsTheScreensNeverSendAreRefusedWithThePlayerUnchanged) {
  // The materials are valid in every row, so only `quality` can cause the refusals. The control
  // row sends 2.0 with the same five cards and must succeed.
  rc_test::expect_hostile_rows({
      {"a quality of words", nullptr, "cards.merge", {{"quality", "two"}, {"materials", kFive}}, "error_param",
       "参数错误：quality"},
      {"a quality of 2.5", nullptr, "cards.merge", {{"quality", "2.5"}, {"materials", kFive}}, "error_param",
       "参数错误：quality"},
      {"a quality past its range", nullptr, "equip.mix",
       {{"quality", "9223372036854775807"}, {"materials", "g0001_g0002_g0003_g0004_g0005"}}, "error_param",
       "参数错误：quality"},
      {"no quality", nullptr, "equip.mix", {{"materials", "g0001_g0002_g0003_g0004_g0005"}}, "error_param",
       "参数错误：quality"},
      {"control: quality 2 spelt 2.0", nullptr, "cards.merge", {{"quality", "2.0"}, {"materials", kFive}}, "0", ""},
  });
}
