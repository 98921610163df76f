/*
 * Runs the captain level-up: items are fed into a local preview, and the server hears of them only
 * on confirm. The model's counts, level and experience are the baseline; a refresh copies them
 * into the panel, whose touches start a timer, and each tick takes items from the hold and turns
 * them into experience and bar fills. Confirm compares the remaining counts with the baseline and
 * sends the difference. On success the model is read again first, then the animation plays, and
 * its first callback leads to a refresh that starts a new preview.
 */
#include "game/ui/game_captain_new/captain_levelup/captain_levelup.h"

#include <cmath>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/ext_progress_time.h"

namespace game::ui::game_captain_new_captain_levelup {

namespace h = game::heroes;
namespace L = game::leader;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {
// Missing or unreadable values become 0 here and an empty string in text(), so the code below
// needs no checks of its own for absent fields.
double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }
constexpr const char* kGroups[] = {"node_tab_and_close", "node_fighted_leader_icon", "node_levelup_kuang", "node_all_property"};
}  // namespace

// The counts are stored in kFeedSlots order, the order that the costs, labels and request share.
// The level comes from the leader info but the experience from the leader's card, and it is 0 when
// that card is not found.
void Model::initData() {
  AppContext& cx = ctx();
  if (!cx.game_data) return;
  for (std::size_t i = 0; i < h::kFeedSlots.size(); ++i) {
    materials[i] = cx.game_data->getItemCountByCid(std::to_string(h::kFeedSlots[i].itemId));
  }
  const json& info = L::leaderInfo(cx);
  leader_level = num(field(info, "leader_lv"));
  leader_card_id = text(field(info, "leader_card_id"));
  CardEntry card = cx.game_data->getCardDataById(leader_card_id);
  leader_exp = card ? num(field(*card.card, "exp")) : 0;
}

json Model::getCaptainCidByLeaderId(const std::string& n) {
  return L::captainCid(L::leaderInfo(ctx()), *L::configTable(ctx(), "thessil_leader"), n);
}

// ---- Feeding -------------------------------------------------------------------------------

FeedPanel::~FeedPanel() { cancelFeedTimer(); }

// Id 0 means that no timer runs. Resetting it makes repeated calls harmless, which matters because
// a new press, a refresh, the last tick, the view's onDestroy and the destructor all come through
// here.
void FeedPanel::cancelFeedTimer() {
  if (m_feedTimer == 0 || !m_scheduler) return;
  m_scheduler->unschedule(m_feedTimer);
  m_feedTimer = 0;
}

double FeedPanel::playerLevel() const {
  viewBase& v = const_cast<FeedPanel*>(this)->panelView();
  return num(v.ctx().game_data->getUserStatusDataByKey("level"));
}

// Looks the figure up by the leader's config id and the given level, so the feeder can ask for
// each level it passes through.
double FeedPanel::requirement(double level) const {
  viewBase& v = const_cast<FeedPanel*>(this)->panelView();
  const json cid = field(L::leaderInfo(v.ctx()), "leader_c_id");
  return num(v.ctx().game_data->getMaxExpByLevel(Id(cid), Id(level)));
}

// Throws away the current preview and starts again from the model. The timer is cancelled before
// the hold is reset, so no tick of an old press can feed from the new counts.
void FeedPanel::refreshFeeding() {
  Model* m = panelModel();
  if (!m_panel || !m) return;
  AppContext& cx = panelView().ctx();
  m_scheduler = &cx.engine.director.getScheduler();
  cancelFeedTimer();
  m_hold.reset(m->materials);
  m_previewLevel = m->leader_level;
  m_previewExp = m->leader_exp;
  m_flashFlag = false;
  const json& items = *L::configTable(cx, "item");
  m_cost = {};
  for (std::size_t i = 0; i < h::kFeedSlots.size(); ++i) {
    const json& effect = field(field(items, std::to_string(h::kFeedSlots[i].itemId)), "use_effect");
    // The first entry of the item's use_effect is the experience one piece gives. An item without
    // such a list costs 0 and adds no experience when fed.
    m_cost[i] = effect.is_array() && !effect.empty() ? num(effect[0]) : 0;
  }
  for (int s = 0; s < 4; ++s) {
    if (auto l = m_panel->getLabelTTF("material_owncount_" + std::to_string(s + 1))) l->setString(numberText(m->materials[s]));
  }
  // Slot -1 feeds nothing: it redraws the bar at the model's experience and ends the flashing, as
  // m_flashFlag was cleared above.
  gainStep(-1, 0);
  for (const char* name : {"lv_label_left", "lv_label_right"}) {
    if (auto l = m_panel->getLabelTTF(name)) l->setString("Lv." + numberText(m->leader_level));
  }
  installFeedTouch();
}

