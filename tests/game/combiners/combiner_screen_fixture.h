// The combiner screens over the real framework with the sample player: the formation screens'
// fixture (the realm's configs, the store, a request layer answered by the test, real touches)
// with the combiners' part of the sample player merged into the store.
#pragma once
#include <fstream>
#include <string>

#include "engine/platform/loose.h"
#include "tests/game/formation/formation_screen_fixture.h"

namespace game_test {

class CombinerScreens : public FormationScreens {
 protected:
  CombinerScreens() {
    std::ifstream in(std::string(RC_SOURCE_DIR) + "/realm/data/players/10001.d/combiners.json");
    const json part = json::parse(in);
    player["cards_open"]["combiner"] = part["cards_open"]["combiner"];
    player["cards_open"]["combiner_in_use"] = part["cards_open"]["combiner_in_use"];
    for (auto it = part["cards_open"]["items"].begin(); it != part["cards_open"]["items"].end(); ++it) {
      player["cards_open"]["items"][it.key()] = *it;
    }
    EXPECT_TRUE(store().updateCardsOpenByJsonData(player["cards_open"]));
  }
  void setStatus(const char* key, json value) {
    json status = player["user_status"];
    status[key] = value;
    player["user_status"] = status;
    store().setUserStatusDataByJsonData(status);
  }
  void setGuide(int step) {
    json guide = player["user_status"].value("guide", json::object());
    guide["1"] = step;
    setStatus("guide", guide);
    ctx->game_guide_controller.init();
  }
  void setItem(const std::string& id, double count) { (*store().getItemsData())[id] = json::array({count}); }
  std::string paramOf(int index, const std::string& name) {
    const json& params = requests->pending.at(static_cast<std::size_t>(index)).params;
    return params.contains(name) ? engine::loose::idText(params[name]).value_or("") : "";
  }
  template <class V>
  std::shared_ptr<V> viewOf(const std::string& name) {
    auto c = screen(name);
    return c ? std::dynamic_pointer_cast<V>(c->m_view) : nullptr;
  }
  std::string text(const std::string& view, const std::string& name) {
    auto l = std::dynamic_pointer_cast<engine::LabelTTF>(member(view, name));
    return l ? l->getString() : "<none>";
  }
};

}  // namespace game_test
