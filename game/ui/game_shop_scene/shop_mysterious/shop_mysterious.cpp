/*
 * Shows the mysterious shop as a panel whose buying and refreshing is done by the shared
 * SlotShopControl. Control here only filters messages: the refresh tag is checked and renamed,
 * other numbers and "back" stop, and named messages pass to the base class. The view draws its
 * countdown and grid from the control's record as soon as the layout exists, and hands balance
 * changes to its parent.
 */
#include "game/ui/game_shop_scene/shop_mysterious/shop_mysterious.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/ui/countdown_label.h"

namespace game::ui::game_shop_scene_shop_mysterious {

namespace {

namespace loose = engine::loose;

class Control : public shop::SlotShopControl {
 public:
  Control() : SlotShopControl(shop::kMysteriousShop) {}
  RC_CLASS_NAME(shopMysteriousControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override {
    if (msg == 201) {
      // Without player data the check runs on an empty object. A refusal ends in a tip and nothing
      // is sent.
      AppContext& cx = ctx();
      const json status = cx.game_data ? *cx.game_data->getUserStatusData() : json::object();
      if (auto tip = shop::refreshRefusal(record(), status)) {
        if (cx.game_util) cx.game_util->addMoveTips(*tip);
        return;
      }
      // Calls the base class directly under the request's name, because the tag itself means
      // something only in this class.
      return SlotShopControl::onHandle("btnRefresh_request", data);
    }
    if (msg == "back" || msg.number()) return;  // only the refresh acts in this panel
    SlotShopControl::onHandle(msg, data);
  }
};

}  // namespace

void Model::onCreate() {
  std::optional<std::string> url =
      urlForKey(ctx(), shop::kMysteriousShop.openKey);
  getData(url.value_or(""), json::object());
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_game_shop_store.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  consumeTouch(false);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  shop::setShown(*m_layout, "parent_down_time", true);
  // Both calls need m_layout and return at once without it, so they come after it is attached.
  restartCountdown();
  rebuild();
}

void View::rebuild() {
  if (m_layout) shop::buildSlotGrid(ctx(), shop::kMysteriousShop, *m_layout, m_grid, control());
}

// Starts from the "expire" of the current record, or 0 when it is absent, and replaces the label
// held before.
void View::restartCountdown() {
  auto c = std::dynamic_pointer_cast<shop::SlotShopControl>(control());
  if (!m_layout || !c) return;
  m_countdown = shop::startSlotCountdown(ctx(), m_layout->getMember("down_time_node").get(),
                                         loose::toNumber(loose::field(c->record(), "expire")).value_or(0), c, true);
}

// This panel writes no balances of its own. The shop scene answers the message with
// View::showBalances, which reads the player state again.
void View::balancesChanged() { updateMsg("update_money", "", "parent"); }

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_shop_scene_shop_mysterious
