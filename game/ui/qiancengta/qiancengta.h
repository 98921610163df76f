// The expedition tower "qiancengta": the run's enemy stages as planets on a 3000 x 640 space map
// that scrolls sideways, the player's fleet on the stage cleared last, the stages that follow it
// open (the tower stage pop), the route of the run as dotted Bezier segments, the bonus gathered
// and the resets left.
//
// The model requests "expedition_index" {stage_info 1} and caches the record under
// "qiancengta"; rebuilt from the back stack it keeps its data, so the cache (which the tower
// battle updates in place) stays the source. Its params move to `needParams` at each entry: a
// table on a fresh entry, none on a return, when the fleet replays its last step and, at the
// final stage, vanishes and opens the summary.
//
// Messages: 99999 back (clears the red dot "zhengzhan", reloads the screen before); 44 the reset
// pop (only while `can_reset` is above 0, else a tip); 45 the formation; "open_qiancengta_pop"
// {status, stageId}; "updateQianCengTa" (a new record: the map is rebuilt); "qiancengta_over"
// {stages, count, reward_all} the summary.
//
// Touches: one handler on "scroll_layer" hit-tests the blocks in container coordinates; a move
// of more than 8 px makes a drag, with parallax on the background and animation layers.
#pragma once
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shared/BezierCurve3.h"

namespace engine {
class Layer;
}
namespace host {
class LayoutNode;
class ScrollView;
}

namespace game::ui::qiancengta {

using json = nlohmann::json;

inline constexpr const char* kRecordKey = "qiancengta";
inline constexpr float kMapWidth = 3000;
inline constexpr float kMapHeight = 640;
inline constexpr int kResetTag = 44;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(qiancengta_model);
  void onCreate() override;
  void onEnter() override;
  const json& record() const;

  std::vector<std::string> m_stages;  // fight_stage_id_tab
  ScreenParamsPtr m_needParams;
  bool m_fetched = false;
};

// One tower stage but the start.
struct TowerBlock {
  std::string stageId;
  int m_status = 2;
  engine::NodePtr node;
  engine::Rect bounds;  // unscaled animation size centred on the position (container space)
  bool hittable = false;
  void setHighlight(bool on);
};

// The route drawer: one node of dots by named segment.
class BezierCurveNode {
 public:
  explicit BezierCurveNode(std::mt19937& rng) : rng_(rng) {}
  bool addToParent(const engine::NodePtr& parent);
  void addPoints(const std::string& name, BezierPoint from, BezierPoint to);
  size_t dotCount() const { return node_ ? node_->getChildrenCount() : 0; }
  engine::NodePtr node() const { return node_; }

 private:
  std::mt19937& rng_;
  engine::NodePtr node_;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(qiancengta_view);
  void onCreate() override;
  void onEnter() override;
  void buildMap();
  void showBlockContents(const std::string& current);
  void addPath(const std::string& current);
  void moveShipPos();
  void refreshShengYuCount();
  void resetScrollView();
  bool layerTouch(int event, float x, float y);
  engine::Vec2 stagePos(const std::string& id) const;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::ScrollView> m_scroll;
  std::shared_ptr<engine::Layer> m_touchLayer;
  std::vector<TowerBlock> m_blocks;
  std::unique_ptr<BezierCurveNode> m_route;
  engine::NodePtr m_fleet;
  float m_max_offsetX = 0;
  TowerBlock* m_focus = nullptr;
  engine::Vec2 m_down;
  float m_downOffset = 0;
  bool m_drag = false;
  bool m_touching = false;
  // The route's bends: seeded once per view, so a drawing can be repeated in tests.
  std::mt19937 m_rng{20261229u};
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(qiancengta_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
};

ScreenFactory screenFactory();

}  // namespace game::ui::qiancengta
