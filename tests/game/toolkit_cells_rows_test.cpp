// The shared list rows of game_list_helper on their layouts: reward rows by status, arena and
// leaderboard rows with their medals, chat rows and sweep rows.
#include <gtest/gtest.h>

#include "game/game_list_helper.h"
#include "host/ui/control_button.h"
#include "tests/game/toolkit_cells_fixture.h"

namespace game_test {
namespace {

using game::RewardCellStatus;

// Fills the list rows built by GameListHelper from JSON records and reads the result back through
// the layouts' member names. The constructor first puts the frames, pictures and bitmap font of
// the rows in place, so that an absent icon is the helper's decision and not a gap in the set-up.
// A test creates a cell, hands it with a record to the matching update call, then checks labels,
// visibility, positions and child counts. Where a cell is filled again, nothing of the earlier
// record may remain. Buttons are worked through press, and counters in the callbacks show whether
// the touch got through.
class ToolkitCellsRowsTest : public ToolkitCellsFixture {
 protected:
  ToolkitCellsRowsTest() {
    for (int q = 1; q <= 6; ++q) addFrame("frame1_" + std::to_string(q) + ".png", 100, 100);
    for (const char* f : {"icon_quorath_money.png", "icon_taikongquan.png", "icon_exp.png", "bg_cell_select.png",
                          "bg_cell_black.png", "icon_gold_paihangbang.png", "icon_silver_paihangbang.png",
                          "icon_bronze_paihangbang.png", "paihangbang_zan_s.png", "paihangbang_zan_n.png",
                          "head_icon_kuro.png"})
      addFrame(f, 80, 80);
    writePng("card/card_face3.png", 40, 40);
    writeBitmapFont("font/comm_literal.fnt");
  }
  // A press released inside the button.
  static void press(host::ControlButton& button) {
    // The centre is worked out in the button's own coordinates and then turned into a world point,
    // so the press lands inside the button wherever it sits in the row. Nothing is checked here: a
    // button that refuses touches shows only by the caller's counter standing still.
    const engine::Vec2 p = button.convertToWorldSpace(
        {button.getContentSize().width / 2, button.getContentSize().height / 2});
    button.touchBegan(p);
    button.touchEnded(p);
  }
  // The icon x positions in a row's item node (framed icons are the children with one child).
  static std::vector<float> iconXs(const engine::Node& items) {
    std::vector<float> xs;
    // Labels share the node with the icons, so the child count tells them apart. Positions come
    // out in child order, and an icon without a frame around it would be left out.
    for (auto& c : items.getChildren())
      if (c->getChildrenCount() == 1) xs.push_back(c->getPositionX());
    return xs;
  }
  // Member initialisers run before the constructor body, so the helper exists before the frames
  // and pictures above are added. It has to look them up when a row is filled, not when it is
  // built.
  game::GameListHelper helper{*ctx};
  // The last number of a tuple is the amount: {4, 0, 500} comes out as "Quorath币" and "x500". The
  // middle tuple is the one that yields no icon with the art of this fixture.
  const json row = {{"top", 15}, {"reward", {{4, 0, 500}, {9, 0, 1}, {5, 0, 20}}}};
};

// OutOfReach keeps the button on show but grey and dead, while Claimed hides it and shows the
// stamp instead. Grey and touchable are checked separately because either could be set without the
// other.
TEST_F(ToolkitCellsRowsTest, ChapterRewardRowByStatus) {
  struct Case {
    RewardCellStatus status;
    bool button, grey, touchable, stamp;
  };
  const Case cases[] = {
      {RewardCellStatus::Claimed, false, false, false, true},
      {RewardCellStatus::Claimable, true, false, true, false},
      {RewardCellStatus::OutOfReach, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    // A new cell for each status, so the expected state has to come from this one update and not
    // from what an earlier status left behind.
    auto cell = helper.createPveRewardListItem();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->getAnchorPoint(), (engine::Vec2{0, 0}));
    int claims = 0;
    helper.updatePveRewardListItem(cell.get(), c.status, row, [&](host::ControlButton&) { ++claims; });
    auto button = cell->getControlButton("lingqu_btn");
    EXPECT_EQ(button->isVisible(), c.button);
    EXPECT_EQ(button->isGrey(), c.grey);
    EXPECT_EQ(button->isTouchEnabled(), c.touchable);
    EXPECT_EQ(visible(*cell, "lingqu_sp"), c.stamp);
    EXPECT_EQ(textOf(*cell, "star_lb"), "15");
    // The press is made for the hidden and the grey button too. Only Claimable may raise the
    // counter, which shows that the touch flag really holds the callback back.
    press(*button);
    EXPECT_EQ(claims, c.touchable ? 1 : 0);
  }
}

TEST_F(ToolkitCellsRowsTest, RewardIconsSkipTuplesWithoutAnIcon) {
  auto cell = helper.createPveRewardListItem();
  helper.updatePveRewardListItem(cell.get(), RewardCellStatus::Claimable, row, {});
  engine::NodePtr items = cell->getMember("item_node");
  // Icons stand 100 apart from x 60. The skipped tuple takes up no slot: the third reward lands at
  // 160, not at 260.
  EXPECT_EQ(iconXs(*items), (std::vector<float>{60, 160}));
  // The item node mixes framed icons with labels, so each child is sorted by its child count or
  // its type before its look is checked.
  for (auto& c : items->getChildren()) {
    if (c->getChildrenCount() == 1) {
      EXPECT_EQ(c->getPositionY(), 50);
      EXPECT_FLOAT_EQ(c->getScale(), 0.8f);
    } else if (auto* l = dynamic_cast<engine::LabelTTF*>(c.get())) {
      EXPECT_EQ(l->getColor(), (engine::Color3B{255, 255, 0}));
      EXPECT_EQ(l->getFontSize(), 18);
    }
  }
  EXPECT_EQ(labelTexts(*items), (std::vector<std::string>{"Quorath币", "x500", "钻石", "x20"}));
  // A refill replaces the icons; the callback of the row shown before is dropped.
  int claims = 0;
  helper.updatePveRewardListItem(cell.get(), RewardCellStatus::Claimable, {{"top", 3}, {"reward", {{7, 0, 9}}}},
                                 [&](host::ControlButton&) { ++claims; });
  // The items pointer was taken before the refill and is still the row's node: the update swaps
  // the children and keeps the node itself.
  EXPECT_EQ(iconXs(*items), (std::vector<float>{60}));
  helper.updatePveRewardListItem(cell.get(), RewardCellStatus::Claimed, row, {});
  auto button = cell->getControlButton("lingqu_btn");
  // The Claimed status has just hidden and disabled the button. Without forcing both back on, the
  // press would be refused for that reason and a zero count would say nothing about the old
  // callback.
  button->setVisible(true);
  button->setTouchEnabled(true);
  press(*button);
  EXPECT_EQ(claims, 0);
  // A null cell must be tolerated; reaching the end of the test without a crash is the check.
  helper.updatePveRewardListItem(nullptr, RewardCellStatus::Claimable, row, {});
}

TEST_F(ToolkitCellsRowsTest, WorldRewardRowHighlightsOnlyWhenClaimable) {
  auto cell = helper.createWorldRewardListItem();
  ASSERT_TRUE(cell);
  engine::NodePtr holder = cell->getMember("ui_cell_imv");
  // The row's picture cell is a layout of its own, placed under the holder with tag 999. The cast
  // gives null both for an absent child and for one of another type, so the assertion below covers
  // the two cases.
  auto inner = std::dynamic_pointer_cast<host::LayoutNode>(holder->getChildByTag(999));
  ASSERT_TRUE(inner);
  EXPECT_FLOAT_EQ(inner->getScale(), 0.8f);
  EXPECT_EQ(inner->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(inner->getZOrder(), 1);
  // Taken before the first update, because a new background frame must not change the size the
  // layout gave the stretched sprite.
  const engine::Size bgSize = cell->getScale9Sprite("bg_sp")->getPreferredSize();
  struct Case {
    RewardCellStatus status;
    const char* bg;
  };
  // Claimable comes first on purpose for this check: the same cell is then refilled as Claimed, so
  // the highlight has to be taken off again and not merely never set.
  for (const Case& c : {Case{RewardCellStatus::Claimable, "bg_cell_select.png"},
                        Case{RewardCellStatus::Claimed, "bg_cell_black.png"},
                        Case{RewardCellStatus::OutOfReach, "bg_cell_black.png"}}) {
    helper.updateWorldRewardListItem(cell.get(), c.status, row, {});
    EXPECT_TRUE(shows(*cell, "bg_sp", c.bg)) << c.bg;
    EXPECT_EQ(cell->getScale9Sprite("bg_sp")->getPreferredSize(), bgSize);
  }
  EXPECT_EQ(textOf(*inner, "ui_cell_imv_title"), "15");
  engine::NodePtr items = cell->getMember("item_node");
  // The same record as in the chapter row, but this layout starts its icons at 50 and draws them
  // at 0.6 instead of 0.8. The step of 100 and the closed gap stay the same.
  EXPECT_EQ(iconXs(*items), (std::vector<float>{50, 150}));
  for (auto& c : items->getChildren()) {
    if (c->getChildrenCount() == 1) {
      EXPECT_FLOAT_EQ(c->getScale(), 0.6f) << c->getPositionX();
    }
  }
}

TEST_F(ToolkitCellsRowsTest, RankMedalsAndArenaRows) {
  struct Case {
    int rank;
    const char* medal;  // nullptr: the number shows
  };
  // Ranks 1 to 3 have a medal each. Rank 4 is the first to show its number, and 120 shows that
  // several digits come out whole.
  const Case cases[] = {{1, "icon_gold_paihangbang.png"}, {2, "icon_silver_paihangbang.png"},
                        {3, "icon_bronze_paihangbang.png"}, {4, nullptr}, {120, nullptr}};
  auto cell = helper.createRankListItem();
  ASSERT_TRUE(cell);
  // One cell goes through all the ranks, so the step from 3 to 4 proves that the medal is hidden
  // again when the number takes over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    helper.updateRankListItem(cell.get(), nullptr,
                              {{"name", "对手"}, {"rank", c.rank}, {"guild_name", ""}, {"combat", 5230}, {"head_icon", 3}});
    EXPECT_EQ(visible(*cell, "rank_sprite"), c.medal != nullptr);
    EXPECT_EQ(visible(*cell, "rank_label"), c.medal == nullptr);
    if (c.medal) {
      EXPECT_TRUE(shows(*cell, "rank_sprite", c.medal));
    } else {
      EXPECT_EQ(textOf(*cell, "rank_label"), std::to_string(c.rank));
    }
    EXPECT_EQ(textOf(*cell, "name_label"), "对手");
    // An empty guild name is shown as the word for "none", not as a blank label.
    EXPECT_EQ(textOf(*cell, "guild_label"), "无");
    EXPECT_EQ(textOf(*cell, "sword_label"), "5230");
    engine::NodePtr icon = cell->getMember("icon_node");
    // Still exactly one child after each refill: the portrait is replaced, not stacked on the one
    // before.
    ASSERT_EQ(icon->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(icon->getChildren()[0]->getScale(), 0.5f);
  }
  // This record has no head_icon, so the portrait left by the loop must be removed and not kept.
  helper.updateRankListItem(cell.get(), nullptr, {{"name", "x"}, {"rank", 9}, {"guild_name", "铁血"}});
  EXPECT_EQ(textOf(*cell, "guild_label"), "铁血");
  EXPECT_EQ(cell->getMember("icon_node")->getChildrenCount(), 0u) << "no portrait for an unknown head";

  auto pvp = helper.createPVPListItem();
  int challenges = 0;
  helper.updatePVPListItem(pvp.get(), nullptr, {{"name", "对手"}, {"rank", 7}, {"combat", 88}, {"head_icon", 3}},
                           [&](host::ControlButton&) { ++challenges; });
  EXPECT_EQ(textOf(*pvp, "pvp_cell_name_label"), "对手");
  EXPECT_EQ(textOf(*pvp, "pvp_cell_pm_label"), "7");
  EXPECT_EQ(textOf(*pvp, "pvp_cell_fight_label"), "88");
  EXPECT_EQ(pvp->getMember("pvp_cell_node")->getChildrenCount(), 1u);
  press(*pvp->getControlButton("pvp_cell_btn"));
  EXPECT_EQ(challenges, 1);
}

// A chat row is reused for another sender's record: it shows exactly that record, as text.
TEST_F(ToolkitCellsRowsTest, ChatRowsShowExactlyTheRecordAsText) {
  auto cell = helper.createChatListItem();
  helper.updateChatListItem(cell.get(), nullptr, {{"head_icon", 3}, {"msg", "你好"}, {"lv", 12}, {"name", "阿尔法"}});
  EXPECT_EQ(textOf(*cell, "chat_content_label"), "你好");
  EXPECT_EQ(textOf(*cell, "player_level_label"), "12");
  EXPECT_EQ(textOf(*cell, "player_name_label"), "阿尔法");
  engine::NodePtr head = cell->getMember("head_icon_node");
  ASSERT_EQ(head->getChildrenCount(), 1u);
  EXPECT_FLOAT_EQ(head->getChildren()[0]->getScale(), 0.4f);
  EXPECT_EQ(head->getChildren()[0]->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));

