/*
 * Plays the defeat sound and turns three buttons into ways out of the rob loss. robLoseMessage is
 * handed to loadLayout to name each button's message, and Control acts on that name: "back" goes
 * to the parent screen as "goback", the others open a screen.
 */
#include "game/ui/battle_over/rob_result/battle_lose/battle_lose.h"

#include "game/context.h"
#include "game/game_sound.h"
#include "game/like_oo/make_screen.h"

namespace game::ui::battle_over_rob_result_battle_lose {

std::optional<MsgKey> robLoseMessage(int tag) {
  switch (tag) {
    case 12:
      return MsgKey("back");
    case 8:
      return MsgKey("gotoFormation");
    case 9:
      return MsgKey("gotoActivity");
    default:
      // An unlisted tag yields no message.
      return std::nullopt;
  }
}

void View::onCreate() { loadLayout(kLayout, "onMainBtnClick", robLoseMessage); }

void View::onEnter() { ctx().game_sound.playSound(GameSound::effect().at("battle_fail")); }

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == "back") {
    updateMsg("goback", nullptr, "parent");
  } else if (msg == "gotoFormation") {
    openView("game_formation");
  } else if (msg == "gotoActivity") {
    openView("game_activity.game_activity_scene");
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::battle_over_rob_result_battle_lose
