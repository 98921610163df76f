/*
 * Lets the player switch music and sound effects on or off. The stored preferences hold the state:
 * the model reads them once for the first drawing of the buttons, and each press flips the stored
 * value, applies it to the sound system and redraws that button. The model's flags are not updated
 * by a press, so later code should read the preferences for the current state.
 */
#include "game/ui/game_setting/setting/setting.h"

#include "engine/core/layer.h"

#include "engine/platform/preferences.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::game_setting_setting {

namespace {
constexpr int kMusic = 1;
constexpr int kSound = 2;
constexpr int kClose = 999;
constexpr const char* kMusicFlag = "musicFlag";
constexpr const char* kSoundFlag = "soundFlag";
}  // namespace

void Model::onEnter() {
  // The default of true must match the one in toggle, or the first press would not flip what the
  // button shows.
  m_music = ctx().engine.prefs.getBoolForKey(kMusicFlag, true);
  m_sound = ctx().engine.prefs.getBoolForKey(kSoundFlag, true);
}

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("ccbResources/game_setting/setting.plist");
  m_layout = host::LayoutNode::create("ccb/ui_setting.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The pop takes every touch before the town beneath (its tracker and buttons), whatever
  // their numbers.
  if (auto* root = dynamic_cast<engine::Layer*>(m_rootView.get())) root->setCoversBeneath(true);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("setting button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  m_music_btn = m_layout->getControlButton("m_music_btn");
  m_sound_btn = m_layout->getControlButton("m_sound_btn");
}

void View::onEnter() {
  if (!m_layout) return;
  // Both nodes belong to the layout but are not used by this pop, and a layout without them is
  // accepted.
  if (auto ok = m_layout->getMember("m_ok_btn")) ok->setVisible(false);
  if (auto label = m_layout->getMember("btn_zhuxiao_text_label")) label->setVisible(false);
  auto control = this->control();
  if (!control || !control->m_model) return;
  const auto& model = static_cast<const Model&>(*control->m_model);
  showSwitch(m_music_btn, model.m_music);
  showSwitch(m_sound_btn, model.m_sound);
}

// Does nothing for a null button, which is what the view holds if its layout failed to load.
void View::showSwitch(const std::shared_ptr<host::ControlButton>& button, bool on) const {
  if (button && ctx().game_util) ctx().game_util->setCCControlButtonBackground(button, on ? kSwitchOn : kSwitchOff);
}

// Returns the new state, not the old one. With nothing stored yet the flag counts as on, so the
// first press stores and returns false. The flush writes the change out at once instead of leaving
// it for a later save.
bool Control::toggle(const std::string& key) {
  engine::UserDefault& prefs = ctx().engine.prefs;
  const bool on = !prefs.getBoolForKey(key, true);
  prefs.setBoolForKey(key, on);
  prefs.flush();
  return on;
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == kMusic) {
    const bool on = toggle(kMusicFlag);
    if (on) {
      ctx().game_sound.musicSwitchedOn();
    } else {
      ctx().game_sound.switchOffMusic(true);
    }
    view().showSwitch(view().m_music_btn, on);
  } else if (msg == kSound) {
    const bool on = toggle(kSoundFlag);
    // The parameter means off, hence the negation: switching sound on passes false.
    ctx().game_sound.switchOffEffects(!on);
    view().showSwitch(view().m_sound_btn, on);
  } else if (msg == kClose) {
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_setting_setting
