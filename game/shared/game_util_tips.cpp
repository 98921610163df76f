/*
 * Builds short-lived feedback from nodes and timed action sequences that run on without further
 * calls. Floating texts are created, given a sequence that ends in RemoveSelf, and so clean up
 * after themselves. The ticker instead repeats one sequence on one label, with its progress in a
 * shared Ticker that the callbacks own. The combat roll hands over to the floating change through
 * the label's roll-end handler. Several parameter structs are taken by reference and have their
 * defaults written back into them.
 */
#include "game/shared/game_util_tips.h"

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/game_display_tables.h"
#include "game/shared/debug.h"
#include "game/shared/game_util_combat.h"
#include "game/shared/trackback.h"
#include "host/ui/number_labels.h"
#include "host/ui/scroll_view.h"

namespace game {

namespace {

const std::string kArialBold(game_config::TYPE_FACE_TABLE.Arial_BoldMT);
constexpr const char* kTipBox = "ccbResources/public_pop_bg.png";
constexpr const char* kCombatFont = "customTTF/FZZongYi-M05S";

// Rising from the window's centre: a move eased in with rate 5 (slow start, fast end).
engine::ActionIntervalPtr riseTo(engine::Vec2 target, float seconds) {
  return engine::EaseIn::create(engine::MoveTo::create(seconds, target), 5);
}

}  // namespace

// The other overload writes defaults into its argument, so it needs a named struct here and not a
// temporary.
void GameUtilTips::addMoveTips(const std::string& text) const {
  MoveTipParams params;
  params.text = text;
  addMoveTips(params);
}

void GameUtilTips::addMoveTips(MoveTipParams& p) const {
  if (!p.text) p.text = "";
  if (!p.colorType) p.colorType = "";
  engine::Color3B color = engine::colors::white;
  // The type "red" ignores p.color; any other non-empty type uses it, and an empty type stays
  // white even when p.color is set.
  if (*p.colorType == "red") {
    color = {250, 0, 0};
  } else if (!p.colorType->empty()) {
    color = p.color.value_or(engine::colors::white);
  }
  engine::Scene* scene = ctx_.engine.director.getRunningScene();
  if (!scene) return;
  const engine::Size win = ctx_.engine.director.winSize();

  engine::NodePtr box;
  if (auto texture = ctx_.engine.textures.addImage(kTipBox)) {
    box = engine::Scale9Sprite::createWithSpriteFrame(engine::SpriteFrame::create(texture));
  }
  if (!box) box = engine::Node::create();  // the text still shows without its box
  box->setAnchorPoint({0.5f, 0.5f});
  box->setContentSize({0.5f * win.width, 0.1f * win.height});
  box->setPosition(0.5f * win.width, 0.5f * win.height);

  auto label = engine::LabelTTF::create(*p.text, kArialBold, 22);
  label->setColor(color);
  // The label sits at half the box's size, its centre. In a 960x640 window the box is 480x64 and
  // the label is at (240, 32).
  label->setPosition(0.25f * win.width, 0.05f * win.height);
  box->addChild(label);

  // One second of rising and one of rest make the 2 s. At a window height of 640 the box climbs
  // from 320 to 448.
  box->runAction(engine::Sequence::create({riseTo({0.5f * win.width, 0.7f * win.height}, 1),
                                           engine::DelayTime::create(1),
                                           engine::RemoveSelf::create()}));
  scene->addChild(box, 100);
}

// The node must already have a parent, since nothing here attaches it. Positions are in that
// parent's coordinates, so the window's centre is hit only when the parent's origin is the
// window's.
void GameUtilTips::addMoveTipsByNode(const engine::NodePtr& node, float delay) const {
  if (!node) return;
  const engine::Size win = ctx_.engine.director.winSize();
  node->setAnchorPoint({0.5f, 0.5f});
  node->setPosition(0.5f * win.width, 0.5f * win.height);
  node->setVisible(true);
  // The node is visible at the centre during the delay too; Show brings it back if something hid
  // it meanwhile. After the delay it lasts 2 s, and it is left at scale 0, which a caller reusing
  // the node has to reset.
  node->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::Show::create(),
                                            riseTo({0.5f * win.width, 0.7f * win.height}, 1),
                                            engine::ScaleTo::create(1, 0), engine::RemoveSelf::create()}));
}

namespace {

std::string tickerText(const json& entry) {
  if (entry.is_string()) return entry.get<std::string>();
  if (entry.is_object()) return engine::loose::idText(engine::loose::field(entry, "msg")).value_or("");
  // An entry of any other type becomes an empty text but keeps its turn in the cycle.
  return "";
}

// The ticker's progress, shared by the steps of its action.
struct Ticker {
  std::vector<std::string> messages;
  size_t index = 0;
  bool loop = true;
  // Weak because the area owns the scroll view, and through it the label, its action and this
  // ticker; a shared pointer would close the circle and none of them would be freed.
  std::weak_ptr<engine::Node> area;  // the scroll view's parent, shown and hidden
  engine::Vec2 start;
};

void setArea(const Ticker& t, bool visible) {
  if (auto area = t.area.lock()) area->setVisible(visible);
}

}  // namespace

