// Icons and images of the toolkit (part of `game_util`): card head icons, item and equipment
// pictures, the quality frame around an icon, skill icons, player portraits and big card
// images, card names with their break and step, a row of stars, a masked sprite, a screenshot
// of the running scene, frame lookups that tolerate missing frames, and the two lock tests of
// a card.
//
// Two kinds of resource: frames of a sprite sheet, looked up in the context's frame cache
// (head icons and quality frames load their sheet first; other frames must already be there),
// and image files loaded by path through the context's texture cache. Every builder returns an
// unattached node, or nothing when the row, frame or image it needs does not exist.
//
// Image paths built from config values are used only when they are plain relative names
// (GameUtilAnim::isSafeResourceName); anything else counts as a missing image.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"

namespace game {

class AppContext;
class GameUtil;
using json = nlohmann::json;

// Resource kinds of createIconByName.
inline constexpr int kIconHead = 1;   // frame "head_icon_<n>.png" of "head_icon/head_icon.plist"
inline constexpr int kIconItem = 2;   // file "item/item_<n>.png", scale 0.8
inline constexpr int kIconEquip = 3;  // file "equip/equip_<n>.png"

// An icon and the display name of its config row.
struct IconAndName {
  engine::SpritePtr icon;
  std::optional<std::string> name;
};

class GameUtilIcons {
 public:
  // The sheet of the quality frames and the frame that stands in for a missing one.
  static constexpr std::string_view kQualitySheet = "public_res_1/public_res_1.plist";
  static constexpr std::string_view kMissingQualityFrame = "pin3_1.png";

  // ---- Names and lookups ----
  // The name as text, cut before the character that precedes the first "png", then the same
  // for "jpg" ("icon_box4.png" -> "icon_box4"); a number gives its text.
  static std::string getResName(const json& name);
  // "" without a record or a row. With a character_break row for the row's character_ID: its
  // "name<bre>" when present, else the row's name, followed by "+step" when step >= 1. Without a
  // break row: the row's name alone.
  std::string getCardName(const json& card, const json& detailRow) const;
  // The record's remove_avail list is not empty.
  static bool getCardLockFlag(const json& card);
  // Some reason of remove_avail, as text, is "user".
  static bool getCardUserLockFlag(const json& card);

  // ---- Icons ----
  // The resource of the name (cut by getResName) by kind (see kIconHead...; any other kind, or
  // none: the cached frame "<name>.png"). Misses of kinds 1 to 3 log "Icon not found--><file>".
  engine::SpritePtr createIconByName(const json& name, std::optional<int> kind = std::nullopt) const;
  // Item picture of the row's icon, else its head icon, else its equipment picture at 0.35.
  engine::SpritePtr createItemIconByCfg(const json& itemRow) const;
  // The head icon of the row's img.
  engine::SpritePtr createCardIconByCfg(const json& detailRow) const;
  // The equipment picture of the row's image at scale 0.35.
  engine::SpritePtr createEquipIcon(const json& equipRow) const;
  IconAndName createCardIconByCid(const json& characterDetailId) const;
  IconAndName createItemIconByCid(const json& itemId) const;
  IconAndName createEquipIconByCid(const json& equipId) const;
  // The quality frame (frame1_1.png .. frame1_5.png, frame1_6.png for 6 to 14; pin3_1.png for
  // any other quality or a frame not cached) with the icon at its centre (z 0, tag 0); scaled
  // to 0.6 when `small` is exactly true. Nothing without an icon or any frame.
  engine::SpritePtr setQualityIcon(const engine::NodePtr& icon, std::optional<double> quality = std::nullopt,
                                   const json& small = nullptr) const;
  // The cached frame "<skill_icon>.png" over the quality ring of skill_quality + 1 (back
  // "pin3_<q>.png" at z -1 tag 1, front "frame1_<q>.png" at z 1 tag 2); tinted (151, 151, 151)
  // when state is not 2.
  engine::SpritePtr createSkillIconByCfg(const json& skillRow, int state = 2) const;
  // The card's head icon on the small quality background ("pin3_<quality>.png") with a "LV.n"
  // label below it. The head-icon sheet must already be loaded.
  engine::SpritePtr getCardIconByCardData(const json& card) const;

  // ---- Player pictures ----
  // The profile portrait "card/card_<icon>.png" (scale 0.5) of the role_head_icon row of
  // `head` (the player's head_icon when null).
  engine::SpritePtr getProfileIcon(const json& head = nullptr) const;
  engine::SpritePtr createPlayerIconByRoleId(const json& roleId) const;
  // The small portrait "humen/<icon>_b.png".
  engine::SpritePtr createPlayerIconByCfg(const json& roleDetailRow) const;
  engine::SpritePtr createOwnBigImg() const;
  // The full-size portrait "humen/<img><suffix>.png".
  engine::SpritePtr createPlayerBigImgByCfg(const json& roleDetailRow, const std::string& suffix = "") const;

  // ---- Card images ----
  // The big card image "img/<name>.png"; tint 1 (47, 255, 118), 2 (67, 117, 253), 3 (171, 65,
  // 255); mirrored by flipX when one is given.
  engine::SpritePtr createImgByName(const json& name, int tint = 0, std::optional<bool> flipX = std::nullopt) const;
  // createImgByName("image_<animation>", rgb_sort).
  engine::SpritePtr createCardImgByCfg(const json& detailRow) const;

  // ---- Frames ----
  // True after showing the cached frame; false for no sprite, no name or a frame not cached
  // (logged).
  bool setSpriteDisplayFrameBySpriteName(engine::Node* sprite, const std::string& frameName) const;
  // A sprite of the cached frame; an empty sprite (logged) when it is not cached.
  engine::SpritePtr createSpriteBySpriteFrameName(const std::string& frameName) const;

  // ---- Composites ----
  // Adds `count` stars ("star_small.png" of "public_res/public_res.plist") side by side to the
  // parent, then scales the parent.
  void createFiveStar(engine::Node* parent, int count, float scale = 1) const;
  // A render target of the sprite's size at the sprite's centre showing the sprite where the
  // mask is opaque (colour and alpha multiplied by the mask's alpha).
  engine::RenderTexturePtr createMaskedSprite(const engine::SpritePtr& sprite, const engine::SpritePtr& mask) const;
  // The running scene drawn once into a window-sized RGB565 target; nothing without a scene.
  engine::RenderTexturePtr createScreenShoot() const;

 protected:
  explicit GameUtilIcons(AppContext& ctx) : ctx_(ctx) {}
  GameUtilIcons(const GameUtilIcons&) = delete;
  GameUtilIcons& operator=(const GameUtilIcons&) = delete;

  // A sprite of an image file through the context's texture cache; nothing when the path is
  // not a plain name or the image cannot be loaded.
  engine::SpritePtr imageSprite(const std::string& file) const;
  // A sprite of a cached frame, or nothing.
  engine::SpritePtr frameSprite(const std::string& frame) const;
  // Loads a sprite sheet into the context's frame cache (once).
  void loadSheet(const std::string& plist) const;

 private:
  AppContext& ctx_;
};

}  // namespace game
