/*
 * Puts the honour shop on top of the shared slot shop code. Model asks for the shop record, View
 * lays out the screen and fills it on entering from the control's record and the player state, and
 * Control turns two button tags into what SlotShopControl understands. A refresh takes the long
 * way round: a check, a confirmation pop, then a named message through the view, which Control
 * passes on to the base class like everything else it does not handle itself.
 */
#include "game/ui/game_shop_pvp/game_shop_pvp.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/ui/countdown_label.h"

namespace game::ui::game_shop_pvp {

namespace {

namespace loose = engine::loose;

class Control : public shop::SlotShopControl {
 public:
  Control() : SlotShopControl(shop::kHonourShop) {}
  RC_CLASS_NAME(shopPvpControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override {
    if (msg == 99999) return SlotShopControl::onHandle("back", data);
    if (msg == 201) return askRefresh();
    SlotShopControl::onHandle(msg, data);
  }

 private:
  // Refuses with a tip before asking, so the confirmation appears only when refreshRefusal finds
  // nothing against the refresh. Without player data the check runs on an empty object.
  void askRefresh() {
    AppContext& cx = ctx();
    const json status = cx.game_data ? *cx.game_data->getUserStatusData() : json::object();
    if (auto tip = shop::refreshRefusal(record(), status)) {
      if (cx.game_util) cx.game_util->addMoveTips(*tip);
      return;
    }
    std::string text(cx.string_config.getTextByKey("shop_update_cost"));
    if (text.empty()) text = "您确定花费%s钻石刷新一次么？";
    const std::string cost = loose::numberText(loose::toNumber(loose::field(record(), "refresh_cost_money")).value_or(0));
    // Only the first "%s" is replaced: with a cost of 50 the fallback text reads
    // "您确定花费50钻石刷新一次么？". A text without the mark is shown as it stands.
    if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, cost);
    auto params = makeParams({{"title", "提示"}, {"text", text}, {"ok_btn", "确定"}, {"cancel_btn", "取消"},
                              {"ok_text", "确定"}, {"cancel_text", "取消"}});
    // The callback travels with the pop's parameters, so it holds the control weakly and does
    // nothing once the control or its view is gone.
    std::weak_ptr<controlBase> weak = weak_from_this();
    params->callbacks["onOkCall"] = [weak](const json&) {
      if (auto c = weak.lock(); c && c->m_view) c->m_view->updateMsg("btnRefresh_request");
    };
    openView("global_pop", params);
  }
};

}  // namespace

void Model::onCreate() {
  std::optional<std::string> url = urlForKey(ctx(), shop::kHonourShop.openKey);
  getData(url.value_or(""), json::object());
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_game_shop_pvp.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  shop::setShown(*m_layout, "parent_down_time", true);
}

void View::onEnter() {
  restartCountdown();
  balancesChanged();
  rebuild();
}

void View::rebuild() {
  if (m_layout) shop::buildSlotGrid(ctx(), shop::kHonourShop, *m_layout, m_grid, control());
}

// Replaces the stored label with one started from the "expire" of the record held now; a record
// without that field counts as 0.
void View::restartCountdown() {
  auto c = std::dynamic_pointer_cast<shop::SlotShopControl>(control());
  if (!m_layout || !c) return;
  m_countdown = shop::startSlotCountdown(ctx(), m_layout->getMember("node_down_time").get(),
                                         loose::toNumber(loose::field(c->record(), "expire")).value_or(0), c, false);
}

void View::balancesChanged() {
  if (!m_layout || !ctx().game_data) return;
  const json status = *ctx().game_data->getUserStatusData();
  shop::setText(*m_layout, "label_pvpPoint",
                loose::numberText(loose::toNumber(loose::field(status, "honor_point")).value_or(0)));
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_shop_pvp
