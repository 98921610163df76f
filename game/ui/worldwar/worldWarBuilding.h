// The icons of one city on the nation-war map: an empty node at the city's layer position with
// five children by tag, the flags of nations 1, 2 and 3 (tags 1 to 3, at (-15, 30) from the
// node), the fight mark (tag 4, at the node) and the fire (tag 5, the section animation "huo"
// playing "daiji" over and over, scale 0.5, at the node). All start hidden; `setIcons` shows
// the flag of the city's nation (none for a city of no nation), the fight mark for a city that
// can be attacked and the fire for a city whose battle is on (status 1).
//
// The frames come from the sheet "world_war/ui_world_war.plist", which the map loads first. A
// missing frame or animation leaves that child out; `setIcons` then has nothing to show there.
#pragma once
#include <memory>
#include <string>

#include "engine/core/node.h"

namespace engine {
class Sprite;
class SpriteFrameCache;
}  // namespace engine

namespace game::ui::worldwar {

// A sprite of a frame of the cache, or nothing when the frame is not there.
std::shared_ptr<engine::Sprite> frameSprite(engine::SpriteFrameCache& frames, const std::string& name);

class WorldWarBuilding : public engine::Node {
 public:
  static constexpr int kFlagTags[3] = {1, 2, 3};
  static constexpr int kFightTag = 4;
  static constexpr int kFireTag = 5;

  // `createBuildingNode` with its icons (`createBuildingIcon`).
  static std::shared_ptr<WorldWarBuilding> create(engine::SpriteFrameCache& frames);

  // `RefreshIcon` for this city.
  void setIcons(int country, bool canFight, int status);

  bool flagShown(int nation) const;
  bool fightShown() const;
  bool fireShown() const;
};

}  // namespace game::ui::worldwar
