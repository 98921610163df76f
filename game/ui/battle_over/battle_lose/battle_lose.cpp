/*
 * Shows the defeat screen and turns its buttons into ways on. A pressed tag becomes a named
 * message in `loseMessage`, which `loadLayout` binds to the buttons; the control then either
 * passes a request to "parent" or opens another view.
 */
#include "game/ui/battle_over/battle_lose/battle_lose.h"

#include "game/context.h"
#include "game/game_sound.h"
#include "game/like_oo/make_screen.h"

namespace game::ui::battle_over_battle_lose {

std::optional<MsgKey> loseMessage(int tag) {
  switch (tag) {
    case kAgainTag:
      return MsgKey("battle_again");
    case kBackTag:
      return MsgKey("back");
    case kFormationTag:
      return MsgKey("gotoFormation");
    case kActivityTag:
      return MsgKey("gotoActivity");
    default:
      return std::nullopt;
  }
}

void View::onCreate() { loadLayout(kLayout, "onMainBtnClick", loseMessage); }

void View::onEnter() {
  ctx().game_sound.playSound(GameSound::effect().at("battle_fail"));
  // If the layout did not load, `member` gives null and the animation is skipped, while the sound
  // has already been started.
  battle_over::BattleCommon(ctx()).playLoseAnim(member("anim_layer"));
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == "battle_again") {
    updateMsg("combat_again", nullptr, "parent");
  } else if (msg == "back") {
    updateMsg("goback", nullptr, "parent");
  } else if (msg == "gotoFormation") {
    openView("game_formation");
  } else if (msg == "gotoActivity") {
    openView("game_activity.game_activity_scene");
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::battle_over_battle_lose
