/*
 * Builds the login layout and holds the login back until the launch video ends. Button presses are
 * only passed on to the control; the native broadcast starts the music, the "do_login" message,
 * the title animations and then the platform login, in that order. The callbacks hold weak
 * pointers, so a press or broadcast that outlives the view does nothing. A layout that fails to
 * load costs the buttons and animations, while the login itself still starts.
 */
#include "game/ui/game_login_scene/login_scene_view.h"

#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/game_login_scene/login_scene_model.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/base/ndk_helper.h"
#include "host/ui/control_button.h"

namespace game::ui::game_login_scene {

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  m_layout = host::LayoutNode::create("ccb/ui_login_scene.ccbi");
  if (m_layout) {
    m_rootView->addChild(m_layout);
    std::weak_ptr<viewBase> weak = weak_from_this();
    m_layout->bindCallback("onMainBtnClick", guarded("login button", [weak](host::ControlButton& sender) {
      auto self = weak.lock();
      const int tag = sender.getTag();
      if (self && (tag == 1 || tag == 2)) self->updateMsg(tag);
    }));
  }
  std::weak_ptr<viewBase> weak = weak_from_this();
  ctx().native_helper.listenBroadCast(
      "videoCompleted", guarded("videoCompleted (login)", [weak](const std::string&) {
        if (auto self = std::static_pointer_cast<View>(weak.lock())) self->onVideoCompleted();
      }),
      shared_from_this());
}

void View::onVideoCompleted() {
  ControlPtr control = this->control();
  // The flag is set only past this check, so a broadcast that finds no live control uses nothing
  // up and a later one can still start the login.
  if (m_videoCompleted || !control || control->isDestroyed()) return;
  m_videoCompleted = true;
  ctx().game_sound.playMusic(GameSound::music().at("background_regist"), true);
  updateMsg("do_login");

  engine::NodePtr bg = m_layout ? m_layout->getMember("bg_layer") : nullptr;
  if (bg && ctx().game_util) {
    const engine::Size size = bg->getContentSize();
    // Replays the section it is handed, which keeps one animation looping on "impact" and the
    // other on "impact2".
    auto loop = [](host::qxAnimNode& node, int, const std::string& section) { node.playSection(section); };
    m_titleAnim = ctx().game_util->createAnimEffect("anim_denglu", "anim_denglu", loop);
    m_titleGlow = ctx().game_util->createAnimEffect("anim_denglu", "anim_denglu", loop);
    if (m_titleAnim) {
      m_titleAnim->setPosition(size.width / 2, size.height / 2);
      bg->addChild(m_titleAnim);
      m_titleAnim->playSection("impact");
    }
    if (m_titleGlow) {
      m_titleGlow->setPosition(size.width / 2, size.height / 2);
      GameUtil::belendAniNode(m_titleGlow.get());
      bg->addChild(m_titleGlow);
      m_titleGlow->playSection("impact2");
    }
  }
  openTolvarSdkLogin();
}

void View::openTolvarSdkLogin() {
  ControlPtr control = this->control();
  if (!control || !control->m_model) return;
  static_cast<Model&>(*control->m_model).checkLogin();
  // checkLogin has already been called here, so a missing layout only skips hiding the groups.
  if (!m_layout) return;
  for (const char* group : {"denglu_node", "reg_node"}) {
    if (engine::NodePtr node = m_layout->getMember(group)) node->setVisible(false);
  }
}

}  // namespace game::ui::game_login_scene
