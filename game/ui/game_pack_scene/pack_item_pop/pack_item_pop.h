// The bag's item detail pop "game_pack_scene.pack_item_pop" {item_id, item_count}: the item's
// framed icon, name, the count given, its short story and, when the row has one, how to get
// it. It only shows; a touch that begins outside its panel "node_info" closes it.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_pack_scene_pack_item_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(pack_item_pop_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(pack_item_pop_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(pack_item_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_pack_scene_pack_item_pop