  // What the next record lacks is not left over from the last one (no own portrait either).
  helper.updateChatListItem(cell.get(), nullptr, {{"msg", "第二条"}});
  EXPECT_EQ(textOf(*cell, "chat_content_label"), "第二条");
  EXPECT_EQ(textOf(*cell, "player_level_label"), "");
  EXPECT_EQ(textOf(*cell, "player_name_label"), "");
  EXPECT_EQ(head->getChildrenCount(), 0u);

  // Wrong types show nothing; long texts are cut (100 and 16 characters); markup stays text.
  std::string longText;
  for (int i = 0; i < 120; ++i) longText += "字";
  helper.updateChatListItem(cell.get(), nullptr,
                            {{"head_icon", {{"x", 1}}}, {"msg", longText}, {"lv", {1}}, {"name", "[color=ff0000]一二三四五六七八九十一二三四五六"}});
  // The limit counts characters, not bytes: each of these takes three bytes in UTF-8, so 100 of
  // them are the first 300 bytes of the text.
  EXPECT_EQ(textOf(*cell, "chat_content_label"), longText.substr(0, 300));
  EXPECT_EQ(textOf(*cell, "player_level_label"), "");
  // The tag counts as plain text toward the limit: "[color=ff0000]" is 14 characters, which leaves
  // room for two more of the 16.
  EXPECT_EQ(textOf(*cell, "player_name_label"), "[color=ff0000]一二");
  EXPECT_EQ(head->getChildrenCount(), 0u);
  // Message and name accept text only, so numbers leave them empty. The level takes a number, as
  // in the first record, or a text, as here; the array above was refused.
  helper.updateChatListItem(cell.get(), nullptr, {{"msg", 5}, {"name", 7}, {"lv", "9"}});
  EXPECT_EQ(textOf(*cell, "chat_content_label"), "");
  EXPECT_EQ(textOf(*cell, "player_name_label"), "");
  EXPECT_EQ(textOf(*cell, "player_level_label"), "9");
}

TEST_F(ToolkitCellsRowsTest, LeaderboardLeftRow) {
  auto cell = helper.createMainRankLeftListItem();
  int pressed = 0;
  // The callback reads the tag from the button it is given, so the last argument, 7, has to be on
  // the button for one handler to tell rows apart.
  helper.updateMainRankLeftListItem(cell.get(), 1, "战力榜", [&](host::ControlButton& b) { pressed = b.getTag(); }, 7);
  EXPECT_EQ(textOf(*cell, "item_name"), "战力榜");
  EXPECT_TRUE(visible(*cell, "choose_spr"));
  auto button = cell->getControlButton("item_button");
  EXPECT_EQ(button->getOpacity(), 0);
  EXPECT_EQ(button->getTag(), 7);
  press(*button);
  EXPECT_EQ(pressed, 7) << "invisible but touchable";
  // The second argument works as a flag: 1 shows the marker and 0 must hide it again on the reused
  // row.
  helper.updateMainRankLeftListItem(cell.get(), 0, "等级榜", {}, 8);
  EXPECT_FALSE(visible(*cell, "choose_spr"));
}

TEST_F(ToolkitCellsRowsTest, LeaderboardRightRowShowsTheNodeOfItsBoard) {
  const char* nodes[] = {"combat_node", "stage_star_node", "world_boss_hurt_node", "combiner_node", "money_node", "card_node"};
  // A null node stands for a board kind that shows none of the six nodes; its value fields are
  // then not looked at.
  struct Case {
    std::string kind;
    const char* node;
    const char* value;
    std::string valueText;
  };
  const Case cases[] = {
      {"combat", "combat_node", "combat_label", "9000"},
      {"level", "combat_node", "combat_label", "9000"},
      {"stage_star", "stage_star_node", "stage_star_starcount", "77"},
      {"world_boss_hurt", "world_boss_hurt_node", "world_boss_hurt_value", "77"},
      {"combiner", "combiner_node", "combiner_value", "77"},
      {"money", "money_node", "money_value", "77"},
      {"elite_card", "card_node", "card_value", "77"},
      {"legend_card", "card_node", "card_value", "77"},
      {"unknown", nullptr, nullptr, ""},
  };
  // The details are keyed by text while the entry's config_id is the number 102, so the lookup has
  // to turn the number into "102" first.
  const json detail = {{"102", {{"img", "kuro"}}}};
  // Combat and score differ so that the label tells which field was read: 9000 for the combat and
  // level boards, 77 for the others.
  const json entry = {{"rank", 2},  {"name", "贝塔"}, {"level", 31}, {"combat", 9000}, {"score", 77},
                      {"config_id", 102}, {"parise_flag", true}, {"head_icon", 3}};
  auto cell = helper.createMainRankRightListItem();
  ASSERT_TRUE(cell);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    int details = 0, praises = 0;
    helper.updateMainRankRightListItem(cell.get(), nullptr, entry, [&](host::ControlButton&) { ++details; },
                                       [&](host::ControlButton&) { ++praises; }, 4, c.kind, detail);
    // All six nodes are checked, since the one shown for the previous kind must be hidden again.
    // The null test comes first because a string cannot be compared with a null pointer.
    for (const char* n : nodes) EXPECT_EQ(visible(*cell, n), c.node && std::string(n) == c.node) << n;
    if (c.node) {
      // Cuts the five characters of "_node" to get the stem of the label names: "stage_star_node"
      // gives "stage_star", hence "stage_star_lv_label".
      const std::string prefix = std::string(c.node).substr(0, std::string(c.node).size() - 5);
      EXPECT_EQ(textOf(*cell, prefix + "_lv_label"), "LV.31");
      EXPECT_EQ(textOf(*cell, prefix + "_name_label"), "贝塔");
      EXPECT_EQ(textOf(*cell, c.value), c.valueText);
    }
    // Medal, portrait and praise mark do not depend on the board, so they are checked for the
    // unknown kind as well.
    EXPECT_TRUE(shows(*cell, "rank_spr", "icon_silver_paihangbang.png"));
    EXPECT_FALSE(visible(*cell, "rank_label"));
    EXPECT_TRUE(shows(*cell, "zan_spr", "paihangbang_zan_s.png"));
    EXPECT_EQ(cell->getMember("icon_node")->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(cell->getMember("icon_node")->getChildren()[0]->getScale(), 0.3f);
    for (const char* b : {"info_button", "zan_button"}) {
      EXPECT_EQ(cell->getControlButton(b)->getOpacity(), 0);
      EXPECT_EQ(cell->getControlButton(b)->getTag(), 4);
    }
    press(*cell->getControlButton("info_button"));
    press(*cell->getControlButton("zan_button"));
    // The counters start anew for each kind, and exactly one call means that a refill replaces the
    // handlers of the row and does not add to them.
    EXPECT_EQ(details, 1);
    EXPECT_EQ(praises, 1);
  }
  engine::NodePtr cardIcon = cell->getMember("card_icon");
  // Two card boards have filled this row by now; a single child shows that the card icon was not
  // stacked.
  ASSERT_EQ(cardIcon->getChildrenCount(), 1u);
  EXPECT_TRUE(shows(cardIcon->getChildren()[0].get(), "head_icon_kuro.png"));

  json unpraised = entry;
  unpraised["parise_flag"] = false;
  unpraised["rank"] = 14;
  // Rank 14 has no medal, so the silver one from the loop must give way to the number, and the
  // praise mark must change to its other picture.
  helper.updateMainRankRightListItem(cell.get(), nullptr, unpraised, {}, {}, 4, "money", detail);
  EXPECT_TRUE(shows(*cell, "zan_spr", "paihangbang_zan_n.png"));
  EXPECT_EQ(textOf(*cell, "rank_label"), "14");
  EXPECT_FALSE(visible(*cell, "rank_spr"));
}

TEST_F(ToolkitCellsRowsTest, SweepRows) {
  auto cell = helper.createSaodangRewardListItem();
  ASSERT_TRUE(cell);
  helper.updateSaodangRewardListItem(cell.get(), false, {{"money", 50}, {"exp", 20}}, 3);
  EXPECT_EQ(textOf(*cell, "count_label"), "第3次");
  EXPECT_FALSE(visible(*cell, "bg_sprite"));
  engine::NodePtr rewards = cell->getMember("reward_node");
  EXPECT_EQ(iconXs(*rewards), (std::vector<float>{150, 250}));
  // The last run is highlighted and its icons flip in; a refill replaces the icons.
  helper.updateSaodangRewardListItem(cell.get(), true, {{"money", 50}}, 4);
  EXPECT_TRUE(visible(*cell, "bg_sprite"));
  EXPECT_EQ(textOf(*cell, "count_label"), "第4次");
  // Asserted, not just expected: it makes sure that the loop below finds a framed icon to check.
  ASSERT_EQ(iconXs(*rewards), (std::vector<float>{150}));
  for (auto& c : rewards->getChildren()) {
    if (c->getChildrenCount() == 1) {
      // No director step is run in this test, so the flip has not begun and the icon is still in
      // its hidden starting state.
      EXPECT_FALSE(c->isVisible()) << "hidden until the flip";
    }
  }
}

}  // namespace
}  // namespace game_test
