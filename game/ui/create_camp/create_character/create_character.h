// The character screen "create_camp.create_character" (`create_character_model`,
// `create_character_control`, `create_character_view`), opened by "create_camp" with
// {role, server, account}: the faction's three starting heroes with names and introductions,
// a name for the player, and the player's creation on the server.
//
// The model reads the `start_camp` row of the role when it enters: for the left (card1), the
// leader (card2, its name followed by "(队长)") and the right hero (card3) the name (`name` of
// the `character_info` row of the hero's `character_id`), the introduction (cardN_des) and an
// idle figure (a layered animation of the `character_detail` row's `animation`, anchored at its
// bottom centre, playing "daiji" again at every section end). A missing row or hero leaves its
// labels empty and adds no figure.
//
// Layout "ccb/ui_creat_character" over the three faction sheets and
// "creat_character/creat_character.plist": callbacks "okClick", "cancelClick" and
// "generateClick"; the name box in "username_node" (frame "bg_all_transparent.png", 10
// characters, placeholder font "GillSans" 20) shows a random name as its placeholder, and every
// change typed sends "changed" {text} and turns the text black.
//
// Messages: "changed" makes the typed text the name to send; "generateClick" draws a new name,
// which becomes the name to send and the placeholder (the typed text stays shown); "okClick"
// creates the player (game/account/create_player.h); "ok" runs the post-login download, then
// opens "game_main_scene"; "cancel" goes back to the faction screen.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class EditBox;
class LayoutNode;
class SortNode;
}  // namespace host

namespace game::ui::create_camp_create_character {

struct Hero {
  std::string name;
  std::string introduce;
  std::shared_ptr<host::SortNode> figure;  // nothing when the hero or its animation is missing
};

class Model : public dataBase {
 public:
  RC_CLASS_NAME(create_character_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  const std::string& drawName();

  int m_role = 1;
  std::array<Hero, 3> m_heroes;  // left, leader, right
  std::string m_name;            // the name to send
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(create_character_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::EditBox> m_nameBox;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(create_character_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  Model& model() const { return static_cast<Model&>(*m_model); }
  View& view() const { return static_cast<View&>(*m_view); }
};

ScreenFactory screenFactory();

// The hero of a `character_detail` id: name, and its figure when `withFigure`.
Hero heroOf(AppContext& ctx, const nlohmann::json& cardId, std::string introduce, bool withFigure);

}  // namespace game::ui::create_camp_create_character
