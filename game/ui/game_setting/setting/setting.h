// The settings pop "game_setting/setting" (`setting_model`, `setting_control`, `setting_view`):
// switches the background music and the sound effects on and off and stores each choice at once
// in the preferences "musicFlag" and "soundFlag" (true = on; a flag never stored counts as on),
// so that it holds for every later start.
//
// Layout "ccb/ui_setting" over "ccbResources/game_setting/setting.plist"; "onMainBtnClick"
// sends the pressed tag: 1 toggles music, 2 toggles effects, 999 closes, 3 and 22 do nothing.
// When the pop enters, `m_ok_btn` and `btn_zhuxiao_text_label` are hidden and each switch
// (`m_music_btn`, `m_sound_btn`) shows its stored flag: "shezhi_btn_kaiqi.png" on,
// "shezhi_btn_guanbi.png" off, in every button state.
//
// A toggle reads its flag from the store again (never a copy), pauses or resumes the music
// (every effect), shows the new image, writes the new value and flushes the store.
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class ControlButton;
class LayoutNode;
}  // namespace host

namespace game::ui::game_setting_setting {

inline constexpr const char* kSwitchOn = "shezhi_btn_kaiqi.png";
inline constexpr const char* kSwitchOff = "shezhi_btn_guanbi.png";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(setting_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  bool m_music = true;
  bool m_sound = true;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(setting_view);
  void onCreate() override;
  void onEnter() override;
  // Shows the switch image of a flag on a button.
  void showSwitch(const std::shared_ptr<host::ControlButton>& button, bool on) const;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::ControlButton> m_music_btn;
  std::shared_ptr<host::ControlButton> m_sound_btn;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(setting_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  View& view() const { return static_cast<View&>(*m_view); }
  // Flips the stored flag; gives the new value.
  bool toggle(const std::string& key);
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_setting_setting