void FeedPanel::installFeedTouch() {
  auto area = m_panel->getLayer("material_layer");
  if (!area) return;
  std::weak_ptr<viewBase> weak = panelView().weak_from_this();
  // The raw pointer is used only after the weak pointer has been locked. In View the panel is a
  // base of the locked object, so the lock also keeps `self` valid during the call.
  FeedPanel* self = this;
  // A refresh runs again after each level-up, so the earlier handler is removed before the new one
  // is set.
  area->unregisterScriptTouchHandler();
  area->registerScriptTouchHandler(guarded("captain feed", [weak, self](engine::TouchEvent e, float x, float y) {
                                     auto alive = weak.lock();
                                     if (!alive) return false;
                                     switch (e) {
                                       case engine::TouchEvent::Began: return self->touchBegan({x, y});
                                       case engine::TouchEvent::Moved: self->touchMoved({x, y}); break;
                                       // Everything other than Began and Moved ends the press, so
                                       // an interrupted touch releases the hold as well.
                                       default: self->touchEnded(); break;
                                     }
                                     return true;
                                   }),
                                   false, 1, true);
  area->setTouchEnabled(true);
}

// Returns false only for touches outside the visible slot area. A touch between the slots, at the
// level cap or on an empty slot still returns true, but starts no timer.
bool FeedPanel::touchBegan(engine::Vec2 at) {
  auto area = m_panel ? m_panel->getMember("material_layer") : nullptr;
  if (!area || !area->isVisible()) return false;
  cancelFeedTimer();
  m_pressAt = at;
  engine::Vec2 local = area->convertToNodeSpace(at);
  engine::Size size = area->getContentSize();
  if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
  m_hold.setMoved();  // cleared by a press that feeds
  int slot = -1;
  // The search stops at the first visible slot containing the point. Node names count from 1 and
  // slots from 0, so "material_node_3" gives slot 2.
  for (int s = 1; s <= 4 && slot < 0; ++s) {
    auto node = m_panel->getMember("material_node_" + std::to_string(s));
    if (!node || !node->isVisible()) continue;
    engine::Vec2 p = node->convertToNodeSpace(at);
    engine::Size ns = node->getContentSize();
    if (p.x >= 0 && p.y >= 0 && p.x <= ns.width && p.y <= ns.height) slot = s - 1;
  }
  if (slot < 0) return true;
  viewBase& v = panelView();
  AppContext& cx = v.ctx();
  // The cap is checked before the count, so at the player's level even an empty slot answers with
  // the level tip. The preview level is compared, so items fed but not yet confirmed count too.
  if (m_previewLevel >= playerLevel()) {
    v.updateMsg("open_tip", {{"text", "不能大于玩家等级，无法添加！"}});
    return true;
  }
  if (m_hold.shown(slot) > 0) {
    m_hold.press(slot);
    cx.game_sound.playUiSound("button_onclick");
    std::weak_ptr<viewBase> weak = v.weak_from_this();
    FeedPanel* self = this;
    m_scheduler = &cx.engine.director.getScheduler();
    m_feedTimer = m_scheduler->schedule(guarded("captain feed tick",
                                                [weak, self](float) {
                                                  if (weak.lock()) self->feedTick();
                                                }),
                                        h::kFeedInterval);
  } else if (cx.game_util) {
    cx.game_util->addMoveTips("道具缺失！");
  }
  return true;
}

// The distance is measured from where the press began, not from the last move, so slow drifting
// adds up. An offset of 3 and 4 is a distance of 5.
void FeedPanel::touchMoved(engine::Vec2 at) {
  const float dx = at.x - m_pressAt.x, dy = at.y - m_pressAt.y;
  if (std::sqrt(dx * dx + dy * dy) > h::kHoldMoveLimit) m_hold.setMoved();
}

