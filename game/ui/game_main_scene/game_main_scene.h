// The town, "game_main_scene": the home screen of the game (model `gameMainSceneModel`, control
// `gameMainSceneControl`, view `gameMainSceneView`). Every road of play ends here: the login
// road opens it once the player's state is loaded, and most screens come back to it through
// the back stack or by opening it again. Being the home name, its creation empties the back
// stack.
//
// Model: "user_npc_info" behind the full loading pop (the other players walking the town; a
// failed request leaves the previous screen in place), then on every entry the row "1" of
// `city_npc`, `main_city` and `player_run`, and the building to walk to from `TownParams` "id".
//
// Control: routes every message of the town's buttons, menu entries and building events to the
// screen it opens (kTownRoutes and the building events below); is the main-page listener
// while it lives (red dots, online reward, story quest); is the story quests' controller
// (`TaskController`): it walks the avatar to the quest's building and confirms the quest there
// with "active_mission" or "misson_reward". Its teardown stops listening and unregisters as
// controller (only while it is still the registered one: the screen that replaces the town
// may have registered already) before the framework's own teardown.
//
// View: the interface layer "ccb/ui_main_scene.ccbi" over the map: ten buttons whose tags the
// two layout callbacks turn into messages, seven red dots read from `TipsStatus`, the online
// reward countdown, the campaign button's caption, and the pop-ups the town keeps open (top
// bar, pop menu, at most one quest tracker). The map itself, the walking and the town's
// tutorial check are drawn by the map's code through the three hooks `gotoBuilding`,
// `refreshNPCStatus` and `checkGuide`.
//
// Failures: a building below its opening level shows "等级不足，尚未开启!" and opens nothing;
// building 4 shows "功能尚未开启!!!"; unknown messages, unknown buildings and a "heroclick" on
// a locked position or a card not owned do nothing; a failed quest confirmation cancels the
// held transition so the player can walk there again.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/game_mark_data.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/services.h"
#include "game/task/task_controller.h"
#include "game/town/town_walk.h"

namespace host {
class ControlButton;
class CountdownLabel;
class LayoutNode;
}  // namespace host

namespace game::ui::game_main_scene {

using json = nlohmann::json;

inline constexpr std::string_view kViewName = "game_main_scene";
inline constexpr std::string_view kTopBar = "game_main_scene/user_info_node";
inline constexpr std::string_view kPopMenu = "game_main_scene.main_pop_menu";
inline constexpr std::string_view kTracker = "pops.task_pop_menu";
inline constexpr std::string_view kGuidePointer = "guide/guide_dialog_pop";
// The sprite sheet of the town and its pop-ups.
inline constexpr std::string_view kTownSheet = "main_scene/main_scene.plist";

inline constexpr std::string_view kLevelTooLow = "等级不足，尚未开启!";
inline constexpr std::string_view kNotOpenYet = "功能尚未开启!!!";
inline constexpr std::string_view kClaimOnlineReward = "领取在线奖励";
// Captions of the campaign button while the tutorial walk waits for its press, and once the
// walk has arrived.
inline constexpr std::string_view kCaptionWalk = "任务寻路";
inline constexpr std::string_view kCaptionStory = "剧情";

// A message that opens a screen: the view name and its parameters (null: none).
struct TownRoute {
  std::string_view message;
  std::string_view view;
  const char* params;  // JSON text, or nullptr for no parameters
};

// The messages that open a screen as they stand (the others are handled in the control).
inline constexpr TownRoute kTownRoutes[] = {
    {"formation", "game_formation", "{}"},
    {"merge", "ronglian", nullptr},
    {"rank", "main_rank_scene", nullptr},
    {"shop", "gacha", nullptr},
    {"guild", "game_union", nullptr},
    {"card", "game_pack_scene", R"({"openType": 1})"},
    {"equip", "game_pack_scene", R"({"openType": 2})"},
    {"item", "game_pack_scene", R"({"openType": 3})"},
    {"email", "sign_page/mail_scene", nullptr},
    {"signup", "game_reward", R"({"btnID": 102})"},
    {"sign", "daily_sign", nullptr},
    {"activity", "game_activity.game_activity_scene", nullptr},
    {"pvp_activity", "game_zhengzhan", nullptr},
    {"combiner", "game_heti_scene", nullptr},
    {"misson", "game_mission_scene", nullptr},
    {"chat", "pops.game_chat_pop", R"({"channel": "world"})"},
};

// Menu entries the town accepts without any effect.
inline constexpr std::string_view kAcceptedQuietly[] = {"pop_msg", "boss", "qiancengta", "world_war", "zhucheng",
                                                         "qiangduo"};

// The interface layer's buttons: tag, member name, message, red-dot kind ("" none).
struct TownButton {
  int tag;
  std::string_view member;
  std::string_view message;
  std::string_view dotKind;
};
inline constexpr TownButton kTownButtons[] = {
    {101, "main_sign_btn", "sign", "daily_sign"},  {102, "main_reward_btn", "signup", "reward"},
    {103, "main_mession_btn", "misson", "task"},   {110, "btn_shop", "shop", "gacha"},
    {1000, "", "chat", ""},                         {200, "btn_pve", "fight", ""},
    {201, "btn_activity", "activity", "active_show"}, {202, "btn_pvp", "pvp_activity", "zhengzhan"},
    {203, "btn_formation", "formation", ""},        {204, "btn_merge", "merge", "ronglian"},
};

class Model : public dataBase {
 public:
  RC_CLASS_NAME(gameMainSceneModel);

