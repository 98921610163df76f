/*
 * Runs the summon panel for both twins, which differ by their TwinInfo and a few branches on the
 * card twin. The model writes the offer reply and the free-draw countdown to caches, and the
 * view's refreshes read those caches, never the model, so the model has to write first. Draw pops
 * replace the cached values, which is why the control answers a closing pop just by running the
 * refreshes again. The macro at the end binds the shared classes to one twin for each screen.
 */
#include "game/ui/gacha/summon_panel.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/guide/guide_chain.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"

namespace game::ui::gacha_panel {

namespace loose = engine::loose;
namespace gs = gacha_support;
using ::game::gacha::TwinInfo;

// A request key without a configured URL does not stop the opening: getData is then called with an
// empty string.
void PanelModel::onCreate() {
  std::optional<std::string> url =
      urlForKey(ctx(), std::string(m_twin.allRequest));
  getData(url.value_or(""), json::object());
}

// The reply is cached even when it lists no free times, because the view takes its prices and
// draws left from that cache.
void PanelModel::onEnter() {
  AppContext& cx = ctx();
  m_gachaCfg = cx.config.getConfigTable(m_twin.configTable);
  if (!m_data || !m_data->is_object()) return;
  gs::cacheReply(cx, m_twin.panelCache, *m_data);
  const json& free = loose::field(*m_data, "gacha_freetimes");
  if (free.is_object() && !free.empty()) {
    // The diamond single's entry; any entry when no "2" id is listed.
    const json* chosen = nullptr;
    // The first entry becomes a fallback, the first id beginning with '2' replaces it and ends the
    // search. With ids "101" and "200" the value of "200" is cached; with "101" and "300" that of
    // "101".
    for (auto it = free.begin(); it != free.end(); ++it) {
      if (!chosen || (!it.key().empty() && it.key()[0] == '2')) chosen = &*it;
      if (!it.key().empty() && it.key()[0] == '2') break;
    }
    if (chosen) gs::cacheCountdown(cx, m_twin, loose::toNumber(*chosen));
  }
}

// The ticker is made before the layout, since refreshCountdown uses m_time_handle without a null
// check whenever a layout exists.
void PanelView::onCreate() {
  m_time_handle = std::make_unique<gs::CountdownTicker>(ctx());
  m_layout = gs::loadLayout(*this, m_twin.panelLayout, "onMainBtnFunc");
  consumeTouch(false);
  if (!m_layout) return;
  // The view owns the layout and the layout keeps this callback, so a strong pointer here would
  // form a cycle and neither would be freed.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->registerAnimFunc([weak](const std::string& timeline) {
    auto self = std::dynamic_pointer_cast<PanelView>(weak.lock());
    if (self && timeline == "node_appear") self->checkGuide();
  });
}

void PanelView::onEnter() {
  setPriority(kPanelDrawOrder);
  if (!m_layout) return;
  m_layout->runAnimations("node_appear");
  refreshCounts();
  refreshCountdown();
  refreshSlotText();
}

void PanelView::onDestroy() {
  if (m_time_handle) m_time_handle->stop();
}

// The draw types from the latest offer: a draw made in a pop beneath replaces it (after the
// tutorial draw the energy single is offered in its place), so the prices follow the draw.
void PanelView::refreshCounts() {
  if (!m_layout) return;
  AppContext& cx = ctx();
  // In this panel m_slots.single holds the energy draw type and m_slots.ten the diamond one; the
  // fields do not mean single and ten draws here. A type without a row in the draw table shows a
  // price of 0.
  m_slots = ::game::gacha::fillSlots(loose::field(gs::cachedReply(cx, m_twin.panelCache), "gacha_all"), '1', '2');
  const json* energy = gs::drawRow(cx, m_twin, m_slots.single);
  gs::setLabel(*m_layout, "own_energy_label", loose::numberText(gs::itemOwned(cx, energy ? ::game::gacha::priceItemOf(*energy) : "")));
  gs::setLabel(*m_layout, "cost_one_energy_label", loose::numberText(energy ? ::game::gacha::priceOf(*energy) : 0));
  const json* diamond = gs::drawRow(cx, m_twin, m_slots.ten);
  gs::setLabel(*m_layout, "cost_ten_taikongquan_label", loose::numberText(diamond ? ::game::gacha::priceOf(*diamond) : 0));
  gs::setLabel(*m_layout, "own_taikongquan_label", GameUtilNumbers::formatValueToString(gs::coinOwned(cx), true).text);
  const double tickets = gs::itemOwned(cx, std::to_string(m_twin.ticketItem));
  // The two nodes exclude each other: one ticket is enough to hide the diamond price, and 3
  // tickets read "1/3".
  gs::setShown(*m_layout, "card_taikongquan_node", tickets <= 0);
  gs::setShown(*m_layout, "card_quan_node", tickets > 0);
  if (tickets > 0) gs::setLabel(*m_layout, "cost_card_quan_label", "1/" + loose::numberText(tickets));
}

