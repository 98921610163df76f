/*
 * Gives the campaign's screens shared ways to read the cached record and config tables, draw the
 * player line, open alerts and the quest tracker, and load pops. The readers return references and
 * fall back to a static empty object, so a screen can look up fields without testing for missing
 * data. The player line works in two phases: one draw makes the bars, later ones feed them from
 * the user's status and the "role" table. A button press in a loaded pop reaches the view's
 * `updateMsg` as a tag.
 */
#include "game/campaign/campaign_screens.h"

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/campaign/campaign_rules.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/shared/trackback.h"
#include "host/ui/control_button.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"
#include "host/ui/ext_progress_time.h"

namespace game::campaign {

std::shared_ptr<json> cachedRecord(AppContext& ctx) {
  return ctx.game_data ? ctx.game_data->getCacheNetData(kRecordKey) : nullptr;
}

const json& recordOrEmpty(AppContext& ctx) {
  // Static, so the reference handed out for a missing record stays valid after the return. For a
  // present record the local pointer ends with the call, so the table must stay owned by the cache
  // while the caller reads it.
  static const json empty = json::object();
  std::shared_ptr<json> r = cachedRecord(ctx);
  return r ? *r : empty;
}

const json& table(AppContext& ctx, std::string_view name) {
  static const json empty = json::object();
  TablePtr t = ctx.config.getConfigTable(name);
  return t ? *t : empty;
}

namespace {

int playerLevel(const json& status) { return engine::loose::wholeInt(num(status, "level", 1), 1); }

void writeLevel(host::LayoutNode& layout, int level) {
  if (auto label = layout.getLabelTTF("level_lb")) label->setString(fmt::format("LV.{}", level));
}

}  // namespace

void PlayerLine::showLevel(AppContext& ctx, host::LayoutNode& layout) {
  JsonPtr status = ctx.game_data ? ctx.game_data->getUserStatusData() : nullptr;
  if (status) writeLevel(layout, playerLevel(*status));
}

void PlayerLine::draw(AppContext& ctx, host::LayoutNode& layout) {
  if (!ctx.game_data) return;
  JsonPtr status = ctx.game_data->getUserStatusData();
  if (!status) return;
  const int level = playerLevel(*status);
  writeLevel(layout, level);
  engine::NodePtr info = layout.getMember("info_node");
  // Makes the bars only while both are absent; once either exists, later draws take the update
  // path below. Without the node or the helper both stay null and the next draw tries again.
  if (!exp && !energy && info && ctx.game_util) {
    auto [bar, caption] = ctx.game_util->createExpProgress(*status);
    exp = bar;
    energy = ctx.game_util->createEngProgress(*status);
    if (exp) info->addChild(exp);
    if (energy) {
      energy->setPosition(0, -30);
      info->addChild(energy);
    }
    return;
  }
  const json& roles = table(ctx, "role");
  // The row key is the level as text: at level 12 the bar's maximum is the `exp` column of row
  // "12", while its current value is the player's own `exp`.
  const double maximum = num(engine::loose::field(roles, std::to_string(level)), "exp");
  if (exp) {
    exp->setMaxValue(static_cast<float>(maximum));
    exp->setCurValue(static_cast<float>(num(*status, "exp")));
  }
  if (energy) {
    energy->setMaxValue(static_cast<float>(num(*status, "action_point_max")));
    energy->setCurValue(static_cast<float>(num(*status, "action_point")));
  }
}

void alertNotOpen(controlBase& control, const std::string& text) {
  control.openView("global_pop", makeParams({{"title", "提示"}, {"text", text}, {"ok_text", "确定"}, {"can_touch", true}}));
}

void showTaskTracker(controlBase& control) {
  AppContext& ctx = control.ctx();
  if (!ctx.task_manager.taskid()) return;
  constexpr const char* kTracker = "pops.task_pop_menu";
  // Opened before the message below, which is addressed to this child by name.
  if (!control.hasChild(kTracker)) control.openView(kTracker, makeParams({{"location", 0.7}}));
  TaskInfo info = ctx.task_manager.getTaskInfo();
  control.updateMsg("update_task",
                    {{"title", info.title ? json(*info.title) : json()},
                     {"des", info.des ? json(*info.des) : json()},
                     {"cfg", ctx.task_manager.getTaskCfg()}},
                    kTracker);
}

std::shared_ptr<host::LayoutNode> loadPopLayout(viewBase& view, const char* file, const char* callback) {
  auto layout = host::LayoutNode::create(file);
  if (!layout) return nullptr;
  view.getRootView()->addChild(layout);
  // The layout hangs under the view's root and keeps the callback; a strong pointer in it could
  // let the view keep itself alive. Once the view is gone a press does nothing.
  std::weak_ptr<viewBase> weak = view.weak_from_this();
  layout->bindCallback(callback, guarded("pop button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  return layout;
}

const json& paramsData(viewBase& view) {
  static const json empty = json::object();
  ControlPtr c = view.control();
  return c && c->m_model && c->m_model->m_params ? c->m_model->m_params->data : empty;
}

void floatingTip(AppContext& ctx, const std::string& text) {
  if (ctx.game_util) ctx.game_util->addMoveTips(text);
}

json sweepRowRewards(AppContext& ctx, const json& bundle) {
  auto cardCid = [&ctx](const std::string& id) {
    CardEntry card = ctx.game_data ? ctx.game_data->getCardDataById(id) : CardEntry{};
    return card ? idOf(engine::loose::field(*card.card, "c_id")) : std::string();
  };
  auto equipCid = [&ctx](const std::string& id) {
    EquipEntry equip = ctx.game_data ? ctx.game_data->getEquipDataById(id) : EquipEntry{};
    return equip ? idOf(engine::loose::field(*equip.equip, "c_id")) : std::string();
  };
  // Three arguments pick the other overload, so this is no recursion. The lambdas above answer an
  // id that is not found with an empty string.
  return sweepRowRewards(bundle, cardCid, equipCid);
}

}  // namespace game::campaign
