/*
 * Hands one context to each topic base while building the toolkit object, and turns the names of
 * cached frames into nine-patch sprites.
 */
#include "game/shared/game_util.h"

#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"

namespace game {

GameUtil::GameUtil(AppContext& ctx)
    : GameUtilAnim(ctx),
      GameUtilNumbers(ctx),
      GameUtilTips(ctx),
      GameUtilChains(ctx),
      GameUtilSuits(ctx),
      GameUtilPreview(ctx),
      GameUtilCombat(ctx),
      GameUtilIcons(ctx),
      GameUtilRewards(ctx),
      GameUtilCells(ctx),
      GameUtilQuickbuy(ctx),
      ctx_(ctx), frames_(ctx.engine.frames) {}

std::shared_ptr<engine::Scale9Sprite> GameUtil::nineOf(const std::string& frame) const {
  // An empty name and a frame the cache does not hold both give null, so one test covers both.
  if (frame.empty()) return nullptr;
  engine::SpriteFramePtr f = frames_.spriteFrameByName(frame);
  return f ? engine::Scale9Sprite::createWithSpriteFrame(std::move(f)) : nullptr;
}

}  // namespace game
