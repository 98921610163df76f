/*
 * Runs the three-card pick as a one-way state machine: Idle, Waiting, Turned, Done. showView moves
 * it to Waiting with a repeating pulse and a touch handler on the layer, a touch that ends on a
 * card leads to doUserSelectAction, and a delayed step then shows the tips and runs the callback.
 * Each step checks the state first, so late pulses, touches or calls have no effect. The actions
 * and handlers hold the object weakly, so its owner must keep it alive until the pick ends.
 */
#include "game/ui/battle_over/reward_view.h"

#include <fmt/format.h>

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/battle/results/battle_results.h"
#include "game/context.h"
#include "game/game_comm_ani.h"
#include "game/shared/extern.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/battle_over/battle_common.h"

namespace game::ui::battle_over {

namespace {
constexpr const char* kFaceFrame = "jiesuan_bg_card_1.png";
constexpr const char* kBackFrame = "jiesuan_bg_card_2.png";
constexpr const char* kHighlightFrame = "jiesuan_bg_card_3.png";
constexpr uint8_t kHighlightLow = 100;
constexpr float kHighlightSeconds = 1.0f;

engine::NodePtr frameSprite(AppContext& ctx, const char* frame) {
  engine::SpriteFramePtr f = ctx.engine.frames.spriteFrameByName(frame);
  if (f) return engine::Sprite::createWithSpriteFrame(std::move(f));
  // Without its frame the card is still a touchable place of a card's size.
  auto node = engine::Node::create();
  // 144 x 190 fits the spacing of the cards: the first then spans x 40 to 184 and the second 234
  // to 378, so their rectangles do not overlap. The centred anchor lets setPosition place the card
  // by its middle.
  node->setContentSize({144, 190});
  node->setAnchorPoint({0.5f, 0.5f});
  return node;
}
}  // namespace

std::shared_ptr<RewardView> RewardView::create(AppContext& ctx) { return std::make_shared<RewardView>(ctx); }

RewardView::RewardView(AppContext& ctx) : ctx_(ctx), layer_(engine::Layer::create()) {
  layer_->setContentSize({kLayerWidth, kLayerHeight});
  layer_->setAnchorPoint({0.5f, 0.5f});
  // A layer ignores its anchor for positioning by default; this makes setPosition place its
  // centre.
  layer_->ignoreAnchorPointForPosition(false);
}

void RewardView::showView(nlohmann::json pick, std::function<void()> callback) {
  // A second call is dropped whole: neither its pick nor its callback replaces the first.
  if (state_ != State::Idle) return;
  pick_ = std::move(pick);
  callback_ = std::move(callback);
  for (size_t i = 0; i < backs_.size(); ++i) {
    backs_[i] = frameSprite(ctx_, kBackFrame);
    backs_[i]->setPosition(kCardXs[i], kCardY);
    layer_->addChild(backs_[i]);
  }
  state_ = State::Waiting;
  // A strong pointer in these handlers would form a cycle, as this object owns the layer and the
  // layer owns them. It also means the object must live in a shared_ptr, as create() arranges.
  std::weak_ptr<RewardView> weak = weak_from_this();
  // The call comes before the delay, so the first card pulses at once and not a second later.
  layer_->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::CallFunc::create(guarded("reward pick pulse",
                                        [weak] {
                                          if (auto self = weak.lock()) self->pulseNext();
                                        })),
       engine::DelayTime::create(kPulseWait)})));
  layer_->registerScriptTouchHandler(
      guarded("reward pick touch",
              [weak](engine::TouchEvent event, float x, float y) {
                auto self = weak.lock();
                return self ? self->onTouch(event, x, y) : false;
              }),
      false, 1, true);
  layer_->setTouchEnabled(true);
}

void RewardView::pulseNext() {
  if (state_ != State::Waiting) return;
  game_comm_ani::doScaleAction(backs_[pulse_ - 1].get(), kPulseSeconds, kPulseScale);
  // pulse_ counts from 1, so the order is 1, 2, 3, 1: 3 % 3 + 1 gives 1 again.
  pulse_ = pulse_ % 3 + 1;
}

