/*
 * Shows the level-up feeding panel as a pop and passes its confirmed counts on to the level-up
 * request. A numbered button tag only posts a named message, and the branch for that name does the
 * work. The confirm message carries the counts with it, because the view is closed before the
 * request goes out.
 */
#include "game/ui/game_captain_new/captain_levelup_pop/captain_levelup_pop.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/framework.h"
#include "game/like_oo/make_screen.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_captain_new_captain_levelup_pop {

namespace lu = game_captain_new_captain_levelup;
using engine::loose::field;

// Null when the control is gone or holds a model of another type.
Model* View::panelModel() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  m_layout = heroes::loadLayout(*this, "ccb/ui_captain_levelup_detail_pop.ccbi", "onMainBtnClick");
  if (!m_layout) return;
  m_panel = m_layout;
  m_rootView->addChild(m_layout);
  refresh();
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto v = std::dynamic_pointer_cast<View>(m_view);
  if (!v) return;
  if (auto tag = msg.number()) {
    if (*tag == leader::kTagClose) updateMsg("back");
    if (*tag == leader::kTagLevelUp) {
      // Copies the four counts as displayed, so the confirm branch needs nothing from the view.
      const auto& shown = v->shownCounts();
      updateMsg("btn_levelup_confirm", {{"params", json::array({shown[0], shown[1], shown[2], shown[3]})}});
    }
    return;
  }
  if (msg == "back") {
    closeView();
  } else if (msg == "btn_levelup_confirm") {
    // The pop goes first; the request and its tip come after it. The model and the gate live
    // on in the request's callback, which reaches the level-up screen through the root.
    auto model = std::dynamic_pointer_cast<Model>(m_model);
    auto gate = std::make_shared<lu::ConfirmGate>();
    AppContext* cx = &ctx();
    closeView();
    // A missing model stops only the request; the pop has closed by then.
    if (!model) return;
    lu::sendLevelUp(*this, *model, gate, field(data, "params"), [model, gate, cx] {
      model->initData();
      // The message is addressed by view name, and is dropped when there is no root control.
      if (ControlPtr root = cx->framework.static_rootControl) {
        root->updateMsg("levelup_confirm_playAnim", json::object(), lu::kViewName);
      }
    });
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_captain_new_captain_levelup_pop
