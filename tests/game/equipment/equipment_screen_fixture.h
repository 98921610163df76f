// The equipment pops over the real framework with the sample player: the formation screens'
// fixture with the equipment part of the sample player (realm/data/players/10001.d/equip.json)
// merged into the store, the tutorial rows of the enhancement steps, and a test pop "opener"
// that journals what the pops report.
#pragma once
#include <fstream>
#include <string>

#include "engine/platform/loose.h"
#include "game/guide/game_guide_controller.h"
#include "tests/game/formation/formation_screen_fixture.h"

namespace game_test {

class EquipScreens : public FormationScreens {
 protected:
  EquipScreens() {
    std::ifstream in(std::string(RC_SOURCE_DIR) + "/realm/data/players/10001.d/equip.json");
    const json part = json::parse(in);
    json& equips = *store().getEquipData();
    for (auto it = part["cards_open"]["equip"].begin(); it != part["cards_open"]["equip"].end(); ++it) {
      json record = equips.contains(it.key()) ? equips[it.key()] : json::object();
      record.update(*it);
      equips[it.key()] = record;
    }
    std::ifstream g(eng.dir.file("writable/config/guide.config"));
    json guide = json::parse(g);
    for (int step : {1011, 1013}) guide["1"][std::to_string(step)] = {{"id", step}};
    std::ofstream(eng.dir.file("writable/config/guide.config"), std::ios::trunc) << guide.dump();
    ctx->config.deleteConfigData("guide");
    addScreen("opener", popSpec());
    open("opener");
    frames(1);
  }

  json& piece(const std::string& id) { return (*store().getEquipData())[id]; }
  void setStatus(const std::string& key, const json& value) {
    json status = *store().getUserStatusData();
    status[key] = value;
    store().setUserStatusDataByJsonData(status);
  }
  void reach(int step) {
    setStatus("guide", {{"1", step}});
    ctx->game_guide_controller.setGuideData(1, step);
  }
  // Whether the journal holds a line with the text.
  bool journaled(const std::string& text) {
    for (const auto& line : journal) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::string labelText(const engine::NodePtr& n) {
    auto l = std::dynamic_pointer_cast<engine::LabelTTF>(n);
    return l ? l->getString() : "<none>";
  }
  std::string labelOf(const std::string& view, const std::string& name) { return labelText(member(view, name)); }
  bool shown(const std::string& view, const std::string& name) {
    auto n = member(view, name);
    return n && n->isVisible();
  }
  std::string paramOf(int index, const std::string& name) {
    const json& params = requests->pending.at(static_cast<size_t>(index)).params;
    return params.contains(name) ? engine::loose::idText(params[name]).value_or("") : "";
  }
  void closeAllOf(const std::string& view) {
    while (auto c = screen(view)) {
      c->closeView();
      frames(1);
    }
  }
};

}  // namespace game_test
