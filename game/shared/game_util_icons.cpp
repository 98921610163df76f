/*
 * Turns card, item, equipment, skill and role records into display nodes. A request narrows step
 * by step: the ByCid and ByRoleId methods resolve an id to a config row, the ByCfg methods pick
 * the picture field from that row, and the name ends in frameSprite or imageSprite, which ask the
 * frame cache or the texture cache. A miss travels back up the same path as a null pointer, which
 * each step tests before it decorates the node. The frame cache is shared state: some methods call
 * loadSheet before their lookup, while the others find only frames that an earlier load put there.
 */
#include "game/shared/game_util_icons.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/game_config_field.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/shared/debug.h"
#include "game/shared/game_util_anim.h"
#include "game/shared/game_util_lookup.h"

namespace game {

namespace {

namespace cf = game_config_field;
namespace gc = game_config;
using toolkit::field;
using toolkit::number;
using toolkit::text;

constexpr std::string_view kHeadSheet = "head_icon/head_icon.plist";
constexpr std::string_view kStarSheet = "public_res/public_res.plist";
constexpr std::string_view kFrameMissingLog = "dont have resouce of this quality in folder ccbResources!!!";

// Cuts the name before the character that precedes the first `ext` (from the second character
// on, as "." matched any character there).
void cutBefore(std::string& name, std::string_view ext) {
  // The search starts at index 1, so at - 1 cannot go below zero. "icon.png" finds "png" at 5 and
  // keeps 4 characters, "icon"; a bare "png" is too short and stays whole; "mypng" has no dot and
  // is cut to "m".
  if (name.size() < 1 + ext.size()) return;
  size_t at = name.find(ext, 1);
  if (at != std::string::npos) name.resize(at - 1);
}

// A tint outside 1 to 3 gives no colour at all, so the caller leaves the sprite's own colour alone
// instead of resetting it to white.
std::optional<engine::Color3B> cardTint(int tint) {
  switch (tint) {
    case 1: return engine::Color3B{47, 255, 118};
    case 2: return engine::Color3B{67, 117, 253};
    case 3: return engine::Color3B{171, 65, 255};
    default: return std::nullopt;
  }
}

// The quality frame of setQualityIcon: 1..5 their own, 6..14 the red one.
std::string qualityFrame(std::optional<double> quality) {
  const double q = quality.value_or(1);
  // Fractions are refused, not rounded: 2.5 gets the missing-quality frame, as do 0 and 15. An
  // absent quality has already become 1 and passes.
  if (q < 1 || q > 14 || q != static_cast<double>(engine::loose::wholeInt(q))) return std::string(GameUtilIcons::kMissingQualityFrame);
  return fmt::format("frame1_{}.png", std::min(engine::loose::wholeInt(q), 6));
}

}  // namespace

// ---- Names and lookups ----

std::string GameUtilIcons::getResName(const json& name) {
  std::string s = text(name);
  cutBefore(s, "png");
  cutBefore(s, "jpg");
  return s;
}

std::string GameUtilIcons::getCardName(const json& card, const json& detailRow) const {
  if (!card.is_object() || !detailRow.is_object()) return "";
  const double step = number(field(card, "step"));
  const std::string stepText = step < 1 ? "" : "+" + toolkit::numberText(step);
  const std::string configName = text(field(detailRow, "name"));
  toolkit::Row breakRow = toolkit::configRow(ctx_, cf::character_break, field(detailRow, "character_ID"));
  if (!breakRow) return configName;
  // A record without bre reads as 0 and so asks for "name0". numberText prints whole numbers
  // without decimals, which the key relies on: bre 2 must give "name2". With step 3 the result is
  // that name followed by "+3".
  const std::string key = "name" + toolkit::numberText(number(field(card, "bre")));
  std::optional<std::string> broken = toolkit::textOf(field(*breakRow, key));
  return broken.value_or(configName) + stepText;
}

bool GameUtilIcons::getCardLockFlag(const json& card) {
  const json& reasons = field(card, "remove_avail");
  // The type test is needed because empty() is false for a json number or string, which would then
  // count as a lock.
  return (reasons.is_array() || reasons.is_object()) && !reasons.empty();
}

bool GameUtilIcons::getCardUserLockFlag(const json& card) {
  const json& reasons = field(card, "remove_avail");
  // Iterating a json scalar yields the scalar itself, so without this test a plain "user" string
  // would match. For an object the loop below visits the values, not the keys.
  if (!reasons.is_array() && !reasons.is_object()) return false;
  for (const json& r : reasons)
    if (text(r) == "user") return true;
  return false;
}

// ---- Resources ----

void GameUtilIcons::loadSheet(const std::string& plist) const {
  engine::SpriteFrameCache& frames = ctx_.engine.frames;
  // The loaded test makes repeated calls cheap, so builders can call this before every lookup.
  if (!frames.isFileLoaded(plist)) frames.addSpriteFramesWithFile(plist);
}

engine::SpritePtr GameUtilIcons::frameSprite(const std::string& frame) const {
  engine::SpriteFramePtr f = ctx_.engine.frames.spriteFrameByName(frame);
  return f ? engine::Sprite::createWithSpriteFrame(std::move(f)) : nullptr;
}

engine::SpritePtr GameUtilIcons::imageSprite(const std::string& file) const {
  // The name is tested before the texture cache sees it. A refused path returns the same null as
  // an image that does not load, so callers need one check for both.
  if (!GameUtilAnim::isSafeResourceName(file)) return nullptr;
  engine::TexturePtr texture = ctx_.engine.textures.addImage(file);
  return texture ? engine::Sprite::createWithTexture(std::move(texture)) : nullptr;
}

// ---- Icons ----

engine::SpritePtr GameUtilIcons::createIconByName(const json& name, std::optional<int> kind) const {
  // The name is cut first because each kind adds its own prefix and ".png": "12.png" as an item
  // becomes "item/item_12.png".
  const std::string n = getResName(name);
  std::string resource;
  engine::SpritePtr icon;
  float scale = 1;
  switch (kind.value_or(0)) {
    case kIconHead:
      loadSheet(std::string(kHeadSheet));
      resource = "head_icon_" + n + ".png";
      icon = frameSprite(resource);
      break;
    case kIconItem:
      resource = "item/item_" + n + ".png";
      icon = imageSprite(resource);
      scale = 0.8f;
      break;
    case kIconEquip:
      resource = "equip/equip_" + n + ".png";
      icon = imageSprite(resource);
      break;
    default:
      // This path returns at once, so a miss here is silent and no scale is set.
      return frameSprite(n + ".png");
  }
  if (!icon) {
    cclog("Icon not found-->" + resource);
    return nullptr;
  }
  icon->setScale(scale);
  return icon;
}

engine::SpritePtr GameUtilIcons::createItemIconByCfg(const json& itemRow) const {
  if (!itemRow.is_object()) return nullptr;
  const json& icon = field(itemRow, "icon");
  // The order decides which picture wins when a name exists in more than one kind. Each failed try
  // logs its own miss, so an item that ends up with an equipment picture leaves two "Icon not
  // found" lines although it succeeded.
  if (auto s = createIconByName(icon, kIconItem)) return s;
  if (auto s = createIconByName(icon, kIconHead)) return s;
  if (auto s = createIconByName(icon, kIconEquip)) {
    // Replaces the scale of 1 that createIconByName sets for equipment. The item picture keeps its
    // 0.8 and the head icon its 1.
    s->setScale(0.35f);
    return s;
  }
  return nullptr;
}

engine::SpritePtr GameUtilIcons::createCardIconByCfg(const json& detailRow) const {
  if (!detailRow.is_object()) return nullptr;
  return createIconByName(field(detailRow, "img"), kIconHead);
}

engine::SpritePtr GameUtilIcons::createEquipIcon(const json& equipRow) const {
  if (!equipRow.is_object()) return nullptr;
  const json& image = field(equipRow, "image");
  engine::SpritePtr icon = createIconByName(image, kIconEquip);
  if (!icon) {
    // A miss is logged twice: createIconByName has already written the file path, and this line
    // adds the name as the config row has it.
    cclog(text(image) + " image is not found");
    return nullptr;
  }
  icon->setScale(0.35f);
  return icon;
}

IconAndName GameUtilIcons::createCardIconByCid(const json& characterDetailId) const {
  toolkit::Row row = toolkit::configRow(ctx_, cf::character_detail, characterDetailId);
  if (!row) return {};
  // The name is returned even when the picture is missing, so a name is no proof of an icon; test
  // the two separately. The row variable keeps its table alive while both are read.
  return {createCardIconByCfg(*row), toolkit::textOf(field(*row, "name"))};
}

IconAndName GameUtilIcons::createItemIconByCid(const json& itemId) const {
  toolkit::Row row = toolkit::configRow(ctx_, cf::item, itemId);
  if (!row) return {};
  return {createItemIconByCfg(*row), toolkit::textOf(field(*row, "name"))};
}

IconAndName GameUtilIcons::createEquipIconByCid(const json& equipId) const {
  toolkit::Row row = toolkit::configRow(ctx_, cf::equip, equipId);
  if (!row) return {};
  return {createEquipIcon(*row), toolkit::textOf(field(*row, "name"))};
}

engine::SpritePtr GameUtilIcons::setQualityIcon(const engine::NodePtr& icon, std::optional<double> quality,
                                                const json& small) const {
  if (!icon) return nullptr;
  loadSheet(std::string(kQualitySheet));
  engine::SpritePtr frame = frameSprite(qualityFrame(quality));
  // The second lookup covers a valid quality whose frame is not cached. When both frames are
  // missing the icon is left untouched, with no parent and its old position.
  if (!frame) frame = frameSprite(std::string(kMissingQualityFrame));
  if (!frame) return nullptr;
  // The boolean test comes first because get<bool>() throws on any other json type. A number 1
  // therefore leaves the frame at full size.
  if (small.is_boolean() && small.get<bool>()) frame->setScale(0.6f);
  const engine::Size s = frame->getContentSize();
  // The position is in the frame's own coordinates: a 100 x 80 frame puts the icon at (50, 40).
  // The icon becomes a child of the frame, so the caller attaches the returned frame and not the
  // icon.
  icon->setPosition(s.width / 2, s.height / 2);
  frame->addChild(icon, 0, 0);
  return frame;
}

engine::SpritePtr GameUtilIcons::createSkillIconByCfg(const json& skillRow, int state) const {
  if (!skillRow.is_object()) return nullptr;
  // No sheet is loaded here; an uncached skill frame gives null without a log line.
  engine::SpritePtr icon = frameSprite(text(field(skillRow, "skill_icon")) + ".png");
  if (!icon) return nullptr;
  const bool grey = state != 2;
  const gc::HeroQualityRow* q =
      gc::HERO_QUALITY_COLOR_TABLE.fromZero(number(field(skillRow, "skill_quality")));
  if (q) {
    const engine::Size s = icon->getContentSize();
    // Adds one ring at the icon's centre. A ring whose frame is missing is skipped without
    // affecting the other ring or the icon. In the grey state each ring is tinted here and the
    // icon separately at the end.
    auto place = [&](std::string_view frame, int z, int tag) {
      engine::SpritePtr ring = frameSprite(std::string(frame));
      if (!ring) return;
      ring->setPosition(s.width / 2, s.height / 2);
      if (grey) ring->setColor({151, 151, 151});
      icon->addChild(ring, z, tag);
    };
    // The icon is the parent, so z -1 draws this ring behind it and z 1 draws the next one in
    // front.
    place(q->quality_small_with_blackbg, -1, 1);
    place(q->quality_small_with_metalbg, 1, 2);
  }
  if (grey) icon->setColor({151, 151, 151});
  return icon;
}

engine::SpritePtr GameUtilIcons::getCardIconByCardData(const json& card) const {
  toolkit::Row row = toolkit::configRow(ctx_, cf::character_detail, field(card, "c_id"));
  if (!row) return nullptr;
  const gc::HeroQualityRow* q =
      gc::HERO_QUALITY_COLOR_TABLE.find(engine::loose::wholeNumber(number(field(*row, "quality"))));
  // The background is the root of the result, so a quality without a row or a frame yields
  // nothing, while a missing head frame only leaves the background without a face.
  engine::SpritePtr bg = q ? frameSprite(std::string(q->quality_small_with_blackbg)) : nullptr;
  if (!bg) return nullptr;
  const engine::Size s = bg->getContentSize();
  if (engine::SpritePtr head = frameSprite("head_icon_" + text(field(*row, "img")) + ".png")) {
    head->setPosition(s.width / 2, s.height / 2);
    bg->addChild(head);
  }
  auto level = engine::LabelTTF::create(fmt::format("LV.{}", engine::loose::wholeNumber(number(field(card, "level")))),
                                        "customTTF/FZZongYi-M05S", 22);
  level->setScale(0.8f);
  // A y of -10 puts the label's position below the background's lower edge, outside its content
  // size, so a layout that measures the returned sprite must leave room for it. A record without a
  // level shows "LV.0".
  level->setPosition(s.width / 2, -10);
  bg->addChild(level);
  return bg;
}

// ---- Player pictures ----

engine::SpritePtr GameUtilIcons::getProfileIcon(const json& head) const {
  json id = head;
  // The copy lets the player's own head_icon replace a null argument. Without game data the id
  // stays null, configRow finds no row and the result is null.
  if (id.is_null() && ctx_.game_data) id = ctx_.game_data->getUserStatusDataByKey("head_icon");
  toolkit::Row row = toolkit::configRow(ctx_, cf::role_head_icon, id);
  if (!row) return nullptr;
  engine::SpritePtr icon = imageSprite("card/card_" + text(field(*row, "icon")) + ".png");
  if (icon) icon->setScale(0.5f);
  return icon;
}

engine::SpritePtr GameUtilIcons::createPlayerIconByRoleId(const json& roleId) const {
  toolkit::Row row = toolkit::configRow(ctx_, cf::role_detail, roleId);
  return row ? createPlayerIconByCfg(*row) : nullptr;
}

engine::SpritePtr GameUtilIcons::createPlayerIconByCfg(const json& roleDetailRow) const {
  if (!roleDetailRow.is_object()) return nullptr;
  // The extension has to go before "_b" is added: an icon value "hero.png" becomes
  // "humen/hero_b.png".
  return imageSprite("humen/" + getResName(field(roleDetailRow, "icon")) + "_b.png");
}

engine::SpritePtr GameUtilIcons::createOwnBigImg() const {
  if (!ctx_.game_data) return nullptr;
  toolkit::Row row = toolkit::configRow(ctx_, cf::role_detail, ctx_.game_data->getUserStatusDataByKey("role"));
  return row ? createPlayerBigImgByCfg(*row) : nullptr;
}

engine::SpritePtr GameUtilIcons::createPlayerBigImgByCfg(const json& roleDetailRow, const std::string& suffix) const {
  if (!roleDetailRow.is_object()) return nullptr;
  return imageSprite("humen/" + getResName(field(roleDetailRow, "img")) + suffix + ".png");
}

// ---- Card images ----

engine::SpritePtr GameUtilIcons::createImgByName(const json& name, int tint, std::optional<bool> flipX) const {
  engine::SpritePtr img = imageSprite("img/" + getResName(name) + ".png");
  if (!img) return nullptr;
  // An absent flipX leaves the sprite as created, while an explicit false sets it unmirrored.
  if (flipX) img->setFlipX(*flipX);
  if (auto c = cardTint(tint)) img->setColor(*c);
  return img;
}

engine::SpritePtr GameUtilIcons::createCardImgByCfg(const json& detailRow) const {
  if (!detailRow.is_object()) return nullptr;
  // An animation "wolf" with rgb_sort 2 gives "img/image_wolf.png" tinted (67, 117, 253). A row
  // without rgb_sort reads as 0 and stays untinted.
  return createImgByName("image_" + text(field(detailRow, "animation")),
                         engine::loose::wholeInt(number(field(detailRow, "rgb_sort"))));
}

// ---- Frames ----

bool GameUtilIcons::setSpriteDisplayFrameBySpriteName(engine::Node* sprite, const std::string& frameName) const {
  // The cast turns both a null pointer and a node that is no sprite into null, so one test covers
  // them. These cases return false without a log line.
  auto* s = dynamic_cast<engine::Sprite*>(sprite);
  if (!s || frameName.empty()) return false;
  engine::SpriteFramePtr frame = ctx_.engine.frames.spriteFrameByName(frameName);
  if (!frame) {
    cclog(kFrameMissingLog);
    // The sprite keeps the frame it was showing.
    return false;
  }
  s->setDisplayFrame(std::move(frame));
  return true;
}

engine::SpritePtr GameUtilIcons::createSpriteBySpriteFrameName(const std::string& frameName) const {
  if (engine::SpritePtr s = frameSprite(frameName)) return s;
  cclog(kFrameMissingLog);
  // The result is a sprite even on a miss, so callers may use it directly but cannot detect the
  // miss by a null test.
  return engine::Sprite::create();
}

// ---- Composites ----

void GameUtilIcons::createFiveStar(engine::Node* parent, int count, float scale) const {
  if (!parent) return;
  loadSheet(std::string(kStarSheet));
  // The count is not capped at five, and zero or less adds none. Stars already on the parent stay,
  // so a second call lays new ones over the old.
  for (int i = 1; i <= count; ++i) {
    engine::SpritePtr star = frameSprite("star_small.png");
    if (!star) break;
    const engine::Size s = star->getContentSize();
    // Stars 20 wide stand at x 0, 20 and 40.
    star->setPosition(s.width * static_cast<float>(i - 1), s.height / 2);
    parent->addChild(star);
  }
  // The scale goes on the parent, so it affects everything else attached there, and it is applied
  // even when no star was added.
  parent->setScale(scale);
}

engine::RenderTexturePtr GameUtilIcons::createMaskedSprite(const engine::SpritePtr& sprite,
                                                           const engine::SpritePtr& mask) const {
  if (!sprite || !mask) return nullptr;
  const engine::Size s = sprite->getContentSize();
  // Adding 0.5 before the cast rounds to the nearest pixel: a width of 63.6 gives 64, not 63.
  auto target = engine::RenderTexture::create(static_cast<int>(s.width + 0.5f), static_cast<int>(s.height + 0.5f),
                                              engine::PixelFormat::RGBA8888);
  const engine::Vec2 centre{s.width / 2, s.height / 2};
  target->setPosition(centre);
  // Both sprites passed in are changed: they keep the new position and blend function after the
  // call, so pass sprites that are not in use elsewhere.
  mask->setPosition(centre);
  sprite->setPosition(centre);
  mask->setBlendFunc(engine::BlendFunc::maskReplace());
  sprite->setBlendFunc(engine::BlendFunc::maskByDestAlpha());
  engine::NullRenderer none;
  engine::Renderer* renderer = ctx_.engine.director.getRenderer();
  if (!renderer) renderer = &none;
  target->begin(*renderer);
  // The mask must be drawn first: it writes the alpha into the target that the sprite's blend then
  // multiplies by. In the opposite order the mask would replace the sprite.
  mask->visit(*renderer, engine::DrawState{});
  sprite->visit(*renderer, engine::DrawState{});
  target->end();
  return target;
}

engine::RenderTexturePtr GameUtilIcons::createScreenShoot() const {
  // RGB565 takes two bytes a pixel and has no alpha channel, so the picture is opaque.
  return engine::screenshotRunningScene(ctx_.engine.director, engine::PixelFormat::RGB565);
}

}  // namespace game