// Releasing does not cancel the timer; the feeder decides in feedTick when the last tick has come.
// The slot is still read after the release, to bring its label in line with the remaining count.
void FeedPanel::touchEnded() {
  m_hold.release();
  const int slot = m_hold.pressed();
  if (slot < 0 || !m_panel) return;
  if (auto l = m_panel->getLabelTTF("material_owncount_" + std::to_string(slot + 1))) l->setString(numberText(m_hold.shown(slot)));
}

void FeedPanel::feedTick() {
  const int slot = m_hold.pressed();
  if (slot < 0 || !m_panel) {
    cancelFeedTimer();
    return;
  }
  // The feeder is told on each tick whether the preview has reached the player's level, because an
  // earlier tick of the same hold may have raised it.
  h::FeedHold::Step step = m_hold.tick(m_previewLevel >= playerLevel());
  if (step.last) cancelFeedTimer();  // the rest of this tick still runs
  if (auto l = m_panel->getLabelTTF("material_owncount_" + std::to_string(slot + 1))) l->setString(numberText(step.label));
  if (step.fed > 0) gainStep(slot, step.fed);
}

// Adds `count` items of a slot to the preview, or only redraws for a negative slot. With a cost of
// 50, three items bring 150 experience, which feedExperience spreads over the levels using the
// requirement and the player's level.
void FeedPanel::gainStep(int slot, double count) {
  Model* m = panelModel();
  if (!m || !m_panel) return;
  const double oldExp = m_previewExp;
  const double gained = slot >= 0 ? m_cost[static_cast<std::size_t>(slot)] * count : 0;
  if (slot >= 0) m_flashFlag = true;
  // Kept before the preview level is overwritten, as m_levelBase needs the level from which this
  // step's fills start.
  const double start = m_previewLevel;
  h::ExpFeed feed = h::feedExperience(
      m_previewLevel, m_previewExp, gained, [this](double l) { return requirement(l); }, [this] { return playerLevel(); });
  m_previewLevel = feed.level;
  m_previewExp = feed.exp;
  auto right = m_panel->getLabelTTF("lv_label_right");
  if (slot >= 0 && m_previewLevel > m->leader_level && right) right->setString("Lv." + numberText(m_previewLevel));
  m_levelBase = engine::loose::wholeInt(start);
  if (slot < 0) {
    m_fills.clear();
    showBar(requirement(m_previewLevel), m_previewExp, false);
  } else {
    m_fills = std::move(feed.fills);
    // The bar is rebuilt at the first fill's starting point, without animation, and startFill then
    // animates from there.
    showBar(m_fills.front().max, m_fills.front().from, false);
    startFill(0);
  }
  auto holder = m_panel->getMember("node_progress_bar");
  if (!holder) return;
  if (m_flashFlag) {
    holder->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(1.0f), engine::FadeOut::create(1.0f)})));
    ++m_flashes;
  } else {
    // Stopping a fade can leave the holder half transparent, so full opacity is restored by hand.
    holder->stopAllActions();
    holder->setOpacity(255);
    m_flashes = 0;
  }
}

void FeedPanel::showBar(double max, double value, bool animated) {
  auto holder = m_panel->getMember("node_progress_bar");
  if (!holder) return;
  // Each call builds a new bar, so the previous one is removed by its tag first; otherwise the
  // bars would pile up in the holder.
  holder->removeChildByTag(kBarTag);
  m_bar = h::makeBar(panelView().ctx(), "exp_bg.png", "exp_show.png");
  if (!m_bar) return;
  auto label = engine::LabelBMFont::create("0/100", "font/comm_literal.fnt");
  if (label) {
    label->setScale(0.8f);
    label->setTag(kLabelTag);
    m_bar->addLabelBMFont(label);
  }
  m_bar->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
  holder->addChild(m_bar, 0, kBarTag);
  m_bar->setMaxValue(static_cast<float>(max));
  m_bar->setCurValue(static_cast<float>(value), animated, 2);
}

