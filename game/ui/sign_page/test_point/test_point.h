// "sign_page/test_point", a test pop of the Bezier sampling that no screen opens: four control
// points (starting at (50, 50), (200, 150), (150, 250), (600, 300)) drawn as "icon_reward.png",
// the curve sampled with 30 samples (29 marks, flatter and smaller higher up), redrawn after
// every change; a touch layer at priority -128 takes every touch, picks up the first control
// point under the finger and drags it. Its control also answers a mail list's messages
// ("lookMessage" opens "pops/message_pop", "receive" keeps the messages); 99999 closes.
#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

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
}

namespace game::ui::sign_page_test_point {

using json = nlohmann::json;

inline constexpr int kSamples = 30;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(test_point_model);
  void onCreate() override { getData(); }
  json m_messages = json::array();
};

class View : public popBase {
 public:
  RC_CLASS_NAME(test_point_view);
  void onCreate() override;
  void drawCurve();
  bool onDrag(int event, float x, float y);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<engine::Layer> m_touch;
  BezierPoints m_points{{50, 50}, {200, 150}, {150, 250}, {600, 300}};
  std::vector<engine::NodePtr> m_handles;
  engine::NodePtr m_marks;
  int m_held = -1;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(test_point_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::sign_page_test_point
