// The item and resource preview "unit_description" (`unit_description_model`, `_control`,
// `_view`): one reward kind {item_type = RewardType, item_id}, as an icon in its quality frame,
// a name and a description; no count. Cards (1) show the head icon, character name and short
// story of the character_detail row; equipment (2) the picture, name and story of the equip
// row; items (3) the item icon, name and short story; money, coin, action points, experience
// and honour (4 to 8) their fixed frames, names, qualities 3, 5, 4, 5, 3 and texts.
//
// An unknown type, or a missing row of types 1 to 3, shows no icon, no name and an empty
// description; the pop still closes. Button 99999 sends "back", which closes it; "resource"
// is accepted and does nothing. A touch that ends anywhere on the pop closes it.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/node.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}
namespace game {
class AppContext;
}

namespace game::ui::unit_description {

inline constexpr int kTagBack = 99999;

// What the pop shows for a kind.
struct UnitLook {
  engine::NodePtr icon;  // unframed
  std::string name;
  double quality = 0;
  std::string description;
};
UnitLook unitLook(AppContext& ctx, int rewardType, const std::string& id);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(unit_description_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  int m_item_type = 0;
  std::string m_item_id;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(unit_description_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(unit_description_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::unit_description