void GameUtilTips::createScrollViewTips(const std::shared_ptr<host::ScrollView>& scrollView,
                                        const json& messages, bool loop, int mode) const {
  if (!scrollView || !scrollView->getParent()) return;
  engine::Node* area = scrollView->getParent();
  if (!messages.is_array() || messages.empty()) {
    area->setVisible(false);
    return;
  }
  area->setVisible(true);

  auto ticker = std::make_shared<Ticker>();
  ticker->messages.reserve(messages.size());
  for (const json& m : messages) ticker->messages.push_back(tickerText(m));
  ticker->loop = loop;
  ticker->area = area->weak_from_this();

  const engine::Size view = scrollView->getViewSize();
  const float w = view.width, h = view.height;
  // The label waits one view height below the view. With a view 30 high it goes from y -30 to 15,
  // the middle, and leaves to 60.
  ticker->start = {w / 2, -h};

  // Takes away the label of an earlier ticker along with its action, so that two don't run in the
  // same view.
  scrollView->getContainer()->removeAllChildren();
  auto holder = engine::Node::create();
  scrollView->getContainer()->addChild(holder);
  scrollView->setTouchEnabled(false);

  auto label = engine::LabelTTF::create(ticker->messages.front(), kArialBold, 10);
  label->setPosition(ticker->start);
  holder->addChild(label);

  // Half a second in, 5 s at rest and half a second out make 6 s; mode 2 adds a hidden pause of 5
  // s.
  std::vector<engine::FiniteTimeActionPtr> steps{riseTo({w / 2, h / 2}, 0.5f), engine::DelayTime::create(5),
                                                 riseTo({w / 2, 2 * h}, 0.5f)};
  if (mode == 2) {
    steps.push_back(engine::CallFunc::create([ticker] { setArea(*ticker, false); }));
    steps.push_back(engine::DelayTime::create(5));
  }
  // The label arrives as the argument. Capturing it would make the label own itself through its
  // action.
  steps.push_back(engine::CallFuncN::create([ticker](engine::Node* node) {
    Ticker& t = *ticker;
    ++t.index;
    setArea(t, true);
    // With three messages the index goes 0, 1, 2 and then 3, which either wraps to 0 or ends the
    // ticker. The return matters: going on would read past the last message.
    if (t.index >= t.messages.size()) {
      if (!t.loop) {
        setArea(t, false);
        node->removeFromParent();
        return;
      }
      t.index = 0;
    }
    if (auto* l = dynamic_cast<engine::LabelTTF*>(node)) l->setString(t.messages[t.index]);
    // The next rise starts from wherever the label is, so it has to go back below the view first.
    node->setPosition(t.start);
  }));
  label->runAction(engine::RepeatForever::create(engine::Sequence::create(std::move(steps))));
}

void GameUtilTips::combatChangedValueAnim(CombatRollParams& p) const {
  if (!p.combatNode) return;
  if (!p.currentValue) p.currentValue = GameUtilCombat::getCombatValue();
  if (!p.changeValue) p.changeValue = 0;
  const double current = *p.currentValue;
  const double change = *p.changeValue;
  // The handler takes the label from its argument and captures only the change; a captured shared
  // pointer would keep the label alive through its own handler.
  p.combatNode->setRollEndHandler(guarded("combatChangedValueAnim", [change](host::NumberChangeLabel& node) {
    CombatChangeParams floating;
    floating.combatNode = node.shared_from_this();
    floating.value = change;
    floating.anchorPoint = engine::Vec2{0, 0.5f};
    combatChangedValue(floating);
  }));
  // The roll spans 100 whatever the size of the change. For a current value of 1500 and a change
  // of 30 it runs from 1400 to 1500, and then "+30" floats up.
  p.combatNode->setCurValue(change > 0 ? current - 100 : current + 100, false);
  p.combatNode->setCurValue(current, true, 200);
}

// Static, so the roll-end handler can call it without holding a GameUtilTips that might be gone by
// then.
void GameUtilTips::combatChangedValue(CombatChangeParams& p) {
  if (!p.combatNode || !p.value || *p.value == 0) return;
  const double value = *p.value;
  // A negative number brings its own minus sign; only the plus has to be added.
  std::string text = value > 0 ? "+" + numberText(value) : numberText(value);
  auto label = engine::LabelTTF::create(text, kCombatFont, 10);
  label->setColor(value > 0 ? engine::colors::green : engine::colors::red);
  label->setScale(1);
  if (p.anchorPoint) label->setAnchorPoint(*p.anchorPoint);
  label->setPosition(0, 0);
  p.combatNode->addChild(label);
  label->runAction(engine::Sequence::create(
      {engine::MoveTo::create(0.2f, {0, 15}), engine::DelayTime::create(1), engine::RemoveSelf::create()}));
}

void GameUtilTips::addRedPointOnParent(engine::Node* node, bool show, engine::Vec2 offset,
                                       float scale) const {
  if (!node) return;
  // Removing first serves both cases: hiding is done at this point, and repeated showing leaves
  // one badge. If the frame is then not found, the old badge is gone all the same.
  node->removeChildByTag(kRedPointTag);
  if (!show) return;
  ctx_.engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  auto frame = ctx_.engine.frames.spriteFrameByName("public_new.png");
  if (!frame) return;
  auto badge = engine::Sprite::createWithSpriteFrame(frame);
  const engine::Size size = node->getContentSize();
  // The offset counts from the node's centre: on a 100x40 node the default (30, 30) puts the badge
  // at (80, 50), above the top edge.
  badge->setPosition(size.width / 2 + offset.x, size.height / 2 + offset.y);
  badge->setScale(scale);
  node->addChild(badge, kRedPointZ, kRedPointTag);
}

}  // namespace game
