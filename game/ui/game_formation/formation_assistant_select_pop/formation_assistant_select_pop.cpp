/*
 * Changes one assistant position in the stored list without asking the server. The view builds a
 * card grid whose messages come back to this screen, and the control answers "remove" and
 * "replace" in the same order: rule check, store, message to the assistants screen, close. A
 * refused choice stops after the check with a tip, so the picker stays open. The store is written
 * before the message goes out, so a listener that re-reads the list finds the new entry.
 */
#include "game/ui/game_formation/formation_assistant_select_pop/formation_assistant_select_pop.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/formation/formation_rules.h"
#include "game/formation/formation_screen_support.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/table_view_helper.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_formation_formation_assistant_select_pop {

namespace f = game::formation;
using engine::loose::field;
using engine::loose::idText;

void Model::onEnter() {
  // A missing or non-numeric parameter gives 0; real positions count from 1, since the control
  // writes to index posIndex - 1.
  if (m_params) posIndex = engine::loose::wholeInt(engine::loose::toNumber(m_params->get("posIndex")).value_or(0));
  if (ctx().game_data) {
    m_tempAssistantData = ctx().game_data->getAssistant();
    m_tempTeamData = ctx().game_data->getTeamData();
  }
}

void View::onCreate() {
  m_layout = f::loadLayout(*this, "ccb/ui_formation_alignment_pop.ccbi");
  if (m_layout) m_rootView->addChild(m_layout);
}

void View::refreshUi() {
  if (!m_layout) return;
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  // The old grid goes first, so a repeated refresh does not stack two grids. The page number lives
  // in the view and therefore outlasts the grid.
  if (m_gallery) m_gallery->removeFromParent();
  m_gallery = f::buildCardGrid(ctx(), m_layout->getMember("m_list_view"), &m_page,
                               f::pickerMessages(weak_from_this()));
}

void Control::onEnter() {
  if (auto v = std::dynamic_pointer_cast<View>(m_view)) v->refreshUi();
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (!m || !ctx().game_data) return;
  GameData& store = *ctx().game_data;
  auto store9 = [&store](const std::string& at, int pos) {
    // A nine-entry copy of the list becomes the stored list.
    json list = *store.getAssistant();
    // The copy is brought to exactly nine entries before the write: seven entries gain two "-1",
    // eleven lose the last two, and position 3 then lands at index 2.
    if (!list.is_array()) list = json::array();
    while (list.size() < 9) list.push_back("-1");
    if (list.size() > 9) list.erase(list.begin() + 9, list.end());
    list[pos - 1] = at;
    store.setAssistantData(std::make_shared<json>(std::move(list)));
  };
  if (msg == 1 || msg == "back") {
    closeView();
  } else if (msg == "remove") {
    const f::Refusal r = f::assistantRemovalCheck(store, m->posIndex);
    if (r != f::Refusal::none) {
      f::tipByKey(ctx(), f::refusalKey(r));
      return;
    }
    store9("0", m->posIndex);
    updateMsg("pop_msg_alignmentpop", json::array({"remove"}), "game_formation.formation_assistant");
    closeView();
  } else if (msg == "replace") {
    const std::string id = idText(field(data, "card_select")).value_or("");
    m->m_selCardId = id;
    const f::Refusal r = f::assistantPlacementCheck(store, id);
    if (r != f::Refusal::none) {
      f::tipByKey(ctx(), f::refusalKey(r));
      return;
    }
    store9(id, m->posIndex);
    updateMsg("pop_msg_alignmentpop", json::array({"replace"}), "game_formation.formation_assistant");
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_formation_formation_assistant_select_pop
