// The hero growth methods against requests the hero screens never send: item counts, roll
// counts and modes that are no whole numbers or lie outside their choices. Each is refused with
// the player unchanged; the level-up and the roll the screens do send still pass.
#include <gtest/gtest.h>

#include "tests/realm/hostile_rows.h"

namespace {

// Has to be a card the sample player owns: the control roll at the end of the table succeeds only
// with it, and the refusals about counts and modes would otherwise risk meeting error_card first.
constexpr const char* kCard = "1011-261201080000-a00000";

// Rows don't build on each other, since the client resets the world before each one, so they can
// be reordered or added freely.
TEST(HeroHostile, RequestsTheScreensNeverSendAreRefusedWithThePlayerUnchanged) {
  // Holds the card alone, so a row can leave out count or strengthen_id and show which missing
  // parameter is refused.
  const realm::Params roll = {{"card_id", kCard}};
  // Takes p by value, so each row extends its own copy and roll stays as it is for the next.
  auto with = [](realm::Params p, realm::Params more) {
    for (auto& [k, v] : more) p.emplace(k, v);
    return p;
  };
  // The status picks the path: "0" runs the row as a control, whose message is not compared, and
  // anything else as a refusal. Counts of 2 and 11 are both refused but with different statuses,
  // error_count and error_param, so keep both rows. "45_0_0_0" is well formed with four parts, so
  // it gets as far as the stock check, while "1_0_0" fails on its shape.
  rc_test::expect_hostile_rows({
      {"an item count of 1.5", nullptr, "cards.strengthen", {{"master", kCard}, {"item_count", "1.5_0_0_0"}},
       "error_item", "材料数量错误"},
      {"an item count below 0", nullptr, "cards.strengthen", {{"master", kCard}, {"item_count", "-1_0_0_0"}},
       "error_item", "材料数量错误"},
      {"an overflowing item count", nullptr, "cards.strengthen", {{"master", kCard}, {"item_count", "1e300_0_0_0"}},
       "error_item", "材料数量错误"},
      {"three item counts", nullptr, "cards.strengthen", {{"master", kCard}, {"item_count", "1_0_0"}}, "error_item",
       "材料数量错误"},
      {"a roll count of words", nullptr, "strengthen.strengthen", with(roll, {{"count", "one"}, {"strengthen_id", "1"}}),
       "error_param", "参数错误：count"},
      {"a roll count of 2", nullptr, "strengthen.strengthen", with(roll, {{"count", "2"}, {"strengthen_id", "1"}}),
       "error_count", "次数错误"},
      {"a roll count of 11", nullptr, "strengthen.strengthen", with(roll, {{"count", "11"}, {"strengthen_id", "1"}}),
       "error_param", "参数错误：count"},
      {"a roll mode of 4", nullptr, "strengthen.strengthen", with(roll, {{"count", "1"}, {"strengthen_id", "4"}}),
       "error_param", "参数错误：strengthen_id"},
      {"a roll without its mode", nullptr, "strengthen.strengthen", with(roll, {{"count", "1"}}), "error_param",
       "参数错误：strengthen_id"},
      {"more experience items than owned", nullptr, "cards.strengthen", {{"master", kCard}, {"item_count", "45_0_0_0"}},
       "error_item", "材料不足"},
      {"a level-up of a card not owned", nullptr, "cards.strengthen", {{"master", "nobody"}, {"item_count", "1_0_0_0"}},
       "error_card", "卡牌不存在"},
      {"a team card fed to another", nullptr, "cards.level_up",
       {{"master", kCard}, {"materials", "1020-261202080001-a00001"}}, "error_material", "已上阵的角色不能作为材料"},
      {"the master fed to itself", nullptr, "cards.level_up", {{"master", kCard}, {"materials", kCard}}, "error_material",
       "材料错误"},
      {"a roll of a card not owned", nullptr, "strengthen.strengthen",
       {{"card_id", "nobody"}, {"count", "1"}, {"strengthen_id", "1"}}, "error_card", "卡牌不存在"},
      {"control: one roll spelt 1.0", nullptr, "strengthen.strengthen",
       with(roll, {{"count", "1.0"}, {"strengthen_id", "1"}}), "0", ""},
  });
}

}  // namespace