// Plays one fill and chains the next. Range and start value are set at once, and only the way to
// `to` is animated. With three fills, 0 and 1 register a handler that starts the following one,
// and 2 removes the handler so that the chain ends.
void FeedPanel::startFill(std::size_t index) {
  if (!m_bar || index >= m_fills.size()) return;
  const h::BarFill f = m_fills[index];
  m_bar->setMaxValue(static_cast<float>(f.max));
  m_bar->setCurValue(static_cast<float>(f.from));
  if (index + 1 < m_fills.size()) {
    std::weak_ptr<viewBase> weak = panelView().weak_from_this();
    FeedPanel* self = this;
    m_bar->registerScriptBarHandler([weak, self, index](host::ExtProgressTime&, float, float) {
      if (!weak.lock()) return;
      const std::size_t levels = self->m_fills.size() - 1;
      const std::size_t j = index + 1;  // full fills done
      const double shown = j < levels ? self->m_levelBase + static_cast<double>(j) + 1 : self->m_previewLevel;
      if (auto l = self->m_panel->getLabelTTF("lv_label_right")) l->setString("Lv." + numberText(shown));
      self->startFill(index + 1);
    });
  } else {
    m_bar->unregisterScriptBarHandler();
  }
  m_bar->setCurValue(static_cast<float>(f.to), true, 2);
}

// ---- The screen ----------------------------------------------------------------------------

Model* View::panelModel() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  m_layout = h::loadLayout(*this, kLayout, "onMainBtnClick");
  if (!m_layout) return;
  // The feeding methods work on m_panel, so it must be set before refresh(); refreshFeeding
  // returns at once without it.
  m_panel = m_layout;
  m_rootView->addChild(m_layout);
  refresh();
}

void View::refresh() {
  if (!m_layout) return;
  AppContext& cx = ctx();
  if (auto holder = m_layout->getMember("bg_anim_node")) {
    // The holder may still contain the node of an earlier refresh or of the success animation.
    holder->removeAllChildren();
    if (cx.game_util) {
      if (auto anim = cx.game_util->createSortNode(std::string(L::kEnergyAnimation) + ".swf.sam", 0,
                                                   std::string(L::kEnergyAnimation) + ".plist")) {
        // Each callback starts "impact" again, which keeps the animation going.
        anim->registerScriptTapHandler([](host::qxAnimNode& n, int, const std::string&) { n.playSection("impact"); });
        anim->setRhythm(1);
        anim->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
        holder->addChild(anim, kAnimTag, kAnimTag);
        anim->playSection("impact");
      }
    }
  }
  refreshFeeding();
  updateCaptain();
}

// Shows the groups that playSuccess hid, then refreshes them from the model, which was already
// read again when the reply came.
void View::successEnded() {
  if (!m_layout) return;
  for (const char* g : kGroups) {
    if (auto node = m_layout->getMember(g)) node->setVisible(true);
  }
  refresh();
}

void View::updateCaptain() {
  AppContext& cx = ctx();
  const json& info = L::leaderInfo(cx);
  // The captain shown is the one in use, while the feeding works on leader_card_id. The attributes
  // below are computed at the leader's confirmed level, so they do not follow the preview.
  const std::string n = text(field(info, "leader_in_use"));
  const L::CaptainRows rows = L::captainRowsOf(cx, n);
  L::updateCaptainFlags(cx, *m_layout, rows, {.level = true, .levelMax = true, .star = false, .profession = false});
  const AttrTable attrs = L::captainAttrs(cx, rows, num(field(info, "leader_lv")));
  for (const char* a : {"hp", "speed", "atk", "pdef", "mdef"}) {
    if (auto l = m_layout->getLabelTTF(std::string("captain_") + a + "_label")) l->setString(numberText(attrs.get(a)));
  }
  if (const auto* icon = L::iconRowAt(n)) L::showFrame(cx, m_layout->getSprite("captain_fighted_icon").get(), std::string(icon->test_icon));
}

