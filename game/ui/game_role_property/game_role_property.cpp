/*
 * Shows the player's status record as a bar of action points, currencies, VIP level, figure, name
 * and experience, and sells action points. The view draws from the record in game_data, and its
 * buttons and figure only send messages, which the control turns into screens or a purchase.
 * Entering triggers a full refresh; between refreshes a countdown adds points to the record
 * locally. A purchase passes the limit and fullness checks, then a confirmation, before the server
 * is asked, and its reply updates the stored purchase count.
 */
#include "game/ui/game_role_property/game_role_property.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/progress_timer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/game_main_scene/game_main_scene.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/countdown_label.h"

namespace game::ui::game_role_property {

namespace {

constexpr const char* kLayout = "ccb/ui_complete_property_bar.ccbi";
constexpr int kBuyTag = 1;
constexpr int kVipTag = 2;
constexpr int kVipFeature = 101;

// A missing or unreadable value counts as 0, so the comparisons and sums below need no checks of
// their own.
double num(const json& record, std::string_view key) {
  return engine::loose::toNumber(engine::loose::field(record, key)).value_or(0);
}

std::string whole(double v) { return fmt::format("{}", engine::loose::wholeNumber(v)); }

// Sets a label of either kind; a missing one is left alone.
void setLabel(const std::shared_ptr<host::LayoutNode>& layout, std::string_view name, const std::string& text) {
  // A name may belong to either kind of label, so both lookups are tried. The layout itself must
  // not be null.
  if (auto ttf = layout->getLabelTTF(name)) ttf->setString(text);
  if (auto bm = layout->getLabelBMFont(name)) bm->setString(text);
}

}  // namespace

// Shortens an amount in steps of 万 (10000) and 亿 (100000000): 9999 stays "9999", 123456 gives
// "12.3万", 25000000 gives "2500万" and 350000000 gives "3.50亿". Negative or unreadable values show
// as "0".
std::string barAmount(const json& value) {
  std::optional<double> n = engine::loose::toNumber(value);
  if (!n || *n <= 0) return "0";
  if (*n < 10000) return whole(*n);
  if (*n < 10000000) return fmt::format("{:.1f}万", *n / 10000);
  if (*n < 100000000) return fmt::format("{:.0f}万", *n / 10000);
  return fmt::format("{:.2f}亿", *n / 100000000);
}

// The number of purchases made is the index of the next price, and the last price holds from then
// on. With prices 10, 20, 50, one earlier purchase gives 20 and seven give 50. The empty case must
// return first, because the clamp's upper bound would be -1.
long long purchasePrice(const json& prices, long long bought) {
  if (!prices.is_array() || prices.empty()) return 0;
  const size_t at = static_cast<size_t>(std::clamp<long long>(bought, 0, static_cast<long long>(prices.size()) - 1));
  return engine::loose::wholeNumber(engine::loose::toNumber(prices[at]).value_or(0));
}

// ---- View ------------------------------------------------------------------------------

void View::onCreate() {
  consumeTouch(false);
  // Both sheets are registered before the layout is created, so that frames it names can be found.
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  ctx().engine.frames.addSpriteFramesWithFile(std::string(game_main_scene::kTownSheet));
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("property bar button", [weak](host::ControlButton& sender) {
    // A button's tag is the message itself; onHandle compares it with kBuyTag and kVipTag.
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  // A touch that begins on the figure opens the profile; others pass.
  if (auto layer = m_layout->getLayer("m_root_layer")) {
    layer->registerScriptTouchHandler(
        guarded("property bar figure", [weak](engine::TouchEvent e, float x, float y) {
          auto self = std::static_pointer_cast<View>(weak.lock());
          if (!self || !self->m_layout || e != engine::TouchEvent::Began) return false;
          engine::NodePtr head = self->m_layout->getMember("m_head_icon_node");
          if (!head) return false;
          // In the node's own space its box starts at 0,0, so the size alone is enough for the
          // test below, wherever the bar stands. Touches on the edge count as hits.
          const engine::Vec2 local = head->convertToNodeSpace({x, y});
          const engine::Size s = head->getContentSize();
          if (local.x < 0 || local.y < 0 || local.x > s.width || local.y > s.height) return false;
          self->updateMsg("gotoPlayerProfile");
          return true;
        }),
        false, 0, false);
    layer->setTouchEnabled(true);
  }
}

// Shared by refresh and regainPoint, so the label and the bar change together. 45 points of 120
// show as "45/120" and fill the bar to 37.5 percent. A maximum of 0 leaves the bar as it was,
// which avoids a division by zero.
void View::showPoints(const json& status) {
  const double points = num(status, "action_point");
  const double maximum = num(status, "action_point_max");
  setLabel(m_layout, "m_lightning_label", whole(points) + "/" + whole(maximum));
  if (m_pointBar && maximum != 0) m_pointBar->setPercentage(static_cast<float>(100 * points / maximum));
}

void View::refresh() {
  if (!m_layout || !ctx().game_data) return;
  const json status = *ctx().game_data->getUserStatusData();
  // A record without "uid" is not treated as player data, and the bar keeps what it shows.
  if (!status.is_object() || !status.contains("uid")) return;
  // Built at the first refresh that finds its background and only updated afterwards, so repeated
  // refreshes do not stack bars. The experience bar below works the same way.
  if (!m_pointBar) {
    if (engine::NodePtr bg = m_layout->getMember("m_lightning_bar_bg")) {
      ProgressTimerParams params;
      params.fileName = "public_tili.png";
      if ((m_pointBar = ctx().game_util->createProgressTimer(params))) {
        m_pointBar->setAnchorPoint({0, 0});
        bg->addChild(m_pointBar);
      }
    }
  }
  showPoints(status);
  setLabel(m_layout, "m_gem_label", barAmount(engine::loose::field(status, "coin")));
  setLabel(m_layout, "m_money_label", barAmount(engine::loose::field(status, "food")));
  if (engine::NodePtr vip = m_layout->getMember("m_vip_node")) {
    // The badge needs both the open feature and a VIP level above 0.
    const bool shown = ctx().game_data->isViewOpenByID(kVipFeature) && num(status, "vip") > 0;
    vip->setVisible(shown);
    if (shown) setLabel(m_layout, "m_vip_label", "VIP" + whole(num(status, "vip")));
  }
  // The figure is made only while the node is empty, so later refreshes keep the one that is
  // there. A missing table, role or row leaves the node empty, and the next refresh tries again.
  if (engine::NodePtr head = m_layout->getMember("m_head_icon_node"); head && head->getChildren().empty()) {
    TablePtr details = ctx().config.getConfigTable("role_detail");
    const std::optional<std::string> role = engine::loose::idText(engine::loose::field(status, "role"));
    const json* row = details && role ? engine::loose::find(*details, *role) : nullptr;
    if (row) {
      const std::string name = GameUtil::getResName(engine::loose::field(*row, "icon"));
      if (auto figure = engine::Sprite::create("humen/" + name + "_b.png")) {
        figure->setPosition(head->getContentSize().width / 2, head->getContentSize().height / 2);
        head->addChild(figure);
      }
    }
  }
  setLabel(m_layout, "m_player_name", engine::loose::idText(engine::loose::field(status, "show_name")).value_or(""));
  const double exp = num(status, "exp");
  const double expMax = num(status, "exp_max");
  setLabel(m_layout, "m_exp_label", whole(exp) + "/" + whole(expMax));
  if (!m_expBar) {
    if (engine::NodePtr bg = m_layout->getMember("m_exp_bar_bg")) {
      ProgressTimerParams params;
      params.fileName = "public_jingyan.png";
      if ((m_expBar = ctx().game_util->createProgressTimer(params))) {
        m_expBar->setAnchorPoint({0, 0});
        bg->addChild(m_expBar);
      }
    }
  }
  if (m_expBar && expMax != 0) m_expBar->setPercentage(static_cast<float>(100 * exp / expMax));
  setLabel(m_layout, "m_lv_label", whole(num(status, "level")));

  engine::NodePtr holder = m_layout->getMember("count_down_label");
  if (!holder) return;
  // The countdown exists only while points are below the maximum. A running label is given the
  // server's remaining time instead of being replaced.
  if (num(status, "action_point") < num(status, "action_point_max")) {
    const double left = num(status, "action_point_update_left");
    if (m_countdown) {
      m_countdown->setTime(left);
    } else {
      std::weak_ptr<viewBase> weak = weak_from_this();
      m_countdown = ctx().game_util->createCountdownLabel(
          left,
          [weak](host::CountdownLabel& label) {
            if (auto self = std::static_pointer_cast<View>(weak.lock())) self->regainPoint(label);
          },
          0, 2);
      if (m_countdown) {
        m_countdown->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
        holder->addChild(m_countdown);
      }
    }
  } else {
    holder->removeAllChildren();
    // Dropped along with the removed label, so the next shortage creates a new one instead of
    // setting the time on a detached label.
    m_countdown = nullptr;
  }
}

// Runs when the countdown ends and adds the point to the stored record without asking the server.
// At 118 of 120 the first call gives 119 and restarts the label with "action_point_rate"; the next
// gives 120 and sets the time to 0. The label stays in place until refresh removes it.
void View::regainPoint(host::CountdownLabel& label) {
  if (!ctx().game_data) return;
  JsonPtr stored = ctx().game_data->getUserStatusData();
  if (!stored || !stored->is_object()) return;
  json& status = *stored;
  status["action_point"] = num(status, "action_point") + 1;
  if (m_layout) showPoints(status);
  if (num(status, "action_point") < num(status, "action_point_max")) {
    label.setTime(num(status, "action_point_rate"));
  } else {
    label.setTime(0);
  }
}

// ---- Control ---------------------------------------------------------------------------

void Control::onEnter() {
  if (auto* v = static_cast<View*>(m_view.get())) v->refresh();
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg == kBuyTag) {
    buy();
  } else if (msg == kVipTag) {
    openView("vip");
  } else if (msg == "gotoPlayerProfile") {
    openView("game_role_property/player_profile_pop");
  }
}

void Control::tipPop(const char* text) { openView("pops/tip_pop", makeParams({{"text", text}})); }

void Control::buy() {
  GameData* data = ctx().game_data.get();
  if (!data) return;
  const long long bought = engine::loose::wholeNumber(data->getBuyActionTimes());
  TablePtr vip = ctx().config.getConfigTable("vip");
  const std::optional<std::string> level = engine::loose::idText(data->getVipLevel());
  const json* vipRow = vip && level ? engine::loose::find(*vip, *level) : nullptr;
  // An unknown VIP level or a missing table gives a limit of 0, so the purchase stops at the limit
  // tip.
  const long long limit = vipRow ? engine::loose::wholeNumber(num(*vipRow, "buy_point")) : 0;
  if (bought >= limit) {
    tipPop(kLimitReached);
    return;
  }
  // Full at the ceiling the player has, whatever it is.
  const json status = *data->getUserStatusData();
  // Checked after the limit, so a player who is both full and out of purchases sees the limit tip.
  if (engine::loose::toNumber(data->getActionPointValue()).value_or(0) >= num(status, "action_point_max")) {
    if (ctx().game_util) ctx().game_util->addMoveTips(kFull);
    return;
  }
  TablePtr pay = ctx().config.getConfigTable("pay");
  const json* payRow = pay ? engine::loose::find(*pay, "2") : nullptr;
  const long long price = purchasePrice(payRow ? engine::loose::field(*payRow, "coin") : json(), bought);

  ScreenParamsPtr params = makeParams({{"text", fmt::format("是否花费{}钻石购买体力？", price)}});
  std::weak_ptr<controlBase> weak = weak_from_this();
  // Nothing is requested until the player confirms. The pop can outlive this control, so the
  // callback holds it weakly and checks it again, as does the reply inside.
  params->callbacks.emplace("onOkCall", [weak](const json&) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self || self->isDestroyed() || !self->m_model) return;
    std::optional<std::string> url =
        urlForKey(self->ctx(), "buy_point");
    if (!url) return;
    self->m_model->getNetData(*url, nullptr, [weak](TablePtr reply) {
      auto again = std::static_pointer_cast<Control>(weak.lock());
      if (!again || again->isDestroyed() || !again->ctx().game_data) return;
      const json* times = reply ? engine::loose::find(*reply, "buy_ap_times") : nullptr;
      // The stored count feeds the limit check and the price of the next purchase. A reply without
      // "buy_ap_times" leaves it unchanged.
      if (times) again->ctx().game_data->setBuyActionTimes(engine::loose::toNumber(*times).value_or(0));
      again->tipPop(kBought);
    });
  });
  // The callback has to be in place by now, because params is moved away here.
  openView("global_pop", std::move(params));
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_role_property
