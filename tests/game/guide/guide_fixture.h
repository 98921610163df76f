// A context with a root screen, a recording request layer and small tutorial tables: guide rows
// of team 1 for pointer steps (5, 10, 12, 100), dialogue steps (20 with lines, 21 without
// dramas, 30 whose drama ends on board 3) and reported steps; dramas with boards 0 to 3.
#pragma once
#include <memory>
#include <string>

#include "game/game_data.h"
#include "game/guide/game_guide_controller.h"
#include "tests/game/game_fixture.h"

namespace game_test {

inline json guideTables() {
  json guide = {{"1",
                 {{"5", {{"id", 5}}},
                  {"10", {{"id", 10}}},
                  {"12", {{"id", 12}}},
                  {"100", {{"id", 100}, {"npc_id", 5}}},
                  {"20", {{"id", 20}, {"drama", {"d20"}}}},
                  {"21", {{"id", 21}}},
                  {"30", {{"id", 30}, {"drama", {"d30"}}}},
                  {"40", {{"id", 40}, {"drama", {"d40"}}}},
                  {"98", {{"id", 98}, {"mission_name", "任务"}, {"board_action", {1, 1, 1}}}}}}};
  json drama = {
      {"d20", {{"mission_board", 0}, {"drama_detail", {{"第一句", "雷娜", "1001", 0}, {"第二句", "", "-1", 1}}}}},
      {"d30", {{"mission_board", 3}, {"mission_title", "乘胜追击"}, {"drama_detail", {{"一句", "雷娜", "1001", 0}}}}},
      {"d40", {{"mission_board", 2}, {"drama_detail", {{"一句", "雷娜", "1001", 0}}}}},
  };
  return {{"guide", guide}, {"drama", drama}};
}

class GuideFixture : public GameFixture {
 protected:
  GuideFixture() {
    writeConfigs(guideTables());
    requests = std::make_shared<FakeRequests>();
    ctx->network = requests;
    addScreen("scene_a", {});
    open("scene_a");
    frame();
  }

  game::GameGuideController& guide() { return ctx->game_guide_controller; }
  // The server's step map of the player record.
  void serverSteps(json steps) { ctx->game_data->setUserStatusDataByJsonData({{"guide", std::move(steps)}}); }
  size_t count(const char* view) { return instances(view).size(); }

  // A pointer step's parameters on a fresh node of the root screen, counting the continuation.
  game::ScreenParamsPtr pointerParams(int* calls) {
    auto node = std::make_shared<engine::Node>();
    node->setContentSize({100, 50});
    node->setPosition(200, 200);
    root()->getRootWin()->addChild(node);
    return game::guideParams(node, [calls] { ++*calls; });
  }

  std::shared_ptr<FakeRequests> requests;
};

}  // namespace game_test
