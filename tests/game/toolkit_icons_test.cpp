// game_util's icons and images: name cutting, resources by kind with their fallbacks, quality
// frames, card names and lock flags, player pictures, frame lookups, stars, the masked sprite
// and the screenshot.
#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/render/sdl_renderer.h"
#include "tests/game/toolkit_cells_fixture.h"

namespace game_test {
namespace {

using game::GameUtilIcons;

// Drives the icon and image builders through util() and the static calls of GameUtilIcons. A test
// registers just the frames and pictures it needs, so a lookup that should fail finds nothing and
// a fallback can be forced. Which resource was chosen is read from the frame shown, the texture,
// the size or the scale, and misses are told by a null result, an empty sprite or the lines
// counted in the log. The last tests also need the director: its running scene for the screenshot
// and a renderer for the masked sprite.
class ToolkitIconsTest : public ToolkitCellsFixture {};

TEST_F(ToolkitIconsTest, ResourceNamesLoseTheirExtensionAndTheCharacterBeforeIt) {
  // The cut falls at "png" or "jpg" together with the one character before it, whatever that is,
  // and all that follows goes too: "photo.jpg.png" ends at "photo". The names are JSON values
  // because ids may be numbers, and 12 is turned into "12".
  const std::pair<json, std::string> cases[] = {
      {"icon_box4.png", "icon_box4"},
      {12, "12"},
      {"photo.jpg.png", "photo"},
      {"icon_png.png", "icon"},  // "png" after "_": cut before the underscore
      {"apng", ""},              // one letter, then "png"
      {"png", "png"},            // nothing before it: not cut
      {"plain_name", "plain_name"},
      {"shot.jpg", "shot"},
  };
  for (const auto& [name, want] : cases) EXPECT_EQ(GameUtilIcons::getResName(name), want) << name.dump();
}

TEST_F(ToolkitIconsTest, IconsByKindAndTheirMisses) {
  addFrame("icon_box4.png", 80, 80);
  addFrame("head_icon_zeta.png", 90, 90);
  writePng("item/item_box.png", 64, 64);
  writePng("equip/equip_sword.png", 100, 100);

  auto plain = util().createIconByName("icon_box4.png");
  ASSERT_TRUE(plain);
  EXPECT_TRUE(shows(plain.get(), "icon_box4.png"));
  // The kind supplies the rest of the name: "zeta" as a head becomes the frame
  // "head_icon_zeta.png", while item and equipment names become picture paths such as
  // "item/item_box.png".
  auto head = util().createIconByName("zeta", game::kIconHead);
  ASSERT_TRUE(head);
  EXPECT_TRUE(shows(head.get(), "head_icon_zeta.png"));
  EXPECT_EQ(head->getScale(), 1);
  // The extension is cut before the path is built, so "box.png" and "box" lead to the same
  // picture. The content size stays 64 by 64 because it does not include the scale of 0.8.
  auto item = util().createIconByName("box.png", game::kIconItem);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->getContentSize(), (engine::Size{64, 64}));
  EXPECT_FLOAT_EQ(item->getScale(), 0.8f);
  auto equip = util().createIconByName("sword", game::kIconEquip);
  ASSERT_TRUE(equip);
  EXPECT_EQ(equip->getScale(), 1);

