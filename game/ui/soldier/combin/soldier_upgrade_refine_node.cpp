/*
 * Feeds materials into a soldier while a slot is held down and previews the level and experience
 * this would give. A touch picks a slot and starts a timer; each tick asks the model whether a
 * batch may be taken, then setGainExp turns it into experience and levels. lv and exp jump to the
 * result at once, while the bar and the gauge catch up level by level through drawBar and walk.
 * The counts left are kept in the model and, during a hold, in m_running; onUpdateContent throws
 * the preview away and restarts from the owned piece.
 */
#include "game/ui/soldier/combin/soldier_upgrade_refine_node.h"

#include <cmath>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/equipment/equipment_screen_support.h"
#include "game/game_display_tables.h"
#include "game/game_sound.h"
#include "game/old_screens/table_frames.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/soldier/soldier_rules.h"
#include "game/ui/soldier/combin/refine_degree_node.h"
#include "game/ui/soldier/soldier_upgrade/soldier_upgrade.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"

namespace game::ui::soldier_combin {

namespace eq = game::equipment;
namespace sr = game::soldier;
namespace sc = game::ui::soldier_soldier_upgrade;
namespace loose = engine::loose;
using loose::field;
using loose::numberText;

namespace {
double num(const json& v) { return loose::toNumber(v).value_or(0); }
// Null when there is no control or its model is of another type; the methods below test for it
// before using the scene.
sc::Model* sceneModel(const std::shared_ptr<controlBase>& c) { return c ? dynamic_cast<sc::Model*>(c->m_model.get()) : nullptr; }
// Without game data this is 0, which stops setGainExp from raising any level.
double playerLevel(AppContext& cx) { return cx.game_data ? num(cx.game_data->getUserStatusDataByKey("level")) : 0; }
void tipPop(controlBase& c, std::string_view t) { c.openView("pops/tip_pop", makeParams({{"text", std::string(t)}})); }
}  // namespace

soldier_upgrade_refine_node::soldier_upgrade_refine_node(std::weak_ptr<controlBase> control, std::string equipId)
    : TabNode(std::move(control), 0), m_equipId(std::move(equipId)) {}

// Stops the timer as well as onDestroy does, for a panel released without that call; a second
// stopTimer returns at once.
soldier_upgrade_refine_node::~soldier_upgrade_refine_node() { stopTimer(); }

TabNodeLayout soldier_upgrade_refine_node::layout() const {
  TabNodeLayout l;
  l.file = "ccb/soldier/ui_soldier_upgrade_refine_node.ccbi";
  l.callback = "onMainBtnClick";
  l.place = TabNodeLayout::Place::bottomMiddle;
  l.z = 1;
  l.tag = 0;
  l.clearParent = false;
  return l;
}

bool soldier_upgrade_refine_node::btnPressed(int tag) {
  if (auto c = control()) c->updateMsg("soldier_refine_btnclick", tag);
  return true;
}

void soldier_upgrade_refine_node::stopTimer() {
  // Zero means no timer is scheduled. The id is cleared even when the control is gone and there is
  // no scheduler to reach.
  if (m_timer == 0) return;
  if (auto c = control()) c->ctx().engine.director.getScheduler().unschedule(m_timer);
  m_timer = 0;
}

void soldier_upgrade_refine_node::onDestroy() { stopTimer(); }

void soldier_upgrade_refine_node::onCreate(const engine::NodePtr&) {
  auto c = control();
  sc::Model* m = sceneModel(c);
  if (!c || !m || !m_ccb_node) return;
  AppContext& cx = c->ctx();
  // A panel built again starts from the owned counts: nothing fed before stays hidden.
  m->readCounts();
  for (int k = 1; k <= kRefineSlots; ++k) {
    auto holder = m_ccb_node->getMember("node_materal_" + std::to_string(k));
    if (!holder) continue;
    holder->removeAllChildren();
    auto cell = host::LayoutNode::create("ccb/soldier/ui_soldier_upgrade_node2.ccbi");
    if (!cell) continue;
    // The cell's own button is removed because feeding works by holding, which the touch layer
    // below handles for all slots.
    if (auto b = cell->getControlButton("btn_click")) b->removeFromParent();
    const engine::Size hs = holder->getContentSize();
    cell->setPosition(hs.width / 2, hs.height / 2);
    holder->addChild(cell);
    // Slots are numbered from 1 and the array from 0, so slot k is at k - 1. A slot that can't be
    // built stays null.
    m_material_node_tab[static_cast<size_t>(k - 1)] = cell;
  }
  if (auto gauge = m_ccb_node->getMember("node_refine_degree")) {
    gauge->removeAllChildren();
    m_refine_node = std::make_unique<refine_degree_node>(cx, c);
    // Level 0 is only a starting value; onUpdateContent at the end of onCreate sets the real one.
    m_refine_node->createNode(gauge, 0, sr::wholeLevel(m->m_temp_max_level));
  }
  if (auto layer = m_ccb_node->getMember<engine::Layer>("layer_modeule_list")) {
    // The layer's handler holds the panel weakly, and the static cast is valid because the pointer
    // was taken from this very object.
    std::weak_ptr<TabNode> weak = weak_from_this();
    layer->registerScriptTouchHandler(guarded("soldier refine feeding",
                                              [weak](engine::TouchEvent e, float x, float y) {
                                                auto self = std::static_pointer_cast<soldier_upgrade_refine_node>(weak.lock());
                                                if (!self) return false;
                                                switch (e) {
                                                  case engine::TouchEvent::Began: return self->touchBegan({x, y});
                                                  case engine::TouchEvent::Moved: self->touchMoved({x, y}); break;
                                                  // Everything except began and moved lands here, so a
                                                  // cancelled touch ends the feeding just like a
                                                  // lifted finger.
                                                  default: self->touchEnded(); break;
                                                }
                                                return true;
                                              }),
                                      false, kRefineTouchPriority, true);
    layer->setTouchEnabled(true);
  }
  onUpdateContent(nullptr, {});
}

// Drops the previewed gain: level and experience go back to those of the owned piece, or to 0
// without one, and the control is told the level.
void soldier_upgrade_refine_node::reset() {
  auto c = control();
  sc::Model* m = sceneModel(c);
  EquipEntry piece = m ? m->getItemData() : EquipEntry{};
  exp = piece ? num(field(*piece.equip, "exp")) : 0;
  lv = piece ? num(field(*piece.equip, "level")) : 0;
  base_level = lv;
  flashFlag = false;
  if (c) c->updateMsg("new_temp_level", lv);
}

void soldier_upgrade_refine_node::onUpdateContent(const json&, std::string_view) {
  auto c = control();
  sc::Model* m = sceneModel(c);
  if (!c || !m || !m_ccb_node) return;
  AppContext& cx = c->ctx();
  // Has to come first, as setGainExp(0) and the gauge below draw from the values it sets.
  reset();
  for (size_t k = 1; k <= static_cast<size_t>(kRefineSlots); ++k) {
    const sc::RefineMaterial* item = m->getMaterialItemDataByIndex(k);
    auto& cell = m_material_node_tab[k - 1];
    if (!item || !cell) continue;
    eq::setText(*cell, "blabel_info", numberText(m->perUnit(k)));
    eq::setText(*cell, "label_owncount", numberText(std::max(0.0, m->getLastMaterialCount(k))));
    old_screens::showTableFrame(cx, cell->getSprite("sprite_bg").get(),
                                "zhuangbei_bg_pinzhi_" + numberText(num(field(item->cfg, "quality"))) + ".png");
    if (auto icon = cell->getSprite("sprite_icon")) {
      const std::string file = "item/item_" + loose::idText(field(item->cfg, "icon")).value_or("") + ".png";
      if (auto tex = cx.engine.textures.addImage(file)) icon->setTexture(tex);
    }
  }
  // Slot 0 means no material: the bar is set without animation, and the flash is off because reset
  // cleared flashFlag.
  setGainExp(0);
  if (m_refine_node) m_refine_node->setValue(sr::wholeLevel(base_level));
}

// Adds n units of slot k to the preview. If level 5 needs 100, exp is 80 and one unit gives 30,
// the sum 110 passes 100, so lv becomes 6 and exp 10.
void soldier_upgrade_refine_node::setGainExp(int k, int n) {
  auto c = control();
  sc::Model* m = sceneModel(c);
  if (!c || !m || !m_ccb_node) return;
  AppContext& cx = c->ctx();
  const double u = k == 0 ? 0 : m->perUnit(static_cast<size_t>(k));
  const double oldExp = exp;
  double newExp = exp + u * n;
  int gained = 0;
  if (k != 0) flashFlag = true;
  const double P = playerLevel(cx);
  // The comparison is strict, so exactly 100 of 100 stays on the level with a full bar. At the
  // player's level or the temporary cap the loop ends, and the surplus stays in newExp.
  while (m->need(lv) < newExp && lv < P && lv < m->m_temp_max_level) {
    newExp -= m->need(lv);
    ++gained;
    lv += 1;
    // Sent once per level gained, so the control sees every level in between.
    c->updateMsg("new_temp_level", lv);
  }
  drawBar(k, oldExp, newExp, gained);
  if (auto holder = m_ccb_node->getMember("m_lightning_bar_bg")) {
    holder->stopAllActions();
    // A fade may have been stopped halfway, so full opacity is restored before the blinking starts
    // over.
    holder->setOpacity(255);
    if (flashFlag) {
      holder->runAction(engine::RepeatForever::create(engine::Sequence::create({engine::FadeIn::create(1), engine::FadeOut::create(1)})));
    }
  }
  exp = newExp;
}

// Expects lv to be already raised, so lv - gained is the level the bar starts from. The bar is
// rebuilt on each call, which replaces one that was still animating.
void soldier_upgrade_refine_node::drawBar(int k, double oldExp, double newExp, int gained) {
  auto c = control();
  sc::Model* m = sceneModel(c);
  auto holder = m_ccb_node ? m_ccb_node->getMember("m_lightning_bar_bg") : nullptr;
  if (!m || !holder) return;
  holder->removeAllChildren();
  m_bar = host::ExtProgressTime::createWithFrameName("exp_bg.png", "exp_show.png");
  if (!m_bar) return;
  auto label = engine::LabelTTF::create("0/100", std::string(game_config::TYPE_FACE_TABLE.Arial_BoldMT), 16);
  label->setTag(10);
  label->setPositionY(label->getPositionY() - 25);
  m_bar->addLabelTTF(label);
  const engine::Size hs = holder->getContentSize();
  m_bar->setPosition(hs.width / 2, hs.height / 2);
  holder->addChild(m_bar);
  if (k == 0) {
    m_bar->setMaxValue(static_cast<float>(m->need(lv)));
    m_bar->setCurValue(static_cast<float>(newExp));
  } else if (gained == 0) {
    m_bar->setMaxValue(static_cast<float>(m->need(lv)));
    // The old value is set without animation to give the animated call after it its starting
    // point.
    m_bar->setCurValue(static_cast<float>(oldExp));
    m_bar->setCurValue(static_cast<float>(newExp), true);
  } else {
    // From level 5 to 7, gained is 2: the bar first fills to need(5), then walk(2) runs a full bar
    // for level 6, and walk(1) goes from 0 to newExp on level 7.
    const double full = m->need(lv - gained);
    m_bar->setMaxValue(static_cast<float>(full));
    m_bar->setCurValue(static_cast<float>(oldExp));
    std::weak_ptr<TabNode> weak = weak_from_this();
    m_bar->registerScriptBarHandler([weak, gained, newExp](host::ExtProgressTime&, float, float) {
      if (auto self = std::static_pointer_cast<soldier_upgrade_refine_node>(weak.lock())) self->walk(gained, newExp);
    });
    m_bar->setCurValue(static_cast<float>(full), true, 2);
  }
}

// The bar reached its value with `pending` levels still to show.
void soldier_upgrade_refine_node::walk(int pending, double newExp) {
  auto c = control();
  sc::Model* m = sceneModel(c);
  if (!m || !m_bar || pending <= 0) return;
  const int g = pending - 1;
  // lv already holds the final level, so the level to show is counted back from it: with lv 7 and
  // one level left after this, 6 is previewed.
  if (m_refine_node) m_refine_node->showWillDegree(sr::wholeLevel(lv - g));
  const double max = m->need(lv - g);
  m_bar->setMaxValue(static_cast<float>(max));
  m_bar->setCurValue(0);
  if (g > 0) {
    m_bar->setCurValue(static_cast<float>(max), true, 2);
    std::weak_ptr<TabNode> weak = weak_from_this();
    // The new handler carries the smaller count, so the chain gets shorter by one with each full
    // bar.
    m_bar->registerScriptBarHandler([weak, g, newExp](host::ExtProgressTime&, float, float) {
      if (auto self = std::static_pointer_cast<soldier_upgrade_refine_node>(weak.lock())) self->walk(g, newExp);
    });
  } else {
    // The last stretch ends at newExp, and without a handler its end doesn't trigger another step.
    m_bar->unregisterScriptBarHandler();
    m_bar->setCurValue(static_cast<float>(newExp), true, 2);
  }
}

// Returns the 1-based slot under the point, or 0 for none. The borders count as inside, and the
// lowest slot number wins where two meet.
int soldier_upgrade_refine_node::slotAt(engine::Vec2 at) const {
  for (int k = 1; k <= kRefineSlots; ++k) {
    auto holder = m_ccb_node ? m_ccb_node->getMember("node_materal_" + std::to_string(k)) : nullptr;
    if (!holder) continue;
    const engine::Vec2 local = holder->convertToNodeSpace(at);
    const engine::Size s = holder->getContentSize();
    if (local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height) return k;
  }
  return 0;
}

bool soldier_upgrade_refine_node::touchBegan(engine::Vec2 at) {
  // Ends a timer left over from the previous touch, so two never feed at once.
  stopTimer();
  m_start = at;
  m_stop = false;
  auto c = control();
  sc::Model* m = sceneModel(c);
  if (!c || !m) return true;
  AppContext& cx = c->ctx();
  // Compares the previewed level, so feeding is refused once this preview has reached the cap.
  if (lv >= m->m_temp_max_level) {
    tipPop(*c, sr::kTipTopReached);
    return true;
  }
  const int slot = slotAt(at);
  if (slot == 0) return true;
  cx.game_sound.playUiSound("button_onclick");
  m_slot = slot;
  // m_running follows the count during this hold; it is shown on the cell and handed back to the
  // model after each batch.
  m_running = m->getLastMaterialCount(static_cast<size_t>(slot));
  if (m_running > 0) {
    std::weak_ptr<TabNode> weak = weak_from_this();
    m_timer = cx.engine.director.getScheduler().schedule(guarded("soldier refine tick", [weak](float) {
                                                           if (auto self = std::static_pointer_cast<soldier_upgrade_refine_node>(weak.lock())) self->tick();
                                                         }),
                                                         kRefineTick);
  } else if (cx.game_util) {
    cx.game_util->addMoveTips(std::string(sr::kTipNoItem));
  }
  return true;
}

void soldier_upgrade_refine_node::touchMoved(engine::Vec2 at) {
  const float dx = at.x - m_start.x, dy = at.y - m_start.y;
  // The distance is measured from where the touch began, and the flag sticks: moving back doesn't
  // resume feeding.
  if (std::sqrt(dx * dx + dy * dy) > sr::kFeedMoveLimit) m_stop = true;
}

void soldier_upgrade_refine_node::touchEnded() {
  // Only raises the flag and leaves the timer to the next tick, so a tap shorter than one tick
  // still gets its batch.
  m_stop = true;
  // The factor returns to 1 here, so that pending tick and the next hold start with the small
  // batch again.
  m_factor = 1;
  sc::Model* m = sceneModel(control());
  // A fractional count is rounded down to whole units, and zero or less is stored as 0.
  if (m && m_slot > 0) m->resetLastMaterialCount(static_cast<size_t>(m_slot), m_running > 0 ? std::floor(m_running) : 0);
}

void soldier_upgrade_refine_node::tick() {
  auto c = control();
  sc::Model* m = sceneModel(c);
  if (!c || !m || m_slot < 1) {
    stopTimer();
    return;
  }
  AppContext& cx = c->ctx();
  const size_t slot = static_cast<size_t>(m_slot);
  const double left = m->getLastMaterialCount(slot);
  // The timer is dropped, but this tick carries on below; that is how a short tap gets its
  // feeding.
  if (m_stop) stopTimer();
  if (left < 1) {
    stopTimer();
    if (cx.game_util) cx.game_util->addMoveTips(std::string(sr::kTipNoItem));
  }
  const int batch = sr::batchSize(m_factor, left);
  // The check gets the previewed lv and exp, so it takes into account what earlier ticks have
  // added.
  const sr::FeedCheck check = m->willSelectSomeMaterial(slot, batch, lv, exp);
  // Only a batch the check lets through whole is fed; a batch that meets a limit feeds nothing,
  // stops the feeding and shows the limit's tip (unlike the live refine pop, which feeds the
  // units up to the limit first).
  if (check.taken > 0 && check.type == 1) {
    m_running -= check.taken;
    if (auto& cell = m_material_node_tab[slot - 1]) eq::setText(*cell, "label_owncount", numberText(std::max(0.0, m_running)));
    setGainExp(m_slot, check.taken);
    // Written after every batch because the next tick reads its remaining count from the model,
    // not from m_running.
    m->resetLastMaterialCount(slot, m_running);
  } else if (check.type != 1) {
    stopTimer();
    tipPop(*c, check.text);
  }
  // Scales the factor for the next tick, so batches change with how long the slot is held.
  m_factor *= sr::kFactorGrowth;
}

}  // namespace game::ui::soldier_combin
