// The global display tables of game_config and the login kit's record.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/game_custom_config.h"
#include "game/game_display_tables.h"
#include "game/string_config.h"

namespace {

namespace gc = game::game_config;

// Pins chosen rows of the constant display tables, so that an edit to a colour, name, icon or row
// count shows up as a failure. The tests look rows up with find(), which takes a row number
// starting at 1 and gives a null pointer for a row that does not exist; nothing is clamped to the
// nearest row. Classes and factions are numbered from 0 and need one added, or fromZero(), which
// does that and rejects numbers outside the table. The tests change nothing and can run in any
// order.
TEST(DisplayTables, QualitiesAboveSixAreRedExceptOnCardRows) {
  for (int q = 6; q <= 10; ++q) {
    SCOPED_TRACE(q);
    // find() returns a pointer that the next lines dereference, so a missing row has to stop the
    // test here.
    ASSERT_TRUE(gc::QUALITY_COLOR_TABLE.find(q));
    EXPECT_EQ(*gc::QUALITY_COLOR_TABLE.find(q), gc::GLOBEL_COLOR_TABLE.RED);
    EXPECT_EQ(*gc::QUALITY_NAME_TABLE.find(q), "红色");
  }
  EXPECT_EQ(*gc::QUALITY_COLOR_TABLE.find(1), gc::GLOBEL_COLOR_TABLE.WHITE);
  EXPECT_EQ(*gc::QUALITY_NAME_TABLE.find(4), "紫色");
  // The rows run from 1 to 10, and a quality on either side of them gets no colour at all, so a
  // caller has to handle null.
  EXPECT_FALSE(gc::QUALITY_COLOR_TABLE.find(11));
  EXPECT_FALSE(gc::QUALITY_COLOR_TABLE.find(0));
  // Card rows stop before 7, so a quality that is red in the general table has no row here.
  EXPECT_FALSE(gc::HERO_QUALITY_COLOR_TABLE.find(7));
  ASSERT_TRUE(gc::HERO_QUALITY_COLOR_TABLE.find(1));
  // The inner parentheses keep the macro from splitting the braced colour at its commas.
  EXPECT_EQ(gc::HERO_QUALITY_COLOR_TABLE.find(1)->color, (engine::Color3B{219, 231, 241}))
      << "row 1 is grey-blue, not pure white";
  EXPECT_EQ(gc::HERO_QUALITY_COLOR_TABLE.find(5)->quality_small_with_metalbg, "frame1_5.png");
  EXPECT_EQ(gc::EQUIP_QUALITY_COLOR_TABLE.size(), 7u);
  // Equipment has its own colour for 7, orange, where the general table gives red for the same
  // number.
  EXPECT_EQ(*gc::EQUIP_QUALITY_COLOR_TABLE.find(7), (engine::Color3B{253, 152, 25}));
  // Compared with the equipment table and not with literal numbers, so the two rows have to be
  // changed together.
  EXPECT_EQ(gc::RONGLIAN_QUALITY_COLOR_TABLE.find(7)->color, *gc::EQUIP_QUALITY_COLOR_TABLE.find(7));
  EXPECT_EQ(gc::RONGLIAN_QUALITY_COLOR_TABLE.find(7)->nameBg, "bg_quality_hecheng_sss.png");
}

TEST(DisplayTables, CardClassesCountFromZero) {
  // Class n is row n + 1; the two elite classes share their values.
  const auto* elite1 = gc::CARD_CLASS_TABLE.find(1 + 1);
  const auto* elite2 = gc::CARD_CLASS_TABLE.find(2 + 1);
  ASSERT_TRUE(elite1 && elite2);
  EXPECT_EQ(elite1->frame2, elite2->frame2);
  EXPECT_EQ(elite1->icon, elite2->icon);
  EXPECT_EQ(elite1->name, "精英");
  EXPECT_EQ(elite2->card_class_icon, "frame3_2.png");
  EXPECT_EQ(gc::CARD_CLASS_TABLE.find(0 + 1)->frame2, "");
  EXPECT_EQ(gc::CARD_CLASS_TABLE.find(4 + 1)->name, "超神");
  // The highest class is 4, in row 5; class 5 would be row 6.
  EXPECT_FALSE(gc::CARD_CLASS_TABLE.find(5 + 1));

  // Factions too; their names come from the text table.
  const auto& texts = game::StringConfig::table();
  // Compared with the text table, so a reworded faction name does not break the test.
  EXPECT_EQ(gc::CAMP_TABLE.find(0 + 1)->name, texts.getTextByKey("camp_1"));
  EXPECT_EQ(gc::CAMP_TABLE.find(1 + 1)->bg_camp, "card_zhenying_skarrow.png");
  // key holds the number counted from 0, one less than the row it stands in.
  EXPECT_EQ(gc::CAMP_TABLE.find(1 + 1)->key, 1);
}

// A class or faction from outside is a whole number 0..size()-1 by the loose rule (truncated);
// any other number finds no row: 1e300, which once read as 0 and gave row 1, now gives none.
TEST(DisplayTables, FromZeroFindsRowsOnlyForTheTablesNumbers) {
  const double inf = std::numeric_limits<double>::infinity();
  // A generic lambda, since the two tables hold different row types.
  const auto check = [&](const auto* table) {
    // size() is made signed before the subtraction. With five rows last is 4, so 4 and 4.5 find
    // row 5, while 5 finds none.
    const long long last = static_cast<long long>(table->size()) - 1;
    // The case that maps 1 to row 2 needs a table of at least two rows.
    ASSERT_GE(last, 1);
    struct Case {
      double number;
      // 0 is free to mean none because rows start at 1.
      long long row;  // 0: none
    };
    // Truncation goes toward zero: -0.5 becomes 0 and finds row 1, while -1.5 becomes -1 and finds
    // nothing. 2147483648 and -2147483649 lie just outside a 32-bit int, where a plain conversion
    // could not hold them.
    const Case cases[] = {
        {0, 1},     {0.9, 1},    {-0.5, 1},           {1, 2},     {double(last), last + 1}, {last + 0.5, last + 1},
        {1e300, 0}, {-1e300, 0}, {inf, 0},            {-inf, 0},  {std::nan(""), 0},        {double(last + 1), 0},
        {-1, 0},    {-1.5, 0},   {2147483648.0, 0},   {-2147483649.0, 0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.number);
      // Compares pointers, so fromZero() must return the very row find() returns and not an equal
      // copy.
      EXPECT_EQ(table->fromZero(c.number), c.row == 0 ? nullptr : table->find(c.row));
    }
  };
  check(&gc::CARD_CLASS_TABLE);
  check(&gc::CAMP_TABLE);
}

TEST(DisplayTables, SortChoices) {
  EXPECT_EQ(gc::ITEM_SORT_TAB.size(), 3u);
  EXPECT_EQ(gc::CARD_SORT_TAB.size(), 4u);
  EXPECT_EQ(gc::EQUIP_SORT_TAB.size(), 4u);
  // A sort button's tag minus 100 is its row.
  EXPECT_EQ(gc::CARD_SORT_TAB.find(104 - 100)->sortType, "profession");
  EXPECT_EQ(gc::EQUIP_SORT_TAB.find(104 - 100)->sortType, "sort");
  EXPECT_EQ(gc::ITEM_SORT_TAB.find(103 - 100)->sortName, "数量");
  // Tag 104 is a choice for cards and equipment, but items have three rows only, so the same tag
  // finds none here.
  EXPECT_FALSE(gc::ITEM_SORT_TAB.find(104 - 100));
}

TEST(DisplayTables, TeamPositionMasks) {
  EXPECT_EQ(gc::TEAM_POS_OPEN_TAB.size(), 20u);
  // at() throws for a missing key, which fails the test, where an index operator on a map would
  // add an empty entry.
  EXPECT_EQ(gc::TEAM_POS_OPEN_TAB.at("open41"), (std::array<int, 9>{0, 1, 1, 0, 1, 1, 1, 0, 0}));
  EXPECT_EQ(gc::TEAM_POS_OPEN_TAB.at("open10"), (std::array<int, 9>{0, 1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(gc::TEAM_POS_OPEN_TAB.at("open53"), (std::array<int, 9>{1, 1, 1, 1, 1, 1, 1, 1, 1}));
  // count() asks about an absent key without the exception at() would raise.
  EXPECT_EQ(gc::TEAM_POS_OPEN_TAB.count("open60"), 0u);
  EXPECT_EQ(gc::TEAM_LOCK_TIPS_TAB.find(9)->openLevel_2, 55);
  EXPECT_EQ(gc::TEAM_LOCK_TIPS_TAB.find(4)->openLevel_1, 20);
}

TEST(DisplayTables, AttributesAndEquipment) {
  // Each row of this table is itself a table, so the result is searched again with find().
  const auto* all = gc::ATTTRI_CONFIG.find(1);
  const auto* base = gc::ATTTRI_CONFIG.find(2);
  ASSERT_TRUE(all && base);
  EXPECT_EQ(all->size(), 21u);
  EXPECT_EQ(base->size(), 5u);
  EXPECT_EQ(base->find(5)->name, all->find(5)->name);
  EXPECT_EQ(all->find(6)->name, "命 中 率");
  // Percentage rows 16 to 19 carry the names of 1 to 4.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(all->find(15 + i)->name, all->find(i)->name);

  ASSERT_EQ(gc::COMM_PROPERTY_TABLE.size(), 21u);
  // front() is used on these lists below, and it is undefined on an empty one.
  for (const auto& row : gc::COMM_PROPERTY_TABLE) EXPECT_FALSE(row.attrs.empty());
  EXPECT_EQ(gc::COMM_PROPERTY_TABLE.find(1)->attrs.front(), "atk");
  EXPECT_EQ(gc::COMM_PROPERTY_TABLE.find(1)->rule, 0);
  EXPECT_EQ(gc::COMM_PROPERTY_TABLE.find(1)->unit, "");
  EXPECT_EQ(gc::COMM_PROPERTY_TABLE.find(19)->attrs.front(), "hp");
  EXPECT_EQ(gc::COMM_PROPERTY_TABLE.find(19)->rule, 1);
  // A row may stand for several attributes at once, so code that reads only the first misses three
  // of them here.
  EXPECT_EQ(gc::COMM_PROPERTY_TABLE.find(20)->attrs.size(), 4u);

  EXPECT_EQ(gc::EQUIP_TYPE_TABLE.find(6)->typeIcon, gc::EQUIP_TYPE_TABLE.find(5)->typeIcon);
  EXPECT_EQ(gc::EQUIP_TYPE_TABLE.find(4)->typeName, "转化核心");
  for (const auto& row : gc::EQUIP_ABILITY_TABLE) {
    EXPECT_GE(row.typeValue, 1);
    EXPECT_LE(row.typeValue, 5);
  }
  // name has two spaces between its characters and name2 has none, so the two cannot stand in for
  // each other in a comparison.
  EXPECT_EQ(gc::PROFESSION_CARD_TABLE.find(1)->name, "战  士");
  EXPECT_EQ(gc::PROFESSION_CARD_TABLE.find(1)->name2, "战士");
  EXPECT_EQ(gc::PROFESSION_CARD_TABLE.find(8)->icon, "zhiye_icon_8.png");
  EXPECT_EQ(gc::CARD_STAR_ICON_TABLE.find(6)->img, "card_star_6.png");
}

TEST(DisplayTables, RobbingChancesByRate) {
  struct Case {
    double rate;
    const char* text;
  };
  // Both limits belong to the outer bands: 0.3 is still low and 0.7 is already high, which leaves
  // the middle band strictly between them.
  const Case cases[] = {{0, "低概率"},   {0.3, "低概率"},  {0.31, "中概率"},
                        {0.69, "中概率"}, {0.7, "高概率"}, {1, "高概率"}};
  ASSERT_EQ(gc::ROB_RATE.size(), 3u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    const std::string_view* text = gc::ROB_RATE.find(gc::robRateIndex(c.rate));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, c.text);
  }
  EXPECT_EQ(gc::ROB_RATE.find(4), nullptr);
}

TEST(DisplayTables, QuickBuyRows) {
  // Money is served by the money pop and counted on the general shop's row 1005; the item
  // shortages by the item pop.
  EXPECT_EQ(gc::QUICK_TO_BUY_TABLE.find(6)->openView, 3);
  EXPECT_EQ(gc::QUICK_TO_BUY_TABLE.find(6)->shop_id, "1005");
  EXPECT_EQ(gc::QUICK_TO_BUY_TABLE.find(2)->item_id, "30");
  EXPECT_EQ(gc::QUICK_TO_BUY_TABLE.find(4)->item_id, "33");
  // Kinds 1 to 5 share one view and only kind 6 has another, so openView alone does not tell which
  // item is short.
  for (int kind = 1; kind <= 5; ++kind) EXPECT_EQ(gc::QUICK_TO_BUY_TABLE.find(kind)->openView, 2);
  EXPECT_FALSE(gc::QUICK_TO_BUY_TABLE.find(7));
}

TEST(DisplayTables, LoginKitRecordKeepsItsStartValues) {
  EXPECT_TRUE(game::GAMECONFIG.isUseCustomLogin);
  EXPECT_FALSE(game::GAMECONFIG.isShowCenter);
  EXPECT_EQ(game::GAMECONFIG.sdkToken, "");
  EXPECT_EQ(gc::http_request_method.GET, "GET");
  EXPECT_EQ(gc::anim_label_name_cfg.gongji2, "gongji2");
}

}  // namespace
