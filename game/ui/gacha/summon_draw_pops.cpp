/*
 * Runs the summon pops for two twins (card, equipment) and two kinds of payment (diamond, energy)
 * with one shared model, control and view. A press is checked by the control against the current
 * offer and what the player owns, then the model sends the draw. The reply goes into the shared
 * caches before message 1000 opens the result pop. The view keeps no copy of the offer: its labels
 * are computed from those caches and from the owned amounts whenever it is told to refresh. The
 * classes at the end only fix twin and kind.
 */
#include "game/ui/gacha/summon_draw_pops.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/guide/guide_chain.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/screen_params.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"
#include "host/ui/ext_progress_time.h"

namespace game::ui::gacha_draw {

namespace loose = engine::loose;
namespace gs = gacha_support;
using ::game::gacha::DrawOutcome;

void DrawModel::onEnter() {
  // Looked up before the view needs the prices, which are read through the draw rows of this twin.
  m_gachaCfg = ctx().config.getConfigTable(m_twin.configTable);
  // startGacha writes the pop's own cache only when a draw returns; this call, given the panel's
  // key and then the pop's, covers an opening before that.
  gs::copyWhenAbsent(ctx(), m_twin.panelCache, replyKey());
}

// Together twin and kind pick the cache, so the diamond and energy pops of one twin read their
// replies under separate keys.
std::string DrawModel::replyKey() const {
  return std::string(m_kind == PopKind::Diamond ? m_twin.diamondCache : m_twin.energyCache);
}

// Read from the cache at each call, so slots() and the labels follow a new reply as soon as
// startGacha has stored it.
json DrawModel::reply() const { return gs::cachedReply(ctx(), replyKey()); }

::game::gacha::Slots DrawModel::slots() const {
  const json all = loose::field(reply(), "gacha_all");
  // The characters tell the draw types apart. For the diamond pop '2' marks the single draw, and
  // startGacha looks for the same first character when the offer has no single type.
  return m_kind == PopKind::Diamond ? ::game::gacha::fillSlots(all, '2', '3') : ::game::gacha::fillSlots(all, '1', '4');
}

void DrawModel::startGacha(const std::string& type, int btntag) {
  // The type is empty when the offer has no such draw or the reply names none to continue with; no
  // request is sent then.
  if (type.empty()) return;
  // The reply handler captures no `this`: it fills the caches through the context, and only the
  // last step needs the control, which may be gone by then.
  std::weak_ptr<controlBase> control = m_control;
  const PopKind kind = m_kind;
  const ::game::gacha::TwinInfo* twin = &m_twin;
  AppContext* cx = &ctx();
  gs::sendDraw(*this, m_twin, type, [control, kind, twin, cx, type, btntag](const json& data) {
    if (kind == PopKind::Diamond) {
      gs::cacheReply(*cx, twin->diamondCache, data);
      // The single type's countdown, whichever draw this was.
      std::string single = ::game::gacha::fillSlots(loose::field(data, "gacha_all"), '2', '3').single;
      const json& free = loose::field(data, "gacha_freetimes");
      // The offer may list no single type while its countdown is still sent, so the type is then
      // sought among the countdown keys. With keys "201" and "301", "201" is taken; of several
      // keys starting with '2', the last one visited counts.
      if (single.empty() && free.is_object()) {
        for (auto it = free.begin(); it != free.end(); ++it) {
          if (!it.key().empty() && it.key()[0] == '2') single = it.key();
        }
      }
      const json* entry = free.is_object() ? loose::find(free, single) : nullptr;
      // A missing entry is passed on as "no value" and not as 0, because refreshCountdown takes 0
      // to mean that the draw is free.
      gs::cacheCountdown(*cx, *twin, entry ? loose::toNumber(*entry) : std::nullopt);
      gs::cacheReply(*cx, twin->panelCache, data);
    } else {
      gs::cacheReply(*cx, twin->energyCache, data);
      // The panel beneath shows the offer after this draw (a tutorial draw is offered no more,
      // the guaranteed-draw progress moved) once the pop closes.
      gs::cacheReply(*cx, twin->panelCache, data);
    }
    // Sent after the caches are written, since the handling of 1000 refreshes labels that are read
    // from them.
    if (auto c = control.lock()) c->updateMsg(1000, {{"gacha_type", type}, {"btntag", btntag}, {"data", data}});
  });
}

void DrawView::onCreate() {
  // Created before the layout: refreshCountdown uses it without a test and relies on it existing
  // whenever there is a layout.
  m_time_handle = std::make_unique<gs::CountdownTicker>(ctx());
  const std::string_view file = m_kind == PopKind::Diamond ? m_twin.diamondLayout : m_twin.energyLayout;
  m_layout = gs::loadLayout(*this, file, "onMainBtnFunc");
}

void DrawView::onDestroy() {
  // Stops the countdown together with the view; the pointer is null if onCreate never ran.
  if (m_time_handle) m_time_handle->stop();
}

void DrawView::onEnter() {
  auto c = control();
  // The view reaches the model through the control, so both must exist by now; otherwise the
  // labels are left as the layout has them.
  auto model = c ? std::dynamic_pointer_cast<DrawModel>(c->m_model) : nullptr;
  if (!m_layout || !model) return;
  AppContext& cx = ctx();
  const ::game::gacha::Slots slots = model->slots();
  // The row is null when the slot's type has no configuration, and the price is then shown as 0.
  const json* single = gs::drawRow(cx, m_twin, slots.single);
  const json* ten = gs::drawRow(cx, m_twin, slots.ten);
  if (m_kind == PopKind::Energy) {
    showOwned();
    gs::setLabel(*m_layout, "cost_one_energy_label", loose::numberText(single ? ::game::gacha::priceOf(*single) : 0));
    gs::setLabel(*m_layout, "cost_ten_energy_label", loose::numberText(ten ? ::game::gacha::priceOf(*ten) : 0));
    checkGuide();
    // The energy pop ends here: the countdown, the tickets and the progress bar belong to the
    // diamond pop.
    return;
  }
  // Shown again at each entry because single() can hide it when a draw is pressed.
  gs::setShown(*m_layout, "time_node", true);
  showOwned();
  gs::setLabel(*m_layout, "cost_one_taikongquan_label", loose::numberText(single ? ::game::gacha::priceOf(*single) : 0));
  gs::setLabel(*m_layout, "cost_ten_taikongquan_label", loose::numberText(ten ? ::game::gacha::priceOf(*ten) : 0));
  refreshTickets();
  refreshCountdown();
  auto holder = m_layout->getMember("top_info_node");
  // Both the bar and the slot text hang on this node, so neither is made without it.
  if (!holder) return;
  m_progress_bar = heroes::makeBar(cx, "icon_progress_bar_slot_gacha.png", "icon_progress_bar_gacha.png");
  const engine::Size size = holder->getContentSize();
  if (m_progress_bar) {
    m_progress_bar->setMaxValue(100);
    m_progress_bar->setCurValue(0, false);
    m_progress_bar->setAnchorPoint({0, 0.5f});
    // With the anchor at the middle of the left edge, this is where the bar's left end goes. In a
    // holder of 600 by 100 the bar starts at (120, 40), and the slot text below is placed at (378,
    // 30).
    m_progress_bar->setPosition({0.2f * size.width, 0.4f * size.height});
    m_progress_bar->setScale(0.8f);
    m_progress_bar->setSkewX(40);
    holder->addChild(m_progress_bar);
  }
  // A reply without "energy_slot" counts as 0. On entering, a missing `left` is shown as 10,
  // whereas slotAfterDraw leaves the text unchanged in that case.
  const ::game::gacha::SlotDisplay d = ::game::gacha::slotOnEnter(loose::toNumber(loose::field(model->reply(), "energy_slot")).value_or(0));
  if (m_progress_bar) m_progress_bar->setCurValue(static_cast<float>(d.bar), false);
  gs::setSlotLabel(cx, holder, {0.63f * size.width, 0.3f * size.height},
                   gs::slotText(m_twin.popSlotFormat, d.left.value_or(10), m_twin.colourWord));
}

// The energy pop shows how many the player has of the item the single draw is priced in; without a
// row for that draw the item id is empty. The diamond pop shows the coins in formatted form.
void DrawView::showOwned() {
  auto c = control();
  auto model = c ? std::dynamic_pointer_cast<DrawModel>(c->m_model) : nullptr;
  if (!m_layout || !model) return;
  AppContext& cx = ctx();
  if (m_kind == PopKind::Energy) {
    const json* single = gs::drawRow(cx, m_twin, model->slots().single);
    gs::setLabel(*m_layout, "own_energy_label", loose::numberText(gs::itemOwned(cx, single ? ::game::gacha::priceItemOf(*single) : "")));
  } else {
    gs::setLabel(*m_layout, "own_taikongquan_label", GameUtilNumbers::formatValueToString(gs::coinOwned(cx), true).text);
  }
}

void DrawView::refreshTickets() {
  if (!m_layout || m_kind != PopKind::Diamond) return;
  const double n = gs::itemOwned(ctx(), std::to_string(m_twin.ticketItem));
  // The coin price and the ticket price exclude each other, and both nodes are set each time so
  // that the display turns back when the last ticket is spent. With 3 tickets the label reads
  // "1/3".
  gs::setShown(*m_layout, "card_taikongquan_node", n <= 0);
  gs::setShown(*m_layout, m_twin.ticketNode, n > 0);
  if (n > 0) gs::setLabel(*m_layout, "cost_card_quan_label", "1/" + loose::numberText(n));
}

void DrawView::refreshCountdown() {
  if (!m_layout || m_kind != PopKind::Diamond) return;
  std::optional<double> t = gs::cachedCountdown(ctx(), m_twin);
  // With no countdown known, the labels stay as they are and the ticker is not started.
  if (!t) return;
  gs::setShown(*m_layout, "not_free_node", *t != 0);
  gs::setShown(*m_layout, "free_label", *t == 0);
  // The label starts one second ahead, so a cached 60 shows the text for 59. It is set before the
  // ticker starts, so the ticker's own texts come after it and replace it.
  gs::setLabel(*m_layout, "time_label", ::game::gacha::timeText(*t - 1));
  // The ticker's callback must not keep the layout alive, so it holds it weakly and skips the text
  // once the layout is gone.
  std::weak_ptr<host::LayoutNode> layout = m_layout;
  m_time_handle->start(m_twin, *t, [layout](const std::string& text) {
    if (auto l = layout.lock()) gs::setLabel(*l, "time_label", text);
  });
}

void DrawView::slotAfterDraw() {
  auto c = control();
  auto model = c ? std::dynamic_pointer_cast<DrawModel>(c->m_model) : nullptr;
  if (!m_layout || !model) return;
  const ::game::gacha::SlotDisplay d = ::game::gacha::slotAfterDraw(loose::toNumber(loose::field(model->reply(), "energy_slot")).value_or(0));
  if (m_progress_bar) m_progress_bar->setCurValue(static_cast<float>(d.bar), false);
  auto holder = m_layout->getMember("top_info_node");
  // Without a `left` value there is nothing to announce, and the earlier text stays while the bar
  // has already moved.
  if (d.left && holder) {
    const engine::Size size = holder->getContentSize();
    gs::setSlotLabel(ctx(), holder, {0.63f * size.width, 0.3f * size.height},
                     gs::slotText(m_twin.popSlotFormat, *d.left, m_twin.colourWord));
  }
}

void DrawView::checkGuide() {
  // Only the energy pop of the card twin takes part in the guide; the other three return here.
  if (m_kind != PopKind::Energy || m_twin.twin != ::game::gacha::Twin::Card || !m_layout) return;
  auto stage = std::make_shared<heroes::LayoutGuideStage>(m_layout, std::map<std::string, std::string, std::less<>>{});
  guide::runGuideRule(ctx(), m_twin.energyPop, stage);
}

void DrawControl::onEnter() {
  // Sent by the same single pop that runs the guide; its counterpart
  // "close_card_energy_gacha_view" goes out when that pop is closed.
  if (m_kind == PopKind::Energy && m_twin.twin == ::game::gacha::Twin::Card) updateMsg("card_gacha_open", json::object(), "parent");
}

void DrawControl::tip(std::string_view text) {
  if (ctx().game_util) ctx().game_util->addMoveTips(std::string(text));
}

void DrawControl::single() {
  auto model = std::dynamic_pointer_cast<DrawModel>(m_model);
  auto view = std::dynamic_pointer_cast<DrawView>(m_view);
  if (!model) return;
  AppContext& cx = ctx();
  // The type is taken from the latest reply at the moment of the press, so a draw that changed the
  // offer is respected by the next press.
  const std::string s = model->slots().single;
  const json* row = gs::drawRow(cx, m_twin, s);
  if (m_kind == PopKind::Energy) {
    const ::game::gacha::DrawCheck check = ::game::gacha::checkEnergyDraw(s, row, gs::itemOwned(cx, row ? ::game::gacha::priceItemOf(*row) : ""));
    if (check.outcome == DrawOutcome::Tip) tip(m_twin.energyShortTip);
    // The number is the button's own tag. It travels with the draw as `btntag`: a press on 400
    // comes back in message 1000 with 400 and is handed to the result pop. Outcomes other than
    // these two do nothing.
    if (check.outcome == DrawOutcome::Draw) model->startGacha(s, 400);
    return;
  }
  // The countdown goes into the check beside the coins, which is how a free draw is told from a
  // paid one.
  const ::game::gacha::DrawCheck check = ::game::gacha::checkDiamondSingle(s, row, gs::cachedCountdown(cx, m_twin), gs::coinOwned(cx));
  if (check.hideTime && view && view->m_layout) gs::setShown(*view->m_layout, "time_node", false);
  // The mark is cleared for a free draw only, and before the request goes out. It lies under
  // "gacha", the group from which the summon scene reads its tab badges.
  if (check.outcome == DrawOutcome::DrawFree && cx.game_mark_data) {
    cx.game_mark_data->updateTipsStatus("gacha", std::string(m_twin.markKey), json(false));
  }
  if (check.outcome == DrawOutcome::Tip) tip(::game::gacha::kCoinShortTip);
  if (check.outcome == DrawOutcome::Draw || check.outcome == DrawOutcome::DrawFree) model->startGacha(s, 200);
}

void DrawControl::ten() {
  auto model = std::dynamic_pointer_cast<DrawModel>(m_model);
  if (!model) return;
  AppContext& cx = ctx();
  const std::string t = model->slots().ten;
  const json* row = gs::drawRow(cx, m_twin, t);
  if (m_kind == PopKind::Energy) {
    const ::game::gacha::DrawCheck check = ::game::gacha::checkEnergyDraw(t, row, gs::itemOwned(cx, row ? ::game::gacha::priceItemOf(*row) : ""));
    if (check.outcome == DrawOutcome::Tip) tip(m_twin.energyShortTip);
    if (check.outcome == DrawOutcome::Draw) model->startGacha(t, 401);
    return;
  }
  // Tickets are passed in beside the coins, so the check weighs both ways to pay. No free outcome
  // is handled here, unlike in single().
  const ::game::gacha::DrawCheck check =
      ::game::gacha::checkDiamondTen(t, row, gs::coinOwned(cx), gs::itemOwned(cx, std::to_string(m_twin.ticketItem)));
  if (check.outcome == DrawOutcome::Tip) tip(::game::gacha::kCoinShortTip);
  if (check.outcome == DrawOutcome::Draw) model->startGacha(t, 300);
}

void DrawControl::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto model = std::dynamic_pointer_cast<DrawModel>(m_model);
  auto view = std::dynamic_pointer_cast<DrawView>(m_view);
  if (!model) return;
  AppContext& cx = ctx();
  const bool energy = m_kind == PopKind::Energy;
  if (msg == 1) {
    std::string id = model->slots().ten;
    // When the offer has no ten draw, the preview falls back to the tutorial draw of the player's
    // role, with role 1 if it is unknown.
    if (id.empty()) id = ::game::gacha::tutorialDrawOf(loose::toNumber(cx.game_data ? cx.game_data->getUserStatusDataByKey("role") : json()).value_or(1));
    openView(m_twin.preview, makeParams({{std::string(m_twin.previewParam), id}}));
  } else if (msg == (energy ? 400 : 200)) {
    single();
  } else if (msg == (energy ? 401 : 300)) {
    ten();
  } else if (msg == 1000) {
    const std::string type = loose::idText(loose::field(data, "gacha_type")).value_or("");
    const bool card = m_twin.twin == ::game::gacha::Twin::Card;
    // A tutorial draw of the equipment twin stops here: no result pop opens and no refresh
    // follows.
    if (!card && ::game::gacha::isTutorialDraw(type)) return;
    // The guide is checked before the result pop opens, and the owned amount is brought up to date
    // after it.
    if (energy && card && view) view->checkGuide();
    if (energy) updateMsg("updateUserStatus", json::object(), "parent");
    openView(m_twin.resultPop, makeParams({{"data", loose::field(data, "data")},
                                           {"gacha_type", type},
                                           {"btntag", loose::field(data, "btntag")}}));
    if (energy && view) view->showOwned();
  } else if (msg == "gacha_again") {
    if (view) view->showOwned();
    // A repeated draw takes its type from the last reply's "continue", not from the slots; without
    // one the type is empty and startGacha sends nothing.
    const std::string type = loose::idText(loose::field(model->reply(), "continue")).value_or("");
    // A missing or unusable button number falls back to the single draw's, 400 for energy and 200
    // for diamond.
    const int btn = loose::wholeInt(loose::toNumber(loose::field(data, "btnIndex")).value_or(energy ? 400 : 200), energy ? 400 : 200);
    model->startGacha(type, btn);
  } else if (msg == "gacha_over") {
    if (!view) return;
    // Refreshes whatever the draw may have changed. The diamond pop updates its bar, coins,
    // countdown and tickets, reading the reply and countdown from the caches that startGacha
    // filled.
    if (energy) {
      view->showOwned();
      view->checkGuide();
    } else {
      view->slotAfterDraw();
      view->showOwned();
      view->refreshCountdown();
      view->refreshTickets();
    }
  } else if (msg == 99999) {
    if (!energy) updateMsg("taikongquan_gacha_close", json::object(), "parent");
    updateMsg("close_view", json::object(), m_twin.panel);
    if (energy && m_twin.twin == ::game::gacha::Twin::Card) updateMsg("close_card_energy_gacha_view", json::object(), "parent");
    // Comes last: the parent and the panel are told while this pop is still open.
    closeView();
  }
}

}  // namespace game::ui::gacha_draw

