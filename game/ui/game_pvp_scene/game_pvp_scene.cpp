/*
 * Runs the arena screen: the player's rank, rewards and points, three countdowns and a list of
 * opponents to challenge. The reply to "arena_index" lives in the model, and both control and view
 * reach it through Control::arenaData(), so a change merged there is seen by the next refresh.
 * refreshUi fills the whole screen, while refreshPoints redraws just the points and their
 * countdown after a background request. A tap on a row first passes the view's check of the
 * challenges left, then goes as a "challenge" message to the control, which checks the fuel and
 * opens the battle.
 */
#include "game/ui/game_pvp_scene/game_pvp_scene.h"

#include "engine/platform/loose.h"
#include "game/arena/arena_rules.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_list_helper.h"
#include "game/game_sound.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/extern.h"
#include "game/shared/trackback.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/countdown_label.h"
#include "host/ui/table_view.h"

namespace game::ui::game_pvp_scene {

namespace loose = engine::loose;
namespace arena = game::arena;

namespace {

// A missing key or a value that is not a number reads as 0, which lets the screen be drawn from an
// empty reply.
double num(const json& object, std::string_view key) { return loose::toNumber(loose::field(object, key)).value_or(0); }

// A key without a url gives an empty string rather than an error.
std::string urlOf(AppContext& cx, std::string_view key) {
  return urlForKey(cx, key).value_or("");
}

// A countdown label in the holder (its old children gone), calling onEnd at zero; nothing for
// no time left, so a zero reply cannot turn into a request at every frame.
std::shared_ptr<host::CountdownLabel> countdownIn(AppContext& cx, engine::Node* holder, double seconds,
                                                  std::function<void(host::CountdownLabel&)> onEnd) {
  if (!holder || !cx.game_util) return nullptr;
  // Clearing comes before the time check, so a call with 0 seconds also takes an old label away
  // and leaves the holder empty.
  holder->removeAllChildren();
  if (seconds <= 0) return nullptr;
  auto label = cx.game_util->createCountdownLabel(seconds, std::move(onEnd));
  if (label) holder->addChild(label);
  return label;
}

}  // namespace

// requestPoints asks the same url again later, but merges that reply into this data instead of
// replacing it.
void Model::onCreate() { getData(urlOf(ctx(), "arena_index"), json::object()); }

// Puts an empty object in place of missing or non-object data, so callers can read fields and
// merge into the result without checking. The reference points into the model's own table: writing
// through it changes what the view shows next, and it must not be kept across a replacement of
// m_data.
json& Control::arenaData() const {
  if (!m_model->m_data || !m_model->m_data->is_object()) m_model->m_data = std::make_shared<json>(json::object());
  return *m_model->m_data;
}

void Control::onEnter() { ctx().game_sound.playMusic(GameSound::music().at("background_home"), true); }

// The four button names bound in View::onCreate arrive here unchanged as messages; "challenge" and
// "timeDown_request" come from the rows and the points countdown.
void Control::onHandle(const MsgKey& msg, const json& data) {
  const std::string text = msg.str();
  if (text == "closeClick") {
    goBack(true);
  } else if (text == "rankClick") {
    openView("game_pvp_scene.rank_scene");
  } else if (text == "buyClick") {
    openView("game_shop_pvp");
  } else if (text == "historyClick") {
    // The arena's history has nothing to show yet.
  } else if (text == "challenge") {
    challenge(loose::wholeInt(num(data, "cell_index")));
  } else if (text == "timeDown_request") {
    requestPoints();
  }
}

// Second half of the challenge check, run after View::challengeTapped. cellIndex counts from 1, as
// the row sent it.
void Control::challenge(int cellIndex) {
  AppContext& cx = ctx();
  const double fuel = cx.game_data ? loose::toNumber(cx.game_data->getUserStatusDataByKey("cmdr_energy")).value_or(0) : 0;
  // The challenges left were checked by the row; the fuel is the player state's at this moment.
  if (arena::challengeGate(1, fuel) == arena::ChallengeGate::NeedFuel) {
    if (cx.game_util) cx.game_util->quick_to_buy_common_func({{"openType", kViewName}, {"buy_type", 3}});
    return;
  }
  std::optional<json> params = arena::battleParams(arenaData(), cellIndex);
  // No parameters for this row means no battle is opened, for instance when the data cannot supply
  // them.
  if (!params) return;
  openView("battle", makeParams(std::move(*params)));
}

// Runs when the points countdown reaches zero. A merged reply redraws the points and starts the
// next countdown from its award_expire, which leads to the next request. With no reply, or one
// that mergePointsReply turns down, the shown points stay and no new countdown starts from here.
void Control::requestPoints() {
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(urlOf(ctx(), "arena_index"), json::object(), [weak](TablePtr reply) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    // The reply can come after the screen has closed, so the control is checked for being gone as
    // well as for being destroyed but still held.
    if (!self || self->isDestroyed() || !reply) return;
    if (!arena::mergePointsReply(self->arenaData(), *reply)) return;
    if (auto* v = dynamic_cast<View*>(self->m_view.get())) v->refreshPoints();
  }, false, true);  // no loading pop; a failure comes back here (as nothing) rather than as a pop-up
}