  EXPECT_FALSE(util().createIconByName("nothing", game::kIconItem));
  EXPECT_EQ(log.count("Icon not found-->item/item_nothing.png"), 1);
  EXPECT_FALSE(util().createIconByName("nothing.png"));  // plain frames miss silently
  EXPECT_EQ(log.count("Icon not found-->nothing"), 0);
  // A name from a config row never leaves the resource folders.
  writePng("secret.png", 4, 4);
  EXPECT_FALSE(util().createIconByName("../secret", game::kIconItem));
  EXPECT_FALSE(util().createIconByName("/tmp/x", game::kIconEquip));
}

TEST_F(ToolkitIconsTest, ItemIconsFallBackFromPictureToHeadIconToEquipmentPicture) {
  addFrame("head_icon_kuro.png", 90, 90);
  writePng("item/item_box.png", 64, 64);
  writePng("equip/equip_gear.png", 100, 100);

  // The scale tells which step of the chain answered: 0.8 for an item picture, 1 for a head icon
  // and 0.35 for an equipment picture.
  auto picture = util().createItemIconByCfg({{"icon", "box"}});
  ASSERT_TRUE(picture);
  EXPECT_FLOAT_EQ(picture->getScale(), 0.8f);

  auto viaHead = util().createItemIconByCfg({{"icon", "kuro"}});
  ASSERT_TRUE(viaHead);
  EXPECT_TRUE(shows(viaHead.get(), "head_icon_kuro.png"));
  EXPECT_EQ(viaHead->getScale(), 1);

  // Two lookups fail before the equipment picture is found, and each of them logs its own line
  // even though an icon is returned in the end.
  auto viaEquip = util().createItemIconByCfg({{"icon", "gear"}});
  ASSERT_TRUE(viaEquip);
  EXPECT_FLOAT_EQ(viaEquip->getScale(), 0.35f);
  EXPECT_EQ(log.count("Icon not found-->item/item_gear.png"), 1);
  EXPECT_EQ(log.count("Icon not found-->head_icon_gear.png"), 1);

  // When all three steps miss, and when there is no config row at all, the result is null, so
  // callers have to check it.
  EXPECT_FALSE(util().createItemIconByCfg({{"icon", "none"}}));
  EXPECT_FALSE(util().createItemIconByCfg(nullptr));

  // The (icon, name) builders by config id.
  auto [icon, name] = util().createItemIconByCid(9);
  EXPECT_TRUE(icon);
  EXPECT_EQ(name, "泽塔碎片");
  // Ids may be numbers or text. An unknown one gives neither icon nor name, and the name is then
  // an absent value, not an empty text.
  auto [noIcon, noName] = util().createItemIconByCid("404");
  EXPECT_FALSE(noIcon);
  EXPECT_FALSE(noName);
  auto card = util().createCardIconByCid(102);
  EXPECT_TRUE(card.icon);
  EXPECT_EQ(card.name, "黑钢");
}

TEST_F(ToolkitIconsTest, EquipmentIconsAreSmallAndLogWhenTheirImageIsMissing) {
  writePng("equip/equip_sword.png", 100, 100);
  auto icon = util().createEquipIcon({{"image", "sword"}});
  ASSERT_TRUE(icon);
  EXPECT_FLOAT_EQ(icon->getScale(), 0.35f);
  // An absent equipment picture is logged under the row's image name, in other words than the
  // general icon lookup uses. The null row below returns null as well.
  EXPECT_FALSE(util().createEquipIcon({{"image", "armor"}}));
  EXPECT_EQ(log.count("armor image is not found"), 1);
  EXPECT_FALSE(util().createEquipIcon(nullptr));
  EXPECT_FALSE(util().createEquipIconByCid(999).icon);
}

TEST_F(ToolkitIconsTest, QualityFramesAndTheirStandIn) {
  for (int q = 1; q <= 6; ++q) addFrame("frame1_" + std::to_string(q) + ".png", 100, 100);
  addFrame("pin3_1.png", 100, 100);
  // The small flag is a JSON value because its type matters: true shrinks the frame to 0.6, while
  // the number 1 leaves it at full size.
  struct Case {
    std::optional<double> quality;
    json small;
    std::string frame;
    float scale;
  };
  const Case cases[] = {
      {std::nullopt, nullptr, "frame1_1.png", 1}, {3, nullptr, "frame1_3.png", 1},
      {12, nullptr, "frame1_6.png", 1},           {14, nullptr, "frame1_6.png", 1},
      {15, nullptr, "pin3_1.png", 1},             {0, nullptr, "pin3_1.png", 1},
      {2, true, "frame1_2.png", 0.6f},            {2, 1, "frame1_2.png", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame + " " + c.small.dump());
    // Each case needs its own sprite, since the call makes the icon a child of the new frame and a
    // node has one parent.
    auto icon = engine::Sprite::create();
    auto frame = util().setQualityIcon(icon, c.quality, c.small);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(shows(frame.get(), c.frame));
    EXPECT_FLOAT_EQ(frame->getScale(), c.scale);
    // The frame is what comes back, with the icon inside it: callers place the frame, not the icon
    // they passed in.
    EXPECT_EQ(icon->getParent(), frame.get());
    EXPECT_EQ(icon->getTag(), 0);
    // The middle of a frame of 100 by 100, in the frame's own coordinates, so it is the same for
    // the small frames.
    EXPECT_EQ(icon->getPosition(), (engine::Vec2{50, 50}));
  }
  EXPECT_FALSE(util().setQualityIcon(nullptr, 3));
  // A frame of the table that is not cached gives the stand-in as well.
  eng.frames.removeSpriteFrameByName("frame1_4.png");
  EXPECT_TRUE(shows(util().setQualityIcon(engine::Sprite::create(), 4).get(), "pin3_1.png"));
}

TEST_F(ToolkitIconsTest, CardNamesWithBreakAndStep) {
  // The rows differ in character_ID, which leads to the texts for each break: character 1 has
  // some, character 3 has none.
  const json row1 = {{"character_ID", 1}, {"name", "泽塔"}};
  const json rowNoBreak = {{"character_ID", 3}, {"name", "铁卫"}};
  struct Case {
    json card;
    json row;
    std::string name;
  };
  // The value of bre picks the name text and a step above zero is added as "+3". A bre without a
  // text of its own falls back to the config name but keeps the step; a character without a break
  // row loses the step too.
  const Case cases[] = {
      {{{"step", 0}, {"bre", 1}}, row1, "泽塔·觉醒"},
      {{{"step", 3}, {"bre", 1}}, row1, "泽塔·觉醒+3"},
      {{{"step", 2}}, row1, "泽塔+2"},                   // no bre: name0
      {{{"step", 2}, {"bre", 5}}, row1, "泽塔+2"},       // no name5: the config name
      {{{"step", 4}, {"bre", 1}}, rowNoBreak, "铁卫"},   // no break row: no step text
      {nullptr, row1, ""},
      {{{"step", 1}}, nullptr, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(util().getCardName(c.card, c.row), c.name) << c.card.dump();
}

TEST_F(ToolkitIconsTest, LockFlags) {
  struct Case {
    json card;
    bool locked, byUser;
  };
  // Any entry in remove_avail locks the card, and the entry "user" marks the lock as the player's
  // own, so byUser never holds without locked. The empty list is spelled json::array() because
  // empty braces would not make an array.
  const Case cases[] = {
      {{{"remove_avail", json::array()}}, false, false},
      {{{"remove_avail", {"team"}}}, true, false},
      {{{"remove_avail", {"team", "user"}}}, true, true},
      {{{"id", "1"}}, false, false},
      {nullptr, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameUtilIcons::getCardLockFlag(c.card), c.locked) << c.card.dump();
    EXPECT_EQ(GameUtilIcons::getCardUserLockFlag(c.card), c.byUser) << c.card.dump();
  }
}

TEST_F(ToolkitIconsTest, PlayerPicturesAndCardImages) {
  writePng("card/card_face3.png", 40, 40);
  writePng("card/card_face8.png", 40, 40);
  writePng("humen/pilot_b.png", 30, 30);
  writePng("humen/pilot_big_dark.png", 60, 90);
  writePng("img/image_hero_kuro.png", 120, 160);
  // Without an argument the profile icon comes from this stored status, so head_icon 8 must lead
  // to "card_face8.png".
  store().setUserStatusDataByJsonData({{"head_icon", 8}, {"role", 2}});

  auto own = util().getProfileIcon();
  ASSERT_TRUE(own);
  EXPECT_FLOAT_EQ(own->getScale(), 0.5f);
  // Asking the cache for the same path returns the texture already loaded, so comparing the two
  // identifies the picture behind the sprite.
  EXPECT_EQ(own->getTexture(), eng.textures.addImage("card/card_face8.png"));
  auto other = util().getProfileIcon(3);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->getTexture(), eng.textures.addImage("card/card_face3.png"));
  EXPECT_FALSE(util().getProfileIcon(99));

  auto small = util().createPlayerIconByRoleId(2);
  ASSERT_TRUE(small);
  // The pictures are written in different sizes so that the size alone shows which one was loaded.
  EXPECT_EQ(small->getContentSize(), (engine::Size{30, 30}));
  EXPECT_FALSE(util().createPlayerIconByRoleId(7));
  EXPECT_FALSE(util().createOwnBigImg()) << "humen/pilot_big.png is not shipped";
  // The extension is cut first and the suffix added after it: "pilot_big.jpg" with "_dark" gives
  // "humen/pilot_big_dark.png". The call above has no suffix and finds nothing.
  auto big = util().createPlayerBigImgByCfg({{"img", "pilot_big.jpg"}}, "_dark");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->getContentSize(), (engine::Size{60, 90}));

  struct Case {
    int tint;
    std::optional<engine::Color3B> colour;
  };
  // Tints 1 to 3 have a colour. Both 0 and a number past the table leave the picture white, which
  // is its untinted state.
  const Case tints[] = {{0, std::nullopt}, {1, engine::Color3B{47, 255, 118}}, {2, engine::Color3B{67, 117, 253}},
                        {3, engine::Color3B{171, 65, 255}}, {4, std::nullopt}};
  for (const Case& c : tints) {
    auto img = util().createImgByName("image_hero_kuro.png", c.tint);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->getColor(), c.colour.value_or(engine::colors::white)) << c.tint;
    EXPECT_FALSE(img->isFlipX());
  }
  EXPECT_TRUE(util().createImgByName("image_hero_kuro", 0, true)->isFlipX());
  // The animation name is put behind "image_" to find the picture, and rgb_sort is used as the
  // tint, so 2 gives the same colour as in the table above.
  auto byRow = util().createCardImgByCfg({{"animation", "hero_kuro"}, {"rgb_sort", 2}});
  ASSERT_TRUE(byRow);
  EXPECT_EQ(byRow->getColor(), (engine::Color3B{67, 117, 253}));
  EXPECT_FALSE(util().createCardImgByCfg({{"animation", "hero_none"}}));
}

