// The town's control: its entry, the message router, the building events and the teardown.
#include "engine/platform/loose.h"
#include "engine/render/render_texture.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_sound.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/ui/game_main_scene/game_main_scene.h"
#include "game/ui/game_main_scene/town_map_view.h"

namespace game::ui::game_main_scene {

namespace {

// The numbers buildingEvent answers to; "eventType2" or "eventType9" ends there without a tip.
constexpr int kFirstBuilding = 3;
constexpr int kLastBuilding = 8;
// Lies inside the range but gets the not-open tip before the level is looked at, so the switch
// needs no case for it.
constexpr int kClosedBuilding = 4;
constexpr std::string_view kEventPrefix = "eventType";

}  // namespace

void Control::onEnter() {
  ctx().game_sound.playMusic(GameSound::music().at("background_home"), true);
  updateMsg("getTipsInfo");
  enterQuests();
  Model& m = model();
  if (m.m_params && m.m_params->get("action") == "get_task") {
    // Taken out before the erase, which drops the entry. Both keys go so that a later entry with
    // the same parameters does not send "get_task" again.
    json params = m.m_params->get("params");
    m.m_params->data.erase("action");
    m.m_params->data.erase("params");
    updateMsg("get_task", std::move(params));
  }
}

// A second call returns at once. The listener and the quests are let go before the base teardown,
// while the control is still whole.
void Control::destroy() {
  if (isDestroyed()) return;
  if (ctx().game_mark_data) ctx().game_mark_data->removeListener();
  leaveQuests();
  controlBase::destroy();
}

// What the route table or the quiet list takes ends in route(). The names below come next, and any
// other text goes to the quest part. A key without text is dropped.
void Control::onHandle(const MsgKey& msg, const json& data) {
  if (route(msg)) return;
  const std::string* name = msg.text();
  if (!name) return;
  if (*name == "fight") {
    if (ctx().game_data) ctx().game_data->clearCacheNetData("mapinfo");
    openView("chapter");
  } else if (*name == "heroclick") {
    heroClick(data);
  } else if (*name == "friend") {
    openWithScreenShoot("friend.friend_scene");
  } else if (*name == "role") {
    openWithScreenShoot("game_role_select");
  } else if (name->starts_with(kEventPrefix)) {
    // "eventType5", as MapView::arrive sends it, leaves "5" and so building 5. A suffix that is
    // not a number is dropped here and does not go on to the quests.
    std::optional<double> k = engine::loose::toNumber(std::string_view(*name).substr(kEventPrefix.size()));
    if (k) buildingEvent(engine::loose::wholeInt(*k));
  } else if (*name == "dataChanged") {
    updateMsg("dataChanged", nullptr, kTopBar);
  } else if (*name == "formation_summary_close" || *name == "rename_ok") {
    updateMsg("dataChanged", nullptr, kTopBar);
    if (View* v = view()) v->checkGuide();
  } else if (*name == "redPoint_Captain") {
    if (View* v = view()) v->checkGuide();
  } else if (*name == "game_reward_close") {
    if (View* v = view()) v->checkGuide();
    updateMsg("getTipsInfo");
  } else if (*name == "getTipsInfo") {
    getTipsInfo();
  } else {
    handleQuestMessage(*name, data);
  }
}

// The first matching row wins. Its parameters are JSON text parsed anew for each opening, so two
// openings never share one object; a row without text opens with null parameters.
bool Control::route(const MsgKey& msg) {
  for (const TownRoute& r : kTownRoutes) {
    if (!(msg == r.message)) continue;
    openView(r.view, r.params ? makeParams(json::parse(r.params)) : nullptr);
    return true;
  }
  for (std::string_view quiet : kAcceptedQuietly) {
    if (msg == quiet) return true;
  }
  return false;
}

void Control::buildingEvent(int building) {
  if (building < kFirstBuilding || building > kLastBuilding) return;
  if (building == kClosedBuilding) {
    tip(kNotOpenYet);
    return;
  }
  json level = ctx().game_data ? ctx().game_data->getUserStatusDataByKey("level") : json();
  // A missing or non-numeric level counts as 1, so such a player gets only the buildings that open
  // by level 1.
  const int playerLevel = engine::loose::wholeInt(engine::loose::toNumber(level).value_or(1), 1);
  if (playerLevel < model().openingLevel(building)) {
    tip(kLevelTooLow);
    return;
  }
  switch (building) {
    case 3:
      openView("game_pvp_scene");
      break;
    case 5: {
      // The activities of kind 3, in the config table's key order.
      json ids = json::array();
      if (TablePtr active = ctx().config.getConfigTable("active"); active && active->is_object()) {
        for (auto it = active->begin(); it != active->end(); ++it) {
          if (engine::loose::toNumber(engine::loose::field(*it, "is_active")) == 3.0) ids.push_back(it.key());
        }
      }
      openView("game_activity.game_activity_tazzarin", makeParams(std::move(ids)));
      break;
    }
    case 6:
      openView("game_activity/game_activity_second_new_new", makeParams({{"key", "1002"}}));
      break;
    case 7:
      openView("game_activity/game_activity_second_new_new", makeParams({{"key", "1001"}}));
      break;
    case 8:
      openView("qiancengta", makeParams({{"move", 44444}}));
      break;
    default:
      break;
  }
}

// "num" counts from 1: with the team ["0", "57"], 2 reads element 1, card "57", and opens its
// summary with posIndex 2, while 1 finds "0" and opens the formation. The range is checked on the
// double, before it is narrowed to an index. "-1" and ids missing from the card table open
// nothing.
void Control::heroClick(const json& data) {
  if (!ctx().game_data) return;
  std::optional<double> num = engine::loose::toNumber(engine::loose::field(data, "num"));
  JsonPtr team = ctx().game_data->getTeamData();
  if (!num || !team || !team->is_array() || *num < 1 || *num > static_cast<double>(team->size())) return;
  const int position = engine::loose::wholeInt(*num);
  const std::string id = engine::loose::idText((*team)[static_cast<size_t>(position - 1)]).value_or("");
  JsonPtr cards = ctx().game_data->getTableCardsData();
  if (id == "0") {
    openView("game_formation.formation_alignment_new");
  } else if (id != "-1" && cards && cards->is_object() && cards->contains(id)) {
    openView("game_formation.formation_summary", makeParams({{"posIndex", position}, {"openType", "main_scene"}}));
  }
}

// The screen takes the picture of the town as its backdrop. The picture is shared: the
// parameters hold it until the screen takes it, so a screen that never opens frees it with
// its parameters.
void Control::openWithScreenShoot(std::string_view viewName) {
  ScreenParamsPtr params = makeParams();
  if (ctx().game_util) {
    if (engine::RenderTexturePtr image = ctx().game_util->createScreenShoot()) params->nodes["screenShoot"] = image;
  }
  openView(viewName, std::move(params));
}

void Control::getTipsInfo() {
  if (!ctx().game_mark_data) return;
  auto self = std::dynamic_pointer_cast<Control>(shared_from_this());
  // Set before the check, so an answer given at once already finds its listener. The weak pointer
  // does not keep the control alive.
  ctx().game_mark_data->setListener(std::weak_ptr<MainPageListener>(self));
  ctx().game_mark_data->checkMainPageInfo();
}

void Control::tip(std::string_view text) const {
  if (ctx().game_util) ctx().game_util->addMoveTips(std::string(text));
}

// The tutorial stage casts the town's view to MapView without a check, so the view made here has
// to stay a MapView.
ScreenFactory screenFactory() { return makeScreen<Model, Control, MapView>(); }

}  // namespace game::ui::game_main_scene
