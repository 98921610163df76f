/*
 * Lets the player fill or empty one line-up position by changing the stored team list first and
 * saving it afterwards. The model takes the position and the opener from the parameters, and the
 * control builds the card grid and runs the tutorial check on entry. "remove" and "replace" then
 * follow the same course in Control::onHandle: a rule check, the change in the store, a message to
 * the line-up tab, and the shared save in clickedResponseBySummary, which closes the picker from
 * its callback.
 */
#include "game/ui/game_formation/formation_alignment_pop/formation_alignment_pop.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/formation/formation_rules.h"
#include "game/formation/formation_screen_support.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/table_view_helper.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_formation_formation_alignment_pop {

namespace f = game::formation;
using engine::loose::field;
using engine::loose::idText;

void Model::onEnter() {
  if (m_params) {
    // A missing or non-numeric parameter gives 0, which names no position, since positions count
    // from 1.
    posIndex = engine::loose::wholeInt(engine::loose::toNumber(m_params->get("posIndex")).value_or(0));
    m_openType = idText(m_params->get("openType")).value_or("");
  }
  if (ctx().game_data) {
    m_tempTeamData = ctx().game_data->getTeamData();
    m_tempAssistantData = ctx().game_data->getAssistant();
  }
}

void View::onCreate() {
  m_layout = f::loadLayout(*this, "ccb/ui_formation_alignment_pop.ccbi");
  if (m_layout) m_rootView->addChild(m_layout);
}

void View::refreshUi() {
  if (!m_layout) return;
  ctx().engine.frames.addSpriteFramesWithFile("ccbResources/public_res/public_res.plist");
  // The earlier grid is taken out first, so a second call does not stack two grids. The page
  // number belongs to the view and is passed by address, so it outlives any single grid.
  if (m_gallery) m_gallery->removeFromParent();
  m_gallery = f::buildCardGrid(ctx(), m_layout->getMember("m_list_view"), &m_page,
                               f::pickerMessages(weak_from_this()));
}

engine::NodePtr View::markedCell(std::string_view target) const {
  // Cell 0 is the removal cell, so a card's cell index equals its ordinal. With two cards owned,
  // "marked_card" (2) is found and "second_marked_card" (3) gives null.
  const int index = target == "marked_card" ? 2 : target == "second_marked_card" ? 3 : -1;
  if (index < 0 || !ctx().game_data || ctx().game_data->getCardsCount() < index) return nullptr;
  return f::galleryCell(m_gallery, index);
}

void View::checkGuide() {
  if (!m_guide) {
    // The view owns the guide, so a strong pointer in these callbacks would keep the view alive
    // through its own member. The same lookup answers the guide's conditions: one holds when its
    // cell exists.
    std::weak_ptr<viewBase> weak = weak_from_this();
    auto cell = [weak](std::string_view target) -> engine::NodePtr {
      auto self = std::dynamic_pointer_cast<View>(weak.lock());
      return self ? self->markedCell(target) : nullptr;
    };
    m_guide = f::FormationGuide::make(cell, [cell](std::string_view condition) { return cell(condition) != nullptr; });
  }
  guide::runGuideRule(ctx(), "game_formation.formation_alignment_pop", m_guide);
}

void Control::onEnter() {
  if (auto v = std::dynamic_pointer_cast<View>(m_view)) {
    v->refreshUi();
    v->checkGuide();
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (!m || !ctx().game_data) return;
  GameData& store = *ctx().game_data;
  if (msg == 1 || msg == "back") {
    closeView();
  } else if (msg == "remove") {
    // A refusal ends here with the store untouched. Positions count from 1 and the list from 0, so
    // position 3 is written at index 2, with "0" as the id of an empty position.
    const f::Refusal r = f::lineUpRemovalCheck(store, m->posIndex);
    if (r != f::Refusal::none) {
      f::tipByKey(ctx(), f::refusalKey(r));
      return;
    }
    (*store.getTeamData())[m->posIndex - 1] = "0";
    // The tab can be told before the save is answered because the store already holds the change.
    updateMsg("pop_msg_alignmentpop", json::array({"remove"}), "game_formation.formation_alignment_new");
    clickedResponseBySummary();
  } else if (msg == "replace") {
    const std::string id = idText(field(data, "card_select")).value_or("");
    m->m_selCardId = id;
    const f::Refusal r = f::lineUpPlacementCheck(store, id);
    if (r != f::Refusal::none) {
      f::tipByKey(ctx(), f::refusalKey(r));
      return;
    }
    store.setTeamByPosAndCardId(m->posIndex, id);
    updateMsg("pop_msg_alignmentpop", json::array({"replace"}), "game_formation.formation_alignment_new");
    clickedResponseBySummary();
  }
}

void Control::clickedResponseBySummary() {
  auto* m = dynamic_cast<Model*>(m_model.get());
  std::weak_ptr<controlBase> weak = weak_from_this();
  // Worked out now and captured by value, so the later callback does not need the model.
  const bool fromSummary = m && m->m_openType == "formation_summary";
  f::saveList(*m_model, f::ListKind::lineUp, [weak, fromSummary] {
    ControlPtr c = weak.lock();
    if (!c || c->isDestroyed()) return;
    if (fromSummary) c->updateMsg("close_msg", nullptr, "game_formation.formation_summary");
    c->closeView();
  });
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_formation_formation_alignment_pop
