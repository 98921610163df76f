/*
 * Draws the state of a boss fight and keeps it current by polling. A reply passes through the
 * model, which derives the fight state and the revive seconds from it, and the view's redraw then
 * reads those values. The control drives the cycle with messages to itself: the timer sends
 * "update_msg_auto", the request ends in "refresh_data_succ" or "refresh_data_failed", and either
 * one arms the timer again. Arming does nothing while a timer or a request is outstanding, so
 * those flags must be cleared before the messages go out.
 */
#include "game/ui/game_activity/game_activity_world_boss/game_activity_world_boss.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/countdown_label.h"
#include "host/ui/ext_progress_time.h"
#include "host/ui/table_view.h"

namespace game::ui::game_activity_game_activity_world_boss {

namespace loose = engine::loose;
namespace rules = game::activity;

namespace {

constexpr int kBossTag = 77;

std::optional<std::string> bossUrl(AppContext& cx) {
  return urlForKey(cx, "activity_world_boss");
}

std::string cacheKey() { return std::string(rules::kWorldBossCacheKey); }

}  // namespace

// ---- Model ---------------------------------------------------------------------------------

void Model::onCreate() {
  // A fresh opening starts from no cached reply; a rebuild keeps the reply it holds.
  if (!m_data && ctx().game_data) ctx().game_data->clearCacheNetData(cacheKey());
  getData(bossUrl(ctx()).value_or(""), json::object());
}

void Model::onEnter() {
  // The derivations below and the result pop's parameters dereference m_data, so it must not stay
  // null; an empty object stands for no reply.
  if (!m_data) m_data = std::make_shared<json>(json::object());
  if (ctx().game_data) {
    // The old entry is read before the new one is stored; in the other order m_previous would be
    // the current reply.
    m_previous = ctx().game_data->getCacheNetData(cacheKey());
    ctx().game_data->cacaheNetData(cacheKey(), m_data);
  }
  m_bossId = rules::firstBossId(*m_data);
  m_state = rules::bossState(*m_data, m_bossId);
  m_cdExpire = rules::reviveSeconds(*m_data);
}

void Model::takeReply(TablePtr reply) {
  if (!reply) return;
  if (ctx().game_data) {
    m_previous = ctx().game_data->getCacheNetData(cacheKey());
    ctx().game_data->cacaheNetData(cacheKey(), reply);
  }
  // The move leaves `reply` empty, so the cache call above has to come first.
  m_data = std::move(reply);
  m_state = rules::bossState(*m_data, m_bossId);
  m_cdExpire = rules::reviveSeconds(*m_data);
}

// ---- Control -------------------------------------------------------------------------------

Control::Control() : m_rng(std::random_device{}()) {}

void Control::onEnter() { ctx().game_sound.playMusic(GameSound::music().at("background_home"), true); }

// The timer goes before the base class tears the control down, because its callback works on this
// object.
void Control::destroy() {
  stopRefresh();
  controlBase::destroy();
}

void Control::armRefresh() {
  if (refreshPending() || isDestroyed()) return;
  m_lastInterval = rules::refreshInterval(m_rng);
  m_timer = setTimer(m_lastInterval, [](controlBase& c, double) {
    // The timer is removed and its id zeroed before the message goes out: a nonzero m_timer would
    // make the armRefresh after the reply return at once, and polling would stop.
    auto& self = static_cast<Control&>(c);
    self.removeTimer(self.m_timer);
    self.m_timer = 0;
    self.updateMsg("update_msg_auto");
  });
}

// Stops only the timer. A request already sent goes on, and its reply handler checks for itself
// whether the control is still there.
void Control::stopRefresh() {
  if (m_timer != 0) removeTimer(m_timer);
  m_timer = 0;
}

void Control::refresh() {
  std::optional<std::string> url = bossUrl(ctx());
  // Without a url nothing is sent and no message follows, so the timer is not armed again from
  // here.
  if (!url || !m_model || m_requesting) return;
  m_requesting = true;
  std::weak_ptr<controlBase> weak = weak_from_this();
  // No loading pop, no error pop: a failure reaches the reply handler without data.
  m_model->getNetData(
      *url, json::object(),
      [weak](TablePtr data) {
        auto c = std::static_pointer_cast<Control>(weak.lock());
        if (!c || c->isDestroyed()) return;  // the screen closed: the reply is dropped
        // Cleared before either message, since armRefresh returns early while m_requesting is set.
        c->m_requesting = false;
        if (data) {
          c->model().takeReply(std::move(data));
          c->updateMsg("refresh_data_succ");
        } else {
          c->updateMsg("refresh_data_failed");
        }
      },
      false, true);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  AppContext& cx = ctx();
  auto view = std::dynamic_pointer_cast<View>(m_view);
  if (msg == kTagClose) {
    stopRefresh();
    goBack();
  } else if (msg == kTagRevive) {
    openView(kRevivePop);
  } else if (msg == kTagFormation) {
    openView("game_formation", makeParams(json::object()));
  } else if (msg == kTagFight) {
    if (model().m_bossId.empty()) {
      if (cx.game_util) cx.game_util->addMoveTips("活动尚未开启!");
      return;
    }
    openView("battle", makeParams({{"battle_type", 4}, {"boss_id", model().m_bossId}}));
  } else if (msg == "update") {
    if (view) view->redraw();
  } else if (msg == "show_result") {
    // One result pop at a time: a redraw while one is open asks for nothing more.
    if (hasChild(kResultPop)) return;
    const Model& m = model();
    openView(kResultPop, makeParams({{"boss_info", loose::field(*m.m_data, "boss_info")},
                                     {"boss_data", rules::bossEntry(*m.m_data, m.m_bossId)},
                                     {"boss_id", m.m_bossId}}));
  } else if (msg == "alive_success") {
    // Sent by the revive pop after a successful revive and by the countdown when it runs out.
    // Zeroing the seconds here hides the revive panel on the redraw without waiting for the next
    // reply, which sets them again.
    model().m_cdExpire = 0;
    updateMsg("update");
  } else if (msg == "active_end") {
    updateMsg("update");
  } else if (msg == "start_auto_refresh") {
    armRefresh();
  } else if (msg == "update_msg_auto") {
    refresh();
  } else if (msg == "refresh_data_succ") {
    armRefresh();
    updateMsg("update");
  } else if (msg == "refresh_data_failed") {
    // A failed refresh leaves the model as it was and only schedules the next try.
    armRefresh();
  }
}

// ---- View ----------------------------------------------------------------------------------

void View::onCreate() {
  AppContext& cx = ctx();
  cx.engine.frames.addSpriteFramesWithFile("activity/activity.plist");
  m_layout = host::LayoutNode::create("ccb/ui_world_boss_scene.ccbi");
  auto c = std::dynamic_pointer_cast<Control>(control());
  if (!m_layout || !c) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  // The button is made fully transparent but is not hidden.
  if (auto fight = m_layout->getMember("btn_fight")) fight->setOpacity(0);

  if (engine::NodePtr holder = m_layout->getMember("node_blood")) {
    engine::SpriteFramePtr slot = cx.engine.frames.spriteFrameByName("world_boss_xuetiao_1.png");
    engine::SpriteFramePtr fill = cx.engine.frames.spriteFrameByName("world_boss_xuetiao.png");
    if (slot && fill) m_bar = host::ExtProgressTime::create(std::move(slot), std::move(fill));
    if (m_bar) {
      // Anchoring at the right middle lines the bar's right edge up with the holder's: in a holder
      // 200 wide and 20 high the anchor point sits at (200, 10).
      m_bar->setAnchorPoint({1, 0.5f});
      const engine::Size s = holder->getContentSize();
      m_bar->setPosition(s.width, s.height / 2);
      holder->addChild(m_bar);
    }
  }
  if (engine::NodePtr holder = m_layout->getMember("node_boss"); holder && cx.game_util) {
    if (auto anim = cx.game_util->createSortNode("vorrakaidaiji.swf.sam", 0, "vorrakaidaiji.plist")) {
      anim->setRhythm(1);
      anim->registerScriptTapHandler([](host::qxAnimNode& a, int, const std::string&) { a.playSection("impact"); });
      anim->playSection("impact");
      const engine::Size s = holder->getContentSize();
      anim->setPosition(s.width / 2, s.height / 2);
      holder->addChild(anim, -1, kBossTag);
      m_boss = anim;
    }
  }

  if (engine::NodePtr holder = m_layout->getMember("node_list_scores")) {
    // The handlers are stored in the list, which the view owns, so they hold the view weakly; a
    // strong pointer would form a cycle and keep the screen alive.
    std::weak_ptr<View> weak = std::static_pointer_cast<View>(shared_from_this());
    std::weak_ptr<engine::Node> weakHolder = holder;
    host::TableViewHandler h;
    h.numberOfCells = [weak](host::TableView&) {
      auto self = weak.lock();
      auto ctl = self ? std::dynamic_pointer_cast<Control>(self->control()) : nullptr;
      return ctl ? static_cast<int>(ctl->model().m_state.ranking.size()) : 0;
    };
    h.cellSize = [weakHolder](host::TableView&, int) {
      engine::NodePtr n = weakHolder.lock();
      return engine::Size{n ? n->getContentSize().width : 0.0f, kRankRowHeight};
    };
    h.cellAtIndex = [weak](host::TableView&, int index, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
      if (!cell) cell = host::TableViewCell::create();
      // A cell handed in may still carry another row's labels, so it is emptied before the checks
      // below can return it.
      cell->removeAllChildren();
      auto self = weak.lock();
      auto ctl = self ? std::dynamic_pointer_cast<Control>(self->control()) : nullptr;
      if (!ctl) return cell;
      const auto& ranking = ctl->model().m_state.ranking;
      if (index < 0 || static_cast<size_t>(index) >= ranking.size()) return cell;
      const rules::WorldBossRank& row = ranking[static_cast<size_t>(index)];
      // m_ranking is set only once create has returned, so a cell asked for earlier uses 300. At
      // that width the three columns start at x 15, 75 and 210, and index 0 is shown as "1.".
      const float width = self->m_ranking ? self->m_ranking->getViewSize().width : 300;
      const std::string texts[] = {std::to_string(index + 1) + ".", row.name, row.hurt};
      const float xs[] = {0.05f, 0.25f, 0.7f};
      for (size_t k = 0; k < 3; ++k) {
        auto label = engine::LabelTTF::create(texts[k], "Helvetica", 18);
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(width * xs[k], kRankRowHeight / 2);
        cell->addChild(label);
      }
      return cell;
    };
    m_ranking = host::EventListView::create(holder->getContentSize(), std::move(h));
    holder->addChild(m_ranking);
  }
}

void View::onEnter() {
  updateMsg("start_auto_refresh");
  redraw();
}

void View::redraw() {
  auto c = std::dynamic_pointer_cast<Control>(control());
  AppContext& cx = ctx();
  if (!m_layout || !c || !cx.game_util) return;
  const Model& m = c->model();
  const rules::WorldBossState& s = m.m_state;
  if (m_bar) {
    m_bar->setMaxValue(static_cast<float>(s.max_hp));
    m_bar->setCurValue(static_cast<float>(s.hp));
  }
  std::weak_ptr<controlBase> weak = c;
  // Builds the callback for a countdown's end. The control is held weakly, so a label that ends
  // after the control is gone sends nothing.
  auto send = [weak](const char* msg) {
    return [weak, msg](host::CountdownLabel&) {
      if (auto ctl = weak.lock()) ctl->updateMsg(msg);
    };
  };
  if (engine::NodePtr holder = m_layout->getMember("node_active_time")) {
    // Each redraw makes a new label from the current seconds, so the old one is taken off first;
    // otherwise labels would pile up on the holder, each with its own end message.
    if (m_activeTime) m_activeTime->removeFromParent();
    m_activeTime = cx.game_util->createCountdownLabel(s.expire, send("active_end"), 0, 2);
    holder->addChild(m_activeTime);
  }
  shop::setShown(*m_layout, "node_alive", m.m_cdExpire > 0);
  if (engine::NodePtr holder = m_layout->getMember("node_alive_time")) {
    if (m_aliveTime) m_aliveTime->removeFromParent();
    m_aliveTime = cx.game_util->createCountdownLabel(m.m_cdExpire, send("alive_success"), 0, 2);
    holder->addChild(m_aliveTime);
  }
  shop::setText(*m_layout, "label_myscore", loose::numberText(s.self_hurt));
  if (m_ranking) m_ranking->reloadData();
  if (s.killed) updateMsg("show_result");
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_activity_game_activity_world_boss
