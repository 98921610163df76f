// The three pop-ups the battle opens over its scene, each a screen of its own registered on the
// battle scene (so that "parent" is the battle):
//  - "battle/dialog": the wave's opening animation, "warning" over a dark backdrop for a boss
//    wave ({hasBoss, text}, callback "endFunc"): sections "impact", "impact2" (the text shows),
//    "impact3"; "wav" anchors play their sound; at the end "endFunc" runs, then the pop closes.
//  - "battle.changeNext": the wipe "shuaping" ("impact", with an additive "impact2" over it, at
//    rhythm 0.5 when `global_rhythm` is 0.25, else 1); the end of "impact" sends "startNext" to
//    the battle once and closes the pop.
//  - "battle.skillPop": the skill's announcement ({skillid, x, y, LorR}): its sound, then either
//    the banner (mirrored for the right side; "pause" to the battle, "resume" at its end) or the
//    name bubble "zd_skill.png" for 0.4 s, or nothing (closes on the next tick). Its touch layer
//    is off: touches reach the battle beneath.
// Each control closes its pop on its message 1.
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class qxAnimNode;
}
namespace engine {
class LabelTTF;
}

namespace game::ui::battle_dialog {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(dialogModel);
  void onCreate() override { getData(); }
  void onEnter() override;
  std::string m_anim = "kaizhan";
  std::vector<std::string> m_sections = {"impact", "impact2", "impact3"};
  std::string m_text;
  bool m_hasBoss = false;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(dialogView);
  void onEnter() override;
  void onSectionEnd();
  std::shared_ptr<host::qxAnimNode> m_anim;
  engine::NodePtr m_label;
  size_t m_next = 1;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(dialogControl);
  void onHandle(const MsgKey& msg, const json& data) override;
  bool m_done = false;
};

ScreenFactory screenFactory();

}  // namespace game::ui::battle_dialog

namespace game::ui::battle_changeNext {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(changeNextModel);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(changeNextView);
  void onEnter() override;
  std::shared_ptr<host::qxAnimNode> m_anim;
  std::shared_ptr<host::qxAnimNode> m_glow;
  bool m_sent = false;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(changeNextControl);
  void onHandle(const MsgKey& msg, const json& data) override;
  bool m_sent = false;
};

ScreenFactory screenFactory();

}  // namespace game::ui::battle_changeNext

namespace game::ui::battle_skillPop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(skillPopModel);
  void onCreate() override { getData(); }
  void onEnter() override;
  bool m_hasRow = false;
  std::string m_name, m_banner, m_sound;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(skillPopView);
  void onCreate() override;
  void showBubble(float x, float y, const std::string& name);
  void showBanner(const std::string& banner, int side);
  engine::NodePtr m_bubble;
  std::shared_ptr<host::qxAnimNode> m_banner;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(skillPopControl);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;
  bool m_closing = false;
};

ScreenFactory screenFactory();

}  // namespace game::ui::battle_skillPop