void View::onCreate() {
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  for (const char* callback : {"closeClick", "rankClick", "buyClick", "historyClick"}) {
    // Copied into a string that each handler captures by value, so every button sends its own
    // name.
    std::string name = callback;
    m_layout->bindCallback(name, guarded("arena button", [weak, name](host::ControlButton&) {
      if (auto self = weak.lock()) self->updateMsg(name);
    }));
  }
}

void View::onEnter() { refreshUi(); }

// Can run again on a built screen: texts are overwritten, the icon and countdown holders are
// emptied first, and the opponent list is reloaded rather than created twice.
void View::refreshUi() {
  auto c = std::dynamic_pointer_cast<Control>(control());
  if (!m_layout || !c) return;
  AppContext& cx = ctx();
  const json& data = c->arenaData();
  const double rank = num(data, "rank");
  // Without the config table the reward texts are worked out from an empty object.
  const json award = cx.config.getConfigTable("arena_award") ? *cx.config.getConfigTable("arena_award") : json::object();
  const arena::RewardTexts rewards = arena::rewardTexts(award, rank);
  shop::setText(*m_layout, "pvp_pm_label", loose::numberText(rank));
  shop::setText(*m_layout, "pvp_num_label", arena::challengesText(data));
  shop::setText(*m_layout, "short_reward", rewards.shortText);
  shop::setText(*m_layout, "long_reward", rewards.longText);
  // The fuel comes from the player's state and not from the arena reply, the same source
  // Control::challenge reads when a row is tapped.
  const json fuel = cx.game_data ? cx.game_data->getUserStatusDataByKey("cmdr_energy") : json();
  shop::setText(*m_layout, "cur_energy", loose::numberText(loose::toNumber(fuel).value_or(0)));
  shop::setText(*m_layout, "pvp_battle_value", loose::numberText(num(data, "combat")));
  if (engine::NodePtr holder = m_layout->getMember("pvp_character_node")) {
    // Removes the earlier icon, or each refresh would stack another one on it.
    holder->removeAllChildren();
    if (engine::SpritePtr icon = cx.game_util ? cx.game_util->getProfileIcon() : nullptr) {
      icon->setScale(0.8f);
      holder->addChild(icon);
    }
  }
  // award_expire feeds two countdowns: the points one, which asks the server at zero, and the
  // short reward one, which restarts locally with its fixed period. daily_award_expire starts the
  // long one.
  refreshPoints();
  startLongCountdown(num(data, "daily_award_expire"));
  startShortCountdown(num(data, "award_expire"));

  engine::NodePtr holder = m_layout->getMember("pvp_table_node");
  if (!holder) return;
  // The handlers below read the arena data each time they are called, so a reload is enough to
  // show new opponents.
  if (m_list) {
    m_list->reloadData();
    return;
  }
  host::TableViewHandler handler;
  // The view owns the list and the list holds these handlers, so they capture the view weakly to
  // avoid a cycle. With the view gone, or front_user not an array, the list has 0 rows.
  handler.numberOfCells = [weak = std::weak_ptr<viewBase>(weak_from_this())](host::TableView&) {
    auto self = weak.lock();
    auto ctl = self ? std::dynamic_pointer_cast<Control>(self->control()) : nullptr;
    const json& opponents = ctl ? loose::field(ctl->arenaData(), "front_user") : json();
    return opponents.is_array() ? static_cast<int>(opponents.size()) : 0;
  };
  handler.cellSize = [](host::TableView&, int) { return engine::Size{kRowWidth, kRowHeight}; };
  handler.cellAtIndex = [weak = std::weak_ptr<viewBase>(weak_from_this())](host::TableView&, int index,
                                                                         host::TableViewCellPtr cell) -> host::TableViewCellPtr {
    if (!cell) cell = host::TableViewCell::create();
    auto self = std::static_pointer_cast<View>(weak.lock());
    auto ctl = self ? std::dynamic_pointer_cast<Control>(self->control()) : nullptr;
    if (!ctl) return cell;
    GameListHelper helper(self->ctx());
    // A recycled cell still carries its row under tag 1, so the layout is built once per cell and
    // then only refilled. A new row must get this tag, or the next use would add a second row over
    // it.
    RowPtr row = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(1));
    if (!row) {
      row = helper.createPVPListItem();
      if (!row) return cell;
      row->setTag(1);
      cell->addChild(row);
    }
    const json& opponents = loose::field(ctl->arenaData(), "front_user");
    // An index past the opponents gives a null entry instead of reading outside the array.
    const json entry = opponents.is_array() && index < static_cast<int>(opponents.size()) ? opponents[static_cast<size_t>(index)] : json();
    // Rows count from 0 and challenges from 1, so the first row sends cell_index 1. The tap
    // handler is set again at each fill because a recycled row may now show another opponent.
    const int cellIndex = index + 1;
    helper.updatePVPListItem(row.get(), json(), entry, [weak, cellIndex](host::ControlButton&) {
      if (auto v = std::static_pointer_cast<View>(weak.lock())) v->challengeTapped(cellIndex);
    });
    return cell;
  };
  m_list = host::EventListView::create(holder->getContentSize(), handler);
  holder->addChild(m_list);
  m_list->reloadData();
}