// Model, control and view each test kind and twin on their own, so one pop must give the same pair
// to all three; making them from one macro call ensures that. The macro opens `namespace game::ui`
// itself and therefore has to be used at global scope.
#define RC_SUMMON_DRAW_POP(ns, twin, kind, prefix)                                  \
  namespace game::ui::ns {                                                          \
  class Model : public gacha_draw::DrawModel {                                      \
   public:                                                                          \
    RC_CLASS_NAME(prefix##_model);                                                  \
    Model() : DrawModel(twin, kind) {}                                              \
  };                                                                                \
  class Control : public gacha_draw::DrawControl {                                  \
   public:                                                                          \
    RC_CLASS_NAME(prefix##_control);                                                \
    Control() : DrawControl(twin, kind) {}                                          \
  };                                                                                \
  class View : public gacha_draw::DrawView {                                        \
   public:                                                                          \
    RC_CLASS_NAME(prefix##_view);                                                   \
    View() : DrawView(twin, kind) {}                                                \
  };                                                                                \
  ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }      \
  }

// One call for each pairing of twin and kind, each with its own namespace and therefore its own
// screenFactory().
RC_SUMMON_DRAW_POP(gacha_card_gacha_card_taikongquan_gacha, game::gacha::Twin::Card, game::ui::gacha_draw::PopKind::Diamond,
                   card_taikongquan_gacha)
RC_SUMMON_DRAW_POP(gacha_equip_gacha_equip_taikongquan_gacha, game::gacha::Twin::Equip,
                   game::ui::gacha_draw::PopKind::Diamond, equip_taikongquan_gacha)
RC_SUMMON_DRAW_POP(gacha_card_gacha_card_energy_gacha, game::gacha::Twin::Card, game::ui::gacha_draw::PopKind::Energy,
                   card_energy_gacha)
RC_SUMMON_DRAW_POP(gacha_equip_gacha_equip_energy_gacha, game::gacha::Twin::Equip, game::ui::gacha_draw::PopKind::Energy,
                   equip_energy_gacha)
