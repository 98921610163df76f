/*
 * Asks the player to confirm a priced revive, sends the request and passes success on to the
 * screen below. The view only shows the price; the control does the sending and the closing.
 */
#include "game/ui/game_activity/game_activity_world_boss/world_boss_alive/world_boss_alive.h"

#include "engine/platform/loose.h"
#include "game/activity/world_boss.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_activity_game_activity_world_boss_world_boss_alive {

namespace loose = engine::loose;

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == kTagCancel) {
    closeView();
    return;
  }
  if (!(msg == kTagRevive) || m_sending || !m_model) return;
  std::optional<std::string> url = urlForKey(ctx(), "activity_world_boss_relive");
  if (!url) return;
  // Set only after the url is found: returning with the flag up would leave the confirm button
  // dead, as only the reply handler takes it down.
  m_sending = true;
  std::weak_ptr<controlBase> weak = weak_from_this();
  // With failure notice: a refusal reaches here once its error pop is dismissed.
  m_model->getNetData(
      *url, json::object(),
      [weak](TablePtr data) {
        auto c = std::static_pointer_cast<Control>(weak.lock());
        if (!c || c->isDestroyed()) return;
        c->m_sending = false;
        // The parent is told of the success before the pop closes; a reply without data leads to
        // the close alone.
        if (data) c->updateMsg("alive_success", nullptr, "parent");
        c->closeView();
      },
      true, true);
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_world_boss_alivecost_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  canClose(true);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  TablePtr pay = ctx().config.getConfigTable("pay");
  // Without the config table an empty object goes in, so the price is the one used when the row is
  // absent.
  const double price = activity::revivePrice(pay ? *pay : json::object());
  shop::setText(*m_layout, "label_cost_info", "是否花费 " + loose::numberText(price) + " 钻石立即复活");
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_activity_game_activity_world_boss_world_boss_alive
