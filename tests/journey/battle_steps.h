// Journey steps over the battle screen, for every journey that fights on its way: the open
// battle played on auto, each wave skipped once its countdown is over, dialogues touched
// through, until one of the given result screens shows; and a fight's requests sent as the
// battle screen sends them, for journeys that only need a fight's result.
#pragma once
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/shared/request_layer.h"
#include "game/ui/battle/battle.h"
#include "game/ui/battle/skill_bar.h"
#include "tests/journey/journey_runner.h"

namespace journey {

inline constexpr int kBattleAutoTag = 5000;
inline constexpr int kBattleSkipTag = 6000;

inline game::ui::battle::Control* battleControl(Journey& j) {
  return dynamic_cast<game::ui::battle::Control*>(j.control("battle").get());
}

// A touch in the middle of the screen, which moves a story dialogue on.
inline void touchDialogue(Journey& j) {
  engine::TouchDispatcher& t = j.ctx().engine.director.getTouchDispatcher();
  t.touchBegan(1, {480, 400});
  t.touchEnded(1, {480, 400});
}

// Casts the first combiner skill of the open battle that is ready (a new player's battle has no
// auto button); true when one was touched.
inline bool castReadySkill(Journey& j) {
  auto* c = battleControl(j);
  if (!c || !c->view() || !c->view()->skillView()) return false;
  for (int i = 1; i <= 4; ++i) {
    const game::ui::battle::skill_node* b = c->view()->skillView()->button(i);
    if (b && b->status() == 1 && j.tap(b->getRootNode())) return true;
  }
  return false;
}

// Plays the open battle to its end; the name of the result pop that showed, or "" when none of
// `results` showed within `frames` frames.
inline std::string fightToResult(Journey& j, std::initializer_list<const char*> results, int frames = 30000) {
  auto shown = [&]() -> std::string {
    for (const char* r : results)
      if (j.hasPop(r)) return r;
    return "";
  };
  bool autoPressed = false;
  j.waitFor([&] { return !shown().empty(); }, frames, "a result screen", [&] {
    if (j.hasPop("guide/drama_dialog_pop") && j.frames() % 20 == 0) touchDialogue(j);
    auto* c = battleControl(j);
    if (j.screen() != "battle" || !c || !c->loop()) return;
    auto* loop = c->loop();
    if (!autoPressed && c->view() && c->view()->m_func_layer && c->view()->m_func_layer->isVisible()) {
      autoPressed = true;
      if (!loop->autoBattle()) j.press("battle", kBattleAutoTag);
    }
    if (loop->status() >= 3 && loop->status() <= 9 && loop->countdown() == 0 && !c->model().m_battle->skip_battle &&
        j.frames() % 10 == 0) {
      j.press("battle", kBattleSkipTag);
    }
  });
  return shown();
}

// Plays a new account's scripted first battle: its dialogues touched through, the guided
// combiner button tapped for real, on to the loading screen and the town. False when a step
// did not come.
inline bool playFirstBattle(Journey& j) {
  auto* c = battleControl(j);
  if (!c || !c->loop()) return false;
  auto dialogues = [&] {
    if (j.hasPop("guide/drama_dialog_pop") && j.frames() % 20 == 0) touchDialogue(j);
  };
  if (!j.waitFor([&] { return j.hasPop("guide/guide_dialog_pop"); }, 12000, "the guided combiner button", dialogues))
    return false;
  for (int i = 0; i < 30; ++i) j.frame();
  auto* view = c->view();
  if (!view || !view->skillView() || !j.tap(view->skillView()->getFirstSkillNode())) return false;
  return j.waitFor([&] { return j.screen() == "game_main_scene"; }, 15000, "the town after the first battle",
                   dialogues);
}

// Sends a request as the game's screens do (a fight's start or end by its request key); the
// reply's data, or nothing when it failed.
inline std::optional<nlohmann::json> send(Journey& j, const std::string& key, const nlohmann::json& params) {
  game::AppContext& ctx = j.ctx();
  auto data = std::make_shared<std::optional<nlohmann::json>>();
  auto failed = std::make_shared<bool>(false);
  ctx.network->sendHttpRequest(
      [data, failed](const std::string&, const host::util_json& reply, int code, const std::string&, const std::string&) {
        if (code == game::kNetOk && reply) *data = engine::loose::field(reply.value(), "data");
        else *failed = true;
      },
      *ctx.game_url->getUrlForKey(key), "GET", params, key, game::kLoadingSmall, true);
  j.waitFor([&] { return data->has_value() || *failed; }, 600, key);
  return *data;
}

}  // namespace journey
