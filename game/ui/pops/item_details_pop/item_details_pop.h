// The item detail pop: an item's picture, name and story over the current screen, closed by
// the first touch that begins anywhere. One implementation under two view names:
// "pops/item_details_pop" (opened with an item's id by the screens of the bag and its
// neighbours) and "pops/stage_details_pop" (the campaign's copy of it).
//
// Parameters: `item_id`, any form, looked up as text in config `item`. Layout
// "ccb/ui_item_details_pop.ccbi": "m_root_layer" (the touch that closes), "item_icon_bg_sprite"
// (the quality frame), "item_icon_sprite" (holder of the picture), "item_name_label" (`name`),
// "item_text_label" (`story`). The picture is the one every other item screen shows, the
// toolkit's item icon ("item/item_<icon>.png"); an item without a row or without an icon shows
// the empty holder and empty texts. The pop sends no request and reports nothing.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace engine {
class Layer;
}
namespace host {
class LayoutNode;
}

namespace game::ui::pops_item_details_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(item_details_pop_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(item_details_pop_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<engine::Layer> m_touchLayer;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(item_details_pop_control);
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_item_details_pop

namespace game::ui::pops_stage_details_pop {
// The campaign's name for the same pop.
ScreenFactory screenFactory();
}  // namespace game::ui::pops_stage_details_pop
