/*
 * Requests a sweep, then shows its rewards row by row beside an experience bar. Model keeps the
 * reply's rewards and the count m_shown, which Control's timer raises before asking the view to
 * redraw. The bar runs independently of the rows: the end of each fill starts the next. The reply
 * must be in the model before View::onCreate and Control::onEnter run, as both decide by the
 * number of rewards.
 */
#include "game/ui/pops/saodang_pop/saodang_pop.h"

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/campaign/campaign_screens.h"
#include "game/context.h"
#include "game/game_list_helper.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"

namespace game::ui::pops_saodang_pop {

namespace cp = game::campaign;
namespace loose = engine::loose;

void Model::onCreate() {
  // Without a URL for the key, getData is not called and nothing is requested.
  std::optional<std::string> url = urlForKey(ctx(), "forward_sweep");
  if (!url) return;
  getData(*url, m_params ? m_params->data : json::object());
}

void Model::onEnter() {
  if (!m_data) return;
  const json& rewards = loose::field(*m_data, "rewards");
  // Anything but an array leaves m_rewards unchanged, so the code below can index it as a list.
  if (rewards.is_array()) m_rewards = rewards;
  m_expPlayer = loose::field(loose::field(*m_data, "battle_reward"), "reward_exp_player");
  if (std::shared_ptr<json> record = cp::cachedRecord(ctx())) cp::mergeChapterEntries(*record, loose::field(*m_data, "map_info"));
}

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  m_layout = host::LayoutNode::create("ccb/ui_saodang_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("functionBtnPressed", guarded("sweep pop button", [weak](host::ControlButton&) {
    if (auto self = weak.lock()) self->updateMsg("closeView");
  }));
  if (engine::NodePtr holder = m_layout->getMember("reward_node")) {
    m_rows = std::make_shared<engine::Node>();
    m_rows->setName("rows");
    holder->addChild(m_rows);
  }
  ControlPtr c = control();
  auto& model = static_cast<Model&>(*c->m_model);
  // A single reward is shown at once. Control::onEnter starts its timer only for two or more, so
  // the two checks have to stay in step.
  if (model.m_rewards.size() == 1) {
    model.m_shown = 1;
    showRows(1, false);
  }
  if (engine::NodePtr exp = m_layout->getMember("exp_node")) {
    m_bar = host::ExtProgressTime::createWithFrameName("eng_2.png", "eng_1.png");
    if (m_bar) {
      m_bar->setPosition(0, 15);
      m_bar->setMaxValue(0);
      exp->addChild(m_bar);
      m_fills = cp::olderExpFills(model.m_expPlayer);
      m_bar->registerScriptBarHandler(guarded("older exp bar", [weak](host::ExtProgressTime& bar, float, float) {
        auto self = std::static_pointer_cast<View>(weak.lock());
        if (!self) return;
        // Fill 0 is started below, so the index is raised before the test. With three fills, the
        // first two ends start fills 1 and 2, and the third unregisters the handler.
        if (++self->m_fill < self->m_fills.size()) {
          self->showFill(self->m_fill);
        } else {
          bar.unregisterScriptBarHandler();
        }
      }));
      if (!m_fills.empty()) showFill(0);
    }
  }
}

void View::showFill(size_t k) {
  const cp::ExpFill& f = m_fills[k];
  // The maximum is set first, so the values that follow are measured against this fill's level;
  // the bar then returns to 0 and runs up to f.to.
  m_bar->setMaxValue(static_cast<float>(f.maximum));
  m_bar->setCurValue(0);
  m_bar->setCurValue(static_cast<float>(f.to), true);
  if (auto l = m_layout->getLabelTTF("level_lb")) l->setString(fmt::format("lv.{}", f.level));
}

void View::showRows(size_t shown, bool highlightLast) {
  ControlPtr c = control();
  if (!c || !m_rows) return;
  auto& model = static_cast<Model&>(*c->m_model);
  // All rows are rebuilt on every call, because the highlight moves to the newest row and the
  // third row shifts those before it.
  m_rows->removeAllChildren();
  GameListHelper helper(ctx());
  // m_rows is created only when the layout and "reward_node" exist, so the check above covers this
  // access too.
  const float top = m_layout->getMember("reward_node")->getContentSize().height;
  for (size_t i = 0; i < shown && i < model.m_rewards.size(); ++i) {
    RowPtr row = helper.createSaodangRewardListItem();
    if (!row) continue;
    // Row i hangs i + 1 row heights below the top. From three shown rows on, all of them move up
    // by 50: the first goes from top - kRowHeight to top - kRowHeight + 50.
    row->setPosition(0, top - kRowHeight * static_cast<float>(i + 1) + (shown >= 3 ? 50 : 0));
    m_rows->addChild(row);
    helper.updateSaodangRewardListItem(row.get(), highlightLast && i + 1 == shown, model.m_rewards[i], static_cast<int>(i + 1));
  }
}

void Control::onEnter() {
  if (model().m_rewards.size() <= 1) return;
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_timer = setTimer(kRevealInterval, [weak](controlBase&, double) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self || self->isDestroyed()) return;
    Model& m = self->model();
    // Each tick adds one row. With three rewards the third tick shows the last row and removes the
    // timer in the same call.
    if (m.m_shown < m.m_rewards.size()) {
      ++m.m_shown;
      if (auto* v = static_cast<View*>(self->m_view.get())) v->showRows(m.m_shown, true);
    }
    if (m.m_shown >= m.m_rewards.size()) self->removeTimer(self->m_timer);
  });
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg == "closeView") closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_saodang_pop
