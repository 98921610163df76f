// The town as main-page listener (the online reward countdown, the red dots, the story quest)
// and as the story quests' controller: the tracker, the building marks, the walk to a quest
// building and the visit confirmed there.
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/shared/debug.h"
#include "game/ui/game_main_scene/game_main_scene.h"
#include "game/ui/game_main_scene/town_map_view.h"

namespace game::ui::game_main_scene {

namespace {

constexpr int kMarkTake = 1;
constexpr int kMarkHandIn = 2;
constexpr double kCampaignObjective = 1;

}  // namespace

void Control::updateDataByMainPage(const json& data) {
  View* v = view();
  if (!v) return;
  if (const json* online = engine::loose::find(data, "online_award_status")) v->refresh_online_reward(*online);
  v->updateRedPointData1();

  TaskManager& quests = ctx().task_manager;
  if (!quests.isInitialised()) quests.init();
  const json* award = engine::loose::find(data, "_mission_award");
  const json* record = award && !award->is_null() ? award : engine::loose::find(data, "mission");
  if (record) quests.handleData(*record);
  // A completed quest's tracker was closed by its last step; a later reply that still names
  // it must not open it again.
  if (!quests.taskid() || quests.isTaskOver()) return;
  showQuest();
}

void Control::showQuest() {
  View* v = view();
  if (!v) return;
  TaskManager& quests = ctx().task_manager;
  v->showTaskMenu();
  const TaskInfo info = quests.getTaskInfo();
  updateMsg("update_task",
            {{"title", info.title ? json(*info.title) : json()}, {"des", info.des ? json(*info.des) : json()},
             {"cfg", quests.getTaskCfg()}},
            kTracker);
  const auto [building, mark] = getTaskNPC();
  if (building > 0) v->refreshNPCStatus(building, mark);
}

void Control::enterQuests() {
  auto self = std::dynamic_pointer_cast<Control>(shared_from_this());
  TaskManager& quests = ctx().task_manager;
  quests.setController(std::weak_ptr<TaskController>(self));
  // The map asks the quest where to walk and tells it of arrivals and cancelled walks.
  if (auto* map = dynamic_cast<MapView*>(view())) {
    std::weak_ptr<Control> weak = self;
    map->m_quest.getTaskNPC = [weak]() -> std::pair<int, int> {
      auto control = weak.lock();
      return control && !control->isDestroyed() ? control->getTaskNPC() : std::pair<int, int>{0, 0};
    };
    map->m_quest.arrivedNPC = [weak] {
      if (auto control = weak.lock(); control && !control->isDestroyed()) control->arrivedNPC();
    };
    map->m_quest.cancelTaskAction = [weak] {
      if (auto control = weak.lock(); control && !control->isDestroyed()) control->cancelTaskAction();
    };
  }
  // Back in the town with a quest known: the tracker shows before the main page answers.
  if (quests.isInitialised() && quests.taskid() && !quests.isTaskOver()) showQuest();
}

void Control::leaveQuests() {
  TaskManager& quests = ctx().task_manager;
  std::shared_ptr<TaskController> current = quests.controller();
  if (!current || current.get() == static_cast<TaskController*>(this)) quests.setController({});
}

void Control::handleQuestMessage(const std::string& name, const json& data) {
  TaskManager& quests = ctx().task_manager;
  if (name == "task_click") {
    // The tracker's own action list when it holds one, else the machine's step.
    if (!data.is_null()) {
      doAction(data);
    } else {
      quests.doAction();
    }
  } else if (name == "get_task") {
    const json* npc = data.is_object() ? engine::loose::find(data, "npc") : nullptr;
    if (!npc) {
      quests.doAction();
      return;
    }
    std::optional<double> building = engine::loose::toNumber(*npc);
    if (building && quests.transition()) acceptTask(engine::loose::wholeInt(*building));
  }
}

void Control::acceptTask(int npc) {
  View* v = view();
  if (!v) return;
  v->refreshNPCStatus(npc, kMarkTake);
  v->gotoBuilding(npc);
}

void Control::submitTask(int npc) {
  View* v = view();
  if (!v) return;
  v->refreshNPCStatus(npc, kMarkHandIn);
  v->gotoBuilding(npc);
}

void Control::updateTaskInfo() {
  View* v = view();
  if (!v) return;
  showQuest();
  if (ctx().task_manager.isTaskOver()) v->closeTaskPopMenu();
}

void Control::doAction(const json& action) {
  if (!action.is_array() || action.empty()) return;
  if (engine::loose::toNumber(action[0]) != kCampaignObjective) return;
  if (ctx().game_data) ctx().game_data->clearCacheNetData("mapinfo");
  openView("chapter", makeParams(action));
}

void Control::arrivedNPC() {
  TaskManager& quests = ctx().task_manager;
  const bool ready = quests.current() == TaskManager::kReady;
  const bool done = quests.current() == TaskManager::kDone;
  if ((!ready && !done) || !quests.taskid()) return;
  const char* key = ready ? "active_mission" : "misson_reward";
  std::optional<std::string> url = urlForKey(ctx(), key);
  if (!url) {
    cclog("town: no request for", key);
    return;
  }
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(
      *url, {{"award_id", *quests.taskid()}},
      [weak, done](TablePtr reply) {
        auto self = weak.lock();
        if (!self || self->isDestroyed()) return;
        TaskManager& machine = self->ctx().task_manager;
        if (!reply) {
          // The visit was not confirmed: the quest stays where it was, the player may walk again.
          if (machine.transition()) machine.cancelAction();
          return;
        }
        machine.response_data = *reply;
        if (host::FsmTransition held = machine.transition()) {
          held();
        } else if (done) {
          machine.directTaskOver();
        } else {
          machine.directTaskAccept();
        }
      },
      /*smallLoading=*/true, /*notifyOnError=*/true);
}

void Control::cancelTaskAction() { ctx().task_manager.cancelAction(); }

std::pair<int, int> Control::getTaskNPC() const { return ctx().task_manager.getCurrentNPC(); }

}  // namespace game::ui::game_main_scene
