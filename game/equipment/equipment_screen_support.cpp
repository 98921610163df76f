/*
 * Takes a snapshot of one piece and the player's level and money, and does the small node work the
 * pops need on their layouts. Nothing is remembered between calls, so a snapshot does not follow
 * later changes of the store and has to be taken again after one. Missing members, holders and
 * pictures are passed over quietly, which lets one helper serve layouts that lack some of them.
 */
#include "game/equipment/equipment_screen_support.h"

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_display_tables.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"

namespace game::equipment {

using engine::loose::field;

namespace {
double num(const json& v) { return engine::loose::toNumber(v).value_or(0); }
}  // namespace

PieceNow pieceNow(AppContext& ctx, const std::string& id) {
  PieceNow p;
  // An empty id or an absent store gives the default piece, which tests false; its zero level and
  // money say nothing about the player.
  if (!ctx.game_data || id.empty()) return p;
  p.entry = ctx.game_data->getEquipDataById(id);
  if (!p.entry) return p;
  p.cid = engine::loose::idText(field(*p.entry.equip, "c_id")).value_or("");
  p.level = num(field(*p.entry.equip, "level"));
  // Without a config row the quality and step stay 0, yet the piece still tests true because only
  // the entry decides that.
  if (p.entry.config) {
    p.quality = num(field(*p.entry.config, "quality"));
    p.step = num(field(*p.entry.config, "step"));
  }
  if (auto status = ctx.game_data->getUserStatusData()) {
    p.playerLevel = num(field(*status, "level"));
    p.money = num(field(*status, "money"));
  }
  return p;
}

void loadSheets(AppContext& ctx) {
  for (const char* atlas : {"public_res/public_res.plist", "public_res_1/public_res_1.plist"}) {
    ctx.engine.frames.addSpriteFramesWithFile(atlas);
  }
}

const json& listItem(const json& list, size_t i) {
  // Static, so the reference returned for an absent entry outlives the call; a present entry lives
  // only as long as its list.
  static const json none;
  return list.is_array() && i < list.size() ? list[i] : none;
}

void setText(host::LayoutNode& layout, const std::string& name, const std::string& text) {
  if (auto l = layout.getLabelTTF(name)) l->setString(text);
  if (auto l = layout.getLabelBMFont(name)) l->setString(text);
}

void setShown(host::LayoutNode& layout, const std::string& name, bool shown) {
  if (auto n = layout.getMember(name)) n->setVisible(shown);
}

void colourByQuality(host::LayoutNode& layout, const std::string& name, double quality) {
  const auto* c = game_config::EQUIP_QUALITY_COLOR_TABLE.find(engine::loose::wholeNumber(quality));
  // A quality outside the table leaves the label in the colour it already had.
  if (!c) return;
  if (auto n = layout.getMember(name)) n->setColor(*c);
}

engine::NodePtr equipPicture(AppContext& ctx, const json& equipRow, float scale) {
  if (!ctx.game_util || !equipRow.is_object()) return nullptr;
  engine::SpritePtr icon = ctx.game_util->createEquipIcon(equipRow);
  if (icon) icon->setScale(scale);
  return icon;
}

void showPicture(AppContext& ctx, const engine::NodePtr& holder, const json& equipRow, float scale) {
  if (!holder) return;
  // Cleared before the picture is built, so a failed build leaves an empty holder and not the
  // previous piece's picture.
  holder->removeAllChildren();
  engine::NodePtr icon = equipPicture(ctx, equipRow, scale);
  if (!icon) return;
  const engine::Size s = holder->getContentSize();
  icon->setPosition(s.width / 2, s.height / 2);
  holder->addChild(icon);
}

void bob(const engine::NodePtr& node) {
  if (!node) return;
  // Ends a loop started earlier, so repeated calls do not add their movements together; other
  // actions on the node stop too.
  node->stopAllActions();
  node->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::MoveBy::create(5, {0, 40}), engine::MoveBy::create(5, {0, -40})})));
}

std::shared_ptr<host::qxAnimNode> playEffect(AppContext& ctx, const std::string& name, const engine::NodePtr& holder,
                                             int z, int tag, engine::Vec2 offset, AnimSectionCallback onEnd,
                                             const std::function<void()>& whenMissing) {
  // A null holder takes the same path as a failed build, so `holder` can be used freely below. On
  // that path nothing here calls `onEnd`; only `whenMissing` runs.
  std::shared_ptr<host::qxAnimNode> effect =
      holder && ctx.game_util ? ctx.game_util->createAnimEffect(name, name, std::move(onEnd)) : nullptr;
  if (!effect) {
    if (whenMissing) whenMissing();
    return nullptr;
  }
  GameUtilAnim::belendAniNode(effect.get());
  effect->setAnchorPoint({0.5f, 0.5f});
  const engine::Size s = holder->getContentSize();
  effect->setPosition(s.width / 2 + offset.x, s.height / 2 + offset.y);
  holder->addChild(effect, z, tag);
  effect->playSection("impact");
  return effect;
}

}  // namespace game::equipment