TEST_F(ToolkitIconsTest, FrameLookupsNeverFail) {
  addFrame("public_new.png", 64, 40);
  auto sprite = engine::Sprite::create();
  EXPECT_TRUE(util().setSpriteDisplayFrameBySpriteName(sprite.get(), "public_new.png"));
  EXPECT_TRUE(shows(sprite.get(), "public_new.png"));
  // A miss returns false and leaves the sprite as it was, so a caller may try a name without
  // losing the picture on show.
  EXPECT_FALSE(util().setSpriteDisplayFrameBySpriteName(sprite.get(), "missing.png"));
  EXPECT_TRUE(shows(sprite.get(), "public_new.png")) << "a miss leaves the frame";
  EXPECT_FALSE(util().setSpriteDisplayFrameBySpriteName(nullptr, "public_new.png"));
  auto node = engine::Node::create();
  EXPECT_FALSE(util().setSpriteDisplayFrameBySpriteName(node.get(), "public_new.png"));
  EXPECT_FALSE(util().setSpriteDisplayFrameBySpriteName(sprite.get(), ""));
  const int logged = log.count("dont have resouce of this quality in folder ccbResources!!!");
  // Four calls have been refused by now, yet the log has a single line: not every refusal is
  // reported.
  EXPECT_EQ(logged, 1);

  auto made = util().createSpriteBySpriteFrameName("public_new.png");
  EXPECT_TRUE(shows(made.get(), "public_new.png"));
  // Unlike the icon builders, this one never hands back null here: a miss gives a sprite of size
  // zero, which can still be added to a parent.
  auto empty = util().createSpriteBySpriteFrameName("missing.png");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->getContentSize(), (engine::Size{}));
  EXPECT_EQ(log.count("dont have resouce of this quality in folder ccbResources!!!"), 2);
}

