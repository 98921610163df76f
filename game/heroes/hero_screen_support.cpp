/*
 * Connects layouts, animations and config tables for the hero screens. Button taps pass from a
 * layout to the view's message handler as a tag, and guide steps resolve a target name to a layout
 * member. Both links are held weakly, so neither keeps a closed screen alive.
 */
#include "game/heroes/hero_screen_support.h"

#include "game/context.h"
#include "game/game_data.h"
#include "game/heroes/level_up_rules.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"
#include "engine/render/sprite_frame_cache.h"

namespace game::heroes {

std::shared_ptr<host::LayoutNode> loadLayout(viewBase& view, std::string_view file, const std::string& callbackName) {
  auto layout = host::LayoutNode::create(file);
  if (!layout) return nullptr;
  std::weak_ptr<viewBase> weak = view.weak_from_this();
  layout->bindCallback(callbackName, guarded("hero button", [weak](host::ControlButton& sender) {
                         if (auto self = weak.lock()) self->updateMsg(sender.getTag());
                       }));
  return layout;
}

void rebuildHeroModel(AppContext& ctx, const engine::NodePtr& holder, const std::string& cardId, int tag,
                      engine::Vec2 anchor, float heightShare) {
  if (!holder) return;
  // The old model is removed before the lookups, so a card that cannot be shown leaves no stale
  // figure behind.
  holder->removeChildByTag(tag);
  if (!ctx.game_data || !ctx.game_util) return;
  CardEntry card = ctx.game_data->getCardDataById(cardId);
  if (!card) return;
  auto names = ctx.game_util->getCardAnimInfo(*card.card);
  if (!names || names->first.empty() || names->second.empty()) return;
  // The pair holds the sheet name first and the animation name second: ("a", "b") loads
  // "b.swf.sam" with "a.plist".
  auto anim = ctx.game_util->createSortNode(names->second + ".swf.sam", 0, names->first + ".plist");
  if (!anim) return;
  // The handler is in place before the first playSection below, so the end of that first section
  // already starts the next one.
  anim->registerScriptTapHandler([](host::qxAnimNode& n, int, const std::string&) { n.playSection("daiji"); });
  anim->setRhythm(1);
  anim->setAnchorPoint(anchor);
  anim->setScale(1.5f);
  anim->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height * heightShare);
  holder->addChild(anim, 0, tag);
  anim->playSection("daiji");
}

std::shared_ptr<host::ExtProgressTime> makeBar(AppContext& ctx, const std::string& slotFrame, const std::string& fillFrame) {
  auto slot = ctx.engine.frames.spriteFrameByName(slotFrame);
  auto fill = ctx.engine.frames.spriteFrameByName(fillFrame);
  if (!slot || !fill) return nullptr;
  return host::ExtProgressTime::create(std::move(slot), std::move(fill));
}

double cardLevelRequirement(AppContext& ctx, const json& detail, double level) {
  auto table = ctx.config.getConfigTable("level_up");
  return table ? levelRequirement(*table, detail, level) : 0;
}

engine::NodePtr LayoutGuideStage::guideTarget(std::string_view target) {
  auto layout = layout_.lock();
  if (!layout) return nullptr;
  // The map's transparent comparator lets a string_view be searched without building a string.
  auto it = aliases_.find(target);
  return layout->getMember(it != aliases_.end() ? std::string_view(it->second) : target);
}

}  // namespace game::heroes
