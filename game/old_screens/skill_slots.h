// The skill slots of the older screens: which skill a `SkillSlot` shows and in what tint (state 0
// the first skill greyed, 1 the first, 2 the upgraded one, white), and which skill pop a touch on
// it opens, which differs by screen:
// - the hero scene's character tab: 0 the single pop for the first skill (open type 0), 1 the
//   double pop (1), 2 the single pop for the upgraded skill (2);
// - the captain exchange scene: 0 and 1 the double pop with open type 0 or 1, 2 as above.
// Any other state opens nothing; an empty slot shows nothing.
#pragma once
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "game/formation/formation_rules.h"

namespace game::old_screens {

inline constexpr engine::Color3B kLockedSkillTint{125, 125, 125};
inline constexpr engine::Color3B kOpenSkillTint{255, 255, 255};

struct ShownSkill {
  std::string id;
  engine::Color3B tint;
};
// The skill a slot shows; nothing for an empty slot.
std::optional<ShownSkill> shownSkill(const formation::SkillSlot& slot);

enum class SkillTouchScreen { heroCharacterTab, captainExchange };
// The message ("skill_details_pop" or "skill_details_pop_2") and its data; nothing for an empty
// slot or another state.
std::optional<std::pair<std::string, nlohmann::json>> skillPopMessage(const formation::SkillSlot& slot, SkillTouchScreen screen);

}  // namespace game::old_screens
