// The guild screens' rules: the listing's paging as a table of first pages (0, 5, 9 and 12
// rows), one page at a time with late, repeated and failed replies, the search's one row, the
// join check, the portrait and count texts, the founding icon, and the offset after new rows.
#include <gtest/gtest.h>

#include "game/guild/guild_rules.h"

namespace {

namespace guild = game::guild;
using nlohmann::json;

// Ids are text and run on from 1000 + from: guilds(9) gives "1001" to "1009" and guilds(9, 10)
// gives "1010" to "1018", so the two join without a gap or a repeat.
json guilds(int n, int from = 1) {
  json out = json::array();
  for (int i = 0; i < n; ++i) {
    out.push_back({{"id", std::to_string(1000 + from + i)}, {"name", "公会" + std::to_string(from + i)},
                   {"player_count", 1}, {"player_max", 30}});
  }
  return out;
}

TEST(GuildRules, AFirstPageAllowsMorePagesOnlyWhileItsRowsAreAMultipleOfNine) {
  struct Case {
    int rows;
    bool mayRefresh;
  };
  // Twelve rows are more than a page and still end the paging, so the remainder decides and not a
  // minimum of nine. Zero leaves no remainder, which lets an empty list ask again.
  for (const Case& c : {Case{0, true}, Case{5, false}, Case{9, true}, Case{12, false}, Case{18, true}}) {
    guild::GuildPager pager;
    pager.setFirst({{"guild_list", guilds(c.rows)}, {"seed", 77}});
    EXPECT_EQ(pager.rows(), c.rows);
    EXPECT_EQ(pager.canRefresh(), c.mayRefresh) << c.rows << " rows";
    // The first reply counts as page 0, so the next page is 1 even when no further page may be
    // asked.
    EXPECT_EQ(pager.nextPage(), 1);
    EXPECT_EQ(pager.seed(), 77);
  }
  guild::GuildPager none;
  none.setFirst({{"seed", 5}});
  EXPECT_EQ(none.rows(), 0) << "a reply without guild_list is an empty list";
  EXPECT_TRUE(none.canRefresh());
}

TEST(GuildRules, PagesAreAskedOneAtATimeAndEachReplyIsAppendedOnce) {
  guild::GuildPager pager;
  pager.setFirst({{"guild_list", guilds(9)}, {"seed", 42}});
  // Gives the page to ask for and marks it as awaited; until a reply or a failure arrives, further
  // calls give nothing.
  ASSERT_EQ(pager.requestNext(), 1);
  EXPECT_FALSE(pager.requestNext()) << "a second pull while page 1 is on the way sends nothing";
  // Dropping the wrong page must leave page 1 awaited, or the matching reply on the next line
  // would be refused as well.
  EXPECT_FALSE(pager.apply(2, {{"guild_list", guilds(9, 10)}})) << "a reply for another page is dropped";
  // Returns the number of rows added and ends the wait, which is why the same reply is refused the
  // second time.
  EXPECT_EQ(pager.apply(1, {{"guild_list", guilds(9, 10)}}), 9);
  EXPECT_FALSE(pager.apply(1, {{"guild_list", guilds(9, 10)}})) << "a repeated reply is dropped";
  ASSERT_EQ(pager.rows(), 18);
  EXPECT_EQ(pager.row(9)["id"], "1010") << "the new rows follow the first nine in order";
  EXPECT_EQ(pager.row(17)["id"], "1018");
  EXPECT_TRUE(pager.canRefresh());

  ASSERT_EQ(pager.requestNext(), 2);
  // A failure ends the wait without moving the page on. Without this call the pager would go on
  // waiting for page 2 and ask for nothing more.
  pager.failed(2);
  ASSERT_EQ(pager.requestNext(), 2) << "a failed page is asked again";
  EXPECT_EQ(pager.apply(2, {{"guild_list", guilds(5, 19)}}), 5);
  EXPECT_EQ(pager.rows(), 23);
  EXPECT_FALSE(pager.canRefresh()) << "a page under nine rows ends the paging";
  // The page number moves on after a short page too: 18 + 5 = 23 rows, next page 3, but canRefresh
  // stops the paging.
  EXPECT_EQ(pager.nextPage(), 3);

  guild::GuildPager empty;
  empty.setFirst({{"guild_list", json::array()}, {"seed", 1}});
  ASSERT_EQ(empty.requestNext(), 1) << "an empty first page still asks page 1";
  EXPECT_EQ(empty.apply(1, json::object()), 0) << "a page without guild_list adds nothing";
  EXPECT_TRUE(empty.canRefresh());
}

TEST(GuildRules, ASearchShowsItsOneGuildAndDropsAPageStillOnTheWay) {
  guild::GuildPager pager;
  pager.setFirst({{"guild_list", guilds(9)}, {"seed", 3}});
  ASSERT_EQ(pager.requestNext(), 1);
  // Replaces the listed rows and forgets the awaited page. Otherwise the late reply would add nine
  // guilds below the one that was found.
  pager.showSearch({{"guild", guilds(1, 50)[0]}});
  ASSERT_EQ(pager.rows(), 1);
  EXPECT_EQ(pager.row(0)["id"], "1050");
  EXPECT_FALSE(pager.canRefresh()) << "one row: no further paging";
  EXPECT_FALSE(pager.apply(1, {{"guild_list", guilds(9, 10)}})) << "the page asked before the search is dropped";
  EXPECT_EQ(pager.rows(), 1);

  pager.showSearch(json::object());
  EXPECT_EQ(pager.rows(), 0) << "no guild in the reply: an empty list";
  // A guild that is not an object counts as no result, the same as a missing one.
  pager.showSearch({{"guild", "not a guild"}});
  EXPECT_EQ(pager.rows(), 0);
}

TEST(GuildRules, TheJoinCheckRefusesAFullGuildFirstThenARowWithoutId) {
  struct Case {
    json row;
    guild::JoinCheck check;
  };
  // Full means a count equal to or above the maximum, and it is tested before the id: 30 of 30
  // without an id is Full, 3 of 30 without one is NoId. Counts sent as text are read as numbers,
  // so "12" of "30" may join.
  const Case cases[] = {
      {{{"id", "1"}, {"player_count", 29}, {"player_max", 30}}, guild::JoinCheck::Join},
      {{{"id", "1"}, {"player_count", 30}, {"player_max", 30}}, guild::JoinCheck::Full},
      {{{"id", "1"}, {"player_count", 31}, {"player_max", 30}}, guild::JoinCheck::Full},
      {{{"id", "1"}, {"player_count", "12"}, {"player_max", "30"}}, guild::JoinCheck::Join},
      {{{"player_count", 30}, {"player_max", 30}}, guild::JoinCheck::Full},
      {{{"player_count", 3}, {"player_max", 30}}, guild::JoinCheck::NoId},
      {{{"id", 7}}, guild::JoinCheck::Full},  // no counts: 0 of 0
  };
  for (const Case& c : cases) EXPECT_EQ(guild::joinCheck(c.row), c.check) << c.row.dump();
}

TEST(GuildRules, PortraitsCountsAndTheFoundingIconReadLeniently) {
  EXPECT_EQ(guild::iconOf({{"icon", 3}}), 3);
  // A whole number written as a float is accepted; a fraction, a text or a missing icon falls back
  // to 1.
  EXPECT_EQ(guild::iconOf({{"icon", 4.0}}), 4);
  EXPECT_EQ(guild::iconOf({{"icon", 2.5}}), 1);
  EXPECT_EQ(guild::iconOf({{"icon", "x"}}), 1);
  EXPECT_EQ(guild::iconOf(json::object()), 1);
  // The listing's text starts with a space and the main screen's does not. Without a maximum only
  // the slash remains.
  EXPECT_EQ(guild::listMaxText({{"player_max", 30}}), " /30");
  EXPECT_EQ(guild::mainMaxText({{"player_max", 30}}), "/30");
  EXPECT_EQ(guild::listMaxText(json::object()), " /");
  EXPECT_EQ(guild::countText(12), "12");
  // A null count gives an empty text, not a zero.
  EXPECT_EQ(guild::countText(json()), "");
  EXPECT_EQ(guild::foundingIcon(nullptr), 1) << "nothing cached: icon 1";
  const json cached = 4;
  EXPECT_EQ(guild::foundingIcon(&cached), 4);
  // A cached value that is not a number falls back to icon 1, just as an empty cache does.
  const json odd = json::array();
  EXPECT_EQ(guild::foundingIcon(&odd), 1);
}

TEST(GuildRules, TheOffsetAfterNewRowsKeepsTheOldLastRowsInViewWithinTheContent) {
  struct Case {
    int received;
    float view;
    float content;
    float offset;
  };
  // Rows are 115 high. Each expected offset is the larger of -115 times the received rows and view
  // minus content. Nine new rows give -1035, above the limit 400 - 2070 = -1670, so it stands. One
  // search row gives -115, below 400 - 115 = 285, so 285 is used. In the last case -1035 is raised
  // to 400 - 1150 = -750.
  for (const Case& c : {Case{9, 400, 18 * 115, -1035}, Case{5, 400, 14 * 115, -575}, Case{0, 400, 9 * 115, 0},
                        // one search row in a tall view rests at the view's top, not below it
                        Case{1, 400, 115, 285},
                        // more rows received than the content can scroll: held at its start
                        Case{9, 400, 10 * 115, 400 - 1150}}) {
    EXPECT_FLOAT_EQ(guild::receivedOffset(c.received, c.view, c.content), c.offset) << c.received << " " << c.content;
  }
}

}  // namespace
