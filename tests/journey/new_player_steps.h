// Journey steps of a new player's road, from the game's real road to free play, every step by
// real touches: a new account plays the scripted first battle and reaches the town, where the
// rename pop asks for a name (typed into its box); the story dialogue of step 3 follows, then
// the town's part of step 3: board 98 on the tracker and dialogue 99, whose end points at the
// campaign button, captioned "任务寻路". Its press starts the guided walk behind a full-screen
// touch lock (a tap meanwhile moves nothing), the arrival captions the button "剧情", a dialogue
// plays, and the next pointer on the campaign button leads to the chapter map. There the
// pointers lead into chapter 1 (open for a new player), onto its first stage, to the stage pop's
// fight button and into a real fight, whose guided combiner skill is touched where the finger
// points; the win's back button leads to the town (step 109). There the first summon follows
// (199-210): the way to the summon announced and paid, the pointers on the shop button, the
// energy summon, its free draw, the result's close, the pop's close and the scene's back button;
// then the line-up (300-307): the summon paid, the pointers on the formation button, on position
// 5, on the picker's card and on the close button. Each completion pays what its task announced.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "engine/render/event_pump.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/ui/battle_over/battle_win/battle_win.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/guide/game_guide_controller.h"
#include "game/ui/guide/guide_dialog_pop/guide_dialog_pop.h"
#include "game/ui/game_main_scene/town_map_view.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/edit_box.h"
#include "tests/journey/battle_steps.h"
#include "tests/journey/holdings.h"
#include "tests/journey/journey_runner.h"

namespace journey {

namespace town = game::ui::game_main_scene;

inline constexpr const char* kTown = "game_main_scene";
inline constexpr const char* kRename = "game_main_scene.user_rename_pop";
inline constexpr const char* kDrama = "guide/drama_dialog_pop";
inline constexpr const char* kPointer = "guide/guide_dialog_pop";
inline constexpr const char* kTracker = "pops.task_pop_menu";
inline constexpr const char* kComplete = "guide.task_complete_pop";
inline constexpr const char* kStart = "guide.task_start_pop";

// Dialogues, and the task pops between them, are touched through until `done` holds.
inline bool throughDialogues(Journey& j, const std::function<bool()>& done, const char* what, int budget = 1800) {
  return j.waitFor(done, budget, what, [&] {
    if (j.frames() % 20 != 0) return;
    if (j.hasPop(kDrama)) {
      touchDialogue(j);
    } else if (j.hasPop(kComplete) || j.hasPop(kStart)) {
      j.tapAt({480, 320});
    }
  });
}

// The pointer's highlight, once it is the only tutorial pop open and its finger has settled.
inline std::optional<engine::Rect> pointerRect(Journey& j) {
  if (!j.hasPop(kPointer) || j.hasPop(kDrama) || j.hasPop(kComplete) || j.hasPop(kStart)) return std::nullopt;
  auto control = j.control(kPointer);
  auto view = control ? std::dynamic_pointer_cast<game::ui::guide_guide_dialog_pop::View>(control->m_view) : nullptr;
  return view ? view->m_rect : std::nullopt;
}

// Waits for the next pointer of the tutorial (touching dialogues and task pops through), then
// touches where its finger points. False when no pointer came.
inline bool followPointer(Journey& j, const char* what, int step) {
  if (!throughDialogues(j, [&] { return pointerRect(j).has_value() && j.ctx().game_guide_controller.getIdByTeam(1) >= step; }, what))
    return false;
  for (int i = 0; i < 20; ++i) j.frame();
  const std::optional<engine::Rect> rect = pointerRect(j);
  if (!rect) return false;
  EXPECT_EQ(j.ctx().game_guide_controller.getIdByTeam(1), step) << what;
  j.shootNow();
  j.tapAt({rect->midX(), rect->midY()});
  return true;
}

// Skips the phase of the tutorial whose pointer shows (its 跳过引导, then the question's OK):
// the tutorial reports the step that ends the phase and the pointer goes. False when a step did
// not come.
inline bool skipTutorialPhase(Journey& j) {
  if (!j.press(kPointer, 1)) return false;  // 跳过引导
  if (!j.waitFor([&] { return j.hasPop("global_pop"); }, 120, "the skip's question")) return false;
  for (int i = 0; i < 10; ++i) j.frame();
  j.shootNow();
  if (!j.press("global_pop", 2)) return false;  // OK
  return j.waitFor([&] { return !j.hasPop(kPointer) && !j.hasPop("global_pop") && !j.hasPop("small_loading_pop"); }, 300,
                   "the pointer gone");
}

inline std::string campaignCaption(Journey& j) {
  auto& view = static_cast<town::MapView&>(*j.control(kTown)->m_view);
  auto label = view.m_layout ? view.m_layout->getLabelBMFont("change_lb") : nullptr;
  return label ? label->getString() : "";
}

// A completion pop waited for (dialogues touched through): the list it names, checked against
// what the holdings gained since `before`, then dismissed. `what` names the task.
inline void expectCompletionPays(Journey& j, const Holdings& before, const nlohmann::json& listed, const char* what) {
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kComplete) && !j.hasPop(kDrama); }, 1800, what, [&] {
    if (j.frames() % 20 == 0 && j.hasPop(kDrama)) touchDialogue(j);
  }));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("small_loading_pop"); }, 300, "the report"));
  for (int i = 0; i < 30; ++i) j.frame();
  j.shootNow();
  EXPECT_EQ(j.control(kComplete)->m_model->m_params->get("data")["drama_mission_reward"], listed) << what;
  EXPECT_EQ(holdings(j), announced(j, before, listed)) << what;
  j.tapAt({480, 320});
}

