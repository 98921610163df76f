// The online-time panel over the real framework: its one row from the fetch, the countdown that
// ends in the claim button, a claim by a real touch rebuilding the list, a failed claim that
// changes nothing, and "go" that does nothing.
#include <string>

#include <gtest/gtest.h>

#include "game/context.h"
#include "game/ui/game_mission_scene/online_mission/online_mission.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"
#include "tests/game/ui/town/town_fixture.h"

namespace game_test {
namespace {

namespace om = game::ui::game_mission_scene_online_mission;

// Each test opens the panel over a running town, answers its requests through the fixture's fake,
// then checks both the stored mission list and the drawn cell.
class OnlineMission : public TownFixture {
 protected:
  OnlineMission() {
    // Only 9003 gets a config row, so another mission that reaches the list has no name to show.
    writeConfigs({{"main_mission", {{"9003", {{"story", "累计在线1分钟"}, {"reward", {{4, 0, 100}}}}}}}});
  }
  void openPanel() {
    openTown();
    frames(2);
    // Dropped so that the check below sees the panel's own fetch and not a request left by the
    // town.
    fake->pending.clear();  // the town's main page
    control().openView(om::kViewName);
    frames(3);
    ASSERT_TRUE(pendingIs("reward_once_index"));
  }
  om::Control& panel() { return static_cast<om::Control&>(*instances(std::string(om::kViewName)).at(0)); }
  // The layout of the list's first cell.
  std::shared_ptr<host::LayoutNode> firstItem() {
    // Null stands for no list, no first cell or a cell without children, which lets a test check
    // for an empty panel.
    auto& view = static_cast<om::View&>(*panel().m_view);
    if (!view.m_list) return nullptr;
    host::TableViewCellPtr cell = view.m_list->cellAtIndex(0);
    if (!cell || cell->getChildren().empty()) return nullptr;
    return std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildren().front());
  }
  // A member the layout lacks counts as not shown, the same as a hidden one.
  bool shown(const host::LayoutNode& item, std::string_view member) {
    engine::NodePtr n = item.getMember(member);
    return n && n->isVisible();
  }
  static json once(json result) { return {{"once", {{"result", std::move(result)}}}}; }
};

TEST_F(OnlineMission, TheCountdownEndsInTheClaimButtonAndAClaimRebuildsTheList) {
  openPanel();
  // Four rows go in and one is kept. For 9003, 30 of 90 seconds are played, which leaves a
  // countdown of 60.
  reply(once({{"9005", {0, 90, 0}}, {"9003", {30, 90, 0}}, {"9002", {90, 90, 2}}, {"3001", {1, 1, 1}}}));
  frames(2);
  ASSERT_TRUE(ctx->mission_lists.online_mission_data);
  ASSERT_EQ(ctx->mission_lists.online_mission_data->size(), 1u);
  EXPECT_EQ(ctx->mission_lists.online_mission_data->front().id, "9003");
  auto item = firstItem();
  ASSERT_TRUE(item);
  EXPECT_EQ(item->getLabelTTF("mission_name")->getString(), "累计在线1分钟");
  EXPECT_FALSE(shown(*item, "node_get")) << "60 s still to play";
  EXPECT_FALSE(shown(*item, "node_go"));
  // With the two short frames before it, this reaches about 59.03 s, just under the 60.
  for (int i = 0; i < 59; ++i) frame(1.0f);
  EXPECT_FALSE(shown(*item, "node_get"));
  // Two more seconds at 60 frames each carry the countdown past its end.
  frames(2 * 60);
  ASSERT_TRUE(shown(*item, "node_get")) << "the countdown ended";
  auto button = item->getControlButton("btn_get");
  ASSERT_TRUE(button);
  // The tag carries the mission id, which the claim request sends as award_id.
  EXPECT_EQ(button->getTag(), 9003);
  tap(button);
  frames(2);
  ASSERT_TRUE(pendingIs("reward_once_award"));
  EXPECT_EQ(param(pending(), "award_id"), "9003");
  // The claim's answer brings the new rows too: 9003, now with 2 as its third value, leaves the
  // list and 9005 takes its place.
  reply({{"reward", {{"money", 100}}}, {"once", {{"result", {{"9003", {90, 90, 2}}, {"9005", {90, 90, 1}}}}}}});
  frames(2);
  EXPECT_EQ(ctx->mission_lists.online_mission_data->front().id, "9005");
  // Looked up again because the rebuilt list has a new first cell; the old pointer would still
  // show 9003.
  item = firstItem();
  ASSERT_TRUE(item);
  EXPECT_TRUE(shown(*item, "node_get")) << "its time is played: the claim shows at once";
  EXPECT_EQ(item->getLabelTTF("mission_name")->getString(), std::string(om::kNoName)) << "no config row";
}

TEST_F(OnlineMission, AFailedClaimChangesNothingAndGoDoesNothing) {
  openPanel();
  reply(once({{"9003", {90, 90, 1}}}));
  frames(2);
  // Sent straight to the control, without a touch; an empty pending queue shows that no request
  // followed.
  panel().updateMsg("go", 9003);
  frames(2);
  EXPECT_TRUE(fake->pending.empty()) << "go does nothing";
  panel().updateMsg("get", 9003);
  frames(2);
  ASSERT_TRUE(pendingIs("reward_once_award"));
  // The claim fails in transport, so no new rows arrive and 9003 must stay listed.
  fake->fail(game::kNetTransportFailure);
  frames(2);
  ASSERT_EQ(ctx->mission_lists.online_mission_data->size(), 1u);
  EXPECT_EQ(ctx->mission_lists.online_mission_data->front().id, "9003");
  // Every opening fetches again; an empty list shows an empty panel.
  panel().closeView();
  frames(2);
  control().openView(om::kViewName);
  frames(3);
  ASSERT_TRUE(pendingIs("reward_once_index"));
  // An empty result still stores a list, one with no entries, so the dereference below is valid.
  reply(once(json::object()));
  frames(2);
  EXPECT_TRUE(ctx->mission_lists.online_mission_data->empty());
  EXPECT_FALSE(firstItem());
}

}  // namespace
}  // namespace game_test
