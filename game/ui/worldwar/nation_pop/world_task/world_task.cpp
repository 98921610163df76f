/*
 * Shows two nation tasks with their rewards and sends the claims for them. The model fetches the
 * task set and onEnter() reduces it to an object; the view then draws each task once from it and
 * the config tables. A claim goes from a button's tag through Control::onHandle() to the server,
 * and its reply replaces m_tasks, the state that model, view and control share. After that only
 * drawMarks() runs, so pictures, texts and button tags stay as first drawn.
 */
#include "game/ui/worldwar/nation_pop/world_task/world_task.h"

#include <string>

#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "game/ui/worldwar/nation_pop/nation_pop.h"
#include "game/ui/worldwar/nation_war_rules.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::worldwar_nation_pop_world_task {

namespace loose = engine::loose;
namespace ww = game::ui::worldwar;
using game::shop::setShown;
using game::shop::setText;

namespace {

// A named null that outlives the expression, so the reference in Model::onEnter() stays valid when
// there is no data; not being an object, it leads to an empty task set.
const json kNoTable;

// Shares the tag space with task ids, so drawTask() puts only ids below it on a claim button.
constexpr int kCloseTag = 99999;

std::string urlOf(AppContext& cx, std::string_view key) {
  return urlForKey(cx, key).value_or("");
}

// Returns a copy, and an empty object for a missing table, so callers can look up rows without a
// null check.
json configTable(AppContext& cx, std::string_view name) {
  TablePtr t = cx.config.getConfigTable(name);
  return t ? *t : json::object();
}

bool claimed(const json& task) { return loose::truthy(loose::field(task, "got_reward")); }

}  // namespace

void Model::onCreate() { getData(urlOf(ctx(), "nation_task")); }

void Model::onEnter() {
  const json& set = (m_data ? loose::field(*m_data, "data") : kNoTable);
  m_tasks = set.is_object() ? set : json::object();
}

