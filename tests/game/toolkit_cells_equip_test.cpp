// Equipment cells on their layouts: the bag's equipment cell (with the soldier page's level
// flag) and the bulk-sell equipment cell.
#include <gtest/gtest.h>

#include "game/game_display_tables.h"
#include "tests/game/toolkit_cells_fixture.h"

namespace game_test {
namespace {

namespace gc = game::game_config;

// Fills equipment cells from stored records and reads their layout members back. The constructor
// supplies the frames, two pictures, a card, a team and worn positions, since the base fixture has
// config tables but no art. The tests then pass a record from the store to the util's fill call
// and compare labels, frames, visibility and placement. The ordinary cell and the bulk-sell cell
// take the same records but differ in name position, colour, type icon scale and the colon of the
// worn label. One test replaces the equip table, so it does that after its other fills.
class ToolkitCellsEquipTest : public ToolkitCellsFixture {
 protected:
  ToolkitCellsEquipTest() {
    // The checks compare frame objects from the cache, and a frame that was never added is null
    // and fails them, so the type, quality and star frames the tables expect are registered here.
    for (const char* f : {"pin_2.png", "pin_3.png", "pin_5.png", "zhuangbeileixing_1.png", "zhuangbeileixing_2.png",
                          "zhuangbeileixing_5.png", "card_star_3.png"})
      addFrame(f, 40, 40);
    // Pictures exist for the images "sword" and "armor" only; "drone", the image of kind 205, has
    // no file, which the picture test relies on.
    writePng("equip/equip_sword.png", 100, 100);
    writePng("equip/equip_armor.png", 90, 90);
    store().setCardsByJsonData({{"a", card("a", 101, 1, 5)}});
    store().setTeamByJsonData(team({"a", "-1"}));
    // The last argument is the level: s1 and s5 are the same soldier kind at levels 1 and 5, which
    // separates the two results of the level flag.
    store().setEquipDataByJsonData({{"e1", piece("e1", 201, 1, 4)},
                                    {"e2", piece("e2", 202, 2, 1)},
                                    {"s1", piece("s1", 205, 5, 1)},
                                    {"s5", piece("s5", 205, 5, 5)},
                                    {"e3", piece("e3", 201, 1, 2)}});
    // e1 is worn by card a (position 1); e3 at position 2, which holds no card.
    store().setEquipPosDataByJsonData({{"0", {"e1", "0", "0", "0", "0", "0"}}, {"1", {"e3", "0", "0", "0", "0", "0"}}});
  }
  // Returns a copy of the record. The id must be in the store, because the looked-up pointer is
  // dereferenced unchecked.
  json stored(const std::string& id) { return *store().getEquipDataById(id).equip; }
  // The label's x as a share of its parent's width, so the expected values do not depend on the
  // layout's size: 0.15 means 15% from the left edge.
  float nameShare(const host::LayoutNode& cell) {
    engine::NodePtr name = cell.getMember("m_name_label");
    return name->getPositionX() / name->getParent()->getContentSize().width;
  }
};

TEST_F(ToolkitCellsEquipTest, EquipmentCellFillsEveryMember) {
  // One fill and what it must show; an empty optional means that the member has to be hidden, not
  // that it goes unchecked.
  struct Case {
    std::string id;
    bool levelFlag;
    std::string level, name, quality, type;
    float share;
    std::optional<std::string> step;  // nothing: hidden
    std::optional<std::string> worn;  // nothing: hidden
    bool stars;
  };
  // With the level flag the label shows one level less, and nothing for zero: s5 at level 5 reads
  // "4" and s1 at level 1 reads "". Only e2 has a step and stars (2 and 3 in the table), and its
  // name sits at 0.05 instead of 0.15. e3 has a position, but the team entry there is "-1", so no
  // wearer is named.
  const Case cases[] = {
      {"e1", false, "4", "光束剑", "pin_2.png", "zhuangbeileixing_1.png", 0.15f, std::nullopt, "装备于：卡a", false},
      {"e2", false, "1", "重装甲", "pin_5.png", "zhuangbeileixing_2.png", 0.05f, "+2", std::nullopt, true},
      {"e3", false, "2", "光束剑", "pin_2.png", "zhuangbeileixing_1.png", 0.15f, std::nullopt, std::nullopt, false},
      {"s1", true, "", "Dravvik", "pin_3.png", "zhuangbeileixing_5.png", 0.15f, std::nullopt, std::nullopt, false},
      {"s5", true, "4", "Dravvik", "pin_3.png", "zhuangbeileixing_5.png", 0.15f, std::nullopt, std::nullopt, false},
      {"s5", false, "5", "Dravvik", "pin_3.png", "zhuangbeileixing_5.png", 0.15f, std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id + (c.levelFlag ? " soldier page" : ""));
    auto cell = util().createEquipItemByCCB();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
    util().setEquipItemInfoByTable(cell.get(), stored(c.id), c.levelFlag);
    EXPECT_EQ(textOf(*cell, "m_level_label"), c.level);
    EXPECT_EQ(textOf(*cell, "m_name_label"), c.name);
    EXPECT_TRUE(shows(*cell, "bg_quality_list_item", c.quality));
    EXPECT_TRUE(shows(*cell, "sprite_type", c.type));
    EXPECT_FLOAT_EQ(cell->getMember("sprite_type")->getScale(), 1);
    EXPECT_NEAR(nameShare(*cell), c.share, 1e-4);
    // The quality number is recovered from the expected frame name to look up the name colour; a
    // new case with another quality frame would fall through to 2 and needs a branch here.
    const long long quality = c.quality == "pin_5.png" ? 5 : c.quality == "pin_3.png" ? 3 : 2;
    EXPECT_EQ(cell->getMember("m_name_label")->getColor(), gc::HERO_QUALITY_COLOR_TABLE.find(quality)->color);
    EXPECT_EQ(visible(*cell, "m_step_label"), c.step.has_value());
    if (c.step) {
      EXPECT_EQ(textOf(*cell, "m_step_label"), *c.step);
    }
    EXPECT_EQ(visible(*cell, "equip_to_label"), c.worn.has_value());
    if (c.worn) {
      EXPECT_EQ(textOf(*cell, "equip_to_label"), *c.worn);
    }
    EXPECT_EQ(visible(*cell, "star_node"), c.stars);
    if (c.stars) {
      EXPECT_TRUE(shows(*cell, "sprite_star", "card_star_3.png"));
      EXPECT_FLOAT_EQ(cell->getMember("sprite_star")->getScale(), 0.8f);
    }
  }
}

TEST_F(ToolkitCellsEquipTest, PictureAtHalfScaleWhenItLoads) {
  // This overload creates and fills the cell in one call.
  auto cell = util().createEquipItemByCCB(stored("e2"));
  auto icon = cell->getSprite("sprite_equip_icon");
  EXPECT_EQ(icon->getTexture(), eng.textures.addImage("equip/equip_armor.png"));
  EXPECT_FLOAT_EQ(icon->getScale(), 0.5f);
  // The soldier's picture is not shipped: the member stays as the layout drew it.
  auto soldier = util().createEquipItemByCCB(stored("s1"));
  EXPECT_FLOAT_EQ(soldier->getSprite("sprite_equip_icon")->getScale(), 1);
  // No cell or no record changes nothing.
  util().setEquipItemInfoByTable(nullptr, stored("e1"));
  util().setEquipItemInfoByTable(soldier.get(), nullptr);
  EXPECT_EQ(textOf(*soldier, "m_name_label"), "Dravvik");
}

TEST_F(ToolkitCellsEquipTest, BulkSellEquipmentCell) {
  auto cell = util().createPackEquipSellByCCB();
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(textOf(*cell, "m_name_label"), "") << "created unfilled";
  // Scale and colour are read before the first fill, so the later checks can tell that filling
  // leaves both as the layout set them.
  const float typeScale = cell->getMember("sprite_type")->getScale();
  const engine::Color3B layoutColour = cell->getMember("m_name_label")->getColor();

  util().setPackEquipSellByTable(cell.get(), stored("e1"));
  EXPECT_EQ(textOf(*cell, "equip_to_label"), "装备于:卡a") << "an ASCII colon here";
  EXPECT_EQ(textOf(*cell, "m_level_label"), "4");
  // The price comes from the equip_level_up row of the level and the column of the quality: e1 is
  // level 4, quality 2, giving 80; e2 below is level 1, quality 5, giving 450.
  EXPECT_EQ(textOf(*cell, "bmlabel_sell_price"), "80");
  EXPECT_NEAR(nameShare(*cell), 0.20f, 1e-4);
  EXPECT_EQ(cell->getMember("m_name_label")->getColor(), layoutColour);
  EXPECT_FLOAT_EQ(cell->getMember("sprite_type")->getScale(), typeScale);
  EXPECT_TRUE(shows(*cell, "sprite_type", "zhuangbeileixing_1.png"));

  // The same cell is refilled, so the worn label shown for e1 has to be hidden again for e2.
  util().setPackEquipSellByTable(cell.get(), stored("e2"));
  EXPECT_FALSE(visible(*cell, "equip_to_label"));
  EXPECT_EQ(textOf(*cell, "bmlabel_sell_price"), "450");
  EXPECT_EQ(textOf(*cell, "m_step_label"), "+2");
  EXPECT_NEAR(nameShare(*cell), 0.05f, 1e-4);

  // No price for the level and quality, and a row without a picture is logged.
  writeConfig("equip", {{"201", {{"equip_id", 1}, {"quality", 2}, {"step", 0}, {"star", 0}}}});
  // Level 9 has no row in equip_level_up, so the price label must be emptied rather than keep the
  // 450 of the previous fill.
  util().setPackEquipSellByTable(cell.get(), piece("x", 201, 1, 9));
  EXPECT_EQ(textOf(*cell, "bmlabel_sell_price"), "");
  EXPECT_EQ(log.count("setPackEquipSellByTable: no image"), 1);
}

}  // namespace
}  // namespace game_test
