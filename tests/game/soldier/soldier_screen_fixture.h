// The soldier screens over the real framework with the sample player: the formation screens'
// fixture (the realm's config tables, the store, a request layer answered by the test, real
// touches) with the soldier rows of the realm's config.d/ and the soldier part of the sample
// player merged in, and helpers to open the workshop and its pops.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture.h"
#include "tests/game/formation/formation_screen_fixture.h"

namespace game_test {

inline void mergeJson(json& into, const json& part) {
  if (into.is_object() && part.is_object()) {
    for (auto it = part.begin(); it != part.end(); ++it) mergeJson(into[it.key()], *it);
  } else {
    into = part;
  }
}

class SoldierScreens : public FormationScreens {
 protected:
  SoldierScreens() {
    namespace fs = std::filesystem;
    const fs::path parts = fs::path(RC_SOURCE_DIR) / "realm/data/config.d";
    for (const auto& table : fs::directory_iterator(parts)) {
      const std::string name = table.path().filename().string();
      std::ifstream base(eng.dir.file("writable/config/" + name + ".config"));
      json merged = json::parse(base);
      for (const auto& part : fs::directory_iterator(table.path())) {
        std::ifstream in(part.path());
        mergeJson(merged, json::parse(in));
      }
      writeConfig(name, merged);
    }
    std::ifstream in(std::string(RC_SOURCE_DIR) + "/realm/data/players/10001.d/soldier.json");
    mergeJson(player, json::parse(in));
    EXPECT_TRUE(store().updateCardsOpenByJsonData(player["cards_open"]));
    // The bar's frames (the generated atlases are not in the test's files).
    for (const char* name : {"progress_bg_exp_2.png", "progress_bar_exp_2.png"}) {
      eng.frames.addSpriteFrame(engine::SpriteFrame::create(std::make_shared<engine::Texture>(100, 10)), name);
    }
  }

  // The user_status field set in the store.
  void setStatus(const std::string& key, json value) {
    json status = player["user_status"];
    status[key] = std::move(value);
    player["user_status"] = status;
    store().setUserStatusDataByJsonData(status);
  }
  // Opens the workshop and answers its index.
  void openWorkshop(json index = {{"cmdr_energy_max", 30}, {"cmdr_energy_update_left", 125}, {"protect_expire", 0}}) {
    open("soldier");
    EXPECT_EQ(sent("commander.index"), 1);
    answer(index);
    frames(3);
  }
  const json& paramsOf(int index) { return requests->pending.at(static_cast<size_t>(index)).params; }
};

}  // namespace game_test
