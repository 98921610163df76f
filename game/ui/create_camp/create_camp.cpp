/*
 * Turns a press on one of two faction buttons into a role number and opens the character screen
 * with it. The layout callback sends its own name as a message, and the control maps that name to
 * role 1 or 2. Binding and opening are free functions that take any view or control, so they don't
 * depend on this screen's classes.
 */
#include "game/ui/create_camp/create_camp.h"

#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::create_camp {

// Each callback captures the name as a pointer, which stays valid because it points to a string
// literal.
void bindFactionChoice(viewBase& view, host::LayoutNode& layout) {
  std::weak_ptr<viewBase> weak = view.weak_from_this();
  for (const char* name : {"choseLumeni", "choseKruskad"}) {
    layout.bindCallback(name, guarded(name, [weak, name](host::ControlButton&) {
      if (auto self = weak.lock()) self->updateMsg(name);
    }));
  }
}

// Without opening parameters, only the role is passed on.
void openCharacter(controlBase& control, const char* next, int role) {
  nlohmann::json params = {{"role", role}};
  if (control.m_model && control.m_model->m_params) {
    params["server"] = control.m_model->m_params->get("server");
    params["account"] = control.m_model->m_params->get("account");
  }
  control.openView(next, makeParams(std::move(params)));
}

void View::onCreate() {
  auto& frames = ctx().engine.frames;
  for (const char* sheet : {"ccbResources/public_res.plist", "ccbResources/public_res2.plist",
                            "ccbResources/creat_character.plist"}) {
    frames.addSpriteFramesWithFile(sheet);
  }
  m_layout = host::LayoutNode::create("ccb/ui_creat_camp.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  bindFactionChoice(*this, *m_layout);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == "choseLumeni") openCharacter(*this, "create_camp.create_character", 1);
  if (msg == "choseKruskad") openCharacter(*this, "create_camp.create_character", 2);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::create_camp