TEST_F(ToolkitIconsTest, StarsSideBySide) {
  addFrame("star_small.png", 28, 24);
  auto parent = engine::Node::create();
  util().createFiveStar(parent.get(), 3, 0.5f);
  ASSERT_EQ(parent->getChildrenCount(), 3u);
  for (int i = 0; i < 3; ++i) {
    // The step is the width of the star frame and the height is half of its 24, so the three stars
    // stand at x 0, 28 and 56.
    EXPECT_EQ(parent->getChildren()[i]->getPosition(), (engine::Vec2{28.f * i, 12})) << i;
  }
  // The scale goes on the parent, not on the stars, which is why the positions above are those of
  // full-sized stars.
  EXPECT_FLOAT_EQ(parent->getScale(), 0.5f);
}

TEST_F(ToolkitIconsTest, SkillIconsWithTheirRingAndGreyWhenNotUsable) {
  addFrame("skill_fire.png", 60, 60);
  addFrame("pin3_3.png", 70, 70);
  addFrame("frame1_3.png", 70, 70);
  const json row = {{"skill_icon", "skill_fire"}, {"skill_quality", 2}};
  auto usable = util().createSkillIconByCfg(row);
  ASSERT_TRUE(usable);
  ASSERT_TRUE(usable->getChildByTag(1));
  // The child with tag 1 lies behind the icon because of its negative order; the one with tag 2 is
  // the quality frame, where skill_quality 2 gives "frame1_3.png", one number higher.
  EXPECT_EQ(usable->getChildByTag(1)->getZOrder(), -1);
  EXPECT_TRUE(shows(usable->getChildByTag(2).get(), "frame1_3.png"));
  EXPECT_EQ(usable->getColor(), engine::colors::white);
  // The second argument marks the skill as not usable. Icon and frame are checked apart because
  // the grey has to be set on the child as well as on its parent.
  auto locked = util().createSkillIconByCfg(row, 1);
  EXPECT_EQ(locked->getColor(), (engine::Color3B{151, 151, 151}));
  EXPECT_EQ(locked->getChildByTag(2)->getColor(), (engine::Color3B{151, 151, 151}));
  EXPECT_FALSE(util().createSkillIconByCfg({{"skill_icon", "skill_none"}}));
}