// The task start pop waited for (dialogues touched through): the reward list it announces,
// which the tracker's board shows too; dismissed. Null when none came.
inline nlohmann::json startPopList(Journey& j, const char* what) {
  if (!throughDialogues(j, [&] { return j.hasPop(kStart) && !j.hasPop(kDrama); }, what)) return nullptr;
  for (int i = 0; i < 20; ++i) j.frame();
  j.shootNow();
  nlohmann::json listed = j.control(kStart)->m_model->m_params->get("data")["mission_reward_show"];
  j.tapAt({480, 320});
  return listed;
}

// The tracker's board row as the town last gave it (its task's reward list).
inline nlohmann::json boardList(Journey& j, int step) {
  return j.ctx().game_guide_controller.getGuideCfgById(1, step).value("reward_show", nlohmann::json());
}

// The first summon and the line-up, from the town at step 109 to the line-up's close button
// (see the header); returns in the town as it checks the tutorial at 307. A fatal failure ends it.
inline void playSummonAndLineUpLessons(Journey& j) {
  game::AppContext& ctx = j.ctx();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 600, "the town at 109"));

  // ---- 199: the way to the summon announced (an empty completion first: 109 paid its task).
  Holdings before = holdings(j);
  ASSERT_NO_FATAL_FAILURE(expectCompletionPays(j, before, nlohmann::json::array(), "the completion before dialogue 200"));
  const nlohmann::json toSummon = startPopList(j, "the summon's start pop");
  ASSERT_FALSE(toSummon.is_null());
  EXPECT_FALSE(toSummon.empty());
  EXPECT_EQ(toSummon, boardList(j, 199)) << "start pop and board 199 agree";
  // Dialogue 202 completes it: its pop pays what the start pop listed.
  ASSERT_NO_FATAL_FAILURE(expectCompletionPays(j, before, toSummon, "the way to the summon completed"));
  EXPECT_TRUE(j.hasPop(kTracker)) << "board 203 on the tracker";
  const nlohmann::json draw = boardList(j, 203);
  EXPECT_FALSE(draw.empty());

  // ---- 204-210: the summon by its pointers; the free draw adds one card and costs nothing.
  ASSERT_TRUE(followPointer(j, "pointer 204 on the shop button", 204));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "gacha" && j.hasPop("gacha.card_gacha"); }, 900, "the summon scene"));
  ASSERT_TRUE(followPointer(j, "pointer 205 on the energy summon", 205));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("gacha.card_gacha.card_energy_gacha"); }, 600, "the energy summon"));
  before = holdings(j);
  ASSERT_TRUE(followPointer(j, "pointer 206 on the free draw", 206));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("gacha.card_gacha.gacha_pop"); }, 900, "the draw's result"));
  ASSERT_TRUE(followPointer(j, "pointer 208 on the result's close", 208));
  {
    Holdings drawn = holdings(j);
    int gained = 0;
    for (const auto& [id, n] : drawn.cards) gained += n - before.cards[id];
    EXPECT_EQ(gained, 1) << "the free draw brings one card";
    drawn.cards = before.cards;
    EXPECT_EQ(drawn, before) << "and costs nothing";
  }
  EXPECT_GE(engine::loose::toNumber(ctx.game_data->getUserStatusDataByKey("guide")["1"]).value_or(-1), 207)
      << "the draw reported 207";
  ASSERT_TRUE(followPointer(j, "pointer 209 on the energy pop's close", 209));
  ASSERT_TRUE(followPointer(j, "pointer 210 on the scene's back button", 210));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 900, "the town after the summon"));

  // ---- 300: the summon paid as board 203 listed; the line-up announced.
  before = holdings(j);
  ASSERT_NO_FATAL_FAILURE(expectCompletionPays(j, before, draw, "the summon completed"));
  const nlohmann::json lineUp = startPopList(j, "the line-up's start pop");
  ASSERT_FALSE(lineUp.is_null());
  EXPECT_EQ(lineUp, boardList(j, 300)) << "start pop and board 300 agree";

  // ---- 303-307: position 5 (open), the picker's card, the close button.
  ASSERT_TRUE(followPointer(j, "pointer 303 on the formation button", 303));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("game_formation.formation_alignment_new"); }, 900, "the line-up"));
  EXPECT_EQ((*ctx.game_data->getTeamData())[4], "0") << "position 5 is open and empty";
  ASSERT_TRUE(followPointer(j, "pointer 304 on position 5", 304));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("game_formation.formation_alignment_pop"); }, 600, "the card picker"));
  ASSERT_TRUE(followPointer(j, "pointer 305 on the picker's card", 305));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("game_formation.formation_alignment_pop") && !j.hasPop("small_loading_pop"); },
                        600, "the card placed"));
  EXPECT_NE((*ctx.game_data->getTeamData())[4], "0") << "a card stands at position 5";
  // A chain the card completed is announced first; its end runs the line-up's tutorial check.
  ASSERT_TRUE(j.waitFor([&] { return pointerRect(j).has_value() || j.hasPop("lianxie_trigger_pop"); }, 600, "the close's pointer"));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("lianxie_trigger_pop"); }, 600, "the chain announced"));
  ASSERT_TRUE(followPointer(j, "pointer 307 on the line-up's close", 307));
  EXPECT_GE(engine::loose::toNumber(ctx.game_data->getUserStatusDataByKey("guide")["1"]).value_or(-1), 306)
      << "the line-up reported 306";
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && !j.hasPop("game_formation.formation_alignment_new"); }, 900,
                        "the town after the line-up"));
}

