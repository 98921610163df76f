/*
 * Builds the parts that result screens share: the victory and defeat animations, the merged reward
 * rows, the cards that show them and the loading of a pop's layout. A reward row passes through
 * `mergeRewardData`, `rowLook` and `placeRewardCard`; the card's back and plate are looked up by
 * name in the frame cache, so `loadSheets` has to run before. The animations advance through their
 * end callbacks, each finished section choosing the next one. `ResultPop` turns button tags into
 * messages for the view and gives null or empty results when its layout or parameters are absent.
 */
#include "game/ui/battle_over/battle_common.h"

#include <fmt/format.h>

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/battle/results/battle_results.h"
#include "game/context.h"
#include "game/game_comm_ani.h"
#include "game/game_data.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"

namespace game::ui::battle_over {

namespace {

constexpr float kVictoryDrop = 20;       // the animation stands this far below the middle
constexpr float kTitleFromTop = 100;     // the title's distance from the layer's top edge
constexpr float kTitleFadeSeconds = 0.3f;

// The section that follows `section` in a chain ending in a loop of its last section.
void playNext(host::qxAnimNode& node, const std::string& section,
              std::initializer_list<std::pair<std::string_view, std::string_view>> chain) {
  // A section that no pair names starts nothing, so the chain ends there. A pair that maps a
  // section to itself, such as "impact2" to "impact2", is what makes the loop.
  for (const auto& [from, to] : chain) {
    if (section == from) {
      node.playSection(to);
      return;
    }
  }
}

}  // namespace

std::shared_ptr<host::qxAnimNode> BattleCommon::playVictoryAnim(const engine::NodePtr& layer) const {
  if (!layer || !ctx_.game_util) return nullptr;
  // The layer comes to own the animation and so its callback; a strong pointer here would close a
  // cycle and keep both alive.
  std::weak_ptr<engine::Node> weakLayer = layer;
  // The callback takes the context's address and not `this`, because callers use a temporary
  // `BattleCommon` that is gone long before the first section ends. The context must outlive the
  // animation.
  AppContext* ctx = &ctx_;
  auto onEnd = [weakLayer, ctx](host::qxAnimNode& node, int, const std::string& section) {
    // No pair leads back to "impact", so this branch runs once and a single title is added.
    if (section == "impact") {
      engine::NodePtr target = weakLayer.lock();
      engine::SpriteFramePtr frame = ctx->engine.frames.spriteFrameByName(kWinTitleFrame);
      if (target && frame) {
        auto title = engine::Sprite::createWithSpriteFrame(frame);
        const engine::Size size = target->getContentSize();
        title->setPosition(size.width / 2, size.height - kTitleFromTop);
        title->setOpacity(0);
        // One above the animation's own order, so the title is drawn over it.
        target->addChild(title, node.getZOrder() + 1);
        title->runAction(engine::FadeIn::create(kTitleFadeSeconds));
      }
      // Outside the title's condition: a missing frame or a layer already gone costs the title,
      // not the rest of the animation.
      node.playSection("impact1");
      return;
    }
    playNext(node, section, {{"impact1", "impact2"}, {"impact2", "impact2"}});
  };
  auto anim = ctx_.game_util->createAnimEffect("anim_shengli", "anim_shengli", onEnd);
  if (!anim) return nullptr;
  const engine::Size size = layer->getContentSize();
  // In a layer of 960 x 640 the animation stands at (480, 300) and the title, placed from the top
  // edge, at (480, 540).
  anim->setPosition(size.width / 2, size.height / 2 - kVictoryDrop);
  GameUtil::belendAniNode(anim.get());
  layer->addChild(anim);
  anim->playSection("impact");
  return anim;
}

std::shared_ptr<host::qxAnimNode> BattleCommon::playLoseAnim(const engine::NodePtr& layer) const {
  if (!layer || !ctx_.game_util) return nullptr;
  auto onEnd = [](host::qxAnimNode& node, int, const std::string& section) {
    // Defeat has no "impact1" step and no title, so the callback needs neither the layer nor the
    // context.
    playNext(node, section, {{"impact", "impact2"}, {"impact2", "impact2"}});
  };
  auto anim = ctx_.game_util->createAnimEffect("anim_shibai", "anim_shibai", onEnd);
  if (!anim) return nullptr;
  const engine::Size size = layer->getContentSize();
  anim->setPosition(size.width / 2, size.height / 2);
  layer->addChild(anim);
  anim->playSection("impact");
  return anim;
}

// Without game data the two bundles are still merged, with empty values in place of what the game
// data would supply.
json BattleCommon::mergeRewardData(const json& first, const json& second) const {
  if (!ctx_.game_data) return battle::results::mergeRewardData(first, second, {}, {});
  return battle::results::mergeRewardData(*ctx_.game_data, first, second);
}

void loadSheets(AppContext& ctx, std::initializer_list<const char*> sheets) {
  for (const char* s : sheets) ctx.engine.frames.addSpriteFramesWithFile(s);
}

// An empty result means that the row gets no card: the helper is absent, the row has no display,
// or the display has no icon. A missing name is tolerated and becomes empty text.
std::optional<RowLook> rowLook(AppContext& ctx, const json& row) {
  if (!ctx.game_util) return std::nullopt;
  std::optional<RewardDisplay> shown = ctx.game_util->getRewardByItemTable(row, false);
  if (!shown || !shown->icon) return std::nullopt;
  return RowLook{shown->icon, shown->name.value_or(""), engine::loose::wholeNumber(shown->count)};
}

// `look.icon` must not be null, since it is used at once; `rowLook` ensures this by giving no look
// without an icon. Icon and back share one position, so the flip seems to turn a single card.
RewardCard placeRewardCard(AppContext& ctx, engine::Node& parent, const json& row, RowLook look, engine::Vec2 at,
                           CardCaption caption) {
  RewardCard card{look.icon, nullptr, row};
  card.icon->setPosition(at);
  card.icon->setVisible(false);
  parent.addChild(card.icon);
  if (engine::SpriteFramePtr back = ctx.engine.frames.spriteFrameByName(kCardBackFrame)) {
    card.back = engine::Sprite::createWithSpriteFrame(back);
    card.back->setPosition(at);
    parent.addChild(card.back);
  }
  // Plate, name and count are children of the icon, so they stay hidden with it until the flip.
  // Their orders 1, 2 and 3 keep the texts above the plate.
  if (caption == CardCaption::Plate) {
    if (engine::SpriteFramePtr plateFrame = ctx.engine.frames.spriteFrameByName(kNamePlateFrame)) {
      auto plate = engine::Sprite::createWithSpriteFrame(plateFrame);
      plate->setScale(0.9f);
      plate->setPosition(60, -10);
      card.icon->addChild(plate, 1);
    }
    auto name = engine::LabelTTF::create(look.name, "Helvetica", 20);
    name->setPosition(60, -10);
    card.icon->addChild(name, 2);
    auto count = engine::LabelTTF::create(fmt::format("X{}", look.count), "Helvetica", 18);
    count->setPosition(90, 20);
    card.icon->addChild(count, 3);
  } else {
    // This label belongs to the parent and not to the icon, so it is readable before the card
    // turns. For a card at (100, 200) it stands at (100, 140).
    auto label = engine::LabelTTF::create(fmt::format("{} x{}", look.name, look.count), "Helvetica", 20);
    label->setPosition(at.x, at.y - 60);
    parent.addChild(label);
  }
  // The flip needs both faces. Without a back frame the icon is shown at once, as it would
  // otherwise stay hidden.
  if (card.back) {
    game_comm_ani::doCameraAction(card.icon.get(), card.back.get(), kCardFlipSeconds);
  } else {
    card.icon->setVisible(true);
  }
  return card;
}

bool ResultPop::loadLayout(std::string_view file, const std::string& callback, TagToMessage toMessage) {
  m_layout = host::LayoutNode::create(file);
  if (!m_layout) return false;
  m_rootView->addChild(m_layout);
  // The layout is held by this view and keeps the callback, so the view is captured weakly; a
  // press that arrives after the view is gone does nothing.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback(callback, guarded("result button", [weak, toMessage](host::ControlButton& sender) {
    auto self = weak.lock();
    if (!self) return;
    // Without a message maker the view gets the bare tag as its message. With one, a tag it
    // doesn't know is dropped.
    if (!toMessage) {
      self->updateMsg(sender.getTag());
    } else if (std::optional<MsgKey> msg = toMessage(sender.getTag())) {
      self->updateMsg(*msg);
    }
  }));
  return true;
}

// The result refers either to the static empty object or into the model's parameters, so it must
// not be kept longer than the model holds them.
const json& ResultPop::params() const {
  static const json empty = json::object();
  ControlPtr c = control();
  const ScreenParams* p = c && c->m_model ? c->m_model->m_params.get() : nullptr;
  return p ? p->data : empty;
}

// Null when the layout did not load. The animation methods accept a null layer, so callers can
// pass this result straight on.
engine::NodePtr ResultPop::member(std::string_view name) const { return m_layout ? m_layout->getMember(name) : nullptr; }

}  // namespace game::ui::battle_over
