/*
 * Shows the activities of one weekday at a time as a row of cards and turns a tap on a card into
 * the screen it leads to. The model stores the server's reply in the shared cache and works out
 * today's tab; the view then reads the record from that cache, not from the model. showDay
 * rebuilds m_day, m_cardIds and the row together, and tapCard reads them back by the card's tag,
 * so they have to stay in step. Taps go through the control, which opens the next screen.
 */
#include "game/ui/game_activity/game_activity.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/activity/activity_gallery.h"
#include "game/activity/daily_activity.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/time_util.h"
#include "game/shop/layout_helpers.h"
#include "game/ui/game_activity/earlier_screens.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/magic_scroll_view.h"

namespace game::ui::game_activity {

namespace loose = engine::loose;
namespace rules = game::activity;
namespace shared = game::ui::earlier_activity;

namespace {

// Returns a copy, and an empty object for a missing table, so the rules functions can be called
// without a check.
json tableOf(AppContext& cx, const char* name) {
  TablePtr t = cx.config.getConfigTable(name);
  return t ? *t : json::object();
}

constexpr float kIcon = 95;
constexpr int kIconSlots = 4;

}  // namespace

void Model::onCreate() {
  AppContext& cx = ctx();
  // Dropped before the request, so that a record from an earlier visit is not taken for the new
  // one while the reply is awaited.
  if (cx.game_data) cx.game_data->clearCacheNetData(std::string(rules::kActivityDataKey));
  std::optional<std::string> url = urlForKey(cx, "active_index");
  getData(url.value_or(""), json::object());
}

void Model::onEnter() {
  AppContext& cx = ctx();
  if (m_data && cx.game_data) cx.game_data->cacaheNetData(std::string(rules::kActivityDataKey), m_data);
  // A missing server_time reads as 0, so the weekday is then that of time 0.
  m_today = rules::activityWeekday(static_cast<int>(cx.time_util.gmTime(shared::statusNumber(cx, "server_time")).wday));
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  AppContext& cx = ctx();
  auto view = std::dynamic_pointer_cast<View>(m_view);
  if (msg == 99999) {
    goBack();
  } else if (msg.isNumber() && *msg.number() >= 1 && *msg.number() <= 7) {
    if (view) view->showDay(static_cast<int>(*msg.number()));
  } else if (msg == "which_active") {
    const std::string id = loose::idText(data).value_or("");
    // The gate reads the activity's own row; a player whose level equals the minimum passes.
    if (shared::statusNumber(cx, "level") < rules::minimumLevel(shared::configRow(cx, "active", id))) {
      if (cx.game_util) cx.game_util->addMoveTips("当前等级不足!");
      return;
    }
    openView("game_activity/game_activity_second_new", makeParams({{"key", id}}));
  } else if (msg == "open_tazzarin") {
    // Here data is the list tapCard gets from combinerCards, and the level is not checked on this
    // path.
    openView("game_activity.game_activity_tazzarin", makeParams(data));
  }
}

void View::onCreate() {
  AppContext& cx = ctx();
  cx.engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  cx.engine.frames.addSpriteFramesWithFile("activity/activity.plist");
  m_layout = host::LayoutNode::create("ccb/ui_activity_scene.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  shop::setText(*m_layout, "own_zhandongli_label", loose::numberText(shared::statusNumber(cx, "combat")));
  auto model = shop::modelOf<Model>(control().get());
  showDay(model ? model->m_today : 1);
}

void View::showDay(int d) {
  AppContext& cx = ctx();
  if (!m_layout) return;
  // The tab buttons: the selected one disabled, the one before it enabled again.
  if (engine::NodePtr tabs = m_layout->getMember("btn_func_parent")) {
    for (const engine::NodePtr& child : tabs->getChildren()) {
      auto button = std::dynamic_pointer_cast<host::ControlButton>(child);
      if (!button) continue;
      // The order of these two tests matters: when d is the tab already selected, its button is
      // enabled and then disabled again, so it ends disabled.
      if (button->getTag() == m_selectedTab) button->setEnabled(true);
      if (button->getTag() == d) button->setEnabled(false);
    }
  }
  // Set only after the loop, which still needs the previous tab to know which button to enable.
  m_selectedTab = d;

  const json active = tableOf(cx, "active");
  m_day = rules::weekdayActivities(active, tableOf(cx, "active_chapter"), shared::record(cx), d, shared::statusNumber(cx, "level"));
  m_cardIds = rules::weekdayCards(m_day.listed, active);
  engine::NodePtr holder = m_layout->getMember("srollView_layer");
  if (!holder) return;
  holder->removeAllChildren();
  m_cards.clear();
  const engine::Size size = holder->getContentSize();
  m_row = host::MagicScrollView::create(size);
  m_row->setContainerSize({size.width + kRowExtraPerCard * static_cast<float>(m_day.listed.size()), size.height});
  // The view owns the row and the row keeps this handler, so a shared pointer here would keep both
  // alive for good.
  std::weak_ptr<View> weak = std::static_pointer_cast<View>(shared_from_this());
  m_row->setTouchHandler([weak](const engine::NodePtr& node) {
    if (auto v = weak.lock(); v && node) v->tapCard(node->getTag());
  });
  const json record = shared::record(cx);
  for (size_t i = 0; i < m_cardIds.size(); ++i) {
    auto card = host::LayoutNode::create("ccb/ui_activity_item.ccbi");
    // A card that fails to load is skipped, but its index is not reused: tags and positions of the
    // later cards still match m_cardIds.
    if (!card) continue;
    const std::string& id = m_cardIds[i];
    const json& row = shared::configRow(cx, "active", id);
    const std::string chapter = rules::firstChapter(row).value_or("");
    const json& chapterRow = shared::configRow(cx, "active_chapter", chapter);
    card->setTag(static_cast<int>(i + 1));
    card->setAnchorPoint({0.5f, 0.5f});
    // The first card, i = 0, is centred across the holder; the third stands 2 x 520 = 1040 to its
    // right.
    card->setPosition(size.width / 2 + kCardStep * static_cast<float>(i), size.height / 2 + 20);
    shop::setText(*card, "activety_label", loose::idText(loose::field(row, "des")).value_or(""));
    const std::string banner = loose::idText(loose::field(row, "banner")).value_or("");
    if (auto sprite = card->getSprite("activety_sprite"))
      if (auto f = cx.engine.frames.spriteFrameByName(banner + ".png")) sprite->setDisplayFrame(f);
    const int kind = rules::activityKind(row);
    const double configTimes = loose::toNumber(loose::field(chapterRow, "times")).value_or(0);
    // Kind 1 has no attempt count and only shows whether the day is closed, kinds 0 and 3 show a
    // count as well, and other kinds show neither node.
    if (kind == 1) {
      shop::setShown(*card, "shengyu_node", false);
      shop::setShown(*card, "unopen_node", !m_day.open);
    } else if (kind == 0 || kind == 3) {
      shop::setShown(*card, "unopen_node", !m_day.open);
      shop::setShown(*card, "shengyu_node", m_day.open);
      if (m_day.open) {
        const double left = rules::attemptsLeft(record, chapterRow, chapter);
        shop::setText(*card, "num_label", loose::numberText(left));
      } else {
        // On a closed day the number is the configured count of attempts, not what is left, and
        // the chapter's minimum level is filled in too.
        shop::setText(*card, "num_label", loose::numberText(configTimes));
        shop::setText(*card, "level_limit", loose::numberText(rules::minimumLevel(chapterRow)));
      }
    } else {
      shop::setShown(*card, "shengyu_node", false);
      shop::setShown(*card, "unopen_node", false);
    }
    if (engine::NodePtr rewards = card->getMember("reward_node")) {
      const engine::Size rs = rewards->getContentSize();
      std::vector<shared::RewardPlace> places;
      // equalGapLeft is used as a left edge, so half an icon is added to get the centre;
      // vertically the terms come to half the holder's height plus 10.
      for (int k = 0; k < kIconSlots; ++k)
        places.push_back({rules::equalGapLeft(k, rs.width, kIcon, kIconSlots) + kIcon / 2, (rs.height - kIcon) / 2 + 10 + kIcon / 2});
      shared::showRewards(cx, *rewards, loose::field(row, "reward_show"), places, kIcon, 5);
    }
    m_row->addNode(card);
    m_cards.push_back(card);
  }
  holder->addChild(m_row);
  m_row->scrollToNode(0);
}

void View::tapCard(int index) {
  AppContext& cx = ctx();
  cx.game_sound.playUiSound("button_onclick");
  if (!m_day.open) {
    if (cx.game_util) cx.game_util->addMoveTips(rules::kNotOpenTip);
    return;
  }
  // Tags start at 1 and the vector at 0: tag 1 is m_cardIds[0], and a tag outside the list does
  // nothing.
  if (index < 1 || static_cast<size_t>(index) > m_cardIds.size()) return;
  const std::string& id = m_cardIds[static_cast<size_t>(index - 1)];
  const int kind = rules::activityKind(shared::configRow(cx, "active", id));
  if (kind == 3 || kind == 4) {
    // The combiner path sends a list drawn from the whole day, not the id of the tapped card, so
    // it does not matter which combiner card was tapped.
    updateMsg("open_tazzarin", json(rules::combinerCards(m_day.listed, tableOf(cx, "active"))));
  } else {
    updateMsg("which_active", id);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_activity
