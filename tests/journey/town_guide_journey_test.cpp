// The town's tutorial for a new player, from the game's real road: a new account plays the
// scripted first battle and reaches the town, where the rename pop asks for a name (typed into
// its box); the story dialogue of step 3 follows, then the town's part of step 3: board 98 on
// the tracker and dialogue 99, whose end points at the campaign button, captioned "任务寻路". Its
// press starts the guided walk behind a full-screen touch lock (a tap meanwhile moves nothing),
// the arrival captions the button "剧情", a dialogue plays, and the next pointer on the campaign
// button leads, pressed, to the campaign's chapter map.
#include <filesystem>
#include <string>

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "engine/render/event_pump.h"
#include "engine/render/label_bmfont.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/guide/game_guide_controller.h"
#include "game/ui/game_main_scene/town_map_view.h"
#include "host/anim/layout_node.h"
#include "host/ui/edit_box.h"
#include "tests/journey/battle_steps.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;
namespace town = game::ui::game_main_scene;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kRename = "game_main_scene.user_rename_pop";
constexpr const char* kDrama = "guide/drama_dialog_pop";
constexpr const char* kPointer = "guide/guide_dialog_pop";
constexpr const char* kTracker = "pops.task_pop_menu";
constexpr const char* kComplete = "guide.task_complete_pop";
constexpr const char* kStart = "guide.task_start_pop";

std::filesystem::path shotDir(const char* name) { return std::filesystem::current_path() / "journey_shots" / name; }

// Dialogues, and the task pops between them, are touched through until `done` holds.
bool throughDialogues(Journey& j, const std::function<bool()>& done, const char* what, int budget = 1800) {
  return j.waitFor(done, budget, what, [&] {
    if (j.frames() % 20 != 0) return;
    if (j.hasPop(kDrama)) {
      journey::touchDialogue(j);
    } else if (j.hasPop(kComplete) || j.hasPop(kStart)) {
      j.tapAt({480, 320});
    }
  });
}

std::string campaignCaption(Journey& j) {
  auto& view = static_cast<town::MapView&>(*j.control(kTown)->m_view);
  auto label = view.m_layout ? view.m_layout->getLabelBMFont("change_lb") : nullptr;
  return label ? label->getString() : "";
}

TEST(TownGuideJourney, ANewPlayerIsGuidedFromTheRenameToTheCampaign) {
  Journey j({.shotDir = shotDir("town_guide")});
  // Known, mended elsewhere: the first-login story pop draws a black page, not its title and text.
  j.expectEmpty(journey::kStoryPopBlack);
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 6000, "the road to the first battle"));
  ASSERT_TRUE(journey::playFirstBattle(j));
  game::AppContext& ctx = j.ctx();

  // The rename pop over the town: the drawn name is replaced by a typed one.
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kRename); }, 1200, "the rename pop"));
  for (int i = 0; i < 30; ++i) j.frame();
  {
    engine::NodePtr holder = j.member(kRename, "content_node");
    ASSERT_TRUE(holder);
    std::shared_ptr<host::EditBox> box;
    for (const auto& child : holder->getChildren())
      if (auto found = std::dynamic_pointer_cast<host::EditBox>(child)) box = found;
    ASSERT_TRUE(box && j.tap(box));
    host::TextInputRouter& keyboard = host::TextInputRouter::shared();
    ASSERT_EQ(keyboard.focused(), box);
    for (int i = 0; i < 12; ++i) keyboard.deliver({engine::TextInputEvent::Kind::Key, "", SDLK_BACKSPACE});
    keyboard.deliver({engine::TextInputEvent::Kind::Text, "机甲少年", 0});
    keyboard.deliver({engine::TextInputEvent::Kind::Key, "", SDLK_RETURN});
    j.frame();
    EXPECT_EQ(box->getText(), "机甲少年");
  }
  j.shootNow();
  ASSERT_TRUE(j.press(kRename, 2));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kRename); }, 600, "the name taken"));
  EXPECT_EQ(ctx.game_data->getUserStatusDataByKey("show_name"), json("机甲少年"));

  // The story of step 3, then the town's part: board 98 and dialogue 99, then the pointer on
  // the campaign button, which waits for the walk.
  ASSERT_TRUE(throughDialogues(j, [&] { return j.hasPop(kPointer) && !j.hasPop(kDrama); }, "the walk's pointer"));
  EXPECT_TRUE(j.hasPop(kTracker)) << "board 98 on the tracker";
  EXPECT_EQ(campaignCaption(j), town::kCaptionWalk);
  for (int i = 0; i < 20; ++i) j.frame();
  j.shootNow();

  // The press starts the walk behind the touch lock; a tap meanwhile does nothing.
  auto& map = static_cast<town::MapView&>(*j.control(kTown)->m_view);
  const game::town::Cell start = map.avatarCell();
  ASSERT_TRUE(j.press(kTown, 200));
  ASSERT_TRUE(j.waitFor([&] { return map.touchLocked(); }, 60, "the touch lock"));
  const int beforeTap = j.logCount("-------------- not find");
  j.tapAt({100, 300});
  for (int i = 0; i < 20; ++i) j.frame();
  EXPECT_NE(map.avatarCell(), start) << "walking";
  EXPECT_TRUE(map.touchLocked());
  ASSERT_TRUE(throughDialogues(j, [&] { return !map.touchLocked(); }, "the arrival"));
  EXPECT_EQ(j.logCount("-------------- not find"), beforeTap);
  EXPECT_EQ(campaignCaption(j), town::kCaptionStory);

  // The arrival's dialogue, the next pointer on the campaign button, and its press.
  ASSERT_TRUE(throughDialogues(
      j, [&] { return j.hasPop(kPointer) && !j.hasPop(kDrama) && !j.hasPop(kComplete) && !j.hasPop(kStart); },
      "pointer 103"));
  EXPECT_EQ(ctx.game_guide_controller.getIdByTeam(1), 103);
  for (int i = 0; i < 20; ++i) j.frame();
  j.shootNow();
  ASSERT_TRUE(j.press(kTown, 200));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "chapter"; }, 900, "the chapter map"));
  for (int i = 0; i < 30; ++i) j.frame();
  j.shootNow();
}

}  // namespace
