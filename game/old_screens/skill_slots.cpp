/*
 * Maps a formation skill slot to what is drawn and to the message a touch sends. Both functions
 * give nothing for an empty slot, so callers test the result before using it.
 */
#include "game/old_screens/skill_slots.h"

namespace game::old_screens {

using json = nlohmann::json;

std::optional<ShownSkill> shownSkill(const formation::SkillSlot& slot) {
  if (slot.empty) return std::nullopt;
  return ShownSkill{slot.shown(), slot.locked() ? kLockedSkillTint : kOpenSkillTint};
}

std::optional<std::pair<std::string, json>> skillPopMessage(const formation::SkillSlot& slot, SkillTouchScreen screen) {
  if (slot.empty) return std::nullopt;
  auto single = [](const std::string& id, int type) {
    return std::make_pair(std::string("skill_details_pop"), json{{"skill_id", id}, {"skill_open_type", type}});
  };
  auto both = [&](int type) {
    return std::make_pair(std::string("skill_details_pop_2"),
                          json{{"skill_id_1", slot.first}, {"skill_id_2", slot.second}, {"skill_open_type", type}});
  };
  // The screen matters in state 0 alone: the character tab opens the first skill by itself, the
  // captain exchange shows both. The open type passed on equals the state.
  switch (slot.state) {
    case 0: return screen == SkillTouchScreen::heroCharacterTab ? single(slot.first, 0) : both(0);
    case 1: return both(1);
    case 2: return single(slot.second, 2);
    default: return std::nullopt;
  }
}

}  // namespace game::old_screens
