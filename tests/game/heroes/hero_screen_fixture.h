// The hero screens over the real framework with the sample player: the formation screens'
// fixture (configs, the store, a request layer answered by the test, real touches) with the
// heroes' part of the sample player merged into the store.
#pragma once
#include <fstream>
#include <string>

#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture.h"
#include "tests/game/formation/formation_screen_fixture.h"

namespace game_test {

class HeroScreens : public FormationScreens {
 protected:
  HeroScreens() {
    std::ifstream in(std::string(RC_SOURCE_DIR) + "/realm/data/players/10001.d/heroes.json");
    const json part = json::parse(in);
    for (auto it = part["cards_open"]["items"].begin(); it != part["cards_open"]["items"].end(); ++it) {
      (*store().getItemsData())[it.key()] = *it;
    }
    // The experience bars' frames (the generated atlases are not in the test's files).
    for (const char* name : {"exp_bg.png", "exp_show.png", "detail_progress_bar_1.png", "detail_progress_bar_2.png"}) {
      eng.frames.addSpriteFrame(engine::SpriteFrame::create(std::make_shared<engine::Texture>(100, 10)), name);
    }
  }
  // Sets the player's level and the tutorial step of team 1.
  void setPlayer(double level, int guideStep = 12) {
    json status = player["user_status"];
    status["level"] = level;
    status["guide"]["1"] = guideStep;
    store().setUserStatusDataByJsonData(status);
  }
  json& card(const std::string& id) { return *store().getCardDataById(id).card; }
  std::string paramOf(int index, const std::string& name) {
    const json& params = requests->pending.at(index).params;
    return params.contains(name) ? engine::loose::idText(params[name]).value_or("") : "";
  }
  void hold(engine::Vec2 at) { touches().touchBegan(1, at); }
  void release(engine::Vec2 at) { touches().touchEnded(1, at); }
};

}  // namespace game_test
