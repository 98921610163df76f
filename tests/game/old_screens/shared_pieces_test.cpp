// What the older screens share: stand-ins for live view names, the tab-node base, the frames
// the display tables name for them and the one reader of the base attack "skill0".
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"
#include "game/formation/formation_rules.h"
#include "game/game_display_tables.h"
#include "game/like_oo/stand_in.h"
#include "game/old_screens/table_frames.h"
#include "game/old_screens/tab_node.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

using Strings = std::vector<std::string>;

// A test screen whose control declares the stand-ins when it is made.
class StandInControl : public TestControl {
 public:
  StandInControl(Journal* j, ScreenSpec spec, std::vector<game::StandIn> standIns)
      : TestControl(j, std::move(spec)), standIns_(std::move(standIns)) {}
  void onCreate() override {
    TestControl::onCreate();
    for (const auto& s : standIns_) game::standInFor(*this, s.name, s.renames);
  }

 private:
  std::vector<game::StandIn> standIns_;
};

class OldScreensShared : public GameFixture {
 protected:
  void addStandIn(const std::string& folder, bool pop, std::vector<game::StandIn> standIns) {
    Journal* j = &journal;
    ScreenSpec spec;
    spec.pop = pop;
    ctx->framework.registry.add(
        folder, game::ScreenFactory{
                    [j, spec] { return game::newObject<TestModel>(j, spec); },
                    [j, spec, standIns] { return game::newObject<StandInControl>(j, spec, standIns); },
                    [j, spec]() -> std::shared_ptr<game::viewBase> {
                      // The return type of this lambda is spelled out because its two branches
                      // make different classes, which would not deduce to one type.
                      if (spec.pop) return game::newObject<TestPopView>(j, spec);
                      return game::newObject<TestSceneView>(j, spec);
                    }});
  }
};

