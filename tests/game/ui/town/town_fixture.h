// The town's tests: a fresh context whose request layer the test answers, the shipped layouts
// and generated art on the search path, the town's config rows, a player at a chosen level,
// and pop-up stand-ins for the screens the town opens (they open over the town, so one town
// serves a whole table of cases). The town's map hooks are recorded by the view below.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/label_ttf.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/like_oo/make_screen.h"
#include "game/ui/game_main_scene/game_main_scene.h"
#include "tests/game/login_road_fixture.h"

namespace game_test {

namespace town = game::ui::game_main_scene;

// The town's view with its map hooks recorded ("goto 5", "npc 5 1", "guide").
class RecordingTownView : public town::View {
 public:
  explicit RecordingTownView(std::vector<std::string>* calls) : calls_(calls) {}
  void gotoBuilding(int building) override { calls_->push_back("goto " + std::to_string(building)); }
  void refreshNPCStatus(int building, int status) override {
    calls_->push_back("npc " + std::to_string(building) + " " + std::to_string(status));
  }
  void checkGuide() override { calls_->push_back("guide"); }

 private:
  std::vector<std::string>* calls_;
};

class TownFixture : public LoginRoadFixture {
 protected:
  TownFixture() {
    auto* calls = &mapCalls;
    ctx->framework.registry.add("game_main_scene",
                                game::ScreenFactory{[] { return game::newObject<town::Model>(); },
                                                    [] { return game::newObject<town::Control>(); },
                                                    [calls] { return game::newObject<RecordingTownView>(calls); }});
    writeConfigs({{"main_city", {{"1", {{"n3", {20, 10, 1, 10}}, {"n4", {30, 12, 0, 1}}, {"n5", {12, 8, 1, 8}},
                                         {"n6", {24, 6, 0, 10}}, {"n7", {34, 8, 0, 20}}, {"n8", {16, 14, 1, 10}}}}}},
                  {"city_npc", {{"1", {{"n3", {640, 420, 1}}}}}},
                  {"player_run", {{"1", {{"n1", {26, 18}}}}}},
                  {"active", {{"1001", {{"is_active", 1}}}, {"1003", {{"is_active", 3}}}, {"1004", {{"is_active", "3"}}}}}});
    setPlayer(12);
  }

  // The player record: level and the money fields the top bar shows.
  void setPlayer(int level, json extra = json::object()) {
    json status = {{"uid", "10001"}, {"show_name", "机甲新兵"}, {"level", level}, {"money", 30000}, {"coin", 520},
                   {"exp", 340}, {"action_point", 80}, {"action_point_max", 100}, {"head_icon", 1}};
    status.update(extra);
    ctx->game_data->setUserStatusDataByJsonData(status);
  }

  // Opens the town with these parameters and answers its "user_npc_info" (requests left
  // unanswered before are dropped).
  void openTown(game::ScreenParamsPtr params = nullptr, json npcs = json::array()) {
    fake->pending.clear();
    open("game_main_scene", std::move(params));
    ASSERT_TRUE(pendingIs("user_npc_info"));
    reply({{"npcs", npcs}});
    ASSERT_EQ(rootName(), "game_main_scene");
  }
  town::Control& control() { return static_cast<town::Control&>(*root()); }
  town::Model& model() { return static_cast<town::Model&>(*root()->m_model); }
  RecordingTownView& view() { return static_cast<RecordingTownView&>(*root()->m_view); }

  // Whether a text shows anywhere in the running scene (the floating tips sit there).
  bool sceneShows(const std::string& text) {
    std::function<bool(const engine::Node&)> walk = [&](const engine::Node& n) {
      if (auto* label = dynamic_cast<const engine::LabelTTF*>(&n); label && label->getString() == text) return true;
      for (const auto& child : n.getChildren()) {
        if (walk(*child)) return true;
      }
      return false;
    };
    engine::Scene* scene = eng.director.getRunningScene();
    return scene && walk(*scene);
  }

  // Answers every pending "main_page" with this data.
  void answerMainPages(const json& data) {
    while (pendingIs("main_page")) reply(data);
  }

  std::vector<std::string> mapCalls;
};

}  // namespace game_test
