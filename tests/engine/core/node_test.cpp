/*
 * Checks nodes in two settings: detached trees, which suffice for transforms, ordering and
 * drawing, and trees under a running scene, which life events and timers need. Drawing tests call
 * visit() on a root with a default DrawState; each node combines the state it receives with its
 * own values, and probes keep the result for inspection. Life event tests log what handlers
 * receive while nodes join and leave the scene. Expected coordinates have y pointing up and
 * clockwise rotation in degrees.
 */
#include "engine/core/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "fake_renderer.h"
#include "running_scene.h"

namespace engine {
namespace {

using testing::RecordingRenderer;

// Compares with a tolerance because rotation and skew go through trigonometry, which leaves small
// rounding errors. The text identifies the failing case when many share one loop.
void expectNear(Vec2 got, Vec2 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

// A node that writes down what it was asked to draw.
class Probe : public Node {
 public:
  Probe(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  static std::shared_ptr<Probe> make(std::string name, std::vector<std::string>* log) {
    return std::make_shared<Probe>(std::move(name), log);
  }
  void draw(Renderer&, const DrawState& state) override {
    // The log may be null for tests that need only the recorded state.
    if (log_) log_->push_back(name_);
    last = state;
    ++draws;
  }
  // State passed to the most recent draw, with the parents' transform, colour, opacity and grey
  // already combined. It keeps its default until the node is first drawn.
  DrawState last;
  int draws = 0;

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// Supplies a director and a scene it is already running, so a node added to the scene enters at
// once.
struct RunningScene : testing::RunningSceneTest {};

// ---- Transforms -------------------------------------------------------------------------------

struct TransformCase {
  const char* name;
  Vec2 position;
  Vec2 anchor;
  Size size;
  // When true, the position places the node's origin instead of its anchor; scale still pivots on
  // the anchor.
  bool ignoreAnchor;
  float scaleX, scaleY, rotation, skewX;
  // A pair of matching points, checked in both directions: local must map to world and world back
  // to local.
  Vec2 local;
  Vec2 world;
};

// The anchor is a fraction of the size: 0.5 of 40 by 20 is (20, 10). Placed at (100, 50), it puts
// the origin at (80, 40). With the anchor ignored the origin stays at (100, 50), but scale 2 about
// the pivot at (120, 60) moves it to (120 - 40, 60 - 20) = (80, 40). Scaling by 2 and 3 takes
// corner (40, 20), which is (20, 10) from the anchor, to (100 + 40, 50 + 30). Skew 45 shifts x by
// y times tan 45, so (0, 2) lands at 5 + 2 = 7.
TEST(NodeTransform, MapsNodeSpaceToParentSpaceAndBack) {
  const TransformCase cases[] = {
      {"origin at position", {100, 50}, {0, 0}, {40, 20}, false, 1, 1, 0, 0, {40, 20}, {140, 70}},
      {"anchor placed at position", {100, 50}, {0.5f, 0.5f}, {40, 20}, false, 1, 1, 0, 0,
       {0, 0}, {80, 40}},
      {"anchor point itself", {100, 50}, {0.5f, 0.5f}, {40, 20}, false, 1, 1, 0, 0, {20, 10},
       {100, 50}},
      {"ignored anchor keeps origin", {100, 50}, {0.5f, 0.5f}, {40, 20}, true, 1, 1, 0, 0,
       {0, 0}, {100, 50}},
      {"ignored anchor still pivots scale", {100, 50}, {0.5f, 0.5f}, {40, 20}, true, 2, 2, 0, 0,
       {0, 0}, {80, 40}},
      {"scale about anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, false, 2, 3, 0, 0, {40, 20},
       {140, 80}},
      {"rotation is clockwise", {10, 10}, {0, 0}, {40, 20}, false, 1, 1, 90, 0, {1, 0}, {10, 9}},
      {"rotation about anchor", {10, 10}, {0.5f, 0.5f}, {40, 20}, false, 1, 1, 90, 0, {20, 11},
       {11, 10}},
      {"skew x slants verticals", {5, 0}, {0, 0}, {40, 20}, false, 1, 1, 0, 45, {0, 2}, {7, 2}},
  };
  for (const auto& c : cases) {
    // The node has no parent, so its parent space and world space are the same.
    auto n = Node::create();
    n->setPosition(c.position);
    n->setAnchorPoint(c.anchor);
    n->setContentSize(c.size);
    n->ignoreAnchorPointForPosition(c.ignoreAnchor);
    n->setScaleX(c.scaleX);
    n->setScaleY(c.scaleY);
    n->setRotation(c.rotation);
    n->setSkewX(c.skewX);
    expectNear(n->convertToWorldSpace(c.local), c.world, c.name);
    expectNear(n->convertToNodeSpace(c.world), c.local, c.name);
  }
}

TEST(NodeTransform, ComposesThroughParentsAndCachesUntilChanged) {
  auto parent = Node::create();
  parent->setPosition(100, 0);
  parent->setScale(2);
  auto child = Node::create();
  child->setPosition(10, 10);
  parent->addChild(child);
  // The parent scales the child's position before adding its own: 100 + 2 * 10 = 120 and 0 + 2 *
  // 10 = 20.
  expectNear(child->convertToWorldSpace({0, 0}), {120, 20}, "child origin");
  expectNear(child->convertToNodeSpace({120, 20}), {0, 0}, "back");
  // A change after the transform was cached is seen.
  parent->setPosition(0, 0);
  // Only the parent changed, so the child has to notice it: 2 * (10 + 1) = 22, where a stale
  // transform would still give 122.
  expectNear(child->convertToWorldSpace({1, 0}), {22, 20}, "after parent moved");
}

TEST(NodeTransform, AnchorRelativeConversions) {
  auto n = Node::create();
  n->setContentSize({40, 20});
  n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition(100, 100);
  // The AR variants measure from the anchor instead of the lower left corner, so (0, 0) maps to
  // the position itself.
  expectNear(n->convertToWorldSpaceAR({0, 0}), {100, 100}, "anchor in world");
  expectNear(n->convertToNodeSpaceAR({110, 100}), {10, 0}, "point right of anchor");
}

TEST(NodeTransform, BoundingBoxIsInParentSpace) {
  auto n = Node::create();
  n->setContentSize({40, 20});
  n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition(100, 100);
  n->setRotation(90);
  // A quarter turn swaps the sides: 40 by 20 becomes 20 by 40 around (100, 100), spanning x 90 to
  // 110 and y 80 to 120.
  Rect b = n->boundingBox();
  EXPECT_NEAR(b.minX(), 90, 1e-3);
  EXPECT_NEAR(b.minY(), 80, 1e-3);
  EXPECT_NEAR(b.size.width, 20, 1e-3);
  EXPECT_NEAR(b.size.height, 40, 1e-3);
}

TEST(NodeTransform, FlipMirrorsOwnDrawingAroundContentCentreOnly) {
  auto root = Node::create();
  auto n = Probe::make("n", nullptr);
  n->setContentSize({40, 20});
  n->setPosition(100, 0);
  auto child = Probe::make("c", nullptr);
  n->addChild(child);
  root->addChild(n);
  RecordingRenderer r;

  n->setFlipX(true);
  root->visit(r, DrawState{});
  // Mirroring about the content centre maps x to 40 - x before the position is added, so 0 lands
  // at 140 and 40 at 100. The child's transform must leave this step out.
  expectNear(n->last.transform.apply({0, 0}), {140, 0}, "flipX: left edge drawn on the right");
  expectNear(n->last.transform.apply({40, 0}), {100, 0}, "flipX: right edge on the left");
  expectNear(child->last.transform.apply({0, 0}), {100, 0}, "child not mirrored");

  n->setFlipX(false);
  n->setFlipY(true);
  root->visit(r, DrawState{});
  expectNear(n->last.transform.apply({0, 0}), {100, 20}, "flipY");
  // Flip is not part of the node's geometry.
  EXPECT_EQ(n->boundingBox(), Rect(100, 0, 40, 20));
}

// ---- Tree -------------------------------------------------------------------------------------

std::vector<std::string> names(const Node& n) {
  // Keeps the order of getChildren(), which is the sorted order the tests below compare.
  std::vector<std::string> out;
  for (auto& c : n.getChildren()) out.push_back(c->getName());
  return out;
}

NodePtr named(const char* name) {
  auto n = Node::create();
  n->setName(name);
  return n;
}

TEST(NodeTree, ChildrenOrderedByZWithTiesInArrivalOrder) {
  auto p = Node::create();
  p->addChild(named("a"), 0);
  p->addChild(named("b"), -1);
  p->addChild(named("c"), 0);
  p->addChild(named("d"), 1);
  p->addChild(named("e"), -1);
  // Sorting by z must be stable: b and e share -1, a and c share 0, and each pair keeps the order
  // in which it was added.
  EXPECT_EQ(names(*p), (std::vector<std::string>{"b", "e", "a", "c", "d"}));

  // Reordering to the same z moves the child after the others at that z.
  p->reorderChild(p->getChildByName("a"), 0);
  EXPECT_EQ(names(*p), (std::vector<std::string>{"b", "e", "c", "a", "d"}));
  // Changing z on the child itself must also re-sort its parent's list, moving d from last to
  // first.
  p->getChildByName("d")->setZOrder(-5);
  EXPECT_EQ(names(*p), (std::vector<std::string>{"d", "b", "e", "c", "a"}));
  EXPECT_EQ(p->getChildByName("d")->getZOrder(), -5);
}

TEST(NodeTree, TagsNamesAndRemoval) {
  auto p = Node::create();
  auto a = named("a");
  auto b = named("b");
  p->addChild(a, 0, 7);
  p->addChild(b, 0, 8);
  EXPECT_EQ(p->getChildByTag(8), b);
  EXPECT_EQ(p->getChildByName("a"), a);
  EXPECT_EQ(p->getChildByTag(99), nullptr);
  EXPECT_EQ(a->getParent(), p.get());

  p->removeChildByTag(7);
  // The test still holds the node, so the parent link has to be cleared on removal or it would
  // keep naming the old parent.
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(names(*p), (std::vector<std::string>{"b"}));
  b->removeFromParent();
  EXPECT_EQ(p->getChildrenCount(), 0u);
  EXPECT_EQ(b->getParent(), nullptr);

  p->addChild(a);
  p->addChild(b);
  p->removeAllChildren();
  EXPECT_EQ(p->getChildrenCount(), 0u);
  EXPECT_EQ(a->getParent(), nullptr);
  // Removing a node that is not a child does nothing.
  auto other = Node::create();
  other->addChild(a);
  p->removeChild(a);
  // A removal requested from the wrong parent must leave the real parent's link untouched.
  EXPECT_EQ(a->getParent(), other.get());
}

TEST_F(RunningScene, LifeEventsFollowTheRunningTree) {
  std::vector<std::string> log;
  auto parent = named("parent");
  auto child = named("child");
  parent->addChild(child);
  for (auto& n : {parent, child}) {
    // A raw pointer is captured because a shared one would make the node own itself through its
    // handler.
    Node* raw = n.get();
    n->registerScriptHandler([&log, raw](NodeEvent e) {
      // Indexed by the numeric value of the event, so these names must stay in the order of the
      // NodeEvent enumerators.
      const char* what[] = {"enter", "enterDone", "exitStart", "exit", "cleanup"};
      log.push_back(raw->getName() + ":" + what[static_cast<int>(e)]);
    });
  }
  EXPECT_FALSE(parent->isRunning());
  scene->addChild(parent);
  EXPECT_TRUE(parent->isRunning());
  EXPECT_TRUE(child->isRunning());
  EXPECT_EQ(child->getDirector(), &director);
  // Enter runs from the children up and enterDone from the parent down. On leaving, exitStart runs
  // upwards and exit downwards.
  EXPECT_EQ(log, (std::vector<std::string>{"child:enter", "parent:enter", "parent:enterDone",
                                           "child:enterDone"}));

  log.clear();
  // Passing false detaches the node without cleanup, so no cleanup event is logged and the
  // handlers remain for the second round.
  parent->removeFromParentAndCleanup(false);
  EXPECT_FALSE(child->isRunning());
  EXPECT_EQ(child->getDirector(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"child:exitStart", "parent:exitStart", "parent:exit",
                                           "child:exit"}));

  log.clear();
  scene->addChild(parent);
  parent->removeFromParent();
  // Cleanup goes from the parent down, which puts the child's event last of all.
  EXPECT_EQ(log.back(), "child:cleanup");
  EXPECT_NE(std::find(log.begin(), log.end(), "parent:cleanup"), log.end());
}

TEST_F(RunningScene, ChildAddedByAnEnterHandlerAlsoEnters) {
  auto parent = Node::create();
  auto first = Node::create();
  auto late = Node::create();
  parent->addChild(first);
  first->registerScriptHandler([&](NodeEvent e) {
    // A child's enter event comes before its parent's, so the list of children grows while the
    // parent is still part way through entering. The late node must neither be missed nor upset
    // that walk.
    if (e == NodeEvent::Enter) parent->addChild(late);
  });
  scene->addChild(parent);
  EXPECT_TRUE(late->isRunning());
}

TEST_F(RunningScene, NodeRemovedInsideItsOwnCallbackLivesUntilItReturns) {
  std::weak_ptr<Node> watch;
  int tagSeen = 0;
  {
    // The local pointer ends with this block, leaving the scene as sole owner; the weak pointer
    // watches without keeping the node alive.
    auto n = Node::create();
    n->setTag(42);
    watch = n;
    scene->addChild(n);
    Node* raw = n.get();
    // Capturing a shared pointer here would keep the node alive by itself and defeat the test.
    n->schedule([raw, &tagSeen](float) {
      raw->removeFromParent();  // the scene held the last reference
      tagSeen = raw->getTag();  // still alive here
    });
  }
  director.step(0.1f);
  EXPECT_EQ(tagSeen, 42);
  // The node is kept only for the duration of the callback, so nothing holds it once the step is
  // over.
  EXPECT_TRUE(watch.expired());
}

// ---- Colour, opacity, grey, drawing -----------------------------------------------------------

TEST(NodeColour, DisplayedValuesCascadeUnlessSwitchedOff) {
  auto root = Node::create();
  auto parent = Probe::make("p", nullptr);
  auto child = Probe::make("c", nullptr);
  root->addChild(parent);
  parent->addChild(child);
  parent->setOpacity(128);
  parent->setColor({255, 0, 128});
  child->setOpacity(128);
  child->setColor({128, 255, 255});
  RecordingRenderer r;

  root->visit(r, DrawState{});
  // Opacities multiply as fractions of 255: 128 * 128 / 255 is 64.25, stored as 64. Colours do the
  // same per channel, so 128 with 255 stays 128 and 255 with 0 gives 0.
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  EXPECT_EQ(child->last.opacity, 64);
  EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 0, 128}));
  EXPECT_EQ(child->last.color, (Color3B{128, 0, 128}));
  EXPECT_EQ(parent->last.opacity, 128);

