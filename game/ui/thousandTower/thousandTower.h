// "thousandTower", an unopened prototype of a tower map under fog that no screen opens: the
// view covers its scroll view's visible area with a fog grid (`mask_layer`: one sprite batch of
// 40 x 40 cells over the "mask_fog" sheet, campaign::FogGrid deciding each cell's frame), then
// lifts the fog around (100, 100) and (900, 500) and along three lines. Every button goes back.
#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "game/campaign/fog_grid.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::thousandTower {

using json = nlohmann::json;

// The fog layer: a node of one batch (tag 999) of cell sprites tagged by cell.
class mask_layer {
 public:
  engine::NodePtr createLayer(AppContext& ctx, float width, float height);
  // Lifts around each point of the list, or along the line from `from` to each (points: a list
  // of [x, y]; anything else lifts nothing).
  void unmask(const json& from, const json& points);
  const campaign::FogGrid* grid() const { return grid_.get(); }
  engine::NodePtr batch() const { return batch_; }

 private:
  void show(const std::vector<int>& tags);
  std::unique_ptr<campaign::FogGrid> grid_;
  engine::NodePtr batch_;
  AppContext* ctx_ = nullptr;
};

class Model : public dataBase {
 public:
  RC_CLASS_NAME(thousandTower_model);
  void onCreate() override { getData(); }
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(thousandTower_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
  mask_layer m_mask;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(thousandTower_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::thousandTower
