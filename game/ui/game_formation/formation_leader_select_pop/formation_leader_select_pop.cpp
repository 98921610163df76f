/*
 * Lets the player tap one of the line-up positions and asks the server to make its card the
 * leader. The touch handler passes the end point to touchEnded, which stores the pick in the
 * model's m_selLeaderId; confirm reads it from there. That field is unset before a pick, "0" for
 * an empty position, or a card id, and only a card id reaches the request. The model must hold the
 * line-up before the view is created, because the positions are drawn just once, in onCreate.
 */
#include "game/ui/game_formation/formation_leader_select_pop/formation_leader_select_pop.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/formation/formation_rules.h"
#include "game/formation/formation_screen_support.h"
#include "game/game_comm_ani.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_formation_formation_leader_select_pop {

namespace f = game::formation;
using engine::loose::field;
using engine::loose::idText;

void Model::onEnter() {
  if (ctx().game_data) m_teamData = ctx().game_data->getTeamData();
  m_selLeaderId.reset();
}

void View::onCreate() {
  m_layout = f::loadLayout(*this, "ccb/ui_formation_alignment_new_leader_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  auto* m = dynamic_cast<Model*>(control()->m_model.get());
  if (auto layer = m_layout->getLayer("formation_layer")) {
    // The layer keeps this handler, so it holds the view and the layer weakly; strong pointers
    // would form an ownership cycle. Once either is gone the touch is refused.
    std::weak_ptr<viewBase> weak = weak_from_this();
    std::weak_ptr<engine::Layer> weakLayer = layer;
    layer->registerScriptTouchHandler(guarded("leader touch",
                                              [weak, weakLayer](engine::TouchEvent e, float x, float y) {
                                                auto self = std::dynamic_pointer_cast<View>(weak.lock());
                                                auto l = weakLayer.lock();
                                                if (!self || !l) return false;
                                                if (e == engine::TouchEvent::Began) {
                                                  // Returning false here leaves a touch that begins
                                                  // outside the layer unclaimed, so no click sounds
                                                  // and no selection follows.
                                                  if (!f::nodeHolds(l, {x, y})) return false;
                                                  self->ctx().game_sound.playSound(GameSound::effect().at("click_common"));
                                                } else if (e == engine::TouchEvent::Ended) {
                                                  self->touchEnded({x, y});
                                                }
                                                return true;
                                              }),
                                      false, 1, true);
    layer->setTouchEnabled(true);
  }
  game_comm_ani::doflashAction(m_layout->getMember("bg_breath").get(), 1);
  if (m && m->m_teamData) f::drawPositions(ctx(), *m_layout, *m->m_teamData, *ctx().config.getConfigTable("position_lv"));
  // No value means no card, so the pop opens on its "nothing chosen" panel.
  updateLeaderDetail(std::nullopt);
  std::weak_ptr<host::LayoutNode> layout = m_layout;
  m_guide = f::FormationGuide::make([layout](std::string_view target) -> engine::NodePtr {
    auto l = layout.lock();
    if (!l) return nullptr;
    // A name that is no position gives 0 and falls through to the button test.
    if (int n = f::guidePosition(target)) return l->getMember("formation_pos_" + std::to_string(n));
    if (target == "confirm_btn") return l->getMember("btn_queding");
    return nullptr;
  });
}

void View::onEnter() { checkGuide(); }

void View::checkGuide() {
  if (m_guide) guide::runGuideRule(ctx(), "game_formation.formation_leader_select_pop", m_guide);
}

void View::touchEnded(engine::Vec2 world) {
  auto* m = dynamic_cast<Model*>(control()->m_model.get());
  if (!m || !m->m_teamData) return;
  // With no position under the point, the empty value differs from every n, so the loop hides all
  // the marks and leaves the stored pick alone.
  const std::optional<int> at = f::positionAt(*m_layout, world);
  for (int n = 1; n <= f::kPositions; ++n) {
    auto selected = m_layout->getMember("m_sprite_selected_" + std::to_string(n));
    if (n != at) {
      if (selected) selected->setVisible(false);
      continue;
    }
    // A locked position does not touch m_selLeaderId, so an earlier pick remains the one that
    // confirm sends.
    if (f::isLocked(*m->m_teamData, n)) {
      f::tipByKey(ctx(), "m_team_pos_no_open");
      if (selected) selected->setVisible(false);
      continue;
    }
    if (selected) selected->setVisible(true);
    // An empty position may be marked too: its "0" is stored, shows the "nothing chosen" panel,
    // and is turned away at confirm.
    m->m_selLeaderId = f::entryAt(*m->m_teamData, n);
    updateLeaderDetail(m->m_selLeaderId);
    checkGuide();
  }
}

void View::updateLeaderDetail(const std::optional<std::string>& value) {
  auto none = m_layout->getMember("leader_sel_1");
  auto some = m_layout->getMember("leader_sel_2");
  CardEntry card = value && *value != "0" && ctx().game_data ? ctx().game_data->getCardDataById(*value) : CardEntry{};
  if (none) none->setVisible(!card);
  if (some) some->setVisible(bool(card));
  if (!card || !card.detail) return;
  if (auto name = m_layout->getLabelTTF("leader_sel_name")) {
    name->setString(card.info ? idText(field(*card.info, "name")).value_or("") : "");
    // A missing quality counts as 1; a quality outside the table leaves the label's colour as it
    // was.
    const auto q = engine::loose::wholeNumber(engine::loose::toNumber(field(*card.detail, "quality")).value_or(1), 1);
    if (auto row = game_config::HERO_QUALITY_COLOR_TABLE.find(q)) name->setColor(row->color);
  }
  if (auto detail = m_layout->getLabelTTF("leader_sel_detail")) {
    // A missing, empty or "0" skill shows the "no skill" text, while an id that the skill table
    // lacks shows an empty line.
    const std::string skill = idText(field(*card.detail, "leader_skill")).value_or("0");
    detail->setString(skill.empty() || skill == "0"
                          ? "无技能"
                          : idText(field(field(*ctx().config.getConfigTable("leader_skill"), skill), "skill_des")).value_or(""));
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (!m) return;
  constexpr const char* kLineUpTab = "game_formation.formation_alignment_new";
  if (msg == kTagBack || msg == "back") {
    updateMsg("select_leader_msg", {{"msgType", "closeView"}}, kLineUpTab);
    closeView();
  } else if (msg == kTagConfirm || msg == "confirm") {
    if (!m->m_selLeaderId) {
      f::tip(ctx(), "请选择队长！");
      return;
    }
    if (*m->m_selLeaderId == "0") {
      f::tipByKey(ctx(), "text2");
      return;
    }
    auto url = urlForKey(ctx(), "cards_change_leader");
    if (!url) return;
    // The id is copied into the reply handler, so a tap made while the request runs cannot change
    // which leader is reported.
    const std::string leader = *m->m_selLeaderId;
    std::weak_ptr<controlBase> weak = weak_from_this();
    m_model->getNetData(
        *url, {{"leader", leader}},
        [weak, leader, kLineUpTab](TablePtr data) {
          ControlPtr c = weak.lock();
          // Without reply data the picker stays open with its selection, and the line-up tab hears
          // nothing. The weak pointer covers a picker closed before the reply came.
          if (!data || !c || c->isDestroyed()) return;
          c->updateMsg("select_leader_msg", {{"msgType", "request"}, {"leaderId", leader}}, kLineUpTab);
          c->closeView();
        },
        true, false);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_formation_formation_leader_select_pop
