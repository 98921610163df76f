// The result pops' reveals stepped over placeholder timelines with their anchors: the ten
// reveal's flips by quality, controls only when the tenth flip starts, short lists, and reveals
// whose animations cannot be built.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "game/gacha/draw_reveal.h"
#include "host/anim/qx_anim_node.h"
#include "tests/game/toolkit_fixture.h"

namespace game_test {
namespace {

using game::gacha::AnchorEvent;
using game::gacha::AnimMaker;
using game::gacha::RevealEntry;
using game::gacha::SectionEnd;
using game::gacha::TenReveal;
using host::qxAnimNode;
using nlohmann::json;

// Builds the anchor list of one section: a single event of type fanpai at the given frame, with
// the flag the reveal reads when the anchor is reached.
json fanpai(int frame, int flag) { return json::array({{{"frame", frame}, {"event", {{"type", "fanpai"}, {"flag", flag}}}}}); }

// Writes the timelines, and gathers what the hooks report in members that the tests compare. These
// members add up over all reveals started in one test.
class DrawRevealTest : public ToolkitFixture {
 protected:
  DrawRevealTest() {
    std::vector<Section> driver{{"impact", 2}};
    for (int i = 1; i <= 10; ++i) driver.push_back({"impact" + std::to_string(i), 2});
    writeAnim("shilianchoudonghua", driver);
    writeAnim("shilianchouka", {{"impact", 4, fanpai(2, 1)}, {"impact1", 4, fanpai(2, 2)}, {"impact2", 3}});
    // No daiji section is written here, so the flare has no idle to go to and stays in impact3.
    // The last test writes this animation again with daiji to see the idle run.
    writeAnim("anim_chouka", {{"impact", 2}, {"impact2", 2}, {"impact3", 2}, {"impact4", 2}, {"impact5", 2}});
    writeAnim("robot_x", {{"zaiju", 3}, {"bianxing", 3}, {"daiji", 3}});
    writeAnim("danchoudonghua", {{"impact", 2}, {"impact1", 2}});
    writeAnim("danchouka", {{"impact", 4, fanpai(2, 1)}, {"impact1", 4, fanpai(2, 2)}, {"impact2", 3}});
    stage = engine::Node::create();
    // The expected cell places are worked out from this height of 560, so a change here changes
    // them too.
    stage->setContentSize({960, 560});
    scene->addChild(stage);
  }

  // Makes real animation nodes from the written files and passes their section ends and anchors to
  // the reveal. The function holds this, so it must not be used after the fixture is gone.
  AnimMaker maker() {
    return [this](const std::string& name, SectionEnd onEnd, AnchorEvent onAnchor) -> std::shared_ptr<qxAnimNode> {
      // The name is noted before the node is created, so made also shows requests that failed, and
      // an empty made means that nothing was asked for.
      made.push_back(name);
      auto n = qxAnimNode::create(name + ".swf.sam", 0, name + ".plist");
      if (!n) return nullptr;
      // A reveal may pass no callback for ends or anchors, so both are checked before the call;
      // calling an empty std::function would throw.
      n->registerScriptTapHandler([onEnd](qxAnimNode& node, int, const std::string& s) {
        if (onEnd) onEnd(node, s);
      });
      n->registerScriptAnchor([onAnchor](qxAnimNode& node, int, const std::string& text) {
        if (onAnchor) onAnchor(node, json::parse(text));
      });
      return n;
    };
  }

  // Starts a ten reveal on the stage with hooks that note cells, places and completions; the maker
  // is a parameter so that a test can pass one that builds nothing.
  std::shared_ptr<TenReveal> ten(std::vector<RevealEntry> entries, AnimMaker make) {
    TenReveal::Hooks hooks;
    hooks.make = std::move(make);
    hooks.driverName = "shilianchoudonghua";
    hooks.buildCell = [this](std::size_t i, engine::Vec2 at) {
      cells.push_back(i);
      places.push_back(at);
      cellsWhenComplete += 0;
    };
    hooks.complete = [this] {
      ++completions;
      // Takes the number of cells built up to this moment, which lets a test tell whether
      // completion came before the last cell.
      cellsAtCompletion = cells.size();
    };
    return TenReveal::start(stage, std::move(entries), std::move(hooks));
  }

