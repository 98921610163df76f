// Card cells on their layouts: the card tray, the bulk-sell card cell, the hero list items, the
// small head, the name plates and the skill cells.
#include <gtest/gtest.h>

#include "game/game_display_tables.h"
#include "host/ui/rich_label.h"
#include "tests/game/toolkit_cells_fixture.h"

namespace game_test {
namespace {

namespace gc = game::game_config;

// Builds card and skill cells, fills them from records and compares their members with expected
// texts, frames and visibility. The constructor stores three cards whose config rows and roles
// differ: one on the team, one an assistant and one neither. The tests hand copies of these
// records, or records built in place, to the util's create and fill calls and check the result,
// mostly through a shared member-list helper. Several tests refill a cell, because marks, heads,
// stories and running actions of the previous record must not linger. The alternation test also
// needs its cell in the scene and time advanced.
class ToolkitCellsHeroTest : public ToolkitCellsFixture {
 protected:
  ToolkitCellsHeroTest() {
    for (const char* f : {"zhiye_icon_1.png", "zhiye_icon_4.png", "zhiye_icon_8.png", "pin_2.png", "pin_3.png",
                          "pin_5.png", "card_star_2.png", "frame_1.png", "frame_1_1.png", "frame_1_2.png",
                          "frame_2.png", "frame_2_1.png", "frame_2_2.png", "card_icon_jingying.png",
                          "card_icon_chuanqi.png", "head_icon_zeta.png", "head_icon_hadrune.png",
                          "public_chuzhan.png", "public_zhuzhanzhong.png", "bg_info_blue.png", "icon_leader_1.png"})
      addFrame(f, 40, 40);
    // Only the "zeta" and "hadrune" portraits exist. Card b has the image name "kuro", so its
    // portrait lookup misses, while card d has an empty name; both reach the fallback by different
    // routes.
    writePng("card_portrait/card_portrait_zeta.png", 120, 160);
    writePng("card_portrait/card_portrait_hadrune.png", 100, 140);
    writeBitmapFont("font/comm_literal.fnt");
    // Cards b and d take the default level 1. Card a is level 5, so a level label that ignored the
    // record would show up.
    store().setCardsByJsonData({{"a", card("a", 101, 1, 5)}, {"b", card("b", 102, 2)}, {"d", card("d", 103, 3)}});
    store().setTeamByJsonData(team({"a"}));
    store().setAssistantByJsonData(json{"b"});
  }
  // Returns a copy, so a test may edit the record without touching the store. The id must exist,
  // because the pointer is dereferenced unchecked.
  json stored(const std::string& id) { return *store().getCardDataById(id).card; }

