/*
 * Shows the outcome of a finished sweep. The model asks for the result on creation, and on entry
 * sorts the reply into rewards, experience and the fallback battle row. The view then reads those
 * fields through the control: it builds the reward rows when it is created and starts the
 * experience bar when it is entered. The bar advances by itself, with its handler stepping through
 * m_fills by the index m_fill. Button tags travel back to the control as messages.
 */
#include "game/ui/pops/stage_raid_pop/raid_reward/raid_reward.h"

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/campaign/campaign_screens.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"
#include "host/ui/scroll_view.h"

namespace game::ui::pops_stage_raid_pop_raid_reward {

namespace cp = game::campaign;
namespace loose = engine::loose;

namespace {
// Tries the name both as a TTF and as a bitmap font label, so callers need not know which kind the
// layout uses. A name found as neither changes nothing.
void setText(host::LayoutNode& layout, std::string_view name, const std::string& text) {
  if (auto l = layout.getLabelTTF(name)) l->setString(text);
  if (auto l = layout.getLabelBMFont(name)) l->setString(text);
}
}  // namespace

// Without a configured address no fetch is started at all. Absent params are sent as an empty
// object rather than null.
void Model::onCreate() {
  std::optional<std::string> url = urlForKey(ctx(), "forward_sweep");
  if (!url) return;
  getData(*url, m_params ? m_params->data : json::object());
}

// Has to run before View::buildRows, which reads m_rewards and m_battleRow. With no reply data the
// fields keep their defaults, and the list then has no rows.
void Model::onEnter() {
  if (!m_data) return;
  const json& rewards = loose::field(*m_data, "rewards");
  // A reply of another type is dropped so that m_rewards stays an array: buildRows takes its size
  // as the number of sweeps and indexes it by position.
  if (rewards.is_array()) m_rewards = rewards;
  m_expPlayer = loose::field(loose::field(*m_data, "battle_reward"), "reward_exp_player");
  // The record is changed in place through the shared pointer, so later readers of the cache see
  // the merged entries. With nothing cached the merge is skipped.
  if (std::shared_ptr<json> record = cp::cachedRecord(ctx())) cp::mergeChapterEntries(*record, loose::field(*m_data, "map_info"));
  const json data = m_params ? m_params->data : json::object();
  const json& stage = loose::field(cp::table(ctx(), "chapter_stage"), cp::idOf(loose::field(data, "stage_id")));
  const json& team = loose::field(stage, "battle_team");
  const size_t at = static_cast<size_t>(cp::num(data, "diffculty_step"));
  // An index past the end of the team list leaves m_battleRow null, and sweepRowMoney then
  // receives a null fallback row.
  if (team.is_array() && at < team.size()) m_battleRow = loose::field(cp::table(ctx(), "chapter_battle"), cp::idOf(team[at]));
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/stage_raid/ui_stage_raid_reward_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The view owns the layout and the layout keeps this callback, so a strong pointer here would
  // form a cycle and keep the view alive.
  m_layout->bindCallback("onMainBtnClick", guarded("sweep result button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  buildRows();
}

void View::onEnter() { runExpBar(); }

void View::buildRows() {
  engine::NodePtr holder = m_layout->getMember("node_rewards");
  ControlPtr c = control();
  if (!holder || !c) return;
  auto& model = static_cast<Model&>(*c->m_model);
  const engine::Size size = holder->getContentSize();
  auto container = std::make_shared<engine::Node>();
  m_list = host::ScrollView::create(size, container);
  m_list->setDirection(host::ScrollViewDirection::Vertical);
  holder->addChild(m_list);
  // Counts at least one row, so an empty reward list still gives the container a sensible height
  // and takes the branch without scrolling.
  const size_t n = std::max<size_t>(1, model.m_rewards.size());
  const float total = kRowHeight * static_cast<float>(n);
  m_list->setContainerSize({size.width, std::max(total, size.height)});
  // Rows are placed downwards from the top of the container. With 5 rows and a shorter view, top
  // is 675, so the first row sits at 540 and the last at 0.
  const float top = std::max(total, size.height);
  for (size_t i = 0; i < model.m_rewards.size(); ++i) {
    auto row = host::LayoutNode::create("ccb/stage_raid/ui_stage_raid_reward_node.ccbi");
    if (!row) continue;
    row->setPosition(0, top - kRowHeight * static_cast<float>(i + 1));
    container->addChild(row);
    m_rows.push_back(row);
    const json& bundle = model.m_rewards[i];
    const cp::SweepRowMoney money = cp::sweepRowMoney(bundle, model.m_battleRow);
    setText(*row, "blabel_times", fmt::format("第{}次", i + 1));
    setText(*row, "blabel_coin", std::to_string(static_cast<long long>(money.money)));
    setText(*row, "blabel_exp", std::to_string(static_cast<long long>(money.exp)));
    engine::NodePtr cells = row->getMember("node_rewards");
    if (!cells) continue;
    cells->removeAllChildren();
    const json rewards = game::campaign::sweepRowRewards(ctx(), bundle);
    // Four cells share the width, plus 10 units: a width of 400 puts the cells 110 apart.
    const float cellWidth = cells->getContentSize().width / 4 + 10;
    for (size_t k = 0; k < rewards.size(); ++k) {
      auto cell = host::LayoutNode::create("ccb/stage_raid/ui_stage_raid_item_node.ccbi");
      if (!cell) continue;
      cell->setName(fmt::format("cell_{}", k + 1));
      cell->setPosition(cellWidth * static_cast<float>(k), 0);
      cells->addChild(cell);
      std::optional<RewardDisplay> shown = ctx().game_util ? ctx().game_util->getRewardByItemTable(rewards[k]) : std::nullopt;
      if (engine::NodePtr item = cell->getMember("node_item"); item && shown && shown->icon) {
        shown->icon->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
        item->addChild(shown->icon);
      }
      const int count = static_cast<int>(cp::numOf(rewards[k][2]));
      setText(*cell, "label_name", shown && shown->name ? fmt::format("{} x{}", *shown->name, count) : "");
      // The sign marks the first and the last cell; a single reward is both. Comparing k + 1
      // avoids subtracting from an unsigned size.
      if (engine::NodePtr sign = cell->getMember("node_sign")) sign->setVisible(k == 0 || k + 1 == rewards.size());
    }
  }
  // With 5 rows the offset runs from 135 - 675 = -540 to 0 in 1.5 seconds. Up to three rows stand
  // still, aligned to the top of the view.
  if (static_cast<int>(n) > kShownRows) {
    // Row 1 at the bottom edge first, then scrolled until the last row stands there.
    m_list->setContentOffset({0, kRowHeight - total});
    m_list->setContentOffsetInDuration({0, 0}, 0.3f * static_cast<float>(n));
  } else {
    m_list->setContentOffset({0, size.height - top});
  }
}

// The bar is made from the player's current status, then driven by the fills computed from the
// reply. If the layout, game data or status is absent, no bar is shown.
void View::runExpBar() {
  engine::NodePtr holder = m_layout ? m_layout->getMember("node_exp") : nullptr;
  ControlPtr c = control();
  if (!holder || !c || !ctx().game_data || !ctx().game_util) return;
  holder->removeAllChildren();
  JsonPtr status = ctx().game_data->getUserStatusData();
  if (!status) return;
  auto [bar, caption] = ctx().game_util->createExpProgress(*status);
  m_bar = bar;
  if (!m_bar) return;
  m_bar->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
  holder->addChild(m_bar);
  m_levelLabel = engine::LabelTTF::create("", "Helvetica", 18);
  m_levelLabel->setName("level_caption");
  m_levelLabel->setPosition(holder->getContentSize().width / 2 - 150, holder->getContentSize().height / 2);
  holder->addChild(m_levelLabel);
  m_fills = cp::expFills(static_cast<Model&>(*c->m_model).m_expPlayer);
  m_fill = 0;
  std::weak_ptr<viewBase> weak = weak_from_this();
  // Registered before the first fill is shown, so that its progress is reported too. With 3 fills,
  // the first two calls show fills 1 and 2 and the third unregisters the handler.
  m_bar->registerScriptBarHandler(guarded("sweep exp bar", [weak](host::ExtProgressTime& bar, float, float) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    if (!self) return;
    if (++self->m_fill < self->m_fills.size()) {
      self->showFill(self->m_fill);
    } else {
      bar.unregisterScriptBarHandler();
    }
  }));
  // With no fills the bar keeps the state createExpProgress gave it and the level caption stays
  // empty.
  if (!m_fills.empty()) showFill(0);
}

// Needs k below m_fills.size() and an existing m_bar; both callers see to that.
void View::showFill(size_t k) {
  const cp::ExpFill& f = m_fills[k];
  // The maximum comes first so that from and to are placed on this level's scale, not on the
  // previous one's.
  m_bar->setMaxValue(static_cast<float>(f.maximum));
  m_bar->setCurValue(0);
  m_bar->setCurValue(static_cast<float>(f.from));
  m_bar->setCurValue(static_cast<float>(f.to), true);
  if (m_levelLabel) m_levelLabel->setString(fmt::format("lv.{}", f.level));
}

void Control::onEnter() { updateMsg("refreshUserInfo", nullptr, "parent"); }

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg == 1001) closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_stage_raid_pop_raid_reward
