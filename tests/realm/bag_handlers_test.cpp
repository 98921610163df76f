// The bag's methods against requests its tabs never send: counts and rule ids that are no whole
// numbers, sales of cards in the team or pieces worn, syntheses past their rule. Each is refused
// with the player unchanged; the sale and synthesis the tabs do send still pass.
#include <gtest/gtest.h>

#include "realm/handlers_shop_state.h"
#include "tests/realm/hostile_rows.h"

namespace {

TEST(BagHostile, RequestsTheTabsNeverSendAreRefusedWithThePlayerUnchanged) {
  rc_test::expect_hostile_rows({
      {"a rule id of words", nullptr, "item.exchange", {{"change_id", "three"}, {"num", "1"}}, "error_param",
       "参数错误：change_id"},
      {"a count of 0", nullptr, "item.exchange", {{"change_id", "3"}, {"num", "0"}}, "error_param", "参数错误：num"},
      {"a count of 1.5", nullptr, "item.exchange", {{"change_id", "3"}, {"num", "1.5"}}, "error_param",
       "参数错误：num"},
      {"an overflowing count", nullptr, "item.exchange", {{"change_id", "3"}, {"num", "9223372036854775807"}},
       "error_param", "参数错误：num"},
      {"no count", nullptr, "item.exchange", {{"change_id", "3"}}, "error_param", "参数错误：num"},
      {"a rule that does not exist", nullptr, "item.exchange", {{"change_id", "999"}, {"num", "1"}}, "error_exchange",
       "无法合成"},
      {"a synthesis past change_time", nullptr, "item.exchange", {{"change_id", "3"}, {"num", "5"}},
       "error_exchange_time", "合成次数已达上限"},
      {"a card in the team sold", nullptr, "cards.sell", {{"cards", "1011-261201080000-a00000"}}, "error_in_team",
       "已上阵的角色无法出售"},
      {"a card that is not owned sold", nullptr, "cards.sell", {{"cards", "nobody"}}, "error_card", "卡牌不存在"},
      {"a worn piece sold", nullptr, "equip.sell", {{"equips", "e0001"}}, "error_worn", "已装备的装备无法出售"},
      {"control: two syntheses spelt 2.0", [](realm::Player& p, realm::World&) { realm::shop_state::add_items(p, "202", 75); }, "item.exchange", {{"change_id", "3"}, {"num", "2.0"}}, "0", ""},
  });
}

}  // namespace