void PanelView::refreshCountdown() {
  if (!m_layout) return;
  std::optional<double> t = gs::cachedCountdown(ctx(), m_twin);
  const bool card = m_twin.twin == ::game::gacha::Twin::Card;
  // Without a cached countdown the ticker is not started; the card panel hides its whole time
  // block, the equipment panel shows dashes.
  if (!t) {
    if (card) {
      gs::setShown(*m_layout, "time_total_node", false);
    } else {
      gs::setLabel(*m_layout, "time_label", "--:--:--");
    }
    return;
  }
  gs::setShown(*m_layout, "time_node", *t != 0);
  gs::setShown(*m_layout, "free_label", *t == 0);
  // The label starts one second ahead: a cached 60 is shown as the text for 59 at once, before the
  // ticker has called back.
  gs::setLabel(*m_layout, "time_label", ::game::gacha::timeText(*t - 1));
  // Undoes the hiding done by an earlier refresh that found no countdown.
  if (card) gs::setShown(*m_layout, "time_total_node", true);
  // The ticker's callback holds the layout weakly, so a tick after the layout is gone changes
  // nothing.
  std::weak_ptr<host::LayoutNode> layout = m_layout;
  m_time_handle->start(m_twin, *t, [layout](const std::string& text) {
    if (auto l = layout.lock()) gs::setLabel(*l, "time_label", text);
  });
}

void PanelView::refreshSlotText() {
  if (!m_layout) return;
  // A reply without "energy_slot" counts as slot 0.
  const double slot = loose::toNumber(loose::field(gs::cachedReply(ctx(), m_twin.panelCache), "energy_slot")).value_or(0);
  auto holder = m_layout->getMember("count_node");
  if (!holder) return;
  // The position scales with the holder: a width of 200 puts the label at x 146, 12 below the
  // origin.
  gs::setSlotLabel(ctx(), holder, {0.73f * holder->getContentSize().width, -12},
                   gs::slotText(m_twin.panelSlotFormat, ::game::gacha::drawsLeft(slot), m_twin.colourWord));
}

// The end of this replay reaches checkGuide through the callback registered in onCreate, so the
// tutorial is checked again after each return from a pop.
void PanelView::appear() {
  if (m_layout) m_layout->runAnimations("node_appear");
}

// The equipment twin leaves at once, so its panel never runs a guide rule from here.
void PanelView::checkGuide() {
  if (m_twin.twin != ::game::gacha::Twin::Card) return;
  auto stage = std::make_shared<heroes::LayoutGuideStage>(m_layout, std::map<std::string, std::string, std::less<>>{});
  guide::runGuideRule(ctx(), m_twin.panel, stage);
}

void PanelControl::onEnter() { updateMsg(std::string(m_twin.openMessage), json::object(), "parent"); }

// Keys are either numbers from layout buttons or strings from other screens. The view is required
// only for "close_view"; the other messages work without it.
void PanelControl::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto view = std::dynamic_pointer_cast<PanelView>(m_view);
  if (msg == 300) {
    openView(m_twin.energyPop);
  } else if (msg == 301) {
    openView(m_twin.diamondPop);
  } else if (msg == 302) {
    if (ctx().game_util) ctx().game_util->addMoveTips("功能暂未开放!");
  } else if (msg == 99999) {
    updateMsg("close_shop", json::object(), "parent");
    closeView();
  } else if (msg == "close_view" && view) {
    // All three refreshes are needed, since a draw can change the countdown, the offered types and
    // the draws left. They run before appear() so that the animation starts with current values.
    view->refreshCountdown();
    view->refreshCounts();
    view->refreshSlotText();
    view->appear();
  }
}

}  // namespace game::ui::gacha_panel

// Gives each twin its own default-constructible classes, as makeScreen is handed types and no
// twin. The lines are joined by backslashes, so a // comment inside would swallow the rest of the
// macro.
#define RC_SUMMON_PANEL(ns, twin, prefix)                                              \
  namespace game::ui::ns {                                                             \
  class Model : public gacha_panel::PanelModel {                                       \
   public:                                                                             \
    RC_CLASS_NAME(prefix##_model);                                                     \
    Model() : PanelModel(twin) {}                                                      \
  };                                                                                   \
  class Control : public gacha_panel::PanelControl {                                   \
   public:                                                                             \
    RC_CLASS_NAME(prefix##_control);                                                   \
    Control() : PanelControl(twin) {}                                                  \
  };                                                                                   \
  class View : public gacha_panel::PanelView {                                         \
   public:                                                                             \
    RC_CLASS_NAME(prefix##_view);                                                      \
    View() : PanelView(twin) {}                                                        \
  };                                                                                   \
  ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }         \
  }

// The first argument has to be the namespace in which the header declares screenFactory. The third
// starts the class names: card_gacha gives card_gacha_model, card_gacha_control and
// card_gacha_view.
RC_SUMMON_PANEL(gacha_card_gacha, game::gacha::Twin::Card, card_gacha)
RC_SUMMON_PANEL(gacha_equip_gacha, game::gacha::Twin::Equip, equip_gacha)
