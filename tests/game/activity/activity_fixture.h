// Set-up of the activity screen tests: the shop fixture's context with the shipped layouts and
// a recording request layer, the activity config tables (activity 1002 with a daily chapter of
// three difficulties, activity 1001 with weekday chapters) and a player at level 12 with 80
// energy and 520 diamonds on a Friday (UTC+8) of the server clock.
#pragma once
#include "game/game_data.h"
#include "tests/game/shop/shop_fixture.h"

namespace game_test {

inline constexpr double kFriday = 1798185600;
inline constexpr double kDaySeconds = 86400;

inline json activityConfigs() {
  return {
      {"active",
       {{"1001", {{"active_name", "战争学院"}, {"is_active", 1}, {"level", {20}}, {"active_chapterID", {4, 2, 3}}}},
        {"1002", {{"active_name", "Quorath遗产"}, {"is_active", 2}, {"level", {5}}, {"active_chapterID", {1}}}},
        {"1009", {{"active_name", "空"}, {"is_active", 1}, {"active_chapterID", json::array()}}}}},
      {"active_chapter",
       {{"1", {{"time_sort", 1}, {"times", 3}, {"buy", {10, 20, 50}}, {"active_detail", {1, 2, 3}}}},
        {"2", {{"time_sort", 2}, {"open", {{5, 5}}}, {"times", 2}, {"buy", {20}}, {"active_detail", {4}}}},
        {"3", {{"time_sort", 2}, {"open", {{1, 3}}}, {"times", 2}, {"active_detail", {4}}}},
        {"4", {{"time_sort", 2}, {"open", {{6, 6}}}, {"times", 4}, {"active_detail", {4}}}}}},
      {"active_detail",
       {{"1", {{"level", {5}}, {"action_point", 80}, {"combat_need", 3000}, {"image_num", 1},
               {"reward", {{4, 0, 500}, {4, 0, 600}, {4, 0, 700}, {4, 0, 800}, {4, 0, 900}}}}},
        {"2", {{"level", {10}}, {"action_point", 81}, {"combat_need", 8000}, {"image_num", 2}, {"reward", {{4, 0, 1000}}}}},
        {"3", {{"level", {13}}, {"action_point", 5}, {"combat_need", 20000}, {"image_num", 3}, {"reward", {{4, 0, 2000}}}}},
        {"4", {{"level", {1}}, {"action_point", 5}, {"image_num", 1}, {"reward", json::array()}}}}},
  };
}

class ActivityFixture : public ShopFixture {
 protected:
  ActivityFixture() {
    json tables = toolkitConfigs();
    tables.update(activityConfigs());
    writeConfigs(tables);
    addScreen("global_pop", popSpec());
    addScreen("battle", {});
    addScreen("quick_to_buy/quick_buy_item", popSpec());
    status({{"level", 12}, {"action_point", 80}, {"coin", 520}, {"server_time", kFriday}});
  }
  void status(const json& fields) {
    auto held = store().getUserStatusData();
    json s = held && held->is_object() ? *held : json::object();
    s.update(fields);
    store().setUserStatusDataByJsonData(s);
  }
  static json entry(double times, double used, double bought) {
    return {{"times", times}, {"cur_times", used}, {"cur_buy_times", bought}};
  }
};

}  // namespace game_test