void View::playSuccess() {
  if (!m_layout || !ctx().game_util) return;
  for (const char* g : kGroups) {
    if (auto n = m_layout->getMember(g)) n->setVisible(false);
  }
  auto holder = m_layout->getMember("bg_anim_node");
  if (!holder) return;
  holder->removeAllChildren();
  auto anim = ctx().game_util->createSortNode(std::string(L::kEnergyAnimation) + ".swf.sam", 0,
                                              std::string(L::kEnergyAnimation) + ".plist");
  if (!anim) {
    refresh();
    return;
  }
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The callback can come again while "impact" repeats. The shared flag lets only the first one
  // post the message, so the refresh is asked for once.
  auto done = std::make_shared<bool>(false);
  anim->registerScriptTapHandler([weak, done](host::qxAnimNode& n, int, const std::string&) {
    n.playSection("impact");
    if (*done) return;
    *done = true;
    // The refresh replaces this node: it runs on a later tick, outside the node's callback.
    if (auto self = weak.lock()) self->updateMsg("levelup_anim_end");
  });
  anim->setRhythm(1);
  anim->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
  holder->addChild(anim, kAnimTag, kAnimTag);
  anim->playSection("impact1");
}

// ---- Confirm -------------------------------------------------------------------------------

bool sendLevelUp(controlBase& control, Model& model, const std::shared_ptr<ConfirmGate>& gate, const json& shown,
                 std::function<void()> done) {
  if (!gate || gate->pending) return false;
  std::array<double, 4> left{};
  for (std::size_t i = 0; i < 4 && shown.is_array() && i < shown.size(); ++i) left[i] = num(shown[i]);
  AppContext& cx = control.ctx();
  if (!h::anyUsed(model.materials, left)) {
    control.openView("pops/tip_pop", makeParams({{"text", "请选择升级材料"}}));
    return false;
  }
  auto url = urlForKey(cx, "cards_strengthen");
  // Leaves before the gate is closed, so a missing address does not block later confirms.
  if (!url) return false;
  gate->pending = true;
  model.getNetData(
      *url, {{"master", model.leader_card_id}, {"item_count", h::itemCountParam(model.materials, left)}},
      [gate, done](TablePtr reply) {
        // The gate opens again on every reply, even an empty one, so a failed request can be
        // repeated. The callback shares ownership of the gate, which therefore outlives the
        // control if need be.
        gate->pending = false;
        if (reply && done) done();
      },
      false, true);
  return true;
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto v = std::dynamic_pointer_cast<View>(m_view);
  if (!m || !v) return;
  // Button tags are only translated into named messages, so a button and a message sent from
  // elsewhere take the same path below. Unknown tags are ignored.
  if (auto tag = msg.number()) {
    switch (*tag) {
      case L::kTagClose: updateMsg("back"); return;
      case L::kTagDetail: updateMsg("goto_captain_detail_pop"); return;
      case L::kTagStepUp: updateMsg("goto_captain_stepup_pop"); return;
      case L::kTagSkinUp: updateMsg("goto_captain_skinup_pop"); return;
      case kTagConfirm: {
        // The remaining counts travel inside the message, so the request uses the values from the
        // moment of the press even if the preview changes later.
        const auto& shown = v->shownCounts();
        updateMsg("btn_levelup_confirm", {{"params", json::array({shown[0], shown[1], shown[2], shown[3]})}});
        return;
      }
      default: return;
    }
  }
  if (msg == "back") {
    closeView();
  } else if (msg == "goto_captain_detail_pop") {
    L::switchTo(*this, L::kDetailView);
  } else if (msg == "goto_captain_stepup_pop") {
    L::switchTo(*this, L::kStepUpView);
  } else if (msg == "goto_captain_skinup_pop") {
    L::switchTo(*this, L::kSkinUpView);
  } else if (msg == "levelup_anim_end") {
    v->successEnded();
  } else if (msg == "open_tip") {
    openView("pops/tip_pop", makeParams({{"text", field(data, "text")}}));
  } else if (msg == "btn_levelup_confirm") {
    // The reply may come after the pop has closed, so the control is held weakly and also checked
    // for being destroyed.
    std::weak_ptr<controlBase> weak = weak_from_this();
    sendLevelUp(*this, *m, m_gate, field(data, "params"), [weak] {
      auto c = std::dynamic_pointer_cast<Control>(weak.lock());
      if (!c || c->isDestroyed()) return;
      // The model is read before the animation starts, because the refresh at its end copies these
      // values into the new preview.
      if (auto* model = dynamic_cast<Model*>(c->m_model.get())) model->initData();
      if (auto view = std::dynamic_pointer_cast<View>(c->m_view)) view->playSuccess();
    });
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_captain_new_captain_levelup