TEST_F(ToolkitIconsTest, ScreenshotNeedsARunningScene) {
  auto shot = util().createScreenShoot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->getTexture()->contentSize(), (engine::Size{960, 640}));
  EXPECT_EQ(shot->getTexture()->pixelFormat(), engine::PixelFormat::RGB565);

  // The second context shares all services of the first except the director. That one has never
  // been given a scene, so there is nothing to draw and the result is null.
  engine::Director bare;
  game::AppContext other{{bare, eng.files, eng.prefs, eng.settings, eng.audio, eng.textures, eng.frames, eng.bridge}};
  EXPECT_FALSE(other.game_util->createScreenShoot());
}

TEST_F(ToolkitIconsTest, MaskedSpriteShowsThePictureWhereTheMaskIsOpaque) {
  // The masked sprite is made by drawing, so the director needs a renderer during the call; this
  // one draws to memory.
  engine::OffscreenRenderer out{96, 64};
  eng.director.setRenderer(&out);
  auto maskTex = std::make_shared<engine::Texture>(40, 40);
  // The left 20 of the 40 columns are opaque, which puts the edge of the mask at x 20.
  SDL_Rect opaque{0, 0, 20, 40};
  SDL_FillRect(maskTex->surface(), &opaque, 0xffffffffu);
  // The pixels were written straight to the surface, so the texture has to be told that they
  // changed before it is drawn.
  maskTex->markDirty();
  auto pictureTex = std::make_shared<engine::Texture>(40, 40);
  SDL_FillRect(pictureTex->surface(), nullptr, 0xff2080ffu);
  pictureTex->markDirty();

  auto masked = util().createMaskedSprite(engine::Sprite::createWithTexture(pictureTex),
                                          engine::Sprite::createWithTexture(maskTex));
  // Taken off before the assertion, which may leave the test early: the renderer is a local object
  // and the director must not keep a pointer to it after the test ends.
  eng.director.setRenderer(nullptr);
  ASSERT_TRUE(masked);
  EXPECT_EQ(masked->getPosition(), (engine::Vec2{20, 20}));
  SDL_Surface* s = masked->getTexture()->surface();
  // The pitch is the length of a row in bytes and may include padding, so it is divided by the
  // four bytes of a pixel to step from row to row.
  auto at = [&](int x, int y) { return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x]; };
  EXPECT_EQ(at(5, 20), 0xff2080ffu) << "the picture where the mask is opaque";
  // The top byte of a pixel is its alpha. Column 35 lies well inside the transparent half and
  // column 5 well inside the opaque one, so the edge at 20 has no influence.
  EXPECT_EQ(at(35, 20) >> 24, 0u) << "nothing where the mask is transparent";
  // Without a picture there is nothing to mask, and the call returns null.
  EXPECT_FALSE(util().createMaskedSprite(nullptr, engine::Sprite::create()));
}

}  // namespace
}  // namespace game_test
