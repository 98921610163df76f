// The fragment synthesis result pop "game_pack_scene.pack_patch_synthetic_pop" {openType
// ("card_patch" or "equip_patch"), syntheticed_data (the new card's or piece's record)}: the
// draw-style reveal. Three "anim_chouka" nodes (first "impact", second "impact5", fourth idle)
// and the product at once: a card's animation starting "zaiju", black, scale 1.5; a piece's
// equipment cell. Section ends follow one table: "impact" -> "impact2"; "impact2" -> the
// transform sound, "impact3", the fourth node's "impact4"; "zaiju" -> the hero's sound,
// "bianxing" and its colours back; "bianxing" -> the name plate; anything else -> "daiji".
// Where a row asks two sections in turn, the first plays and "daiji" follows when it ends, so
// "impact2" and its sounds always play. Tags 99999 and 12 close; no screen opens it.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class qxAnimNode;
}  // namespace host

namespace game::ui::game_pack_scene_pack_patch_synthetic_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(pack_patch_synthetic_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(pack_patch_synthetic_view);
  void onCreate() override;
  // The section that follows one that ended (the table above).
  static std::string nextSection(const std::string& ended);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::qxAnimNode> four_animi_node;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(pack_patch_synthetic_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_pack_scene_pack_patch_synthetic_pop
