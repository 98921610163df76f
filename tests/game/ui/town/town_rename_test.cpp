// The town's rename pop: the box filled with a drawn name and capped at ten code points, the
// empty-name tip, a refusal that keeps the box, and a success that runs the story step, tells
// the root screen and closes, with one request however often the button is pressed.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/account/random_name.h"
#include "game/context.h"
#include "game/guide/game_guide_controller.h"
#include "game/ui/game_main_scene/user_rename_pop/user_rename_pop.h"
#include "host/ui/edit_box.h"
#include "tests/game/ui/town/town_fixture.h"

namespace game_test {
namespace {

namespace rename_pop = game::ui::game_main_scene_user_rename_pop;
const std::string kPop(rename_pop::kViewName);

class TownRename : public TownFixture {
 protected:
  TownRename() {
    // Two first and two last names allow four draws, the ones the first test lists. The guide
    // entry gives team 1 a step 3 with a drama, so a successful rename has a story step to run.
    writeConfigs({{"random_first_name", {"雷", "风"}},
                  {"random_last_name", {"霆", "暴"}},
                  {"guide", {{"1", {{"3", {{"drama", {"d3"}}}}}}}}});
    // A fixed seed makes the draws repeat from run to run.
    ctx->random_names = std::make_shared<game::RandomNames>(7u);
    addScreen("home", {});
    addScreen("guide/drama_dialog_pop", popSpec());
    open("home");
    open(kPop);
    frames(2);
  }
  // Null once the pop has closed, so the tests also use this to ask whether it is open.
  game::ControlPtr pop() {
    auto all = instances(kPop);
    return all.empty() ? nullptr : all.front();
  }
  // Valid only while the pop is open, since pop() is dereferenced unchecked; box() and typeIn()
  // share that condition.
  rename_pop::View& popView() { return static_cast<rename_pop::View&>(*pop()->m_view); }
  host::EditBox& box() { return *popView().m_box; }
  // The player clears the box and types.
  void typeIn(const std::string& text) {
    // The box opens with a drawn name in it. Without clearing, inserted text would join that name
    // and reach the cap early.
    box().setText("");
    box().beginEditing();
    box().insertText(text);
  }
  void press(int tag) {
    pop()->updateMsg(tag);
    frames(2);
  }
};

TEST_F(TownRename, TheBoxOpensWithADrawnNameThatTheDiceReplacesAndHoldsTenCodePoints) {
  ASSERT_TRUE(pop());
  const std::vector<std::string> names = {"雷霆", "雷暴", "风霆", "风暴"};
  EXPECT_NE(std::find(names.begin(), names.end(), box().getText()), names.end()) << box().getText();
  typeIn("自己");
  press(rename_pop::kTagRandom);
  EXPECT_NE(std::find(names.begin(), names.end(), box().getText()), names.end()) << "the dice replace typed text";

  // Ten characters of three UTF-8 bytes each make 30 bytes, so this passes only if the cap counts
  // code points.
  typeIn("一二三四五六七八九十");
  EXPECT_EQ(box().getText(), "一二三四五六七八九十");
  box().insertText("零");
  EXPECT_EQ(box().getText(), "一二三四五六七八九十") << "the eleventh is refused";
}

TEST_F(TownRename, AnEmptyNameShowsTheTipAndARefusalKeepsTheBox) {
  box().setText("");
  // Emptied first, so that an empty list after the press proves the press itself sent nothing.
  fake->pending.clear();
  press(rename_pop::kTagSend);
  EXPECT_TRUE(fake->pending.empty());
  EXPECT_TRUE(sceneShows("请输入名字"));

  typeIn("重名");
  press(rename_pop::kTagSend);
  ASSERT_TRUE(pendingIs("user_rename"));
  EXPECT_EQ(param(pending(), "show_name"), "重名") << "the raw name: the request layer encodes it";
  fake->fail(game::kNetServerFailure);  // the server refused the name
  frames(2);
  ASSERT_TRUE(pop()) << "no way out but a successful rename";
  EXPECT_EQ(box().getText(), "重名");
  // Still -1: the refused rename did not advance the story, which a success moves to 3.
  EXPECT_EQ(ctx->game_guide_controller.getIdByTeam(1), -1);
}

TEST_F(TownRename, SuccessRunsTheStoryStepTellsTheRootAndClosesOnceForTwoPresses) {
  typeIn("钢铁侠");
  fake->pending.clear();
  press(rename_pop::kTagSend);
  // The first request is still unanswered here, so the second press has to be swallowed.
  press(rename_pop::kTagSend);
  ASSERT_EQ(fake->pending.size(), 1u) << "one request in flight";
  reply(json::object());
  frames(2);
  EXPECT_FALSE(pop());
  EXPECT_EQ(ctx->game_guide_controller.getIdByTeam(1), 3);
  // An entry that is absent yields journal.size(). Asserting that `renamed` is below the size, and
  // then that `drama` is below `renamed`, proves both entries exist as well as their order.
  auto at = [&](const std::string& entry) {
    return std::find(journal.begin(), journal.end(), entry) - journal.begin();
  };
  const auto drama = at("model.onCreate guide/drama_dialog_pop");
  const auto renamed = at("home got rename_ok");
  ASSERT_LT(renamed, static_cast<long>(journal.size())) << "the root heard of the new name";
  EXPECT_LT(drama, renamed) << "the story step before the root hears of the name";
}

TEST_F(TownRename, ASuccessStatusIsASuccessWithOrWithoutData) {
  for (const char* replyText : {R"({"status":"0","msg":""})", R"({"status":"0","msg":"","data":{}})"}) {
    SCOPED_TRACE(replyText);
    // The fixture opened the pop for the first reply; that success closed it, so the second one
    // needs a new pop.
    if (!pop()) open(kPop);
    frames(2);
    ASSERT_TRUE(pop());
    typeIn("钢铁侠");
    fake->pending.clear();
    press(rename_pop::kTagSend);
    ASSERT_EQ(fake->pending.size(), 1u);
    fake->answer(replyText);
    frames(2);
    EXPECT_FALSE(pop()) << "the pop closes on a success";
  }
}

}  // namespace
}  // namespace game_test
