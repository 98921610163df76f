/*
 * Confirms the purchase of one more attempt and writes the result into the cached activity record.
 * The view only shows the price it was opened with, while the control sends the request. Its
 * success callback updates the record first, then tells the parent, then closes, because the
 * parent redraws from that record.
 */
#include "game/ui/game_activity/game_activity_second_new_new/game_activity_buy/game_activity_buy.h"

#include "engine/platform/loose.h"
#include "game/activity/daily_activity.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_activity_game_activity_second_new_new_game_activity_buy {

namespace loose = engine::loose;

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == kTagClose) {
    closeView();
    return;
  }
  if (!(msg == kTagConfirm) || !m_model) return;
  const std::string chapter = m_model->m_params ? loose::idText(m_model->m_params->get("chapterId")).value_or("") : "";
  if (chapter.empty()) return;
  // The chapter is captured by value, since the reply can arrive after this function has returned.
  shop::sendGuarded(*this, m_inFlight, "active_buy", "active_buy", {{"chapter", chapter}},
                    [chapter](controlBase& c, const json& data) {
                      // A reply without an entry for the chapter leaves the record alone, yet the
                      // parent is still told and the pop still closes.
                      const json* entry = loose::find(data, chapter);
                      JsonPtr record = c.ctx().game_data ? c.ctx().game_data->getCacheNetData(
                                                               std::string(activity::kActivityDataKey))
                                                         : nullptr;
                      if (entry && record && record->is_object()) {
                        json& index = (*record)["index"];
                        // Indexing a json array or number with a text key throws, so anything but
                        // an object is replaced before the entry is stored.
                        if (!index.is_object()) index = json::object();
                        index[chapter] = *entry;
                        c.ctx().game_data->cacaheNetData(std::string(activity::kActivityDataKey), record);
                      }
                      c.updateMsg("buy_success", nullptr, "parent");
                      c.closeView();
                    });
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/activity/ui_activity_buy_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnFunc", *this);
  auto c = control();
  // For display only: the request carries the chapter and no price.
  const json price = c && c->m_model && c->m_model->m_params ? c->m_model->m_params->get("need_money") : json();
  shop::setText(*m_layout, "cost_label", loose::numberText(loose::toNumber(price).value_or(0)));
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_activity_game_activity_second_new_new_game_activity_buy
