/*
 * Asks for a yes or no and runs the opener's callback on yes. The model copies the opener's
 * parameters on entry, the view turns a tap into one of two integer messages, and the control acts
 * on the message. Nothing goes back to the opener except through the callback, which takes no data
 * from the thing list.
 */
#include "game/ui/operate_confirm_global_pop/operate_confirm_global_pop.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_config_field.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::operate_confirm_global_pop {

namespace {

// Layout button tags.
constexpr int kTagOk = 2;
constexpr int kTagCancel = 3;

}  // namespace

void Model::onEnter() {
  cclog2(m_params ? m_params->data : nlohmann::json(), "operate_confirm_global_pop params");
  if (m_params) {
    thingType = m_params->get("thingType");
    if (const nlohmann::json& ids = m_params->get("thingIdTab"); ids.is_array()) {
      thingIdTab.reserve(ids.size());
      for (const nlohmann::json& id : ids) {
        // An id that has no text form is skipped, so thingIdTab can be shorter than the list that
        // was passed in.
        if (auto text = engine::loose::idText(id)) thingIdTab.push_back(std::move(*text));
      }
    }
    // Without "okCall" the member stays empty, and confirming then just closes the pop.
    if (auto it = m_params->callbacks.find("okCall"); it != m_params->callbacks.end()) okCall = it->second;
  }
  m_characterDetail = getNativeData(game_config_field::character_detail);
}

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  m_layout = host::LayoutNode::create("ccb/ui_game_pop.ccbi");
  if (!m_layout) return;
  // The layout stores the handler and the view owns the layout, so a shared pointer here would
  // form a cycle that keeps the view alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick",
                         guarded("operate_confirm_global_pop button", [weak](host::ControlButton& sender) {
                           auto self = weak.lock();
                           if (!self) return;
                           if (sender.getTag() == kTagOk) self->updateMsg(kMsgConfirm);
                           if (sender.getTag() == kTagCancel) self->updateMsg(kMsgCancel);
                         }));
  m_rootView->addChild(m_layout);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == kMsgCancel) {
    closeView();
  } else if (msg == kMsgConfirm) {
    // Closing drops the model: keep the callback for the call.
    auto model = std::dynamic_pointer_cast<Model>(m_model);
    ScreenCallback fn = model ? model->okCall : ScreenCallback{};
    // Called before closeView, so the pop is still open while the callback runs.
    if (fn) runGuarded("operate_confirm_global_pop okCall", fn, nlohmann::json());
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::operate_confirm_global_pop
