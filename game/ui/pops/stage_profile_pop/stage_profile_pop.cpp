/*
 * Shows a stage's difficulties and turns the fight and sweep buttons into messages for the parent
 * screen. The model picks the opening difficulty on entering, and the view lays out tabs and stars
 * for the number of battles, then draws. A tab press updates the attempts in the view directly,
 * while the control decides whether m_current changes and asks for a redraw. Difficulties count
 * from 1 in the code, but the value dictionary and the arrays count from 0, so most reads subtract
 * one.
 */
#include "game/ui/pops/stage_profile_pop/stage_profile_pop.h"

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/campaign/campaign_rules.h"
#include "game/campaign/campaign_screens.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/guide/guide_chain.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::pops_stage_profile_pop {

namespace cp = game::campaign;
namespace loose = engine::loose;

namespace {
// Answers with the fight button whatever target name the guide asks for. It shares ownership of
// the button, and holds null when the layout or the button is missing.
class FightGuide : public guide::GuideStage {
 public:
  explicit FightGuide(engine::NodePtr button) : button_(std::move(button)) {}
  engine::NodePtr guideTarget(std::string_view) override { return button_; }

 private:
  engine::NodePtr button_;
};

// Difficulty 1 is stored under key "0". A null entry counts as absent, but -1 counts as a value:
// it opens the tab while draw leaves the star unlit.
bool hasValue(const json& values, int d) {
  const json* v = values.is_object() ? loose::find(values, std::to_string(d - 1)) : nullptr;
  return v && !v->is_null();
}
}  // namespace

// The order matters: count() reads m_stage, so the stage must be set before the difficulty is
// chosen.
void Model::onEnter() {
  m_stage = m_params ? m_params->get("stage") : json();
  m_values = m_params ? m_params->get("stage_info") : json();
  m_current = cp::profileDifficulty(m_values, count());
}

// Capped at 3, the number of tabs and stars the view handles. A stage without a "battle_team"
// array has no difficulties.
int Model::count() const {
  const json& team = loose::field(m_stage, "battle_team");
  return team.is_array() ? static_cast<int>(std::min<size_t>(team.size(), 3)) : 0;
}

// The team entry is the id of a "chapter_battle" row: with m_current 2, team[1] is looked up. A
// difficulty outside the team gives a static null, for which draw shows no drops.
const json& Model::battleRow() const {
  const json& team = loose::field(m_stage, "battle_team");
  static const json none;
  if (!team.is_array() || m_current < 1 || static_cast<size_t>(m_current) > team.size()) return none;
  return loose::field(cp::table(ctx(), "chapter_battle"), cp::idOf(team[static_cast<size_t>(m_current - 1)]));
}

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("chapter_scene/chapter_block1.plist");
  m_layout = cp::loadPopLayout(*this, "ccb/ui_stage_profile.ccbi", "onMainBtnClick");
  if (!m_layout) return;
  // The callback is stored in the layout, which the view owns. A shared pointer here would make a
  // cycle and keep both alive, so it holds a weak one and ignores a press after the view is gone.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("leftButtonPressed", guarded("profile tab", [weak](host::ControlButton& sender) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    if (!self) return;
    // Tag 302 becomes difficulty 2.
    self->showAttempts(sender.getTag() - 300);
    self->updateMsg("left_btn_pressed", {{"tag", sender.getTag() - 300}});
  }));
  ControlPtr c = control();
  auto& model = static_cast<Model&>(*c->m_model);
  const int n = model.count();
  // One difficulty: the first tab and star take the second's places; two: the third goes and
  // the first two stand around the second's place.
  engine::NodePtr tabs[3], stars[3];
  engine::NodePtr starHolder = m_layout->getMember("stars_node");
  for (int i = 0; i < 3; ++i) {
    tabs[i] = m_layout->getMember(fmt::format("level_node{}", i + 1));
    stars[i] = starHolder ? starHolder->getChildByTag(101 + i) : nullptr;
  }
  if (tabs[1] && stars[1]) {
    // Both places are copied before anything moves, since the second tab and star are moved
    // themselves. With two difficulties and the second tab at x 320, the tabs go to 220 and 420.
    const engine::Vec2 tab = tabs[1]->getPosition(), star = stars[1]->getPosition();
    if (n == 1) {
      if (tabs[0]) tabs[0]->setPosition(tab);
      if (stars[0]) stars[0]->setPosition(star);
    } else if (n == 2) {
      if (tabs[0]) tabs[0]->setPosition(tab.x - 100, tab.y);
      tabs[1]->setPosition(tab.x + 100, tab.y);
      if (stars[0]) stars[0]->setPosition(star.x - 30, star.y);
      stars[1]->setPosition(star.x + 30, star.y);
    }
  }
  for (int i = 0; i < 3; ++i) {
    if (tabs[i]) tabs[i]->setVisible(i < n);
    if (stars[i]) stars[i]->setVisible(i < n);
  }
  showAttempts(model.m_current);
  draw();
}

void View::onEnter() {
  auto fight = m_layout ? m_layout->getControlButton("fight_btn") : nullptr;
  guide::runGuideRule(ctx(), "pops/stage_profile_pop", std::make_shared<FightGuide>(fight));
}

