// The town as main-page listener: the online reward countdown and the red dots. The story
// quests join here once the quest machine is in the game.
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/ui/game_main_scene/game_main_scene.h"

namespace game::ui::game_main_scene {

void Control::updateDataByMainPage(const json& data) {
  View* v = view();
  if (!v) return;
  if (const json* online = engine::loose::find(data, "online_award_status")) v->refresh_online_reward(*online);
  v->updateRedPointData1();
}

void Control::enterQuests() {}
void Control::leaveQuests() {}
void Control::handleQuestMessage(const std::string&, const json&) {}

}  // namespace game::ui::game_main_scene