  // Expected state of one layout member. Visibility is compared for every entry; an empty text or
  // frame means that it is not checked.
  struct Member {
    const char* name;
    bool visible;
    std::optional<std::string> text = std::nullopt;
    std::optional<std::string> frame = std::nullopt;
  };
  // Checks the listed members in order and ignores those not listed. A missing member ends this
  // helper through ASSERT_TRUE, but the calling test goes on.
  void expectMembers(const host::LayoutNode& cell, const std::vector<Member>& members) {
    for (const Member& m : members) {
      SCOPED_TRACE(m.name);
      ASSERT_TRUE(cell.getMember(m.name)) << "missing member";
      EXPECT_EQ(visible(cell, m.name), m.visible);
      if (m.text) {
        EXPECT_EQ(textOf(cell, m.name), *m.text);
      }
      if (m.frame) {
        EXPECT_TRUE(shows(cell, m.name, *m.frame)) << *m.frame;
      }
    }
  }
  engine::TexturePtr portraitOf(const host::LayoutNode& cell) {
    return cell.getSprite("card_total_icon")->getTexture();
  }
};

TEST_F(ToolkitCellsHeroTest, CardTrayFillsEveryMember) {
  struct Case {
    std::string id;
    std::vector<Member> members;
    engine::Color3B nameColour;
    std::string portrait;
  };
  // The config's card_type picks the frame set: type 3 (a) uses the frame_2 images and the
  // legendary icon, type 1 (b) the frame_1 images and the elite icon, and type 0 (d) hides
  // bg_class_sort_2 while bg_class_sort_3 shows frame_1_2.png. Step and star are shown only when
  // above zero, so b reads "+3" with a star frame of 2, and a and d hide both members.
  const std::vector<Case> cases = {
      {"a",
       {{"m_level_label", true, "5"}, {"sprite_profession", true, std::nullopt, "zhiye_icon_1.png"},
        {"bg_quality_list_item", true, std::nullopt, "pin_5.png"}, {"m_sprite_chuzhan", true},
        {"m_sprite_zhuwei", false}, {"m_step_label", false}, {"m_name_label", true, "卡a"}, {"star_node", false},
        {"bg_class_sort_1", true, std::nullopt, "frame_2.png"}, {"bg_class_sort_2", true, std::nullopt, "frame_2_1.png"},
        {"bg_class_sort_3", true, std::nullopt, "frame_2_2.png"}, {"class_sprite", true, std::nullopt, "card_icon_chuanqi.png"}},
       {255, 152, 31},
       "card_portrait/card_portrait_zeta.png"},
      {"b",
       {{"m_level_label", true, "1"}, {"sprite_profession", true, std::nullopt, "zhiye_icon_8.png"},
        {"bg_quality_list_item", true, std::nullopt, "pin_3.png"}, {"m_sprite_chuzhan", false},
        {"m_sprite_zhuwei", true}, {"m_step_label", true, "+3"}, {"star_node", true},
        {"sprite_star", true, std::nullopt, "card_star_2.png"},
        {"bg_class_sort_1", true, std::nullopt, "frame_1.png"}, {"bg_class_sort_2", true, std::nullopt, "frame_1_1.png"},
        {"class_sprite", true, std::nullopt, "card_icon_jingying.png"}},
       {16, 168, 255},
       "card_portrait/card_portrait_hadrune.png"},  // no card_portrait_kuro.png
      {"d",
       {{"sprite_profession", true, std::nullopt, "zhiye_icon_4.png"},
        {"bg_quality_list_item", true, std::nullopt, "pin_2.png"}, {"m_sprite_chuzhan", false},
        {"m_sprite_zhuwei", false}, {"m_step_label", false}, {"star_node", false},
        {"bg_class_sort_2", false}, {"bg_class_sort_3", true, std::nullopt, "frame_1_2.png"}},
       {9, 233, 0},
       "card_portrait/card_portrait_hadrune.png"},  // empty img
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto cell = util().createCardSalverByCCB(stored(c.id));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->getAnchorPoint(), (engine::Vec2{0, 0}));
    expectMembers(*cell, c.members);
    EXPECT_EQ(cell->getMember("m_name_label")->getColor(), c.nameColour);
    // The name stays at 45% of a width of 150, that is x = 67.5, in all three cases, with or
    // without a step label.
    EXPECT_FLOAT_EQ(cell->getMember("m_name_label")->getPositionX(), 150 * 0.45f);
    // Compares texture objects, not pictures, so this relies on the texture cache handing out the
    // same object for the same path.
    EXPECT_EQ(portraitOf(*cell), eng.textures.addImage(c.portrait));
    if (visible(*cell, "star_node")) {
      EXPECT_FLOAT_EQ(cell->getMember("sprite_star")->getScale(), 0.8f);
    }
  }
  // The bare cell loads unfilled.
  auto bare = util().createCardSalverByCCB();
  ASSERT_TRUE(bare);
  EXPECT_EQ(textOf(*bare, "m_name_label"), "");
}

TEST_F(ToolkitCellsHeroTest, ClassIconsTakeTurnsWithTheProfessionForNonNormalCards) {
  auto cell = util().createCardSalverByCCB(stored("b"));
  // The cell joins the scene so that advancing time also steps its actions.
  scene->addChild(cell);
  // The fades run on the parent nodes, not on the two icon sprites, so opacity and action counts
  // are read from the parents.
  engine::Node* professionParent = cell->getMember("sprite_profession")->getParent();
  engine::Node* classParent = cell->getMember("class_sprite")->getParent();
  EXPECT_EQ(classParent->getOpacity(), 0) << "the class parent starts transparent";
  tick();
  // The moments are picked to land halfway through a fade: 127 is half of 255, and the tolerance
  // of 10 absorbs the frame steps. At 2.25 s the profession is half gone and the class icon has
  // not started; 1.5 s later the class icon is half in and the profession is fully out.
  run(2.25f);
  EXPECT_NEAR(professionParent->getOpacity(), 127, 10) << "the profession icon fades out";
  EXPECT_EQ(classParent->getOpacity(), 0);
  run(1.5f);
  EXPECT_NEAR(classParent->getOpacity(), 127, 10) << "then the class icon fades in";
  EXPECT_EQ(professionParent->getOpacity(), 0);

  // Refilled with a normal card, the cell shows the profession steadily and no class icon.
  util().setCardSalveDatarByCCB(cell.get(), stored("d"));
  EXPECT_EQ(professionParent->numberOfRunningActions(), 0u);
  EXPECT_EQ(classParent->numberOfRunningActions(), 0u);
  EXPECT_EQ(professionParent->getOpacity(), 255);
  EXPECT_TRUE(professionParent->isVisible());
  EXPECT_FALSE(classParent->isVisible());
  // Two more seconds show that no leftover fade pulls the opacity down again.
  run(2);
  EXPECT_EQ(professionParent->getOpacity(), 255);
  // Refilling an elite card again runs one alternation, not two.
  util().setCardSalveDatarByCCB(cell.get(), stored("b"));
  util().setCardSalveDatarByCCB(cell.get(), stored("b"));
  EXPECT_EQ(classParent->numberOfRunningActions(), 1u);
}

TEST_F(ToolkitCellsHeroTest, BulkSellCardCellKeepsTheLayoutsNameAndShowsThePrice) {
  // Card t is level 10 because level_up has only a row for that level. With quality 3 the price is
  // sell_money_quality_3 of row "10", which is 1200.
  store().updateOneCardDataByJsonData(card("t", 102, 2, 10));
  // Making t an assistant gives the mark a reason to appear, so its staying hidden shows that this
  // fill does not set it, unlike the card tray's.
  store().setAssistantByJsonData(json{"t"});
  auto cell = util().createPackCardsSellByCCB();
  ASSERT_TRUE(cell);
  const engine::TexturePtr before = portraitOf(*cell);
  util().setPackCardsSellByCCB(cell.get(), stored("t"));
  EXPECT_EQ(cell->getAnchorPoint(), (engine::Vec2{0, 0}));
  expectMembers(*cell, {{"m_level_label", true, "10"}, {"m_name_label", true, "卡t"}, {"m_step_label", true, "+3"},
                        {"bg_quality_list_item", true, std::nullopt, "pin_3.png"}, {"m_sprite_chuzhan", false},
                        {"m_sprite_zhuwei", false},  // left alone: the layout hides it
                        {"star_node", true}, {"bmlabel_sell_price", true, "1200"}});
  // Colour and x are the layout's own here; the card tray would recolour the name by quality and
  // move it to 67.5.
  EXPECT_EQ(cell->getMember("m_name_label")->getColor(), (engine::Color3B{255, 240, 200}));
  EXPECT_FLOAT_EQ(cell->getMember("m_name_label")->getPositionX(), 68);
  EXPECT_EQ(log.count("TEXTURE NOT Found~~~~~"), 1) << "no fixed portrait in the bulk-sell cell";
  EXPECT_EQ(portraitOf(*cell), before) << "the portrait is left as the layout drew it";

  // A level or quality the config has no price for.
  util().setPackCardsSellByCCB(cell.get(), stored("b"));
  EXPECT_EQ(textOf(*cell, "bmlabel_sell_price"), "");
}

TEST_F(ToolkitCellsHeroTest, SellPricesByLevelAndQuality) {
  EXPECT_EQ(util().getCardSellPrice(10, 3), 1200);
  // Level and quality are also accepted as strings.
  EXPECT_EQ(util().getCardSellPrice("10", "5"), 3000);
  // The two misses differ: row 10 exists but has no column for quality 4, while level 11 has no
  // row. Both give an empty result, which callers can tell from a price of 0.
  EXPECT_FALSE(util().getCardSellPrice(10, 4));
  EXPECT_FALSE(util().getCardSellPrice(11, 3));
  EXPECT_EQ(util().getEquipSellPrice(1, 5), 450);
  EXPECT_FALSE(util().getEquipSellPrice(1, 2));
}

TEST_F(ToolkitCellsHeroTest, HeroListItem) {
  auto cell = util().createHeroListItemByCCB(stored("a"));
  ASSERT_TRUE(cell);
  expectMembers(*cell, {{"m_level_label", true, "5"}, {"m_name_label", true, "卡a"}, {"m_sprite_chuzhan", true},
                        {"m_sprite_zhuwei", false}, {"m_step_label", false}});
  engine::NodePtr holder = cell->getMember("m_icon_node");
  // The head is added to the holder at run time and found by its tag; the count shows that nothing
  // else is put there.
  ASSERT_EQ(holder->getChildrenCount(), 1u);
  engine::NodePtr head = holder->getChildByTag(game::GameUtilCells::kHeroListIconTag);
  EXPECT_TRUE(shows(head.get(), "head_icon_zeta.png"));
  EXPECT_EQ(head->getAnchorPoint(), (engine::Vec2{0, 0}));
  EXPECT_EQ(head->getZOrder(), 15);

  // Refilled: one head, the fallback "hadrune" for an empty img; a record without a name keeps
  // the label.
  json nameless = stored("b");
  nameless.erase("name");
  util().setHeroListItemInfoByTable(cell.get(), nameless);
  expectMembers(*cell, {{"m_name_label", true, "卡a"}, {"m_sprite_zhuwei", true}, {"m_step_label", true, "+3"}});
  util().setHeroListItemInfoByTable(cell.get(), stored("d"));
  // Three fills have gone into this cell, so a count of one proves that the old head is removed
  // before the new one is added.
  ASSERT_EQ(holder->getChildrenCount(), 1u);
  EXPECT_TRUE(shows(holder->getChildByTag(15).get(), "head_icon_hadrune.png"));
}

TEST_F(ToolkitCellsHeroTest, HeroListItemTwo) {
  // Builds a record in the shape this second list item reads, with lv, level_max, step and bre;
  // entries in extra are added or override the defaults. The kind is 101 throughout, so
  // differences between the fills come from the id and from extra.
  auto record = [](const std::string& id, json extra) {
    json r = {{"id", id}, {"c_id", 101}, {"lv", 3}, {"level_max", 60}, {"step", 2}, {"bre", 1}};
    r.update(extra);
    return r;
  };
  auto cell = util().createHeroListItemByCCB2(record("a", {{"remove_avail", {"user"}}}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
  // The name is put together from two sources: bre 1 selects name1 of the character_break row for
  // character 1, "泽塔·觉醒", and the record's own step 2 adds "+2", although the config row of kind
  // 101 has step 0. The lock shows because remove_avail lists "user"; with "team" below it is
  // hidden.
  expectMembers(*cell, {{"sprite_back_alpha", false}, {"sprite_selected", false}, {"m_level_label", true, "LV.3/60"},
                        {"m_name_label", true, "泽塔·觉醒+2"}, {"sprite_chuzhan", true, std::nullopt, "public_chuzhan.png"},
                        {"sprite_lock", true}});
  ASSERT_EQ(cell->getMember("head_node")->getChildrenCount(), 1u);
  EXPECT_TRUE(shows(cell->getMember("head_node")->getChildren()[0].get(), "head_icon_zeta.png"));

  // Team and assistant marks share one sprite, so this refill must swap the frame, and the one for
  // d must hide the sprite.
  util().setHeroListItemInfoByTable2(cell.get(), record("b", {{"remove_avail", {"team"}}}));
  expectMembers(*cell, {{"sprite_chuzhan", true, std::nullopt, "public_zhuzhanzhong.png"}, {"sprite_lock", false}});
  EXPECT_EQ(cell->getMember("head_node")->getChildrenCount(), 1u);
  // Neither on the team nor an assistant: no mark (not the one of the card shown before).
  util().setHeroListItemInfoByTable2(cell.get(), record("d", json::object()));
  expectMembers(*cell, {{"sprite_chuzhan", false}});
}

TEST_F(ToolkitCellsHeroTest, SmallHeadAndUnfilledItems) {
  auto cell = util().setSmallCardHeadIconByCCB(stored("a"));
  ASSERT_TRUE(cell);
  EXPECT_EQ(textOf(*cell, "name_label"), "卡a");
  engine::NodePtr holder = cell->getMember("card_head_icon");
  engine::NodePtr head = holder->getChildByTag(game::GameUtilCells::kSmallHeadTag);
  ASSERT_TRUE(head);
  EXPECT_TRUE(shows(head.get(), "head_icon_zeta.png"));
  const engine::Size holderSize = holder->getContentSize();
  // Without a real size the centre would be the origin, and the position check below would also
  // pass for a head that was never placed.
  EXPECT_GT(holderSize.width, 0);
  EXPECT_EQ(head->getPosition(), (engine::Vec2{holderSize.width / 2, holderSize.height / 2}));
  EXPECT_EQ(head->getZOrder(), 10);

  // Card d has an empty image name. Unlike the hero list item, this cell has no fallback head: it
  // is still returned, its holder stays empty and one line is logged.
  auto headless = util().setSmallCardHeadIconByCCB(stored("d"));
  ASSERT_TRUE(headless);
  EXPECT_EQ(headless->getMember("card_head_icon")->getChildrenCount(), 0u);
  EXPECT_EQ(log.count("setSmallCardHeadIconByCCB"), 1);
  EXPECT_TRUE(util().setSmallCardHeadIconByCCB());

  // These cells are created without a record, so only loading is checked, and for the gacha item
  // also the presence of the members it is expected to offer.
  auto gacha = util().createGachaListItemByCCB();
  ASSERT_TRUE(gacha);
  for (const char* m : {"gacha_item", "gacha_name", "gacha_level", "gacha_step"}) EXPECT_TRUE(gacha->getMember(m)) << m;
  EXPECT_TRUE(util().createActivityListItemByCCB());
  EXPECT_TRUE(util().createEquipListItemByCCB());
}

TEST_F(ToolkitCellsHeroTest, NamePlates) {
  // Collects the plate's TrueType labels in child order. The pointers are not owning, so the plate
  // must outlive them.
  auto labels = [](const engine::Node& plate) {
    std::vector<engine::LabelTTF*> out;
    for (auto& c : plate.getChildren())
      if (auto* l = dynamic_cast<engine::LabelTTF*>(c.get())) out.push_back(l);
    return out;
  };
  auto leader = util().createCardInfoNode(stored("a"));
  ASSERT_TRUE(leader);
  EXPECT_TRUE(shows(leader.get(), "bg_info_blue.png"));
  // The children are the leader mark, the level and the name, in that order. The level is anchored
  // at its right edge at x = 75 and the name at its left edge at x = 80, so the gap of 5 holds for
  // texts of any length. The name is the config's "泽塔", not the record's "卡a".
  ASSERT_EQ(leader->getChildrenCount(), 3u);
  EXPECT_TRUE(shows(leader->getChildren()[0].get(), "icon_leader_1.png"));
  EXPECT_EQ(leader->getChildren()[0]->getPosition(), (engine::Vec2{50, 40}));
  auto l = labels(*leader);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0]->getString(), "lv5");
  EXPECT_EQ(l[0]->getAnchorPoint(), (engine::Vec2{1, 0.5f}));
  EXPECT_EQ(l[0]->getPosition(), (engine::Vec2{75, 15}));
  EXPECT_EQ(l[1]->getString(), "泽塔");
  EXPECT_EQ(l[1]->getAnchorPoint(), (engine::Vec2{0, 0.5f}));
  EXPECT_EQ(l[1]->getPosition(), (engine::Vec2{80, 15}));
  for (auto* label : l) {
    EXPECT_EQ(label->getColor(), gc::HERO_QUALITY_COLOR_TABLE.find(5)->color);
    EXPECT_EQ(label->getFontName(), "customTTF/FZZongYi-M05S");
    EXPECT_FLOAT_EQ(label->getScale(), 0.8f);
  }
  auto plain = util().createCardInfoNode(stored("b"));
  // Character 2 is not a leader, so the plate must hold labels and nothing else.
  EXPECT_EQ(labels(*plain).size(), plain->getChildrenCount()) << "no leader mark";

  // The argument is a list with the kind number 202, not a stored record. Its equip_id 2 leads to
  // the name in equip_info, and its quality 5 to the colour.
  auto equip = util().createEquipInfoNode(json{202});
  ASSERT_TRUE(equip);
  auto el = labels(*equip);
  ASSERT_EQ(el.size(), 1u);
  EXPECT_EQ(el[0]->getString(), "重装甲");
  EXPECT_EQ(el[0]->getPosition(), (engine::Vec2{77, 20}));
  EXPECT_EQ(el[0]->getColor(), gc::HERO_QUALITY_COLOR_TABLE.find(5)->color);
  // The background frame is taken out of the cache last, because the plates above need it; without
  // it no plate is created.
  eng.frames.removeSpriteFrameByName("bg_info_blue.png");
  EXPECT_FALSE(util().createCardInfoNode(stored("a")));
}

TEST_F(ToolkitCellsHeroTest, SkillCellByOpenState) {
  addFrame("skill_fire.png", 60, 60);
  const json row = {{"skill_name", "烈焰"}, {"skill_icon", "skill_fire.png"}, {"skill_story", "造成伤害"},
                    {"open_condition", "等级10"}, {"rate", 30}, {"cd", 2}};
  struct Case {
    std::optional<int> state;
    json condition;
    bool visible;
    std::string text;
  };
  // State 0 shows the condition in brackets, but an empty condition gives an empty text rather
  // than "()". State 1 hides the label. With no state the label stays visible and empty, even
  // though the row has a condition.
  const Case cases[] = {
      {0, "等级10", true, "(等级10)"}, {0, "", true, ""}, {1, "等级10", false, ""}, {std::nullopt, "等级10", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition.dump() + (c.state ? std::to_string(*c.state) : "none"));
    json r = row;
    r["open_condition"] = c.condition;
    // A new cell per case keeps the label state of one case from passing for the result of the
    // next.
    auto cell = util().createCardSkillInfoByCCB();
    ASSERT_TRUE(cell);
    util().setCardSkillInfoByCCB(cell.get(), r, c.state);
    expectMembers(*cell, {{"skill_sprite_0", true, std::nullopt, "skill_fire.png"}, {"skill_name_label_0", true, "烈焰"},
                          {"trigger_label", true, "30%"}, {"cooldown_label", true, "2回合"}});
    EXPECT_EQ(visible(*cell, "label_open_condition"), c.visible);
    if (c.visible) {
      EXPECT_EQ(textOf(*cell, "label_open_condition"), c.text);
    }
    engine::NodePtr holder = cell->getMember("node_skill_detail");
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    auto* story = dynamic_cast<host::RichLabelTTF*>(holder->getChildren()[0].get());
    ASSERT_TRUE(story);
    EXPECT_EQ(story->getDimensions(), holder->getContentSize());
    EXPECT_EQ(story->getFontSize(), 18);
    EXPECT_EQ(story->getPosition(), (engine::Vec2{holder->getContentSize().width / 2, holder->getContentSize().height / 2}));
  }
  // A refill replaces the story.
  auto cell = util().createCardSkillInfoByCCB(row);
  util().setCardSkillInfoByCCB(cell.get(), row, 1);
  EXPECT_EQ(cell->getMember("node_skill_detail")->getChildrenCount(), 1u);
}

TEST_F(ToolkitCellsHeroTest, SkillInfoOnAParent) {
  addFrame("skill_fire.png", 60, 60);
  addFrame("public_lock_icon.png", 30, 30);
  // The icon name has no ".png" here, while the skill cell's row above includes it; both are
  // expected to find the same frame.
  const json row = {{"skill_icon", "skill_fire"}, {"skill_name", "烈焰"}, {"skill_quality", 1}};
  auto parent = engine::Node::create();
  parent->setContentSize({100, 100});
  // avail 2 is the usable state: no child with the lock's tag 5. On the 100 by 100 parent the icon
  // is centred at (50, 50), and the name lies 10 below the bottom edge.
  auto usable = util().setSkillInfo({{"avail", 2}, {"lv", 3}}, row, parent.get());
  ASSERT_TRUE(usable);
  ASSERT_TRUE(usable->icon);
  EXPECT_EQ(usable->icon->getPosition(), (engine::Vec2{50, 50}));
  EXPECT_FALSE(parent->getChildByTag(5)) << "no lock";
  ASSERT_TRUE(usable->levelLabel);
  EXPECT_EQ(usable->levelLabel->getTag(), 10);
  EXPECT_FLOAT_EQ(usable->levelLabel->getPositionX(), 50);
  EXPECT_FLOAT_EQ(usable->levelLabel->getPositionY(), 15);
  EXPECT_EQ(usable->levelLabel->getColor(), (engine::Color3B{255, 255, 0}));
  ASSERT_TRUE(usable->nameLabel);
  EXPECT_EQ(usable->nameLabel->getTag(), 11);
  EXPECT_FLOAT_EQ(usable->nameLabel->getPositionX(), 50);
  EXPECT_FLOAT_EQ(usable->nameLabel->getPositionY(), -10);

  // A second parent keeps the children of the first call out of the tag lookup.
  auto other = engine::Node::create();
  other->setContentSize({100, 100});
  // avail 1 adds the lock and greys the icon. The last argument, 2, moves the name from below the
  // parent to above it: 100 + 10 = 110.
  auto locked = util().setSkillInfo({{"avail", 1}, {"lv", 1}}, row, other.get(), 2);
  ASSERT_TRUE(locked);
  EXPECT_TRUE(other->getChildByTag(5));
  EXPECT_EQ(locked->icon->getColor(), (engine::Color3B{151, 151, 151}));
  EXPECT_FLOAT_EQ(locked->nameLabel->getPositionY(), 110);

  // Skill state, config row and parent are left out in turn; a missing one gives an empty result.
  EXPECT_FALSE(util().setSkillInfo(nullptr, row, parent.get()));
  EXPECT_FALSE(util().setSkillInfo({{"avail", 2}}, nullptr, parent.get()));
  EXPECT_FALSE(util().setSkillInfo({{"avail", 2}}, row, nullptr));
}

}  // namespace
}  // namespace game_test
