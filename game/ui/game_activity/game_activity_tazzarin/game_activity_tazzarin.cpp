/*
 * Shows a row of activity slots and lets a tap open the difficulty screen of an open one. The id
 * list lives in the game data's net cache: the model puts it there, and both the view's drawing
 * and the control's tap handling read it back through slotIds, so a position means the same
 * activity to both. Control runs from the view's button tags to onHandle, which redraws the slots,
 * uses the flags that redraw returns and then checks the player's level.
 */
#include "game/ui/game_activity/game_activity_tazzarin/game_activity_tazzarin.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/activity/activity_gallery.h"
#include "game/activity/daily_activity.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::game_activity_game_activity_tazzarin {

namespace loose = engine::loose;
namespace rules = game::activity;

namespace {

std::vector<std::string> ownedCombiners(AppContext& cx) {
  std::vector<std::string> ids;
  JsonPtr owned = cx.game_data ? cx.game_data->getCombinersData() : nullptr;
  if (owned && owned->is_object())
    for (auto it = owned->begin(); it != owned->end(); ++it) ids.push_back(it.key());
  return ids;
}

const json& activeRow(AppContext& cx, const std::string& id) {
  static const json none;
  TablePtr active = cx.config.getConfigTable("active");
  return active ? loose::field(*active, id) : none;
}

}  // namespace

void Model::onCreate() {
  AppContext& cx = ctx();
  // Only a non-empty array replaces the kept list. Null or empty parameters, as on a rebuild,
  // leave it alone, so the slots survive a return to this screen.
  const json given = m_params ? m_params->data : json();
  if (cx.game_data && given.is_array() && !given.empty())
    cx.game_data->cacaheNetData(std::string(rules::kHubCacheKey), std::make_shared<json>(given));
  getData();
}

std::vector<std::string> Model::slotIds() {
  JsonPtr kept = ctx().game_data ? ctx().game_data->getCacheNetData(std::string(rules::kHubCacheKey)) : nullptr;
  std::vector<std::string> ids;
  if (!kept || !kept->is_array()) return ids;
  for (const json& id : *kept)
    if (auto text = loose::idText(id)) ids.push_back(*text);
  // The sorted ids are written back through the shared pointer as text, without the entries that
  // gave no id text, so later reads start from that list.
  rules::sortByNumber(ids);
  *kept = json(ids);
  return ids;
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  AppContext& cx = ctx();
  if (msg == 99999) {
    if (cx.game_mark_data) cx.game_mark_data->clearTipsStatus("active_show");
    goBack(true);
    return;
  }
  if (!msg.isNumber() || *msg.number() < 1 || *msg.number() > rules::kHubSlots) return;
  auto view = std::dynamic_pointer_cast<View>(m_view);
  auto model = std::dynamic_pointer_cast<Model>(m_model);
  if (!view || !model) return;
  const std::vector<bool> open = view->showSlots();
  const std::vector<std::string> ids = model->slotIds();
  // Tags count from 1 and the vectors from 0: tag 2 reads ids[1] and open[1]. Both vectors can be
  // shorter than the number of slots, hence the size checks before open[k] is read.
  const size_t k = static_cast<size_t>(*msg.number() - 1);
  auto tip = [&](const char* text) {
    if (cx.game_util) cx.game_util->addMoveTips(text);
  };
  if (k >= ids.size() || k >= open.size() || !open[k]) return tip("功能暂未开放!");
  // A level that is absent or not a number counts as 0. A level equal to the activity's minimum
  // passes.
  const double level = cx.game_data ? loose::toNumber(cx.game_data->getUserStatusDataByKey("level")).value_or(0) : 0;
  if (level < rules::minimumLevel(activeRow(cx, ids[k]))) return tip("当前等级不足!");
  openView("game_activity/game_activity_second_new_new", makeParams({{"key", ids[k]}}));
}

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("activity/activity.plist");
  m_layout = host::LayoutNode::create("ccb/activity/ui_activity_heti_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  showSlots();
}

std::vector<bool> View::showSlots() {
  std::vector<bool> open;
  auto model = control() ? std::dynamic_pointer_cast<Model>(control()->m_model) : nullptr;
  AppContext& cx = ctx();
  if (!model || !m_layout) return open;
  const std::vector<std::string> ids = model->slotIds();
  const std::vector<std::string> owned = ownedCombiners(cx);
  TablePtr combiners = cx.config.getConfigTable("combiner");
  // Flags are pushed in slot order, one for each id shown, so the result has no entries for slots
  // without an id.
  for (size_t i = 0; i < ids.size() && i < static_cast<size_t>(rules::kHubSlots); ++i) {
    const std::string k = std::to_string(i + 1);
    const json& row = activeRow(cx, ids[i]);
    const bool isOpen = rules::slotOpen(row, owned);
    open.push_back(isOpen);
    shop::setShown(*m_layout, "describ_node_" + k, !isOpen);
    auto button = m_layout->getControlButton("activity_btn_" + k);
    if (button) button->setGrey(!isOpen);
    if (isOpen) {
      if (button && cx.game_util && cx.game_mark_data)
        cx.game_util->addRedPointOnParent(button.get(), cx.game_mark_data->getTipsStatus("active_show", ids[i]), {200, 100});
    } else {
      const std::string combiner = loose::idText(loose::field(row, "condition")).value_or("");
      // The conditional yields a json value, and binding it to the reference keeps that value
      // alive to the end of the block.
      const json& name = combiners ? loose::field(loose::field(*combiners, combiner), "name") : json();
      shop::setText(*m_layout, "describ_label_" + k, loose::idText(name).value_or(""));
    }
  }
  return open;
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_activity_game_activity_tazzarin