  std::shared_ptr<engine::Node> stage;
  std::vector<std::string> made;
  std::vector<std::size_t> cells;
  std::vector<engine::Vec2> places;
  std::size_t cellsWhenComplete = 0;
  std::size_t cellsAtCompletion = 0;
  int completions = 0;
};

TEST_F(DrawRevealTest, TenFlipsBuildEachCellOnItsAnchorAndCompleteAtTheTenth) {
  // Only entries 2 and 7 get a quality of 5 or more, which is why two looping flips are expected
  // on the stage at the end.
  std::vector<RevealEntry> entries(10, RevealEntry{3});
  entries[2].quality = 5;
  entries[7].quality = 6;
  auto r = ten(entries, maker());
  run(0.5f);
  EXPECT_EQ(completions, 0) << "no controls before the tenth flip";
  EXPECT_LT(r->flipsStarted(), 10u);
  run(4);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(r->flipsStarted(), 10u);
  EXPECT_LT(cellsAtCompletion, 10u) << "the tenth cell comes after the controls";
  ASSERT_EQ(cells.size(), 10u);
  // places follows the order of building. The first cell is at 560 - 120 = 440 and the sixth at
  // 560 / 5 * 1.2 = 134.4.
  EXPECT_EQ(places[0].y, 560 - 120);
  EXPECT_FLOAT_EQ(places[5].y, 560 / 5.0f * 1.2f);
  EXPECT_FLOAT_EQ(places[0].x, 104);
  // The two high entries keep their looping flips; the others removed theirs.
  int flipsLeft = 0;
  for (const auto& child : stage->getChildren()) {
    // The cast gives null for a child that is not an animation, so n is checked before its section
    // is read.
    auto n = std::dynamic_pointer_cast<qxAnimNode>(child);
    if (n && n->getCurSectionName() == "impact2") ++flipsLeft;
  }
  EXPECT_EQ(flipsLeft, 2);
}

TEST_F(DrawRevealTest, ShortListsShowAtOnceAndMissingAnimationsCountAsEnded) {
  // Nothing is run before the checks: with 3 entries the cells are built and complete is called
  // inside start itself.
  auto r = ten(std::vector<RevealEntry>(3, RevealEntry{2}), maker());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(cells, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_TRUE(made.empty()) << "no flips for a list neither 1 nor 10 long";

  // The second reveal reports into the same members, so they are emptied first; otherwise 3 cells
  // and one completion would be counted in.
  cells.clear();
  completions = 0;
  // A maker that returns null for all animations must not leave the reveal waiting: all ten cells
  // and the one completion are there without any time run.
  auto none = ten(std::vector<RevealEntry>(10, RevealEntry{4}), [](const std::string&, SectionEnd, AnchorEvent) {
    return std::shared_ptr<qxAnimNode>();
  });
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(cells.size(), 10u);
}

TEST_F(DrawRevealTest, TheCardSingleCompletesWhenTheRobotHasTransformed) {
  game::gacha::CardSingleReveal::Hosts hosts{engine::Node::create(), engine::Node::create(), engine::Node::create(),
                                             engine::Node::create()};
  for (auto& h : {hosts.first, hosts.second, hosts.third, hosts.four}) scene->addChild(h);
  int transforms = 0, completes = 0, sounds = 0;
  game::gacha::CardSingleReveal::Hooks hooks;
  hooks.make = maker();
  hooks.robotName = "robot_x";
  hooks.transform = [&](qxAnimNode&) { ++transforms; };
  // One number tells both how often and how it completed: 1 is once with a robot, 100 is once with
  // null, and a second call would show as 2 or 101.
  hooks.complete = [&](qxAnimNode* robot) { completes += robot ? 1 : 100; };
  hooks.startSound = [&] { ++sounds; };
  auto r = game::gacha::CardSingleReveal::start(hosts, hooks);
  // The three start sounds are counted before any time is run, so they come from start itself.
  EXPECT_EQ(sounds, 3);
  run(0.1f);
  EXPECT_EQ(completes, 0);
  run(2);
  EXPECT_EQ(transforms, 1);
  EXPECT_EQ(completes, 1);
  auto robot = std::dynamic_pointer_cast<qxAnimNode>(hosts.third->getChildren().front());
  EXPECT_EQ(robot->getCurSectionName(), "daiji");
  auto flare = std::dynamic_pointer_cast<qxAnimNode>(hosts.first->getChildren().front());
  EXPECT_EQ(flare->getCurSectionName(), "impact3") << "a flare without an idle is not asked for one";

  // A robot that cannot be built completes at once.
  hooks.robotName = "missing_robot";
  // The hooks hold the counters by reference, so the reset also counts for the second start. No
  // file was written for missing_robot, and complete is called inside start with a null robot.
  completes = 0;
  auto lost = game::gacha::CardSingleReveal::start(hosts, hooks);
  EXPECT_EQ(completes, 100);
}

TEST_F(DrawRevealTest, TheEquipmentFlipCompletesOnItsFlagByQuality) {
  // The two qualities lie on either side of the step at 5: at 3 the flip does not stay in impact2,
  // at 5 it does. In both cases complete is called once, and not before time has run.
  for (int quality : {3, 5}) {
    SCOPED_TRACE(quality);
    auto first = engine::Node::create(), third = engine::Node::create();
    scene->addChild(first);
    scene->addChild(third);
    int completes = 0;
    game::gacha::EquipSingleReveal::Hooks hooks;
    hooks.make = maker();
    hooks.quality = quality;
    hooks.complete = [&] { ++completes; };
    auto r = game::gacha::EquipSingleReveal::start(first, third, hooks);
    EXPECT_EQ(completes, 0);
    run(2);
    EXPECT_EQ(completes, 1);
    // The flip may already be gone from the holder, and front() on an empty list is undefined, so
    // emptiness is tested first.
    const bool looping = !third->getChildren().empty() &&
                         std::dynamic_pointer_cast<qxAnimNode>(third->getChildren().front())->getCurSectionName() == "impact2";
    EXPECT_EQ(looping, quality >= 5);
  }
}

// One section per end: each node's sections in the order they ran, recorded at every end.
TEST_F(DrawRevealTest, TheCardSingleRunsOneSectionPerEndInTheRulesOrder) {
  writeAnim("anim_chouka", {{"impact", 2}, {"impact2", 2}, {"impact3", 2}, {"impact4", 2}, {"impact5", 2}, {"daiji", 2}});
  game::gacha::CardSingleReveal::Hosts hosts{engine::Node::create(), engine::Node::create(), engine::Node::create(),
                                             engine::Node::create()};
  for (auto& h : {hosts.first, hosts.second, hosts.third, hosts.four}) scene->addChild(h);
  std::map<const engine::Node*, std::vector<std::string>> ended;
  int turns = 0;
  // Only make, robotName and turnSound are set; the reveal has to run to its end with the other
  // hooks left unset.
  game::gacha::CardSingleReveal::Hooks hooks;
  AnimMaker inner = maker();
  hooks.make = [&](const std::string& name, SectionEnd onEnd, AnchorEvent onAnchor) {
    // Wraps the maker to note the ended section under its node before the reveal hears of it,
    // because onEnd may start the next section.
    return inner(name, [&ended, onEnd](qxAnimNode& n, const std::string& s) {
      ended[&n].push_back(s);
      onEnd(n, s);
    }, onAnchor);
  };
  hooks.robotName = "robot_x";
  hooks.turnSound = [&] { ++turns; };
  auto r = game::gacha::CardSingleReveal::start(hosts, hooks);
  run(1.5f);
  // Takes the first child of a holder as its animation, so it may only be used once start has
  // filled the holders.
  auto node = [](const engine::NodePtr& host) { return host->getChildren().front().get(); };
  // The idle goes on ending as long as time runs, so only the first n ends are compared. The min
  // keeps a list shorter than n from being read past its end; it then simply differs from the
  // expected one.
  auto prefix = [](const std::vector<std::string>& v, size_t n) { return std::vector<std::string>(v.begin(), v.begin() + std::min(n, v.size())); };
  struct Case {
    const char* holder;
    const engine::Node* n;
    std::vector<std::string> first;
  };
  // The flare goes through impact, impact2 and impact3 before its idle, while the second and
  // fourth holders begin at impact5 and impact4 and go straight to it. daiji stands twice to show
  // that the idle starts again after its own end.
  for (const Case& c : {Case{"first", node(hosts.first), {"impact", "impact2", "impact3", "daiji", "daiji"}},
                        Case{"second", node(hosts.second), {"impact5", "daiji", "daiji"}},
                        Case{"four", node(hosts.four), {"impact4", "daiji", "daiji"}},
                        Case{"third", node(hosts.third), {"zaiju", "bianxing", "daiji", "daiji"}}}) {
    SCOPED_TRACE(c.holder);
    EXPECT_EQ(prefix(ended[c.n], c.first.size()), c.first);
  }
  EXPECT_EQ(turns, 1) << "the flare's turn sounds once, when impact2 ends";
  EXPECT_TRUE(r->completed());
}

}  // namespace
}  // namespace game_test
