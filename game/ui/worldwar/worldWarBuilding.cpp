/*
 * Builds a map node whose state icons are all created once, hidden, and afterwards only switched
 * on or off. The children are found by tag instead of being kept in members, so creation,
 * `setIcons` and the queries share nothing but the tag constants. A child that could not be
 * created is skipped by each of them.
 */
#include "game/ui/worldwar/worldWarBuilding.h"

#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui::worldwar {

namespace {

constexpr const char* kFlags[3] = {"guozhan_weiqizi.png", "guozhan_shuqizi.png", "guozhan_wuqizi.png"};
constexpr engine::Vec2 kFlagOffset{-15, 30};
constexpr float kFireScale = 0.5f;

// A child that was never created counts as not shown, so the queries need no test of their own.
bool shown(const engine::Node& node, int tag) {
  engine::NodePtr child = node.getChildByTag(tag);
  return child && child->isVisible();
}

}  // namespace

std::shared_ptr<engine::Sprite> frameSprite(engine::SpriteFrameCache& frames, const std::string& name) {
  engine::SpriteFramePtr frame = frames.spriteFrameByName(name);
  return frame ? engine::Sprite::createWithSpriteFrame(std::move(frame)) : nullptr;
}

std::shared_ptr<WorldWarBuilding> WorldWarBuilding::create(engine::SpriteFrameCache& frames) {
  auto node = std::make_shared<WorldWarBuilding>();
  for (int n = 0; n < 3; ++n) {
    if (engine::SpritePtr flag = frameSprite(frames, kFlags[n])) {
      flag->setPosition(kFlagOffset);
      flag->setVisible(false);
      node->addChild(flag, 0, kFlagTags[n]);
    }
  }
  if (engine::SpritePtr fight = frameSprite(frames, "guozhan_fight.png")) {
    fight->setVisible(false);
    node->addChild(fight, 0, kFightTag);
  }
  if (auto fire = host::qxAnimNode::create("huo.swf.sam", 0, "huo.plist")) {
    fire->setScale(kFireScale);
    // The handler receives the name of the section that ended and plays it again, which keeps the
    // fire looping. It is registered before the first `playSection`.
    fire->registerScriptTapHandler([](host::qxAnimNode& anim, int, const std::string& ended) { anim.playSection(ended); });
    fire->playSection("daiji");
    fire->setVisible(false);
    node->addChild(fire, 0, kFireTag);
  }
  return node;
}

void WorldWarBuilding::setIcons(int country, bool canFight, int status) {
  for (int n = 1; n <= 3; ++n) {
    // Every flag is set on each call, so a change of owner also hides the previous flag; country 0
    // hides all three.
    if (engine::NodePtr flag = getChildByTag(kFlagTags[n - 1])) flag->setVisible(country == n);
  }
  if (engine::NodePtr fight = getChildByTag(kFightTag)) fight->setVisible(canFight);
  if (engine::NodePtr fire = getChildByTag(kFireTag)) fire->setVisible(status == 1);
}

bool WorldWarBuilding::flagShown(int nation) const {
  // The range is tested first because it guards the index into the three tags.
  return nation >= 1 && nation <= 3 && shown(*this, kFlagTags[nation - 1]);
}
bool WorldWarBuilding::fightShown() const { return shown(*this, kFightTag); }
bool WorldWarBuilding::fireShown() const { return shown(*this, kFireTag); }

}  // namespace game::ui::worldwar