int RewardView::cardAt(engine::Vec2 p) const {
  for (size_t i = 0; i < backs_.size(); ++i) {
    // The rectangle includes the current scale, so a card in mid-pulse is slightly larger to the
    // touch. Before showView the backs are null and the result is 0.
    if (backs_[i] && backs_[i]->boundingBox().containsPoint(p)) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool RewardView::onTouch(engine::TouchEvent event, float x, float y) {
  if (state_ != State::Waiting) return false;
  if (event == engine::TouchEvent::Began) {
    engine::Node* parent = layer_->getParent();
    // The layer's boundingBox is in its parent's space, so the point is converted there. The
    // cards' boxes are in the layer's own space, hence the other conversion when the touch ends.
    const engine::Vec2 inParent = parent ? parent->convertToNodeSpace({x, y}) : engine::Vec2{x, y};
    return layer_->boundingBox().containsPoint(inParent);
  }
  if (event == engine::TouchEvent::Ended) {
    if (int card = cardAt(layer_->convertToNodeSpace({x, y}))) doUserSelectAction(card);
  }
  return true;
}

// The positions are in the face's own space, with 72 the middle of a 144-wide card. The count has
// a higher z than the icon, so it stays readable on top of it.
engine::NodePtr RewardView::createNode(const nlohmann::json& tuple) const {
  engine::NodePtr face = frameSprite(ctx_, kFaceFrame);
  std::optional<RowLook> look = tuple.is_null() ? std::nullopt : rowLook(ctx_, tuple);
  if (!look) return face;
  look->icon->setPosition(72, 100);
  face->addChild(look->icon, 1);
  auto name = engine::LabelTTF::create(look->name, "Helvetica", 20);
  name->setPosition(72, 30);
  face->addChild(name, 1);
  auto count = engine::LabelTTF::create(fmt::format("X{}", look->count), "Helvetica", 18);
  count->setPosition(100, 60);
  face->addChild(count, 2);
  return face;
}

void RewardView::doUserSelectAction(int s) {
  if (state_ != State::Waiting || s < 1 || s > 3) return;
  state_ = State::Turned;
  // Ends the pulse loop. This must come before performWithDelay below, which is given the same
  // layer.
  layer_->stopAllActions();
  layer_->setTouchEnabled(false);
  const nlohmann::json& box = engine::loose::field(pick_, "box");
  const std::array<int, 3> entries = battle::results::pickEntries(s);
  for (int p = 1; p <= 3; ++p) {
    const int k = entries[p - 1];
    // With the touched card 2, the entries for cards 1 to 3 are 2, 0, 1; a box of two entries then
    // leaves card 1 with a null entry and a bare face. shown_ still records 2 for it.
    const nlohmann::json& entry = box.is_array() && k < static_cast<int>(box.size()) ? box[k] : nlohmann::json();
    engine::NodePtr face = createNode(entry);
    engine::NodePtr& back = backs_[p - 1];
    back->stopAllActions();
    // Stopping a pulse halfway can leave the back enlarged, so its scale is reset before the turn.
    back->setScale(1);
    face->setPosition(back->getPosition());
    // Added after the back, a visible face would cover it before the turn begins.
    face->setVisible(false);
    layer_->addChild(face);
    if (p == s) {
      engine::NodePtr highlight = frameSprite(ctx_, kHighlightFrame);
      highlight->setPosition(72, 90);
      face->addChild(highlight, -1);  // a glow around the face, behind it
      game_comm_ani::doflashAction(highlight.get(), kHighlightSeconds, kHighlightLow);
    }
    game_comm_ani::doCameraAction(face.get(), back.get(), kTurnSeconds);
    faces_[p - 1] = face;
    shown_[p - 1] = k;
  }
  std::weak_ptr<RewardView> weak = weak_from_this();
  performWithDelay(*layer_,
                   [weak] {
                     auto self = weak.lock();
                     if (!self || self->state_ != State::Turned) return;
                     self->state_ = State::Done;
                     const nlohmann::json& reward = engine::loose::field(self->pick_, "reward");
                     // The tips come from `reward`, not from the box entry under the touched card,
                     // so the choice of card does not change them.
                     if (self->ctx_.game_util && !reward.is_null()) self->ctx_.game_util->rewardTipsByDataTable(reward);
                     // The state is already Done and the function sits in a local, so the callback
                     // may touch this object without disturbing the function being run.
                     if (auto cb = std::move(self->callback_)) cb();
                   },
                   kDoneDelay);
}

}  // namespace game::ui::battle_over