  parent->setCascadeOpacityEnabled(false);
  parent->setCascadeColorEnabled(false);
  root->visit(r, DrawState{});
  // With cascading off at the parent, the child shows its own values again, although the parent's
  // are unchanged.
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  EXPECT_EQ(child->last.opacity, 128);
  EXPECT_EQ(child->last.color, (Color3B{128, 255, 255}));
}

TEST(NodeColour, GreyCascadesToTheSubtree) {
  auto root = Node::create();
  auto parent = Probe::make("p", nullptr);
  auto child = Probe::make("c", nullptr);
  auto sibling = Probe::make("s", nullptr);
  root->addChild(parent);
  root->addChild(sibling);
  parent->addChild(child);
  parent->setGrey(true);
  RecordingRenderer r;
  root->visit(r, DrawState{});
  EXPECT_TRUE(parent->last.grey);
  EXPECT_TRUE(child->last.grey);
  // The sibling is drawn after the grey subtree, so this fails if grey leaks from one child's
  // state into the next.
  EXPECT_FALSE(sibling->last.grey);
}

TEST(NodeDraw, NegativeZFirstThenSelfThenTheRestAndInvisibleSubtreesSkipped) {
  std::vector<std::string> log;
  auto root = Probe::make("root", &log);
  auto back = Probe::make("back", &log);
  auto front = Probe::make("front", &log);
  auto mid = Probe::make("mid", &log);
  auto hidden = Probe::make("hidden", &log);
  auto underHidden = Probe::make("underHidden", &log);
  auto backChild = Probe::make("backChild", &log);
  root->addChild(front, 2);
  root->addChild(back, -1);
  root->addChild(mid, 0);
  root->addChild(hidden, 1);
  hidden->addChild(underHidden);
  back->addChild(backChild, -3);
  hidden->setVisible(false);
  RecordingRenderer r;
  root->visit(r, DrawState{});
  // The rule applies at every level: backChild precedes back, and both precede root because back
  // has a negative z. The rest follow by z, with hidden and its child left out.
  EXPECT_EQ(log, (std::vector<std::string>{"backChild", "back", "root", "mid", "front"}));
  // Visibility in the tree depends on the ancestors too: underHidden was never hidden itself.
  EXPECT_FALSE(underHidden->isVisibleInTree());
}

TEST(LayerColorDraw, DrawsItsRectangleFlatWithDisplayedColourAndBlend) {
  auto root = Node::create();
  root->setOpacity(128);
  auto layer = LayerColor::create({255, 0, 0, 255}, 100, 50);
  layer->setPosition(10, 20);
  layer->setBlendFunc(BlendFunc::additive());
  root->addChild(layer);
  RecordingRenderer r;
  root->visit(r, DrawState{});
  ASSERT_EQ(r.calls.size(), 1u);
  const auto& call = r.calls[0];
  EXPECT_EQ(call.texture, nullptr);
  EXPECT_EQ(call.blend, BlendFunc::additive());
  ASSERT_EQ(call.vertices.size(), 4u);
  ASSERT_EQ(call.indices.size(), 6u);
  // The bounds start inverted, so the first vertex replaces all four.
  float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (auto& v : call.vertices) {
    minX = std::min(minX, v.pos.x);
    maxX = std::max(maxX, v.pos.x);
    minY = std::min(minY, v.pos.y);
    maxY = std::max(maxY, v.pos.y);
    // The root's 128 combines with the layer's full alpha: 255 * 128 / 255 = 128.
    EXPECT_EQ(v.color, (Color4B{255, 0, 0, 128}));
  }
  EXPECT_EQ(Rect(minX, minY, maxX - minX, maxY - minY), Rect(10, 20, 100, 50));
  // The two triangles cover the rectangle: every corner is used.
  std::vector<bool> used(4, false);
  // at() throws on an index outside the four vertices, so a bad index fails the test instead of
  // writing out of bounds.
  for (int i : call.indices) used.at(static_cast<size_t>(i)) = true;
  EXPECT_EQ(used, std::vector<bool>(4, true));

  layer->setGrey(true);
  root->visit(r, DrawState{});
  // No frame was begun in between, so the second visit adds to the first call instead of replacing
  // it.
  ASSERT_EQ(r.calls.size(), 2u);
  EXPECT_TRUE(r.calls[1].grey);
  const Color4B g = r.calls[1].vertices[0].color;
  // Equal channels mean that pure red was turned into a shade of grey in the vertices themselves;
  // the exact shade is left open.
  EXPECT_EQ(g.r, g.g);
  EXPECT_EQ(g.g, g.b);
}

TEST(LayerDefaults, SpanTheDesignSizeAndIgnoreTheirAnchor) {
  auto layer = Layer::create();
  EXPECT_EQ(layer->getContentSize(), kDesignSize);
  EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
  layer->setAnchorPoint({0.5f, 0.5f});
  layer->setPosition(10, 10);
  expectNear(layer->convertToWorldSpace({0, 0}), {10, 10}, "origin at position");
  layer->setScale(0.5f);
  // Scaled about the centre of the screen-sized layer.
  expectNear(layer->convertToWorldSpace({480, 320}), {490, 330}, "centre stays");
}

}  // namespace
}  // namespace engine