// Who gets a message sent to the live name "live_pop", by what is open.
TEST_F(OldScreensShared, AStandInGetsTheLiveNamesMessagesOnlyWhileNoScreenOfThatNameIsOpen) {
  // One live name with one renamed message. Both the old scene and the old pop declare the same
  // entry, so the cases can show which of them is asked first.
  const game::StandIn liveName{"live_pop", {{"selectMateial", "StepUpMaterialPop"}}};
  addScreen("town", {});
  addStandIn("old_scene", false, {liveName});
  addStandIn("old_pop", true, {liveName});
  addScreen("live_pop", popSpec());
  addScreen("live_scene", {});

  struct Case {
    std::string label;
    std::vector<std::string> opened;  // in order; scenes replace the root
    game::MsgKey msg;
    Strings expected;                 // journal lines " got "
  };
  const std::vector<Case> cases = {
      {"full scene stands in, renamed", {"old_scene"}, "selectMateial", {"old_scene got StepUpMaterialPop"}},
      {"other names keep theirs", {"old_scene"}, "showUI", {"old_scene got showUI"}},
      {"a number stays a number", {"old_scene"}, 7, {"old_scene got 7"}},
      {"a pop-up stands in", {"town", "old_pop"}, "selectMateial", {"old_pop got StepUpMaterialPop"}},
      {"the live pop-up open: it alone gets it", {"old_scene", "live_pop"}, "selectMateial", {"live_pop got selectMateial"}},
      {"the live name is the full screen: nobody", {"live_scene"}, "selectMateial", {}},
      {"no stand-in open: dropped", {"town"}, "selectMateial", {}},
      {"the root first, then its pop-ups", {"old_scene", "old_pop"}, "x", {"old_scene got x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    open("town");
    for (const auto& name : c.opened) open(name);
    frames(3);
    // Cleared after the screens have settled, so only what this one message causes is compared.
    journal.clear();
    // The third argument is the name the message is addressed to; the root is merely where it is
    // sent from.
    root()->updateMsg(c.msg, nullptr, "live_pop");
    frames(3);
    EXPECT_EQ(got(" got "), c.expected);
  }
  // The last case left old_scene as the root with old_pop above it. The answer is one, so the list
  // covers the root's own entry and not that of its pop-up.
  EXPECT_EQ(game::standInsOf(*root()).size(), 1u);
  // A stand-in that closed is no longer reached.
  open("town");
  EXPECT_TRUE(game::standInsOf(*root()).empty()) << "the town stands in for nothing";
  open("old_pop");
  instances("old_pop").front()->closeView();
  journal.clear();
  root()->updateMsg("selectMateial", nullptr, "live_pop");
  frames(3);
  EXPECT_TRUE(got(" got ").empty());
}

// A tab built from a shipped layout with buttons bound to "funcBtnPressed" (tags 1042, 1043,
// 99999); it takes 1042 itself and journals every hook.
class JournalTab : public game::TabNode {
 public:
  // The tab gets its control as a weak pointer, so it does not keep the screen alive.
  JournalTab(std::weak_ptr<game::controlBase> c, int index, Journal* j) : TabNode(std::move(c), index), j_(j) {}

 protected:
  game::TabNodeLayout layout() const override {
    game::TabNodeLayout l;
    l.file = "ccb/hero/ui_card_level_up.ccbi";
    // The tag follows from the index, 301 for tab 1 and 302 for tab 2, and the test finds the tab
    // in its container by it.
    l.tag = m_index + 300;
    return l;
  }
  void onCreate(const engine::NodePtr&) override { j_->push_back("tab" + std::to_string(m_index) + " onCreate"); }
  void onUpdateContent(const json& data, std::string_view kind) override {
    j_->push_back("tab" + std::to_string(m_index) + " update " + std::string(kind) + " " + data.dump());
  }
  void onDestroy() override { j_->push_back("tab" + std::to_string(m_index) + " onDestroy"); }
  // Returning true means the tab has dealt with the press. False passes the tag on to the control,
  // and nothing is journalled here in that case.
  bool btnPressed(int tag) override {
    if (tag != 1042) return false;
    j_->push_back("tab" + std::to_string(m_index) + " pressed " + std::to_string(tag));
    return true;
  }

 private:
  // Not owned: the journal has to outlive the tab, which holds here because it is a member of the
  // fixture.
  Journal* j_;
};

// Depth-first search that tests the node itself before its children and returns the first button
// with the tag. A null node or no match gives null.
std::shared_ptr<host::ControlButton> buttonTagged(const engine::NodePtr& n, int tag) {
  if (!n) return nullptr;
  if (auto b = std::dynamic_pointer_cast<host::ControlButton>(n); b && b->getTag() == tag) return b;
  for (const auto& c : n->getChildren()) {
    if (auto b = buttonTagged(c, tag)) return b;
  }
  return nullptr;
}

TEST_F(OldScreensShared, TabNodesShowOneAtATimeAndHandTheirTagsToTheirHookOrTheControl) {
  addScreen("scene", {});
  open("scene");
  journal.clear();
  // The size decides where the tab lands: it is expected at the centre, which for 960 by 640 is
  // 480, 320. The container hangs under the root view so that taps can reach the buttons in it.
  auto container = engine::Node::create();
  container->setContentSize({960, 640});
  root()->m_view->getRootView()->addChild(container);
  container->addChild(engine::Node::create(), 0, 7);  // something the scene had there

  auto first = game::TabNode::make<JournalTab>(root(), 1, &journal);
  auto second = game::TabNode::make<JournalTab>(root(), 2, &journal);
  EXPECT_FALSE(first->isCreated());
  ASSERT_TRUE(first->createNode(container));
  EXPECT_TRUE(first->isCreated());
  // The placeholder with tag 7 is gone, so createNode clears the container before it adds the
  // tab's node.
  ASSERT_EQ(container->getChildrenCount(), 1u) << "the container holds the tab alone";
  EXPECT_EQ(container->getChildByTag(301), first->getContentNode());
  EXPECT_EQ(first->getContentNode()->getPosition(), (engine::Vec2{480, 320}));
  EXPECT_FALSE(first->createNode(container)) << "a parent holding the tab's tag is left alone";
  first->updateContent(json{{"a", 1}}, "card_level_up");

  // Buttons: 1042 the tab takes; 1043 goes to the control as a number.
  tap(buttonTagged(first->getContentNode(), 1042));
  tap(buttonTagged(first->getContentNode(), 1043));
  // Lets the number for the control arrive before the tab is destroyed, which fixes its place in
  // the journal ahead of onDestroy.
  frames(3);

  // Switching: the shown tab is destroyed (its hook runs once), the other built afresh.
  first->destroy();
  // The second call must do nothing; the journal below holds a single onDestroy for tab 1.
  first->destroy();
  EXPECT_FALSE(first->isCreated());
  ASSERT_TRUE(second->createNode(container));
  EXPECT_EQ(container->getChildrenCount(), 1u);
  // The whole journal is compared, so the order counts as well. Tag 1043 appears only as a message
  // to the scene, and the refused second createNode leaves no extra onCreate.
  EXPECT_EQ(journal, (Journal{"tab1 onCreate", "tab1 update card_level_up {\"a\":1}", "tab1 pressed 1042",
                              "scene got 1043", "tab1 onDestroy", "tab2 onCreate"}));

  // A tab freed while shown leaves its parent; a press on a layout kept elsewhere reaches nobody.
  auto kept = second->getContentNode();
  // The shared pointer in kept holds the layout alive while the tab itself is freed. The journal
  // is cleared afterwards, so anything the release writes is not part of the check.
  second.reset();
  EXPECT_EQ(container->getChildrenCount(), 0u);
  journal.clear();
  root()->m_view->getRootView()->addChild(kept);
  // The buttons still exist and can be tapped, but the tab they were bound to is gone, so neither
  // its hook nor the control may hear of it.
  tap(buttonTagged(kept, 1043));
  frames(3);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(first->createNode(nullptr));
}

TEST_F(OldScreensShared, TheDisplayTablesNameAFramePerQualityAndSort) {
  namespace os = game::old_screens;
  struct Case {
    std::string_view got, expected;
  };
  // Hero qualities run from 1 to 6, and 0 or 7 gives an empty name. The equipment background goes
  // one further, to 7, while equip_style has a frame for 6 and none for 7.
  const std::vector<Case> cases = {
      {os::heroQualityFrame(1, os::HeroFrame::card_img), "bg_card_slot_1.png"},
      {os::heroQualityFrame(6, os::HeroFrame::card_img), "bg_card_slot_6.png"},
      {os::heroQualityFrame(5, os::HeroFrame::img1), "icon_card_quality_5.png"},
      {os::heroQualityFrame(3, os::HeroFrame::anim_bg_quality), "bg_anim_quality_3.png"},
      {os::heroQualityFrame(7, os::HeroFrame::card_img), ""},
      {os::heroQualityFrame(0, os::HeroFrame::img1), ""},
      {os::equipFrame(7, os::EquipFrame::quality_bg), "zhuangbei_bg_pinzhi_7.png"},
      {os::equipFrame(2, os::EquipFrame::quality_bg), "zhuangbei_bg_pinzhi_2.png"},
      {os::equipFrame(6, os::EquipFrame::equip_style), "zhuangbeileixing_6.png"},
      {os::equipFrame(7, os::EquipFrame::equip_style), ""},
      {os::equipFrame(8, os::EquipFrame::quality_bg), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);

  // Shown only when the frame exists; otherwise the layout's frame stays.
  auto layoutFrame = engine::SpriteFrame::create(std::make_shared<engine::Texture>(10, 10));
  auto sprite = engine::Sprite::createWithSpriteFrame(layoutFrame);
  // The result tells whether a frame was set. An unknown name, the empty name of a quality outside
  // the table and a null sprite all give false, and the first two leave the sprite's frame
  // unchanged.
  EXPECT_FALSE(os::showTableFrame(*ctx, sprite.get(), "no_such_frame.png"));
  EXPECT_FALSE(os::showTableFrame(*ctx, sprite.get(), os::heroQualityFrame(7, os::HeroFrame::card_img)));
  EXPECT_EQ(sprite->displayFrame(), layoutFrame);
  EXPECT_FALSE(os::showTableFrame(*ctx, nullptr, "bg_card_slot_2.png"));
  // Every named frame is in the shipped quality sheet, loaded on first use.
  for (long long q = 1; q <= 6; ++q) {
    for (auto which : {os::HeroFrame::img1, os::HeroFrame::anim_bg_quality, os::HeroFrame::card_img}) {
      EXPECT_TRUE(os::showTableFrame(*ctx, sprite.get(), os::heroQualityFrame(q, which))) << q;
    }
  }
  for (long long q = 1; q <= 7; ++q) {
    EXPECT_TRUE(os::showTableFrame(*ctx, sprite.get(), os::equipFrame(q, os::EquipFrame::quality_bg))) << q;
  }
  // The last pass of the loop was quality 7, so the sprite must now show that very frame from the
  // shared frame store.
  EXPECT_EQ(sprite->displayFrame(), eng.frames.spriteFrameByName("zhuangbei_bg_pinzhi_7.png"));
}

TEST(OldScreensSkill0, TheBaseAttackIsReadAsAnIdOrASlotList) {
  using game::formation::SkillSlot;
  struct Case {
    json skill0;
    bool empty;
    std::string shown;
    bool locked;
  };
  // Zero as a number or text, an empty text, a missing key and an empty list all mean no base
  // attack. A single id is shown and never locked. In a list the third entry is the state: 2 shows
  // 12, 1 shows 11, and 0 shows 11 locked.
  const std::vector<Case> cases = {
      {0, true, "", true},
      {"0", true, "", true},
      {"", true, "", true},
      {nullptr, true, "", true},
      {1203, false, "1203", false},
      {"1203", false, "1203", false},
      {json::array({11, 12, 1}), false, "11", false},
      {json::array({11, 12, 2}), false, "12", false},
      {json::array({11, 12, 0}), false, "11", true},
      {json::array(), true, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skill0.dump());
    // "skill1" is filled in every row so that a reader falling back to it would show an unexpected
    // id. A null case leaves the "skill0" key out altogether.
    json row = {{"skill1", json::array({1, 2, 1})}};
    if (!c.skill0.is_null()) row["skill0"] = c.skill0;
    const SkillSlot s = SkillSlot::readBaseAttack(row);
    EXPECT_EQ(s.empty, c.empty);
    // For an empty slot the shown and locked columns are not compared, so their values in those
    // rows carry no meaning.
    if (!s.empty) {
      EXPECT_EQ(s.shown(), c.shown);
      EXPECT_EQ(s.locked(), c.locked);
    }
    // Slot 0 of the generic reader is the same reading.
    const SkillSlot viaRead = SkillSlot::read(row, 0);
    EXPECT_EQ(viaRead.empty, s.empty);
    EXPECT_EQ(viaRead.first, s.first);
    EXPECT_EQ(viaRead.state, s.state);
  }
}

}  // namespace
}  // namespace game_test
