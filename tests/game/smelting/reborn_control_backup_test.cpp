// The reborn screen's earlier control "ronglian.reborn.control_backup" over the live reborn
// model and view, with the sample player: the checks in their order with this control's texts
// (a worn piece refused through its slot, level 1 of a step-0 kind, a cost equal to the coin
// passing), and the picker's and preview's answers reaching it by the live name.
#include <gtest/gtest.h>

#include "game/like_oo/screen_params.h"
#include "game/ui/ronglian/reborn/control_backup/reborn_control_backup.h"
#include "game/ui/ronglian/reborn_screens.h"
#include "tests/game/formation/formation_screen_fixture.h"

namespace game_test {
namespace {

constexpr const char* kBackup = "ronglian.reborn.control_backup";
constexpr const char* kFreeCard = "1080-261208080007-a00007";  // quality 3, step 0, not in the team: costs 30

class RebornBackup : public FormationScreens {
 protected:
  RebornBackup() {
    open(kBackup);
    frames(2);
  }
  game::ui::ronglian_reborn::Model& model() { return static_cast<game::ui::ronglian_reborn::Model&>(*screen(kBackup)->m_model); }
  void setCoin(double coin) {
    json status = player["user_status"];
    status["coin"] = coin;
    store().setUserStatusDataByJsonData(status);
  }
  // Sent by the live name, as the picker and the preview send.
  void choose(const std::string& id, int sort) {
    screen(kBackup)->updateMsg("material_select_callback", {{"materialId", id}, {"sort", sort}}, "ronglian.reborn");
    frames(2);
  }
  void reborn() {
    screen(kBackup)->updateMsg("btn_reborn");
    frames(2);
  }
};

TEST_F(RebornBackup, TheChecksInTheirOrder) {
  ASSERT_TRUE(isOpen(kBackup));
  EXPECT_FALSE(isOpen("ronglian.reborn")) << "no live reborn screen is open";
  struct Case {
    const char* name;
    std::string id;
    int sort;
    int level;  // 0: as it is
    double coin;
    const char* tip;  // nullptr: the preview opens
  };
  const std::string teamCard = (*store().getTeamData())[0].get<std::string>();
  for (const Case& c : {
           Case{"nothing chosen", "0", 0, 0, 999, "请添加材料"},
           Case{"a card in the team", teamCard, 1, 0, 999, "请先下阵后再重生"},
           Case{"a worn piece", "e0001", 2, 0, 999, "已装备，请先卸下再重生"},
           Case{"a worn module", "e0006", 3, 0, 999, "已装备，请先卸下再重生"},
           Case{"level 1 of a step-0 kind", kFreeCard, 1, 1, 999, "1级0阶不能重生，请重新选择或退出"},
           Case{"the cost above the coin", kFreeCard, 1, 19, 29, "钻石不足！！！"},
           Case{"the cost equal to the coin", kFreeCard, 1, 19, 30, nullptr},
       }) {
    SCOPED_TRACE(c.name);
    if (c.level > 0) (*store().getCardDataById(kFreeCard).card)["level"] = c.level;
    setCoin(c.coin);
    choose(c.id, c.sort);
    EXPECT_EQ(model().materialId, c.id);
    reborn();
    if (c.tip) {
      EXPECT_TRUE(sceneShows(c.tip));
      EXPECT_FALSE(isOpen("ronglian.reborn_preview_pop"));
    } else {
      ASSERT_TRUE(isOpen("ronglian.reborn_preview_pop"));
      const json& params = screen("ronglian.reborn_preview_pop")->m_model->m_params->data;
      EXPECT_EQ(params["materialId"], kFreeCard);
      EXPECT_EQ(params["sort"], 1);
    }
  }
}

TEST_F(RebornBackup, ASuccessfulRebornEmptiesTheSlotAndTheNextPressAsksForAMaterial) {
  setCoin(999);
  choose(kFreeCard, 1);
  EXPECT_EQ(model().sort, 1);
  screen(kBackup)->updateMsg("success_reborn", json::object(), "ronglian.reborn");
  frames(2);
  EXPECT_EQ(model().materialId, "0");
  EXPECT_EQ(model().sort, 0);
  reborn();
  EXPECT_TRUE(sceneShows("请添加材料"));
  // The material area's message opens the picker.
  screen(kBackup)->updateMsg("addMaterial");
  frames(2);
  EXPECT_TRUE(isOpen("ronglian.reborn_material_pop"));
}

}  // namespace
}  // namespace game_test
