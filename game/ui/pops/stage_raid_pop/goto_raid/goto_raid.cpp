/*
 * Lets the player choose a number of sweeps and sends it to the raid pop. The model takes the
 * stage figures from the params and works out an opening count; the plus and minus buttons change
 * m_count in the control, which then has the view rewrite its labels. Tickets and energy are read
 * from the game data at each use, so the limits follow its current state.
 */
#include "game/ui/pops/stage_raid_pop/goto_raid/goto_raid.h"

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/campaign/campaign_rules.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::pops_stage_raid_pop_goto_raid {

namespace cp = game::campaign;

namespace {
// The same name is tried as both label kinds, so callers need not know which one the layout uses.
// A missing label is skipped.
void setText(host::LayoutNode& layout, std::string_view name, const std::string& text) {
  if (auto l = layout.getLabelTTF(name)) l->setString(text);
  if (auto l = layout.getLabelBMFont(name)) l->setString(text);
}
}  // namespace

void Model::onEnter() {
  const json data = m_params ? m_params->data : json::object();
  m_step = engine::loose::wholeInt(cp::num(data, "step", 1), 1);
  m_lastTimes = engine::loose::wholeInt(cp::num(data, "last_times"));
  m_totalTimes = engine::loose::wholeInt(cp::num(data, "total_times"));
  m_needEnergy = cp::num(data, "need_energy", 1);
  // Must come last: energyBound() reads m_needEnergy, and the opening count also depends on
  // m_lastTimes.
  m_count = cp::sweepOpeningCount(tickets(), m_lastTimes, energyBound());
}

int Model::tickets() const {
  return ctx().game_data ? engine::loose::wholeInt(ctx().game_data->getItemCountByCid(std::to_string(cp::kSweepTicket))) : 0;
}

// Without game data the energy counts as 0.
int Model::energyBound() const {
  const double energy = ctx().game_data ? engine::loose::toNumber(ctx().game_data->getUserStatusDataByKey("action_point")).value_or(0) : 0;
  return cp::sweepEnergyBound(energy, m_needEnergy);
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/stage_raid/ui_stage_toraid_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("sweep count button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  for (const char* name : {"btn_left", "btn_right"})
    if (auto b = m_layout->getControlButton(name)) b->setOpacity(0);
  if (engine::NodePtr holder = m_layout->getMember("node_icon"); holder && ctx().game_util) {
    // The tuple asks for one sweep ticket as an item, type 3, just to get its icon.
    if (auto shown = ctx().game_util->getRewardByItemTable(json::array({3, cp::kSweepTicket, 1})); shown && shown->icon) {
      shown->icon->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
      holder->addChild(shown->icon);
    }
  }
  drawLabels();
}

void View::drawLabels() {
  ControlPtr c = control();
  if (!c || !m_layout) return;
  auto& m = static_cast<Model&>(*c->m_model);
  setText(*m_layout, "blabel_info_value1", std::to_string(m.tickets()));
  setText(*m_layout, "blabel_info_value2", std::to_string(m.m_lastTimes) + "/" + std::to_string(m.m_totalTimes));
  setText(*m_layout, "blabel_use_count", std::to_string(m.m_count));
}

void Control::onHandle(const MsgKey& msg, const json&) {
  std::optional<int64_t> tag = msg.number();
  if (!tag) return;
  Model& m = model();
  auto* v = static_cast<View*>(m_view.get());
  switch (*tag) {
    case 101: {
      // An empty text means that one more sweep is allowed. Otherwise the count stays, and the tip
      // opens only if the refusal is marked to be shown.
      cp::Refusal refusal = cp::sweepOneMore(m.m_count, m.tickets(), m.m_lastTimes, m.energyBound());
      if (refusal.text.empty()) {
        ++m.m_count;
      } else if (refusal.shown) {
        openView("pops/tip_pop", makeParams({{"text", refusal.text}}));
      }
      if (v) v->drawLabels();
      return;
    }
    case 102:
      // Stops at 1: a count of 2 becomes 1, and 1 stays. An opening count of 0 stays 0 too.
      if (m.m_count - 1 >= 1) --m.m_count;
      if (v) v->drawLabels();
      return;
    case 1003:
      // A count of 0 sends nothing, yet the pop still closes.
      if (m.m_count > 0) updateMsg("goto_raid", {{"times", m.m_count}, {"step", m.m_step}}, "pops.stage_raid_pop");
      closeView();
      return;
    case 1002:
      closeView();
      return;
    default:
      return;
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_stage_raid_pop_goto_raid
