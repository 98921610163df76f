/*
 * Keeps the player's place in each tutorial team, opens the pointer or dialogue of a step and
 * reports steps to the server. Progress comes from the guide record in game_data and the local
 * m_guide; the larger one counts, and gameGuide refuses steps below it. An accepted step passes to
 * showGuide or sendGuideData, and endCallFunc in the screen params carries control onward.
 * Optional teams take another path: checkGuideType picks one, guideHelper asks the player, and
 * showEndForceGuide stores a refusal. Replies may arrive late, so their callbacks test alive_
 * first.
 */
#include "game/guide/game_guide_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/guide/guide_chain.h"
#include "game/guide/guide_toolkit.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/shared/debug.h"
#include "game/shared/request_layer.h"

namespace game {

using json = nlohmann::json;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::toNumber;

namespace {

std::string teamText(const json& team) { return idText(team).value_or("-1"); }

// An empty function must stay an empty callback; wrapped, it would look callable and throw when
// called.
ScreenCallback noArg(std::function<void()> fn) {
  if (!fn) return {};
  return [fn = std::move(fn)](const json&) { fn(); };
}

// The optional teams a forced guide may be offered for: team, its first step, the screens that
// may offer it (screen name -> the button that entry points at, or true), and the feature button.
const json& forcedGuideTable() {
  // Built on the first call and kept for the run, so the pointers forcedGuideEntry returns stay
  // valid.
  static const json table = json::array({
      {{"team", "10"}, {"step", 1001}, {"screens", {{"player_level_up_pop", true}, {"game_main_scene", "m_partner_btn"}}},
       {"button_id", 501}, {"button", "partner"}},
      {{"team", "13"}, {"step", 1301}, {"screens", {{"player_level_up_pop", true}, {"game_main_scene", "m_leader_skill_btn"}}},
       {"button_id", 605}, {"button", "heroInfo"}},
      {{"team", "14"}, {"step", 1401}, {"screens", {{"player_level_up_pop", true}, {"game_main_scene", "m_backpack_btn"}}},
       {"button_id", 603}, {"button", "backpack"}},
      {{"team", "15"}, {"step", 1501}, {"screens", {{"player_level_up_pop", true}, {"game_main_scene", "m_partner_btn"}}},
       {"button_id", 509}, {"button", "partner"}},
      {{"team", "17"},
       {"step", 1701},
       {"screens", {{"battle_over_scene", true}, {"game_main_scene", "m_battle_btn"}, {"map_world_scene", "m_elite_levels_btn_2"}}},
       {"button_id", nullptr},
       {"button", nullptr}},
      {{"team", "18"}, {"step", 1801}, {"screens", {{"player_level_up_pop", true}, {"game_main_scene", "m_leader_skill_btn"}}},
       {"button_id", 606}, {"button", "heroInfo"}},
  });
  return table;
}

const json* forcedGuideEntry(const std::string& team) {
  for (const json& e : forcedGuideTable()) {
    if (e["team"] == team) return &e;
  }
  return nullptr;
}

}  // namespace

// A null node or empty function leaves its key out, so the receiver can tell "not given" from
// "given".
ScreenParamsPtr guideParams(engine::NodePtr tempNode, std::function<void()> endCallFunc) {
  auto p = makeParams();
  if (tempNode) p->nodes["tempNode"] = std::move(tempNode);
  if (endCallFunc) p->callbacks["endCallFunc"] = noArg(std::move(endCallFunc));
  return p;
}

ScreenParamsPtr guideRectParams(engine::Rect rect, std::function<void()> endCallFunc) {
  auto p = makeParams();
  // Both values become two-number arrays: a rect at (10, 20) sized 30 by 40 gives startPos [10,
  // 20] and size [30, 40].
  p->data["startPos"] = {rect.origin.x, rect.origin.y};
  p->data["size"] = {rect.size.width, rect.size.height};
  if (endCallFunc) p->callbacks["endCallFunc"] = noArg(std::move(endCallFunc));
  return p;
}

ScreenParamsPtr guideThen(std::function<void()> endCallFunc) { return guideParams(nullptr, std::move(endCallFunc)); }

GameGuideController::GameGuideController(AppContext& ctx) : ctx_(ctx) {}
GameGuideController::~GameGuideController() = default;

void GameGuideController::init() {
  if (!ctx_.game_data) return;
  json guide = ctx_.game_data->getUserStatusDataByKey("guide");
  // Replaces m_guide as a whole, local steps included; a record that is not an object leaves it
  // untouched.
  if (guide.is_object()) m_guide = guide;
}

// The result -1 means that no step is known for the team.
int GameGuideController::serverStep(const std::string& team) const {
  if (!ctx_.game_data) return -1;
  json guide = ctx_.game_data->getUserStatusDataByKey("guide");
  if (!guide.is_object()) return -1;
  auto v = toNumber(field(guide, team));
  if (!v) return -1;
  // The fallback lies far below the int range, so a number that cannot be converted also ends in
  // the branch below.
  const std::int64_t step = engine::loose::wholeNumber(*v, std::numeric_limits<std::int64_t>::min());
  if (step < std::numeric_limits<int>::min() || step > std::numeric_limits<int>::max()) {
    // Past the int range (a reply's 1e300): not step 0, but the step known before it.
    auto known = m_serverKnown.find(team);
    return known != m_serverKnown.end() ? known->second : -1;
  }
  // Remembers the step although the method is const: the out-of-range branch above answers with it
  // later.
  return m_serverKnown[team] = static_cast<int>(step);
}

int GameGuideController::getIdByTeam(const json& team) const {
  const std::string t = teamText(team);
  int reached = serverStep(t);
  // The server may lag behind steps taken in this run: server 5 and local 8 give 8. With neither
  // known the result stays -1.
  if (auto local = toNumber(field(m_guide, t))) reached = std::max(reached, engine::loose::wholeInt(*local, -1));
  return reached;
}

// Returns a copy of the row, or null when the table, team or step is missing; callers test
// is_object.
json GameGuideController::getGuideCfgById(const json& team, int step) const {
  TablePtr table = ctx_.config.getConfigTable("guide");
  if (!table) return nullptr;
  const json& rows = field(*table, teamText(team));
  const json& row = field(rows, std::to_string(step));
  return row.is_object() ? row : json();
}

bool GameGuideController::getGuideCompareFlag(const json& team, int step) const {
  return m_guideFlag && getIdByTeam(team) <= step;
}

// Returns whether the step was accepted, not whether its view opened or its report succeeded. With
// step 8 reached, 7 is refused while 8 and 12 are accepted, so the current step can be repeated.
bool GameGuideController::gameGuide(std::string_view action, const json& team, int step, ScreenParamsPtr params) {
  if (!m_guideFlag || getIdByTeam(team) > step) return false;
  // Recorded before the action runs and not taken back if a report fails; from here on, lower
  // steps of this team are refused.
  m_guide[teamText(team)] = step;
  if (!params) params = makeParams();
  if (action == "show") {
    // Handled a tick later: the old pointer closes after the new one has opened.
    if (ctx_.framework.static_rootControl) ctx_.framework.static_rootControl->updateMsg("close", nullptr, kGuidePointerPop);
    showGuide(team, step, params);
  } else if (action == "send") {
    sendGuideData(team, step, params);
  } else if (action == "drama") {
    params->data["guideType"] = "drama";
    showGuide(team, step, params);
  }
  return true;
}

void GameGuideController::showGuide(const json& team, int step, ScreenParamsPtr params) {
  if (!params) params = makeParams();
  const json row = getGuideCfgById(team, step);
  if (row.is_object()) {
    // The current team and step move only when the step has a row; skipTarget and getCurrentId
    // work from them.
    m_guide_team = teamText(team);
    m_guide_id = step;
    if (params->get("guideType") != "drama") {
      ctx_.framework.openView(kGuidePointerPop, params);
    } else {
      const json& dramas = field(row, "drama");
      if (dramas.is_array() && !dramas.empty()) {
        openDialogue(teamText(team), step, params, dramas[0]);
        return;  // the dialogue owns the continuation now
      }
    }
  }
  // Reached after a pointer is opened, for a step without a row and for a drama step without
  // dramas, so a config gap does not stall the caller.
  params->call("endCallFunc");
}

void GameGuideController::openDialogue(const std::string& team, int step, const ScreenParamsPtr& params,
                                       const json& firstDrama) {
  const std::string dramaId = idText(firstDrama).value_or("");
  params->data["dramaId"] = dramaId;
  params->data["guideInfo"] = {{"guideId", step}, {"guideTeam", team}};
  json board;
  if (TablePtr dramas = ctx_.config.getConfigTable("drama")) board = field(field(*dramas, dramaId), "mission_board");
  // A missing drama or a board that is not a number also differs from 3, so the dialogue opens at
  // once.
  if (toNumber(board) != 3.0) {
    ctx_.framework.openView(kGuideDramaPop, params);
    return;
  }
  // Board 3: the step is reported first; the completion pop shows its reward and the dialogue
  // follows once that pop is dismissed. A failed report shows the request layer's pop only.
  AppContext* ctx = &ctx_;
  // The reply can outlive the controller, so the callback holds ctx and a weak token instead of
  // this, and touches ctx only after testing the token.
  std::weak_ptr<int> alive = alive_;
  report(team, step, kLoadingSmall, false, [ctx, alive, params](const json* data) {
    // A null pointer means failure. A JSON null is a success without data and becomes an empty
    // object for the pop.
    if (alive.expired() || !data) return;
    auto pop = makeParams(json{{"data", data->is_null() ? json::object() : *data}});
    pop->callbacks["endCallFunc"] = [ctx, alive, params](const json&) {
      if (!alive.expired()) ctx->framework.openView(kGuideDramaPop, params);
    };
    ctx->framework.openView(kTaskCompletePop, pop);
  });
}

// On success onReply gets a pointer into the reply, valid only during the call, so data needed
// later must be copied. On failure it gets null.
void GameGuideController::report(const std::string& team, int step, int loadingKind, bool notifyOnError,
                                 std::function<void(const json* data)> onReply) {
  std::optional<std::string> url = urlForKey(ctx_, "user_guide");
  if (!url || !ctx_.network) {
    cclog("user_guide has no URL or no request layer; step not reported", team, step);
    // With notifyOnError false the callback is not run here, so whatever the caller planned for
    // the reply does not happen.
    if (notifyOnError) onReply(nullptr);
    return;
  }
  ctx_.network->sendHttpRequest(
      [onReply = std::move(onReply)](const std::string&, const host::util_json& reply, int code, const std::string&,
                                     const std::string&) {
        if (code != kNetOk || !reply) {
          onReply(nullptr);
          return;
        }
        // A reply without data still counts as a success: the pointer is set and the value behind
        // it is null.
        const json& data = field(reply.value(), "data");
        onReply(&data);
      },
      *url, "GET", json{{"guide_team", team}, {"guide_id", step}}, "user_guide", loadingKind, notifyOnError);
}

void GameGuideController::sendGuideData(const json& team, int step, ScreenParamsPtr params) {
  std::weak_ptr<int> alive = alive_;
  report(teamText(team), step, kLoadingNone, true, [alive, params](const json* data) {
    if (alive.expired() || !params) return;
    // Runs on failure too, with false as its argument, so the guide goes on when a report is lost.
    // Callbacks wrapped by noArg ignore the flag.
    params->call("endCallFunc", data != nullptr);
  });
}

// Picks the step to report when the player skips; an empty result means there is nothing to send.
std::optional<int> GameGuideController::skipTarget() const {
  if (m_guide_team == "1") {
    // The next step after the current one that the chain itself reports: the end of the
    // current phase from the server's point of view.
    std::vector<int> sends;
    // A std::function, because it calls itself: an action can hold further actions in its then
    // list, and a Send may sit at any depth.
    std::function<void(const std::vector<guide::GuideAction>&)> collect = [&](const std::vector<guide::GuideAction>& as) {
      for (const auto& a : as) {
        if (a.op == guide::GuideOp::Send) sends.push_back(a.step);
        collect(a.then);
      }
    };
    for (const auto& screen : guide::guideChain()) {
      for (const auto& rule : screen.rules) collect(rule.actions);
    }
    std::sort(sends.begin(), sends.end());
    // The search needs the sorted list and finds the first step strictly above the current one.
    // With sends 5, 9 and 14, current step 9 gives 14, and current step 14 gives nothing.
    auto it = std::upper_bound(sends.begin(), sends.end(), m_guide_id);
    if (it == sends.end()) return std::nullopt;
    return *it;
  }
  if (m_guide_team == "2") return 40;
  auto t = toNumber(json(m_guide_team));
  if (!t || *t < 0) return std::nullopt;
  // A team number whose step ids (team x 100 + step) fit an int.
  const int team = engine::loose::wholeInt(*t, 0, 0, (engine::loose::kIntMax - 100) / 100);
  // Team 10 gives 1010 with the guide table loaded and 1100 without it.
  return ctx_.config.getConfigTable("guide") ? team * 100 + 10 : team * 100 + 100;
}

void GameGuideController::skipCurrentGameGuide() {
  // No params go along, so nothing follows the reply, and m_guide keeps its step.
  if (auto target = skipTarget()) sendGuideData(m_guide_team, *target);
}

void GameGuideController::start() {
  ctx_.config.getConfigTable("guide_team");
  auto local = toNumber(field(m_guide, "1"));
  // Without a local step for team 1, or from step 26 on, the current team and step stay as they
  // are.
  if (!local || *local >= 26) return;
  int step = engine::loose::wholeInt(*local);
  // Inside a phase the guide resumes at one fixed step: 10 becomes 12, 18 becomes 16 and 24
  // becomes 21. Steps below 8 are kept.
  if (step >= 8 && step <= 14) {
    step = 12;
  } else if (step >= 15 && step <= 20) {
    step = 16;
  } else if (step >= 21 && step <= 25) {
    step = 21;
  }
  // This can lower the local step, but getIdByTeam still takes the server's step when that is
  // larger.
  m_guide["1"] = step;
  m_guide_team = "1";
  m_guide_id = step;
}

// Compares bare step numbers across teams: team 1 at 26 and team 10 at 1003 give 1003. The result
// is -1 when nothing is known.
double GameGuideController::getMaxGuideIndex() const {
  double best = ctx_.game_data ? ctx_.game_data->getMaxGuideIndex() : -1;
  for (const auto& [team, v] : m_guide.items()) {
    if (auto n = toNumber(v)) best = std::max(best, *n);
  }
  return best;
}

void GameGuideController::setGuideData(const json& team, int id) {
  m_guide_team = teamText(team);
  m_guide_id = id;
  // Only a team that already has local progress is updated, and the step may go down; another team
  // becomes current without gaining an entry.
  if (m_guide.contains(m_guide_team)) m_guide[m_guide_team] = id;
}

// The answer is -1 when guides are switched off, the row is missing or its id is not a number.
int GameGuideController::getId(const json& team, int step) const {
  if (!m_guideFlag) return -1;
  const json row = getGuideCfgById(team, step);
  auto id = toNumber(field(row, "id"));
  return id ? engine::loose::wholeInt(*id) : -1;
}

// More than a getter: when the server stands at step 1 of team 1, or step 28 of team 2, and
// m_guide lacks that team, it makes this the current step. The new entry keeps a second call from
// resetting it.
int GameGuideController::getCurrentId() {
  if (serverStep("1") == 1 && !m_guide.contains("1")) {
    m_guide["1"] = 1;
    m_guide_team = "1";
    m_guide_id = 1;
  } else if (serverStep("2") == 28 && !m_guide.contains("2")) {
    m_guide["2"] = 28;
    m_guide_team = "2";
    m_guide_id = 28;
  }
  return getId(m_guide_team, m_guide_id);
}

// Gives 1 when the local step has a row and its number is no greater than the row count, else -1.
// The server's step is not consulted.
int GameGuideController::getCurrentGuideType(const json& team) const {
  TablePtr table = ctx_.config.getConfigTable("guide");
  if (!table) return -1;
  const std::string t = teamText(team);
  const json& rows = field(*table, t);
  auto local = toNumber(field(m_guide, t));
  if (!rows.is_object() || !local) return -1;
  const int step = engine::loose::wholeInt(*local);
  if (!field(rows, std::to_string(step)).is_object()) return -1;
  return step <= static_cast<int>(rows.size()) ? 1 : -1;
}

std::optional<std::string> GameGuideController::checkGuideType(std::string_view screen) const {
  TablePtr teams = ctx_.config.getConfigTable("guide_team");
  if (!teams || !teams->is_object()) return std::nullopt;
  json forced = ctx_.game_data ? ctx_.game_data->getUserLocalDataByKey("force_guide") : json();
  // The rows in the table's key order.
  for (const auto& [team, row] : teams->items()) {
    const json* entry = forcedGuideEntry(team);
    if (!entry) continue;
    const int reached = getIdByTeam(team);
    // Only a team standing exactly at its first step is offered: team 10 at 1001 qualifies, at
    // 1002 it does not.
    if (reached == -1 || std::to_string(reached) != idText((*entry)["step"]).value_or("")) continue;
    if (!(*entry)["screens"].contains(std::string(screen))) continue;
    // A missing guide_sort counts as 1, which rules the team out.
    if (toNumber(field(row, "guide_sort")).value_or(1) != 4) continue;
    // Set by showEndForceGuide, so a team the player refused is not offered again.
    if (engine::loose::truthy(field(forced, team))) continue;
    return team;
  }
  return std::nullopt;
}

// True means the prompt was opened; the player's choice arrives later through startFn or endFn. On
// false neither is called.
bool GameGuideController::guideHelper(std::function<void(const json& entry)> startFn, std::string_view screen,
                                      std::function<void()> endFn) {
  std::optional<std::string> team = checkGuideType(screen);
  if (!team) return false;
  const json* entry = forcedGuideEntry(*team);
  if (!entry || getIdByTeam(*team) != (*entry)["step"].get<int>()) return false;
  closeAlertView(ctx_);
  AlertViewParams alert;
  alert.title = "";  // the prompt title has no text of its own
  alert.text = std::string(ctx_.string_config.getTextByKey("m_forceGuide_" + *team));
  alert.okBtnText = "开始引导";
  alert.cancelBtnText = "跳过引导";
  alert.btnUseTTF = true;
  AppContext* ctx = &ctx_;
  std::weak_ptr<int> alive = alive_;
  json entryCopy = *entry;
  // The prompt closes before startFn runs, so views that startFn opens are not affected by the
  // closing. Accepting sets no force_guide flag, so the team can be offered again while it stands
  // at its first step.
  alert.okBtnCallBack = [ctx, startFn, entryCopy] {
    closeAlertView(*ctx);
    if (startFn) startFn(entryCopy);
  };
  const std::string t = *team;
  alert.cancelBtnCallBack = [ctx, alive, endFn, t] {
    if (endFn) endFn();
    // The controller is reached through ctx, so the refusal is stored only while the token shows
    // it still exists.
    if (!alive.expired()) {
      ctx->game_guide_controller.showEndForceGuide(t);
      if (ctx->game_data) ctx->game_data->setForceGuideInfo(nullptr);
    }
    closeAlertView(*ctx);
  };
  openAlertView(ctx_, alert);
  return true;
}

void GameGuideController::showEndForceGuide(const std::string& team) {
  if (!ctx_.game_data) return;
  ctx_.game_data->resetForceGuideInfo(team);
  // The whole record is read, changed and written back, which keeps the flags of other teams. A
  // stored value that is not an object is replaced by an empty one.
  json forced = ctx_.game_data->getUserLocalDataByKey("force_guide");
  if (!forced.is_object()) forced = json::object();
  forced[team] = true;
  ctx_.game_data->setUserLocalDataByKey("force_guide", forced);
}

}  // namespace game
