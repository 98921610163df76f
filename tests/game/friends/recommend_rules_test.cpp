// The recommendations' rules: the list a search gives, a request dropping every entry of the
// player, and the offset a reload keeps at 3 and at 4 entries.
#include <gtest/gtest.h>

#include "game/friends/recommend_rules.h"

namespace {

using nlohmann::json;
namespace rules = game::friends;

// Each uid is json, so a list can mix text and number uids, as the case of a player listed twice
// does.
json entries(std::initializer_list<json> uids) {
  json list = json::array();
  for (const json& uid : uids) list.push_back({{"user", {{"uid", uid}, {"name", "n"}}}});
  return list;
}

TEST(RecommendRules, ASearchGivesItsUserListAndNothingElse) {
  const json found = entries({"10009"});
  EXPECT_EQ(rules::searchResult({{"user", found}}), found);
  EXPECT_EQ(rules::searchResult(json::object()), json::array());
  EXPECT_EQ(rules::searchResult({{"user", {{"uid", "10009"}}}}), json::array()) << "a record, not a list";
  // A null reply gives an empty list too, so a caller can go through the result without checking
  // it first.
  EXPECT_EQ(rules::searchResult(nullptr), json::array());
}

TEST(RecommendRules, ARequestDropsEveryEntryOfThePlayer) {
  struct Case {
    const char* name;
    json list, uid;
    std::size_t left;
  };
  // In the second row "10008" and the number 10008 are the same player, so only 10005 is left. A
  // null uid matches nobody and the entry stays.
  const Case cases[] = {
      {"the only player", entries({"10008"}), "10008", 0},
      {"a player listed twice", entries({"10008", "10005", 10008}), "10008", 1},
      {"a number uid", entries({"10008", "10005"}), 10005, 1},
      {"an unknown uid", entries({"10008", "10005"}), "1", 2},
      {"no uid", entries({"10008"}), nullptr, 1},
      {"no list", "none", "10008", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The result is a list of its own and c.list is left alone. For the text "none" the size must
    // be 0, while a json text itself has size 1, so the input is not simply handed back.
    const json kept = rules::getNewFriendsData(c.list, c.uid);
    EXPECT_EQ(kept.size(), c.left);
    for (const json& e : kept) {
      if (!c.uid.is_null()) EXPECT_NE(e["user"]["uid"].dump(), c.uid.dump());
    }
  }
}

TEST(RecommendRules, AReloadKeepsTheOffsetOnlyPastThreeEntriesAndNeverAboveTheTop) {
  constexpr float kView = 440;
  struct Case {
    const char* name;
    std::size_t entries;
    engine::Vec2 before;
    std::optional<float> y;  // nothing: the reload places the rows
  };
  // The lowest offset allowed is view minus content. With 4 entries that is 440 - 560 = -120, so
  // -60 stays and -400 is raised to -120; with 5 it is 440 - 700 = -260, so -100 stays.
  const Case cases[] = {
      {"3 entries: the reload alone", 3, {0, 20}, std::nullopt},
      {"4 entries kept where they were", 4, {0, -60}, -60.0f},
      {"4 entries: below the top is raised to it", 4, {0, -400}, kView - 4 * 140.0f},
      {"6 entries at the end stay", 6, {0, 0}, 0.0f},
      {"x is kept", 5, {7, -100}, -100.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float content = static_cast<float>(c.entries) * rules::kRecommendRowHeight;
    const std::optional<engine::Vec2> got = rules::keptOffset(c.before, c.entries, kView, content);
    // Whether there is an offset at all is asserted first, because both optionals are read below;
    // the case of 3 entries ends at the continue.
    ASSERT_EQ(got.has_value(), c.y.has_value());
    if (!got) continue;
    EXPECT_FLOAT_EQ(got->x, c.before.x);
    EXPECT_FLOAT_EQ(got->y, *c.y);
  }
  // Content shorter than the view (4 short rows) keeps the offset as it was.
  const std::optional<engine::Vec2> shortList = rules::keptOffset({0, -500}, 4, kView, 400);
  // Here view minus content is 440 - 400 = 40, above zero, and the raise must not apply: -500
  // comes back unchanged, not as 40.
  ASSERT_TRUE(shortList);
  EXPECT_FLOAT_EQ(shortList->y, -500);
}

}  // namespace
