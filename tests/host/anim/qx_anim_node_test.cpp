// Section animation nodes in a running scene, stepped by the director with a fixed dt.
#include "host/anim/qx_anim_node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/anim/anim_test_env.h"
#include "tests/support/helpers.h"

namespace host {
namespace {

using testing::AnimTestEnv;

class QxAnimNodeTest : public AnimTestEnv {
 protected:
  std::shared_ptr<qxAnimNode> make(const char* name = "test_anim") {
    auto node = qxAnimNode::create(std::string(name) + ".swf.sam", 0, "test_anim.plist");
    EXPECT_TRUE(node) << name;
    if (node) scene_->addChild(node);
    return node;
  }
  // Steps until the node's section ends; the number of steps, or -1 after `limit`.
  int stepsUntilEnd(qxAnimNode& node, int limit = 100) {
    for (int i = 1; i <= limit; ++i) {
      step();
      if (!node.isPlaying()) return i;
    }
    return -1;
  }
};

TEST_F(QxAnimNodeTest, CreateGivesNothingWhenAFileIsMissingOrBroken) {
  rc_test::LogCapture log;
  const std::pair<const char*, const char*> cases[] = {
      {"nothing_here.swf.sam", "test_anim.plist"},  // no timeline
      {"no_atlas.swf.sam", "no_atlas.plist"},       // no atlas
      {"broken.swf.sam", "test_anim.plist"},        // malformed timeline
  };
  for (auto [timeline, atlas] : cases) {
    EXPECT_EQ(qxAnimNode::create(timeline, 0, atlas), nullptr) << timeline;
    EXPECT_EQ(SortNode::create(timeline, 0, atlas), nullptr) << timeline;
  }
  EXPECT_GE(log.count("nothing_here.swf.sam"), 1);
  EXPECT_GE(log.count("no_atlas.plist"), 1);
  EXPECT_GE(log.count("broken.swf.sam"), 1);
}

TEST_F(QxAnimNodeTest, CreatedNodeKnowsItsSections) {
  auto node = make();
  ASSERT_TRUE(node);
  EXPECT_EQ(node->getContentSize(), (engine::Size{100, 80}));
  EXPECT_TRUE(node->hasSection("gongji1"));
  EXPECT_FALSE(node->hasSection("xuli"));
  EXPECT_EQ(node->getActionName(1), "impact");
  EXPECT_EQ(node->getActionName(3), "empty");
  EXPECT_EQ(node->getActionName(0), "");
  EXPECT_EQ(node->getActionName(4), "");
  EXPECT_EQ(node->getCurSectionName(), "");
  EXPECT_FALSE(node->isPlaying());
  auto mode1 = SortNode::create("test_anim.swf.sam", 1, "test_anim.plist");
  ASSERT_TRUE(mode1);
  EXPECT_EQ(mode1->getMode(), 1);
}

TEST_F(QxAnimNodeTest, SectionEndIsDeliveredOncePerPlayWithTheSectionName) {
  auto node = make();
  std::vector<std::string> ends;
  qxAnimNode* seen = nullptr;
  node->registerScriptTapHandler([&](qxAnimNode& n, int unused, const std::string& section) {
    seen = &n;
    EXPECT_EQ(unused, 0);
    ends.push_back(section);
  });
  node->playSection("impact");
  EXPECT_TRUE(node->isPlaying());
  EXPECT_EQ(node->getCurSectionName(), "impact");
  // Three frames at the node's 24 fps: frame 0 on the first step, the end three frame times on.
  EXPECT_EQ(stepsUntilEnd(*node), 4);
  step(20);
  EXPECT_EQ(ends, std::vector<std::string>{"impact"});
  EXPECT_EQ(seen, node.get());
  EXPECT_EQ(node->getCurSectionName(), "impact");

  node->playSection("gongji1");  // a second play, a second end
  step(20);
  EXPECT_EQ(ends, (std::vector<std::string>{"impact", "gongji1"}));

  node->playSection("impact");  // replaced before its end: only the new section ends
  step(2);
  node->playSection("gongji1");
  step(20);
  EXPECT_EQ(ends, (std::vector<std::string>{"impact", "gongji1", "gongji1"}));
}

TEST_F(QxAnimNodeTest, EmptyOrUnknownSectionEndsOnTheNextFrameNotInsidePlay) {
  auto node = make();
  std::vector<std::string> ends;
  node->registerScriptTapHandler(
      [&](qxAnimNode&, int, const std::string& section) { ends.push_back(section); });
  for (const char* name : {"empty", "no_such_section"}) {
    ends.clear();
    node->playSection(name);
    EXPECT_TRUE(ends.empty()) << name;
    EXPECT_TRUE(node->isPlaying());
    step();
    EXPECT_EQ(ends, std::vector<std::string>{name});
    step(5);
    EXPECT_EQ(ends.size(), 1u) << name;
  }
}

TEST_F(QxAnimNodeTest, LoopingFromTheEndHandlerEndsOncePerPlay) {
  auto node = make();
  int ends = 0;
  node->registerScriptTapHandler([&](qxAnimNode& n, int, const std::string& section) {
    ++ends;
    n.playSection(section);
  });
  node->playSection("impact");
  step(4 * 5);  // four steps per play of three frames
  EXPECT_EQ(ends, 5);
  EXPECT_TRUE(node->isPlaying());
}

TEST_F(QxAnimNodeTest, AnchorsArriveAtTheirFramesWithTheirText) {
  auto node = make();
  std::vector<std::pair<std::string, int>> anchors;
  node->registerScriptAnchor([&](qxAnimNode& n, int unused, const std::string& text) {
    EXPECT_EQ(unused, 0);
    anchors.emplace_back(text, n.getCurrentFrame());
  });
  node->playSection("impact");
  step(10);
  EXPECT_EQ(anchors, (std::vector<std::pair<std::string, int>>{
                         {R"({"res":"boom","type":"wav"})", 0}, {R"({"type":"bao"})", 2}}));
  anchors.clear();
  node->playSection("gongji1");
  step(20);
  EXPECT_EQ(anchors, (std::vector<std::pair<std::string, int>>{
                         {R"({"mode":1,"type":"bao"})", 1}, {R"({"mode":2,"type":"bao"})", 3}}));
}

TEST_F(QxAnimNodeTest, RhythmScalesTheFrameTimeAndZeroFreezes) {
  // "gongji1": four frames at 12 fps, two steps of 1/24 s each at rhythm 1.
  const std::pair<float, int> cases[] = {{1, 9}, {2, 17}, {0.5f, 5}, {0, -1}};
  for (auto [rhythm, steps] : cases) {
    SCOPED_TRACE(rhythm);
    auto node = make();
    node->setRhythm(rhythm);
    EXPECT_EQ(node->getRhythm(), rhythm);
    node->playSection("gongji1");
    EXPECT_EQ(stepsUntilEnd(*node), steps);
    if (steps < 0) {
      EXPECT_EQ(node->getCurrentFrame(), 0);
      EXPECT_TRUE(node->isPlaying());
    }
    node->removeFromParent();
  }
}

TEST_F(QxAnimNodeTest, PauseHoldsPlaybackUntilResume) {
  auto node = make();
  int ends = 0;
  node->registerScriptTapHandler([&](qxAnimNode&, int, const std::string&) { ++ends; });
  node->playSection("impact");
  step(2);
  EXPECT_EQ(node->getCurrentFrame(), 1);
  node->pause();
  step(30);
  EXPECT_EQ(node->getCurrentFrame(), 1);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(node->isPlaying());
  node->resume();
  step(2);
  EXPECT_EQ(ends, 1);
}

TEST_F(QxAnimNodeTest, DrawsTheShownFrameFlippedAndFaded) {
  auto node = make();
  node->setPosition(200, 100);  // anchor at the centre: node space (0, 0) is world (150, 60)
  node->playSection("impact");
  step();
  ASSERT_EQ(renderer_.calls.size(), 1u);
  const auto& quad = renderer_.calls[0].vertices;
  ASSERT_EQ(quad.size(), 4u);
  // Frame 0: the 60 x 48 body centred on (30, 20).
  EXPECT_EQ(quad[0].pos, (engine::Vec2{150, 56}));
  EXPECT_EQ(quad[3].pos, (engine::Vec2{210, 104}));
  EXPECT_EQ(quad[0].color.a, 255);

  step();  // frame 1: the marker (z 1, opacity 51) is drawn after the doubled body
  ASSERT_EQ(renderer_.calls.size(), 2u);
  EXPECT_EQ(renderer_.calls[0].vertices[0].pos, (engine::Vec2{150 + 40 - 60, 60 + 20 - 48}));
  node->setOpacity(128);
  node->setBlendFunc(engine::BlendFunc::additive());
  step(1, 0);  // the same frame again
  ASSERT_EQ(renderer_.calls.size(), 2u);
  EXPECT_EQ(renderer_.calls[1].vertices[0].color.a, 128 * 51 / 255);
  EXPECT_EQ(renderer_.calls[1].blend, engine::BlendFunc::additive());

  node->setOpacity(255);
  node->setFlipX(true);
  node->playSection("impact");
  step();
  ASSERT_EQ(renderer_.calls.size(), 1u);
  // Mirrored about the content's centre: the body spans x 40..100 in node space.
  EXPECT_EQ(renderer_.calls[0].vertices[0].pos.x, 150 + 100);
  EXPECT_EQ(renderer_.calls[0].vertices[1].pos.x, 150 + 40);
}

TEST_F(QxAnimNodeTest, ReportsTheFollowedComponentAtEachFrame) {
  auto node = make();
  std::vector<std::vector<float>> reports;
  node->registerComponent([&](qxAnimNode&, int, int number, float x, float y, float a, float b,
                              float c, float d) {
    reports.push_back({float(number), x, y, a, b, c, d});
  });
  node->playSection("impact");
  step(2);
  EXPECT_TRUE(reports.empty());  // nothing followed yet

  node->setComponentId("test_anim.swf1.png");
  EXPECT_EQ(node->getComponentNumber(), 1);
  node->playSection("impact");
  step(2);
  EXPECT_EQ(reports, (std::vector<std::vector<float>>{{1, 30, 20, 1, 0, 0, 1}, {1, 40, 20, 2, 0, 0, 2}}));

  reports.clear();
  node->setFlipX(true);
  node->playSection("impact");
  step();
  EXPECT_EQ(reports, (std::vector<std::vector<float>>{{1, 70, 20, -1, 0, 0, 1}}));

  reports.clear();
  node->resetComponentId("test_anim.swf2.png");  // not the followed one: no change
  node->playSection("impact");
  step();
  EXPECT_EQ(reports.size(), 1u);
  node->resetComponentId("test_anim.swf1.png");
  node->playSection("impact");
  step(3);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(QxAnimNodeTest, HandlerMayRemoveAndReleaseTheNode) {
  std::weak_ptr<qxAnimNode> weak;
  {
    auto node = make();
    weak = node;
    node->registerScriptTapHandler([](qxAnimNode& n, int, const std::string&) { n.removeFromParent(); });
    node->playSection("empty");
  }
  ASSERT_FALSE(weak.expired());  // the scene holds it
  step();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  step(3);
}

TEST_F(QxAnimNodeTest, RemoveAllUnusingKeepsDataInUse) {
  rc_test::LogCapture log;
  auto kept = make("test_anim");
  auto other = make("second_anim");
  ASSERT_TRUE(other);
  // second_anim names a frame its atlas lacks: logged, the node is made all the same.
  EXPECT_EQ(log.count("second_anim.swf3.png"), 1);
  EXPECT_EQ(AnimDataCache::shared().size(), 2u);

  other->removeFromParent();
  other.reset();
  EXPECT_EQ(qxAnimNode::removeAllUnusing(), 1u);
  EXPECT_EQ(AnimDataCache::shared().size(), 1u);
  EXPECT_EQ(qxAnimNode::removeAllUnusing(), 0u);

  int ends = 0;
  kept->registerScriptTapHandler([&](qxAnimNode&, int, const std::string&) { ++ends; });
  kept->playSection("impact");
  step(5);
  EXPECT_EQ(ends, 1);
  // A new node of the kept animation shares its data.
  auto again = qxAnimNode::create("test_anim.swf.sam", 0, "test_anim.plist");
  EXPECT_EQ(&again->data(), &kept->data());
}

TEST_F(QxAnimNodeTest, SortNodeOrdersFiguresByHeight) {
  auto high = SortNode::create("test_anim.swf.sam", 0, "test_anim.plist");
  auto low = SortNode::create("test_anim.swf.sam", 0, "test_anim.plist");
  high->setPosition(300, 200);
  low->setPosition(300, 120);
  scene_->addChild(low);
  scene_->addChild(high, 50);  // an explicit z gives way to the ordering
  EXPECT_EQ(high->getZOrder(), -200);
  EXPECT_EQ(low->getZOrder(), -120);
  EXPECT_EQ(scene_->getChildren().back(), low);  // lower on screen: drawn last

  high->setPosition(300, 40);
  step();
  EXPECT_EQ(high->getZOrder(), -40);
  EXPECT_EQ(scene_->getChildren().back(), high);

  // Suspended while carried, back at once when released.
  low->setOffReorder(true);
  low->setPosition(300, 10);
  step();
  EXPECT_EQ(low->getZOrder(), -120);
  low->setOffReorder(false);
  EXPECT_EQ(low->getZOrder(), -10);

  // Taken out for good.
  high->disableSort(true);
  high->setZOrder(-1000);
  high->setPosition(300, 500);
  step();
  EXPECT_EQ(high->getZOrder(), -1000);
  EXPECT_EQ(scene_->getChildren().front(), high);
}

TEST_F(QxAnimNodeTest, SortNodeMatrixTurnsTheWholeNodeAboutItsAnchor) {
  auto node = SortNode::create("test_anim.swf.sam", 0, "test_anim.plist");
  node->setPosition(200, 100);
  scene_->addChild(node);
  node->playSection("impact");
  node->setMatrixValue(0, 1, -1, 0);  // a quarter turn anticlockwise
  EXPECT_TRUE(node->hasMatrix());
  step();
  ASSERT_EQ(renderer_.calls.size(), 1u);
  // Node point (0, -4) is (-50, -44) from the anchor (50, 40); turned: (44, -50); so node
  // point (94, -10), world (244, 50).
  EXPECT_EQ(renderer_.calls[0].vertices[0].pos, (engine::Vec2{244, 50}));
  node->flushMatrix();
  step(1, 0);
  EXPECT_EQ(renderer_.calls[0].vertices[0].pos, (engine::Vec2{150, 56}));
}

}  // namespace
}  // namespace host
