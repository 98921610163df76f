/*
 * Runs the captain skin-up screen. Each refresh reads the selected captain's stage into one
 * SkinState, and the attributes, portrait, cost and confirm all work from that snapshot. The
 * control turns button tags into named messages; a confirm that is not refused sends the request,
 * and its success plays an animation whose end message brings the next refresh. The stage reading
 * and the refusal check are free functions, which the small skin-up pop calls as well.
 */
#include "game/ui/game_captain_new/captain_skinup/captain_skinup.h"

#include <cmath>

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_comm_ani.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_captain_new_captain_skinup {

namespace L = game::leader;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {
// Anything that does not read as a number counts as 0, so an absent field gives a zero cost, level
// or icon.
double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }
}  // namespace

// Built anew from the leader record on each call, so a position in it is good only for the order
// of that moment.
std::vector<std::string> Model::getLeaderIdTable() {
  return L::leaderIdTable(L::leaderInfo(ctx()), *L::configTable(ctx(), "thessil_leader"), L::LeaderOrder::ActiveFirst);
}
json Model::getCaptainCidByLeaderId(const std::string& n) {
  return L::captainCid(L::leaderInfo(ctx()), *L::configTable(ctx(), "thessil_leader"), n);
}
bool Model::isActiveState(const json& id) {
  return L::isActiveState(L::leaderInfo(ctx()), *L::configTable(ctx(), "thessil_leader"), id);
}
bool Model::isInFightState(const json& id) {
  return L::isInFightState(L::leaderInfo(ctx()), *L::configTable(ctx(), "thessil_leader"), id);
}

// Takes everything about the stage from the leader record at one moment. The current key finds the
// row with this step's materials, cost and portrait; the next key finds the row whose bonus is
// previewed. At stage 3 the keys are those of stages 3 and 4.
SkinState readSkinState(AppContext& ctx, const std::string& leaderId) {
  const json& info = L::leaderInfo(ctx);
  SkinState s;
  s.m_leader_id = leaderId;
  s.skin_step = L::skinStage(info, leaderId);
  s.leader_lv = num(field(info, "leader_lv"));
  s.captain_c_id = L::captainCid(info, *L::configTable(ctx, "thessil_leader"), leaderId);
  s.skin_step_cur_id = L::skinKey(leaderId, s.skin_step);
  s.skin_step_next_id = L::skinKey(leaderId, s.skin_step + 1);
  s.isMaxSkinup = s.skin_step == L::kTopSkinStage;
  return s;
}

// Gives the text to show, or nothing when the step may be sent. The stage key and the level come
// from the snapshot, while activation, item count and money are read at the moment of the call.
// Spending elsewhere since the last refresh is therefore noticed here.
std::optional<std::string> skinUpRefusal(AppContext& ctx, const SkinState& s, bool skipActivation) {
  const json& info = L::leaderInfo(ctx);
  const json& row = field(*L::configTable(ctx, "leader_step_up"), s.skin_step_cur_id);
  const auto [item, count] = L::firstMaterial(field(row, "materials"));
  // An empty item id means the row asks for no material, so there is nothing to look up and 0 is
  // passed on.
  const double owned = item.empty() ? 0 : ctx.game_data->getItemCountByCid(item);
  const double money = num(field(*ctx.game_data->getUserStatusData(), "money"));
  return L::skinUpRefusal(skipActivation || L::captainActived(info, s.m_leader_id), s.leader_lv, row, owned, money);
}

Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  m_layout = heroes::loadLayout(*this, kLayout, "onMainBtnClick");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The atlases are registered before the first refresh, which picks frames out of them by name.
  for (const char* atlas : {L::kCaptainAtlas, "public_res_1/public_res_1.plist", "ccbResources/head_icon/head_icon.plist"}) {
    ctx().engine.frames.addSpriteFramesWithFile(atlas);
  }
  refresh();
}

void View::tapCell(int position) {
  Model* m = model();
  // The position comes from a list built earlier, so it is checked against the present table.
  // Positions count from 0 and m_selIndex from 1: a tap on position 2 stores 3.
  if (!m || position < 0 || static_cast<std::size_t>(position) >= m->getLeaderIdTable().size()) return;
  m->m_selIndex = position + 1;
  refresh();
}