void View::showAttempts(int d) {
  ControlPtr c = control();
  if (!c || !m_layout) return;
  auto& model = static_cast<Model&>(*c->m_model);
  const json& sweep = loose::field(model.m_stage, "sweep");
  // Difficulty 2 reads sweep[1]. A missing list or a difficulty outside it gives an allowance of
  // 0.
  const int allowance = sweep.is_array() && d >= 1 && static_cast<size_t>(d) <= sweep.size() ? loose::wholeInt(cp::numOf(sweep[static_cast<size_t>(d - 1)])) : 0;
  if (auto l = m_layout->getLabelTTF("shengyu_label")) l->setString(std::to_string(cp::profileAttemptsLeft(sweep, model.m_values, d)));
  if (auto l = m_layout->getLabelTTF("total_label")) l->setString(fmt::format("/{}", allowance));
  if (auto l = m_layout->getLabelTTF("saodang_number_label")) l->setString(fmt::format("({}次)", allowance));
}

void View::draw() {
  ControlPtr c = control();
  if (!c || !m_layout) return;
  auto& model = static_cast<Model&>(*c->m_model);
  engine::NodePtr starHolder = m_layout->getMember("stars_node");
  for (int d = 1; d <= 3; ++d) {
    auto star = starHolder ? std::dynamic_pointer_cast<engine::Sprite>(starHolder->getChildByTag(100 + d)) : nullptr;
    // With values {"0": 3, "1": -1}, the first star is lit, the second is unlit though its tab is
    // enabled, and the third tab is grey.
    const bool lit = hasValue(model.m_values, d) && cp::num(model.m_values, std::to_string(d - 1), -1) != -1;
    if (star) star->setDisplayFrameWithName(lit ? "icon_star_1.png" : "icon_star_2.png");
    if (auto tab = m_layout->getControlButton(fmt::format("tab_btn{}", d))) {
      tab->setEnabled(hasValue(model.m_values, d));
      tab->setGrey(!hasValue(model.m_values, d));
      if (auto frame = ctx().engine.frames.spriteFrameByName(d == model.m_current ? "btn_count_ten_s.png" : "btn_count_ten_n.png"))
        tab->setBackgroundSpriteFrameForState(frame, host::ControlState::Normal);
    }
  }
  if (auto l = m_layout->getLabelTTF("name_label")) l->setString(cp::idOf(loose::field(model.m_stage, "stage_name")));
  if (auto l = m_layout->getLabelTTF("detail_label")) l->setString(cp::idOf(loose::field(model.m_stage, "stage_detail")));
  if (engine::NodePtr layer = m_layout->getMember("reward_layer"); layer && ctx().game_util) {
    // draw runs again at each change of difficulty, so the former drops must go first.
    layer->removeAllChildren();
    const json& loot = loose::field(model.battleRow(), "loot_show");
    const engine::Size size = layer->getContentSize();
    // Five icons 100 wide share the layer with six equal gaps. A width of 620 gives a gap of 20
    // and left edges at 20, 140, 260, 380 and 500.
    const float gap = (size.width - 5 * 100) / 6;
    for (size_t i = 0; loot.is_array() && i < loot.size() && i < 5; ++i) {
      auto shown = ctx().game_util->getRewardByItemTable(loot[i]);
      // A drop that cannot be shown keeps its slot empty; later ones do not move up.
      if (!shown || !shown->icon) continue;
      const float x = gap + static_cast<float>(i) * (100 + gap);
      // Anchored at the lower left, so x is the icon's left edge and x + 50 its middle, where the
      // name goes.
      shown->icon->setAnchorPoint({0, 0});
      shown->icon->setPosition(x, (size.height - 100) / 2 + 5);
      layer->addChild(shown->icon);
      auto name = engine::LabelTTF::create(shown->name.value_or(""), "Helvetica", 20);
      name->setPosition(x + 50, (size.height - 100) / 2 + 5 - 5);
      layer->addChild(name);
    }
  }
  if (auto l = m_layout->getLabelTTF("consume_lb")) l->setString(std::to_string(loose::wholeInt(cp::num(model.battleRow(), "need_energy"))));
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  Model& m = model();
  auto* v = static_cast<View*>(m_view.get());
  // Energy and cost are read anew for each message, so they follow the current difficulty. Without
  // game data the energy is 0, and any positive cost is refused.
  const double energy = ctx().game_data ? loose::toNumber(ctx().game_data->getUserStatusDataByKey("action_point")).value_or(0) : 0;
  const double need = cp::num(m.battleRow(), "need_energy");
  if (msg == "left_btn_pressed") {
    const int d = loose::wholeInt(cp::num(data, "tag"));
    // A press on the current tab changes nothing, and a difficulty without a value is refused here
    // as well as by its disabled tab.
    if (hasValue(m.m_values, d) && d != m.m_current) {
      m.m_current = d;
      if (v) v->draw();
    }
  } else if (msg == 6000 || msg == 5000 || msg == 7000) {
    const int times = msg == 7000 ? 10 : 1;
    // The whole batch must be affordable: at cost 6 and energy 50, ten sweeps need 60 and are
    // refused, while one passes. Nothing is deducted here.
    if (energy < need * times) {
      cp::floatingTip(ctx(), "体力不足");
    } else if (msg == 6000) {
      updateMsg("goto_battle", {{"step", m.m_current}}, "parent");
      closeView();
    } else {
      // Unlike the fight, a sweep leaves the pop open.
      updateMsg("goto_saodang", {{"times", times}, {"step", m.m_current}}, "parent");
    }
  } else if (msg == 99999) {
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_stage_profile_pop