void View::onCreate() {
  consumeTouch(false);
  ctx().engine.frames.addSpriteFramesWithFile("ccbResources/world_war_building.plist");
  m_layout = host::LayoutNode::create("ccb/ui_content_nation_task.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  game::shop::bindTags(*m_layout, "onMainBtnClick", *this);
  m_touchLayer = worldwar_nation_pop::addPageTouchLayer(*m_rootView);
  // Hidden up front because drawMarks() only ever shows it.
  setShown(*m_layout, "timeBoard", false);
  ControlPtr c = control();
  if (!c) return;
  const json tasks = static_cast<Model&>(*c->m_model).m_tasks;
  drawTask(1, loose::field(tasks, "task1"));
  drawTask(2, loose::field(tasks, "task2"));
  drawMarks();
}

void View::onDestroy() {
  if (m_touchLayer) m_touchLayer->unregisterScriptTouchHandler();
}

// Follows the ids from table to table: the task's city picks the castle row, whose image names the
// sprite frame. A missing link ends as empty text, which skips the picture or blanks the label.
// The picture is added without removing an earlier one, so a second call for the same task would
// stack two.
void View::drawTask(int n, const json& task) {
  const std::string k = std::to_string(n);
  const json castle = configTable(ctx(), "dynasty_castle");
  const std::string city = loose::idText(loose::field(task, "city")).value_or("");
  const std::string image = loose::idText(loose::field(loose::field(castle, city), "image")).value_or("");
  if (engine::NodePtr holder = m_layout->getMember("m_building" + k); holder && !image.empty()) {
    if (auto picture = engine::Sprite::createWithSpriteFrame(ctx().engine.frames.spriteFrameByName(image))) {
      picture->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
      holder->addChild(picture);
    }
  }
  setText(*m_layout, "m_ranknum" + k, loose::idText(loose::field(task, "rank")).value_or(""));
  const json names = configTable(ctx(), "dynasty_task");
  const json& taskId = loose::field(task, "task_id");
  setText(*m_layout, "m_task_text" + k,
          loose::idText(loose::field(loose::field(names, loose::idText(taskId).value_or("")), "name")).value_or(""));
  if (engine::NodePtr holder = m_layout->getMember("rewardNode" + k); holder && ctx().game_util) {
    holder->removeAllChildren();
    const json reward = ww::taskReward(configTable(ctx(), "dynasty_task_reward"), taskId, loose::field(task, "rank"));
    const engine::Size size = holder->getContentSize();
    const std::size_t m = reward.size();
    for (std::size_t j = 1; j <= m; ++j) {
      auto shown = ctx().game_util->getRewardByItemTable(reward[j - 1]);
      if (!shown) continue;
      // Spreads the rewards evenly with a gap at both ends: 3 rewards in a width of 200 stand at
      // 50, 100 and 150. A reward that cannot be shown is skipped but keeps its slot empty.
      const float x = static_cast<float>(j) / static_cast<float>(m + 1) * size.width;
      if (shown->icon) {
        shown->icon->setScale(0.5f);
        shown->icon->setPosition(x, 0.7f * size.height);
        holder->addChild(shown->icon);
      }
      LabelParams lp;
      lp.lableType = "ttf";
      lp.text = shown->name.value_or("") + "x" + loose::numberText(shown->count);
      lp.fontName = "Arial-BoldMT";
      lp.fontSize = 8;
      if (auto label = ctx().game_util->createLabelTTF(lp)) {
        label->setPosition(x, 0.1f * size.height);
        holder->addChild(label);
      }
    }
  }
  if (auto button = m_layout->getControlButton("m_get_btn" + k)) {
    // An id outside 1 to 99998 leaves the button with the tag it already has; 99999 would close
    // the page instead of claiming.
    if (auto id = loose::toNumber(taskId); id && *id > 0 && *id < kCloseTag) button->setTag(loose::wholeInt(*id));
  }
}

// Works in one direction only: it marks tasks as claimed but never brings a claim node back.
// timeBoard needs both, so one unclaimed task keeps it hidden.
void View::drawMarks() {
  ControlPtr c = control();
  if (!c || !m_layout) return;
  const json& tasks = static_cast<Model&>(*c->m_model).m_tasks;
  bool all = true;
  for (int n = 1; n <= 2; ++n) {
    const json& task = loose::field(tasks, "task" + std::to_string(n));
    const bool got = claimed(task);
    all = all && got;
    if (got) {
      setShown(*m_layout, "m_get_node" + std::to_string(n), false);
      setShown(*m_layout, "m_get_sp" + std::to_string(n), true);
    }
  }
  if (all) setShown(*m_layout, "timeBoard", true);
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (!msg.isNumber()) return;
  const auto tag = *msg.number();
  if (tag == kCloseTag) {
    closeView();
    return;
  }
  // The tag is sent as the task id. m_claiming drops further clicks until the reply is in, so a
  // double click sends one claim.
  if (tag <= 0 || model().m_claiming) return;
  model().m_claiming = true;
  // The reply may come after the page has closed; the weak pointer avoids keeping the control
  // alive and lets the callback see that it is gone.
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(urlOf(ctx(), "get_task_reward"), json{{"task_id", tag}}, [weak](TablePtr reply) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self || self->isDestroyed()) return;
    // Cleared before the reply is examined, so a failed claim can be tried again.
    self->model().m_claiming = false;
    if (!reply) return;
    const json& data = loose::field(*reply, "data");
    if (!data.is_object()) return;
    if (self->ctx().game_util) self->ctx().game_util->rewardTipsByRewardTable(loose::field(data, "reward"));
    // Replaces the whole set, so the reply must carry task1 and task2 with their got_reward for
    // the marks to be right.
    self->model().m_tasks = data;
    if (auto* v = dynamic_cast<View*>(self->m_view.get())) v->drawMarks();
  }, false, true);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::worldwar_nation_pop_world_task