void View::refresh() {
  Model* m = model();
  if (!m_layout || !m) return;
  AppContext& cx = ctx();
  const auto ids = m->getLeaderIdTable();
  if (ids.empty()) return;
  // A selection outside 1 to the table's size falls back to the first captain, which keeps the
  // index below in range. With four ids, a stored 5 becomes 1.
  if (m->m_selIndex < 1 || static_cast<std::size_t>(m->m_selIndex) > ids.size()) m->m_selIndex = 1;
  m_state = readSkinState(cx, ids[static_cast<std::size_t>(m->m_selIndex - 1)]);
  const L::CaptainRows rows = L::captainRows(cx, m_state.captain_c_id);
  L::playLooping(cx, m_layout->getMember("bg_anim_node"), L::kBgAnimation,
                 m->isActiveState(rows.cid) ? "impact" : "kaishi", kAnimTag, kAnimTag);
  if (auto picture = m_layout->getSprite("captian_test_icon")) {
    picture->removeAllChildren();
    if (const auto* icon = L::iconRowByName(cx, rows.name())) L::showFrame(cx, picture.get(), std::string(icon->test_icon));
  }
  // The list's tap callback holds the view weakly: the cells hang in the view's own layout, and a
  // strong pointer there would keep the view alive through itself.
  std::weak_ptr<viewBase> weak = weak_from_this();
  L::buildCaptainList(
      cx, m_layout->getMember("list_view_node"), ids, [m](int p, const std::string&) { return p + 1 == m->m_selIndex; },
      [weak](int p) {
        if (auto self = std::dynamic_pointer_cast<View>(weak.lock())) self->tapCell(p);
      });
  L::updateCaptainFlags(cx, *m_layout, rows, {.level = false, .levelMax = false, .star = false, .profession = false});
  const json& row = field(*L::configTable(cx, "leader_step_up"), m_state.skin_step_cur_id);
  if (auto l = m_layout->getLabelTTF("exp_bmlabel")) {
    const auto [item, count] = L::firstMaterial(field(row, "materials"));
    // A row without materials hides the count, as the small pop does.
    l->setVisible(!m_state.isMaxSkinup && !item.empty());
    // Reads as owned over asked, such as "12/10".
    if (!item.empty()) l->setString(numberText(cx.game_data->getItemCountByCid(item)) + "/" + numberText(count));
  }
  updateAttributes();
  updatePortrait(row);
  if (auto l = m_layout->getLabelTTF("cost_label")) l->setString(numberText(m_state.isMaxSkinup ? 0 : num(field(row, "need_money"))));
  for (const char* name : {"btn_stepup", "cost_label"}) {
    auto node = m_layout->getMember(name);
    if (node && node->getParent()) node->getParent()->setGrey(m_state.isMaxSkinup);
  }
}

// Shows each floored attribute of the current stage and lets it alternate with the next stage's
// bonus. The bonus labels are matched to kSkinAttrs by index, so both must keep the same order. It
// relies on m_state, which refresh fills beforehand.
void View::updateAttributes() {
  AppContext& cx = ctx();
  const L::CaptainRows rows = L::captainRows(cx, m_state.captain_c_id);
  const AttrTable attrs = L::captainAttrs(cx, rows, m_state.leader_lv, m_state.skin_step_cur_id);
  const json& next = field(*L::configTable(cx, "leader_step_up"), m_state.skin_step_next_id);
  const L::SkinBonus bonus = L::skinBonusLabels(field(next, "add_ability"));
  for (std::size_t i = 0; i < L::kSkinAttrs.size(); ++i) {
    const std::string a = L::kSkinAttrs[i];
    auto value = m_layout->getLabelTTF("captain_" + a + "_label");
    auto add = m_layout->getLabelTTF("captain_" + a + "_label_add");
    if (value) value->setString(numberText(std::floor(attrs.get(a))));
    // A flash from an earlier refresh is stopped first; otherwise each refresh would add another
    // one on the same labels.
    if (value) value->stopAllActions();
    if (add) add->stopAllActions();
    if (m_state.isMaxSkinup) {
      if (add) add->setVisible(false);
      // A flash stopped midway can leave the value half faded. No new flash starts at the top
      // stage, so full opacity is set by hand.
      if (value) value->setOpacity(255);
      continue;
    }
    if (!add) continue;
    add->setVisible(true);
    add->setString(bonus.labels[i]);
    if (value) game_comm_ani::alternatelyFlash(value.get(), add.get());
  }
}

