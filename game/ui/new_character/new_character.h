// The animated character screen "new_character" (`camp_model`, `camp_control`, `camp_view`),
// opened by "new_camp" with {role, server, account}: the faction's introduction, a name, the
// player's creation, then the post-login download and the scripted first battle.
//
// Layout "ccb/ui_new_character" over "public_res/public_res.plist" (callbacks "okClick",
// "cancelClick", "generateClick"). By role: role 1 "anim_chuangjian" playing "impact3",
// mirrored both ways, at height 130 in "camp_node", and "anim_hadrune" playing "zhenying",
// mirrored, in "right_animi_node"; role 2 "anim_chuangjian" playing "impact5" at height 300
// and "anim_kruskad" playing "zhenying". The centre animation blends additively and repeats
// its section. In "left_animi_node" the frame "anim_chuangjian_kuang" plays "kaishi"; when it
// ends the faction's introduction image ("new_camp/lumeni_des.png" or
// "new_camp/kruskad_des.png") is added to "character_jieshao" transparent and fades in over
// 1.8 s, and the frame plays "impact", then "daiji" for ever. "guang_node" holds the glow
// "anim_chuangjian_guang" playing "impact".
//
// The name box in "username_node" (frame "bg_all_transparent.png", size 36, 10 characters,
// "GillSans" 36 white, placeholder "GillSans" 30) starts with a random name as its text and is
// emptied when editing begins; "generateClick" writes a new random name into it. The name to
// send is the box's text. "okClick" creates the player; "ok" downloads, then opens "battle"
// {battle_type 1, stage_name "短兵相接"}; "cancelClick" goes back to "new_camp".
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace engine {
class Sprite;
}
namespace host {
class EditBox;
class LayoutNode;
class qxAnimNode;
}  // namespace host

namespace game::ui::new_character {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(camp_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  int m_role = 1;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(camp_view);
  void onCreate() override;
  // Writes a new random name into the box.
  void generateName();

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::EditBox> m_nameBox;
  std::shared_ptr<host::qxAnimNode> m_centre, m_leader, m_frame, m_glow;
  std::shared_ptr<engine::Sprite> m_introduce;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(camp_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  View& view() const { return static_cast<View&>(*m_view); }
};

ScreenFactory screenFactory();

}  // namespace game::ui::new_character