// Called by refreshUi and after a merged points reply. It touches neither the reward countdowns
// nor the list, so those run on undisturbed. An award_expire of 0 leaves the holder empty and
// sends no request.
void View::refreshPoints() {
  auto c = std::dynamic_pointer_cast<Control>(control());
  if (!m_layout || !c) return;
  const json& data = c->arenaData();
  shop::setText(*m_layout, "pvp_all_reward_label", loose::numberText(num(data, "point")));
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_pointsCountdown = countdownIn(ctx(), m_layout->getMember("pvp_time_node").get(), num(data, "award_expire"),
                                  [weak](host::CountdownLabel&) {
                                    if (auto self = weak.lock()) self->updateMsg("timeDown_request");
                                  });
}

// The first run lasts for the seconds the reply gave; at zero it calls itself with
// arena::kLongPeriod, and so repeats while the view lives, without asking the server. A start
// value of 0 or less shows no label, so the repetition never begins.
void View::startLongCountdown(double seconds) {
  if (!m_layout) return;
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_longCountdown = countdownIn(ctx(), m_layout->getMember("long_cold_time").get(), seconds, [weak](host::CountdownLabel&) {
    // Replaced on the next frame: the label that reached zero is still running its handler.
    if (auto self = weak.lock()) {
      self->getRootView()->scheduleOnce([weak](float) {
        if (auto v = std::static_pointer_cast<View>(weak.lock())) v->startLongCountdown(arena::kLongPeriod);
      }, 0);
    }
  });
}

void View::startShortCountdown(double seconds) {
  if (!m_layout) return;
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_shortCountdown = countdownIn(ctx(), m_layout->getMember("short_cold_time").get(), seconds, [weak](host::CountdownLabel&) {
    if (auto self = weak.lock()) {
      // Waits a frame as the long countdown does, since the restart removes this very label from
      // its holder. The root view does the scheduling because it stays when the label goes.
      self->getRootView()->scheduleOnce([weak](float) {
        if (auto v = std::static_pointer_cast<View>(weak.lock())) v->startShortCountdown(arena::kShortPeriod);
      }, 0);
    }
  });
}

// First half of the challenge check. A missing can_battle_times counts as 0.
void View::challengeTapped(int cellIndex) {
  auto c = std::dynamic_pointer_cast<Control>(control());
  if (!c) return;
  // Passing exactly the fuel one challenge costs keeps fuel out of this decision; the control
  // checks the real amount once the message arrives.
  if (arena::challengeGate(num(c->arenaData(), "can_battle_times"), arena::kFuelPerChallenge) ==
      arena::ChallengeGate::NoChallengesLeft) {
    c->openView("global_pop", makeParams({{"text", "当天挑战次数已经使用完"}, {"ok_text", "确定"}}));
    return;
  }
  updateMsg("challenge", {{"cell_index", cellIndex}});
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_pvp_scene