// Expects the current stage's row. A row with an unlock_icon shows that portrait and hides
// head_icon_unlock; a row without one shows the captain's grey patch picture and leaves
// head_icon_unlock visible. At the top stage both pictures give way to max_step_label.
void View::updatePortrait(const json& row) {
  AppContext& cx = ctx();
  auto unlock = m_layout->getMember("head_icon_unlock");
  auto holder = unlock ? unlock->getParent() : nullptr;
  auto head = m_layout->getSprite("captain_head_icon");
  auto maxLabel = m_layout->getMember("max_step_label");
  if (maxLabel) maxLabel->setVisible(m_state.isMaxSkinup);
  if (m_state.isMaxSkinup) {
    if (holder) holder->setVisible(false);
    if (head) head->setVisible(false);
    return;
  }
  // Undoes the hiding of the top-stage branch, since the selection can move from a finished
  // captain to an unfinished one.
  if (holder) holder->setVisible(true);
  if (head) head->setVisible(true);
  const double icon = num(field(row, "unlock_icon"));
  if (icon != 0) {
    // The number is not the picture's own name: unlock_icon 25 leads to row "25" of
    // role_head_icon, and that row's icon field completes the frame name.
    const json& portrait = field(*L::configTable(cx, "role_head_icon"), numberText(icon));
    L::showFrame(cx, head.get(), "head_icon_" + text(field(portrait, "icon")) + ".png", "ccbResources/head_icon/head_icon.plist");
    if (unlock) unlock->setVisible(false);
  } else {
    L::showFrame(cx, head.get(), "captain_patch_head_icon_gray_" + m_state.m_leader_id + ".png");
    if (unlock) unlock->setVisible(true);
  }
}

// Plays the success animation once the server has accepted the step. The labels keep the old stage
// until the animation's end message arrives, because only the refresh reads the new state.
void View::playSuccess() {
  if (!m_layout) return;
  auto holder = m_layout->getMember("stepup_anim_node");
  if (holder) holder->removeAllChildren();
  std::weak_ptr<viewBase> weak = weak_from_this();
  auto anim = L::playLooping(ctx(), holder, L::kBgAnimation, "impact1", kSuccessTag, kSuccessTag, 1, "impact1", [weak] {
    // The node is inside its own callback: it goes on a later frame, and so does the refresh.
    if (auto self = weak.lock()) self->updateMsg("skinup_anim_end");
  });
  // Without an animation no end message will come, so the refresh is done at once.
  if (!anim) refresh();
}

// Numbered tags are translated into names and come back through this same handler, so a button and
// a message sent from elsewhere share one path.
void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto v = std::dynamic_pointer_cast<View>(m_view);
  if (!v || !m_model) return;
  if (auto tag = msg.number()) {
    switch (*tag) {
      case L::kTagClose: updateMsg("back"); return;
      case L::kTagDetail: updateMsg("goto_captain_detail_pop"); return;
      case L::kTagStepUp: updateMsg("goto_captain_stepup_pop"); return;
      case kTagConfirm: updateMsg("btn_skinup_confirm"); return;
      default: return;  // 102 nothing; 104 is this screen's own tab
    }
  }
  if (msg == "back") {
    updateMsg("redPoint_Captain", "", "parent");
    closeView();
  } else if (msg == "goto_captain_detail_pop") {
    L::switchTo(*this, L::kDetailView);
  } else if (msg == "goto_captain_stepup_pop") {
    L::switchTo(*this, L::kStepUpView);
  } else if (msg == "goto_captain_levelup_pop") {
    L::switchTo(*this, L::kLevelUpView);
  } else if (msg == "skinup_anim_end") {
    if (auto h = v->m_layout ? v->m_layout->getMember("stepup_anim_node") : nullptr) h->removeChildByTag(kSuccessTag);
    v->refresh();
  } else if (msg == "btn_skinup_confirm") {
    AppContext& cx = ctx();
    // Checks the captain of the last refresh, the one on display. A refusal becomes a tip and
    // nothing is sent.
    if (auto refusal = skinUpRefusal(cx, v->state(), false)) {
      if (cx.game_util) cx.game_util->addMoveTips(*refusal);
      return;
    }
    auto url = urlForKey(cx, "cards_leader_evolution");
    if (!url) return;
    std::weak_ptr<controlBase> weak = weak_from_this();
    m_model->getNetData(*url, {{"leader", v->state().m_leader_id}}, [weak](TablePtr) {
      // The reply may arrive after the pop has closed. The weak pointer covers a control that is
      // gone, and isDestroyed one that something still holds although it was torn down.
      auto c = weak.lock();
      if (!c || c->isDestroyed()) return;
      if (auto view = std::dynamic_pointer_cast<View>(c->m_view)) view->playSuccess();
    }, true);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_captain_new_captain_skinup