  void onCreate() override;
  void onEnter() override;

  // The opening level of a building: element 4 of `main_city` field "n<k>"; 0 (always open)
  // when the row has none.
  int openingLevel(int building) const;
  // The other players of the reply ("npcs"), an empty list without one.
  const json& npcs() const;

  json m_cityNpc = json::object();
  json m_mainCity = json::object();
  json m_playerRun = json::object();
  std::optional<int> m_walkTo;          // `TownParams` "id"
  std::optional<int> m_targetBuilding;  // shared by the map and the control
  // Filled by the map when it is built.
  int m_mapWidth = 0;
  int m_mapHeight = 0;
  std::vector<std::pair<int, int>> m_blockedCells;

  // The map's walk grid, built once per model from m_blockedCells, and the path query over it
  // (cells from 0 in, cells from 1 out, in walking order; see game/town/town_walk.h).
  void initWay() { m_ways.initWay(m_mapWidth, m_mapHeight, m_blockedCells); }
  std::optional<GridPath> findWay(town::Cell from, town::Cell to) { return m_ways.findWay(from, to); }
  town::TownWays m_ways;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(gameMainSceneView);

  void onCreate() override;
  void onEnter() override;

  // ---- interface layer ----
  // The seven red dots from their `TipsStatus` kinds.
  void updateRedPointData1();
  // The online reward countdown from "online_award_status" [now, due, state].
  void refresh_online_reward(const json& status);
  // Opens the quest tracker when the town has none open.
  void showTaskMenu();
  // Forgets the tracker and tells it to close, when one is open.
  void closeTaskPopMenu();
  bool taskMenuOpen() const { return m_taskMenuOpen; }
  // The campaign button's caption (set by the tutorial walk).
  void setCampaignCaption(std::string_view text);
  // A tutorial walk waiting for the campaign button: its press starts the walk instead of
  // "fight". Empty: none waits.
  void setPendingWalk(std::function<void()> walk) { m_pendingWalk = std::move(walk); }

  // ---- map hooks: the map's code draws the walk, the quest markers and runs the town's
  // tutorial check; the town itself only asks for them. ----
  virtual void gotoBuilding(int building) {}
  virtual void refreshNPCStatus(int building, int status) {}
  virtual void checkGuide() {}

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::CountdownLabel> m_onlineCountdown;

 private:
  void pressed(int tag);

  bool m_taskMenuOpen = false;
  std::function<void()> m_pendingWalk;
};

class Control : public controlBase, public MainPageListener, public TaskController {
 public:
  RC_CLASS_NAME(gameMainSceneControl);

  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;
  void destroy() override;

  // Main-page listener: countdown and dots, then the quest record fed to `task_manager`
  // ("_mission_award" when the reply has one, else "mission") and the tracker refreshed.
  void updateDataByMainPage(const json& data) override;

  // ---- the story quest (`TaskController`) ----
  // Mark building `npc` (1: quest to take, 2: quest to hand in) and walk the avatar there.
  void acceptTask(int npc) override;
  void submitTask(int npc) override;
  // The tracker opened and refreshed, the building mark set from `getTaskNPC`; the tracker
  // closes once the quest is completed.
  void updateTaskInfo() override;
  // A campaign objective {1, chapter, stage} clears "mapinfo" and opens "chapter" with the
  // list; any other kind, or no action, does nothing.
  void doAction(const json& action) override;
  // The map: the avatar reached the quest's building. In ready or done the visit is confirmed
  // with "active_mission" or "misson_reward"; a failure cancels the held transition, a reply
  // completes it (or, with none held, forces the step).
  void arrivedNPC();
  // The map: a walk elsewhere began; the held transition, if any, is dropped.
  void cancelTaskAction();
  // (building, mark) of the current quest, (0, 0) without one.
  std::pair<int, int> getTaskNPC() const;

  Model& model() const { return static_cast<Model&>(*m_model); }
  View* view() const { return static_cast<View*>(m_view.get()); }

 private:
  bool route(const MsgKey& msg);
  void buildingEvent(int building);
  void heroClick(const json& data);
  void openWithScreenShoot(std::string_view view);
  void getTipsInfo();
  // Shows the tracker with the quest's texts and sets the building mark.
  void showQuest();
  // The quest steps of the entry and of the teardown, and the quest messages ("task_click",
  // "get_task").
  void enterQuests();
  void leaveQuests();
  void handleQuestMessage(const std::string& name, const json& data);
  void tip(std::string_view text) const;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_main_scene