// A new account from start-up through the tutorial's first stage, summon and line-up (see the
// header), with the checks of each step; returns in the town as it checks the tutorial at 307.
// A fatal failure ends it (the caller asks HasFatalFailure).
inline void playFirstLessons(Journey& j) {
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 6000, "the road to the first battle"));
  ASSERT_TRUE(playFirstBattle(j));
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
  EXPECT_EQ(ctx.game_data->getUserStatusDataByKey("show_name"), nlohmann::json("机甲少年"));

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
  // Nothing beneath the lock answers: every button of the town and its pop-ups, and real
  // presses of the campaign (a second time), missions, summons and sign-in buttons.
  EXPECT_GE(j.probeBeneath(map.touchLock(), "the walk's touch lock"), 5);
  ASSERT_TRUE(j.press(kTown, 200));
  for (int tag : {103, 110, 101}) {
    auto b = j.button(kTown, tag);
    if (b && b->isVisibleInTree()) ASSERT_TRUE(j.press(kTown, tag));
    j.frame();
  }
  for (int i = 0; i < 20; ++i) j.frame();
  EXPECT_EQ(j.screen(), kTown) << "no screen opened mid-walk";
  EXPECT_FALSE(j.hasPop("daily_sign"));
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

  // The chapter map: chapter 1 is the current one, and the pointer on its card leads in.
  ASSERT_TRUE(followPointer(j, "pointer 104 on chapter 1", 104));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "chapter.stage"; }, 900, "chapter 1's stage map"));
  EXPECT_EQ(j.logCount("当前章节尚未开启"), 0);

  // The stage map: the pointer on the first stage opens its pop, whose fight button it points at.
  ASSERT_TRUE(followPointer(j, "pointer 105 on the first stage", 105));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("pops.stage_raid_pop"); }, 600, "the first stage's pop"));
  // What the player holds before the fight and the energy the pop names for it.
  auto cost = std::dynamic_pointer_cast<engine::LabelTTF>(j.member("pops.stage_raid_pop", "blabel_battle_cost"));
  ASSERT_TRUE(cost);
  const double energy = engine::loose::toNumber(std::string_view(cost->getString())).value_or(-1);
  const Holdings before = holdings(j);
  ASSERT_TRUE(followPointer(j, "pointer 106 on the fight button", 106));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 900, "the first stage's battle"));

  // The fight: once a combiner skill is ready the pointer shows on it and the touch casts it;
  // after that the player casts every combiner skill as soon as it is ready (a new player's
  // battle has no auto button), to the win.
  bool skillTouched = false;
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("battle_over.battle_win") || j.hasPop("battle_over.battle_lose"); }, 40000,
                        "the first stage's result", [&] {
                          if (j.frames() % 20 != 0 || j.screen() != "battle") return;
                          if (j.hasPop(kDrama)) {
                            touchDialogue(j);
                          } else if (std::optional<engine::Rect> rect = pointerRect(j)) {
                            j.shootNow();
                            j.tapAt({rect->midX(), rect->midY()});
                            skillTouched = true;
                          } else if (skillTouched) {
                            castReadySkill(j);
                          }
                        }));
  ASSERT_TRUE(j.hasPop("battle_over.battle_win")) << "chapter 1's first stage is won";
  EXPECT_TRUE(skillTouched) << "the guided combiner skill";
  // The win pays what its cards announce (the first-clear card among them), the pop's energy
  // taken and what the level reached brings.
  {
    auto win = std::dynamic_pointer_cast<game::ui::battle_over_battle_win::View>(j.control("battle_over.battle_win")->m_view);
    ASSERT_TRUE(win);
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& card : win->m_cards) rows.push_back(card.row);
    EXPECT_EQ(holdings(j), announced(j, before, rows, energy)) << "the first stage's win";
  }
  EXPECT_GE(ctx.game_guide_controller.getIdByTeam(1), 107);

  // The win: the level-up pop and the combiner piece pop first, each closed by its button, then
  // the pointer on the back button, which reports step 109 and leads to the town.
  // The piece pop opens over the level-up pop: they close from the top down.
  for (const char* pop : {"jididengji", "pops/hetisuipian_pop"}) {
    ASSERT_TRUE(j.waitFor([&] { return pointerRect(j).has_value() || j.hasPop(pop); }, 1200, pop));
    if (!j.hasPop(pop)) continue;
    for (int i = 0; i < 60; ++i) j.frame();
    ASSERT_TRUE(j.closeFromTop({{"jididengji", 1}, {"pops/hetisuipian_pop", 999}})) << pop;
  }
  ASSERT_TRUE(followPointer(j, "pointer 108 on the win's back button", 108));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && !j.hasPop("battle_over.battle_win"); }, 1200, "the town"));
  ASSERT_TRUE(j.waitFor([&] { return ctx.game_guide_controller.getIdByTeam(1) >= 109; }, 600, "step 109 reported"));

  ASSERT_NO_FATAL_FAILURE(playSummonAndLineUpLessons(j));
}

}  // namespace journey
