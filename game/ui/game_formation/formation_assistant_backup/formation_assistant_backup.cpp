/*
 * Shows the nine assistant positions on the same layout file as formation_assistant, with the
 * activation panel hidden. A tap opens the card picker and a drag swaps two slots. The view turns
 * a touch into a message to the control or a call to drop, and the model passes swaps to the store
 * and fetches the list again. The control opens the picker, redraws and checks the chains after a
 * pick, and saves the list on "back" before it tells the parent.
 */
#include "game/ui/game_formation/formation_assistant_backup/formation_assistant_backup.h"

#include <cmath>

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/formation/formation_rules.h"
#include "game/formation/formation_screen_support.h"
#include "game/game_comm_ani.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/stand_in.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/scroll_view.h"

namespace game::ui::game_formation_formation_assistant_backup {

namespace f = game::formation;
using json = nlohmann::json;
using engine::loose::field;

// ---- Model -------------------------------------------------------------------------------

void Model::onEnter() {
  getCardData();
  // Taken on entry as the state that chainCheck compares with after a pick.
  if (ctx().game_util) opened_chain_tab_before = ctx().game_util->getTeamOpenedChainIdTable();
}

void Model::getCardData() {
  // Shares the store's table instead of copying it. Without a store the previous pointer stays,
  // which is null at first use, and the drawing methods stop on null.
  if (ctx().game_data) m_assistantData = ctx().game_data->getAssistant();
}

CardEntry Model::getTeamCardDataByPos(int slot) const {
  // A missing list and a slot without a card both give an empty entry, so the caller tests the
  // result instead of the slot.
  if (!m_assistantData || !f::holdsCard(*m_assistantData, slot)) return {};
  return ctx().game_data->getCardDataById(f::entryAt(*m_assistantData, slot));
}

void Model::exchangeAssistantDataByTwoPos(int a, int b) {
  ctx().game_data->exchangeAssistantDataByTwoPos(a, b);
  // The pointer is fetched again after the swap, so the slots are redrawn from the table the store
  // holds now.
  getCardData();
}

std::vector<std::string> Model::getTeamCardIdTable() const {
  std::vector<std::string> ids;
  const json& team = *ctx().game_data->getTeamData();
  // Reads the line-up team, not the assistants, and keeps position order: cards at positions 1 and
  // 4 give two ids, in that order. formation_assistant sorts its chain list by c_id instead.
  for (int p = 1; p <= f::kPositions; ++p) {
    if (f::holdsCard(team, p)) ids.push_back(f::entryAt(team, p));
  }
  return ids;
}

// ---- View --------------------------------------------------------------------------------

Model* View::model() const {
  // Null when the control is gone or its model has another type; drawSlot, refreshUi and onTouch
  // check for it.
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  m_layout = f::loadLayout(*this, "ccb/ui_formation_assistant.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  consumeTouch(false);
  // The shared layout's activation panel belongs to the live tab.
  if (auto panel = m_layout->getMember("active_panel")) panel->setVisible(false);
  // This early draw does nothing while the model has no list, since drawSlot returns then;
  // refreshUi draws the slots again on entry.
  drawSlots();
  if (auto layer = m_layout->getLayer("formation_layer")) {
    // Held weakly, since the layer belongs to this view's own tree and a strong pointer would form
    // a cycle.
    std::weak_ptr<viewBase> weak = weak_from_this();
    layer->registerScriptTouchHandler(guarded("assistant touch",
                                              [weak](engine::TouchEvent e, float x, float y) {
                                                auto self = std::dynamic_pointer_cast<View>(weak.lock());
                                                return self && self->onTouch(e, {x, y});
                                              }),
                                      false, 1, true);
    layer->setTouchEnabled(true);
  }
  game_comm_ani::doflashAction(m_layout->getMember("bg_breath").get(), 1);
}

void View::onEnter() {
  setPriority(-3);
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  refreshUi();
  if (m_layout) f::addBackgroundLight(ctx(), m_layout->getMember("bg_sprite"));
}

void View::drawSlot(int slot) {
  Model* m = model();
  if (!m || !m->m_assistantData) return;
  auto figure = f::drawPosition(ctx(), *m_layout, *m->m_assistantData, *ctx().config.getConfigTable("assistant_lv"), slot);
  // No figure came back for this slot, so there is nothing to tag or reorder.
  if (!figure) return;
  figure->setTag(kFigureTag);
  // The z order can only be changed through the parent, hence the check; 30 lifts the figure above
  // siblings with a lower order.
  if (engine::Node* parent = figure->getParent()) parent->reorderChild(figure, 30);
}

void View::drawSlots() {
  for (int slot = 1; slot <= f::kPositions; ++slot) drawSlot(slot);
}

void View::refreshUi() {
  Model* m = model();
  if (!m_layout || !m || !m->m_assistantData) return;
  drawSlots();
  if (auto label = m_layout->getLabelTTF("zhandouli_lb"); label && ctx().game_data_util) {
    // Rounded down to a whole number for display: 980.9 reads 980.
    label->setString(engine::loose::numberText(std::floor(static_cast<double>(ctx().game_data_util->getTotalCombat()))));
    if (engine::Node* box = label->getParent()) {
      box->setVisible(true);
      f::playCombatEffect(ctx(), box, engine::Vec2{180, 30}, 1);
    }
  }
  if (auto scroll = m_layout->getScrollView("scroll_view")) f::fillChainList(ctx(), *scroll, m->getTeamCardIdTable());
}

bool View::onTouch(engine::TouchEvent e, engine::Vec2 world) {
  Model* m = model();
  auto layer = m_layout ? m_layout->getLayer("formation_layer") : nullptr;
  if (!m || !layer || !m->m_assistantData) return false;
  switch (e) {
    case engine::TouchEvent::Began: {
      // Clears a figure whose touch never ended before a new touch can create another.
      if (dragImage_) dragImage_->removeFromParent();
      dragImage_.reset();
      if (!f::nodeHolds(layer, world)) return false;
      startPoint_ = world;
      dragging_ = false;
      origin_ = f::positionAt(*m_layout, world);
      // Only a slot with a card gets a figure to drag. From another slot a tap still works, but a
      // drag ends without a drop, because dragImage_ is empty.
      if (origin_ && f::holdsCard(*m->m_assistantData, *origin_)) {
        auto node = m_layout->getMember("formation_pos_" + std::to_string(*origin_));
        // The figure sits in a holder of its own, placed where the slot stands: a figure moves
        // the tagged siblings in its parent along with its body, and the slots are tagged 1..9.
        if (auto figure = f::cardFigure(ctx(), f::entryAt(*m->m_assistantData, *origin_), node->getContentSize())) {
          dragImage_ = engine::Node::create();
          // The slot's origin is converted through world space, because the holder hangs on the
          // layer and not on the slot.
          dragImage_->setPosition(layer->convertToNodeSpace(node->convertToWorldSpace({0, 0})));
          dragImage_->addChild(figure);
          dragImage_->setVisible(false);
          layer->addChild(dragImage_, 20, kDragTag);
        }
      }
      ctx().game_sound.playSound(GameSound::effect().at("click_common"));
      return true;
    }
    case engine::TouchEvent::Moved: {
      // The flag holds for the rest of the touch, so returning to the start point does not turn a
      // drag back into a tap.
      if (f::pastDragDistance(startPoint_, world, f::kAssistantDragDistance)) dragging_ = true;
      // Below the drag distance the figure stays hidden and no target is marked, so small finger
      // movements do not disturb a tap.
      if (!dragging_) return true;
      if (dragImage_) f::moveDragCopy(*dragImage_, *layer, world);
      f::markDropTarget(*m_layout, f::positionAt(*m_layout, world), origin_);
      return true;
    }
    case engine::TouchEvent::Ended:
    case engine::TouchEvent::Cancelled:
      // Both the tap and the drop ask for Ended; a cancelled touch goes straight to the cleanup
      // below and changes no slot.
      if (e == engine::TouchEvent::Ended && !dragging_ && origin_) {
        if (f::isLocked(*m->m_assistantData, *origin_)) {
          f::tipByKey(ctx(), "m_assistant_pos_no_open");
        } else {
          // Sent for filled and empty open slots alike, and the control opens the picker from this
          // message.
          updateMsg("formation_alignment_pop", {{"posIndex", *origin_}});
        }
      } else if (e == engine::TouchEvent::Ended && dragging_ && dragImage_ && origin_) {
        // Must run before the cleanup, since drop reads origin_. A release outside the slots has
        // no target and swaps nothing.
        if (std::optional<int> over = f::positionAt(*m_layout, world)) drop(*over);
      }
      if (dragImage_) dragImage_->removeFromParent();
      dragImage_.reset();
      origin_.reset();
      dragging_ = false;
      return true;
  }
  return true;
}

void View::drop(int slot) {
  Model* m = model();
  // Comes first, so the mark is gone on the early returns too. The method relies on its caller for
  // a set origin_.
  if (auto s = m_layout->getMember("m_sprite_selected_" + std::to_string(slot))) s->setVisible(false);
  if (slot == *origin_) return;
  // Either end being locked refuses the swap, since it would change both entries.
  if (f::isLocked(*m->m_assistantData, *origin_) || f::isLocked(*m->m_assistantData, slot)) {
    f::tipByKey(ctx(), "m_assistant_pos_no_open");
    return;
  }
  m->exchangeAssistantDataByTwoPos(*origin_, slot);
  // Only these two entries changed, so the other slots keep their figures.
  drawSlot(*origin_);
  drawSlot(slot);
}

// ---- Control -----------------------------------------------------------------------------

void Control::onCreate() {
  controlBase::onCreate();
  standInFor(*this, kLiveName);
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto v = std::dynamic_pointer_cast<View>(m_view);
  if (!m || !v || !ctx().game_data) return;
  if (msg == kTagClose) {
    updateMsg("back");
  } else if (msg == "back") {
    std::weak_ptr<controlBase> weak = weak_from_this();
    // Shared by both outcomes of the save: it gives the control only while that exists and is not
    // destroyed, so a late answer does nothing.
    auto alive = [weak]() -> ControlPtr {
      ControlPtr c = weak.lock();
      return c && !c->isDestroyed() ? c : nullptr;
    };
    // The first callback leaves the screen through the parent; the second shows a tip and keeps
    // the screen open, so the player can try again.
    f::saveList(
        *m_model, f::ListKind::assistants,
        [alive] {
          if (ControlPtr c = alive()) c->updateMsg("callback_to_goback", json::object(), "parent");
        },
        [alive] {
          if (ControlPtr c = alive()) f::tipByKey(c->ctx(), "m_net_req_failed");
        });
  } else if (msg == "formation_alignment_pop") {
    // posIndex is passed on as received, without conversion.
    openView("game_formation.formation_assistant_select_pop",
             makeParams({{"posIndex", field(data, "posIndex")}, {"openType", "formation_alignment_new"}}));
  } else if (msg == "pop_msg_alignmentpop") {
    // Has to come before refreshUi, which draws from the model's pointer and not from the store.
    m->getCardData();
    v->refreshUi();
    ChainDiff diff = f::chainCheck(ctx(), m->opened_chain_tab_before);
    // Copied after the check, so both maps are equal from here until the next pick.
    m->opened_chain_tab_after = m->opened_chain_tab_before;
    // An empty difference opens no pop, so a pick that opened no chain ends with the redraw.
    if (!diff.empty()) openView("lianxie_trigger_pop", makeParams(f::chainPopParams(diff)));
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_formation_formation_assistant_backup
