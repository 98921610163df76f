// "pops/tip_node_pop": floats a prepared node (a reward icon with its caption) up from the
// middle of the screen and shrinks it away, without blocking touches. The pop itself stays
// open, empty, until its root screen closes it; several may be open at once.
//
// Parameters (`TipNodePopParams`): the node under nodes["node"] of the ScreenParams (built by
// the caller and handed over: the pop's root then owns it; without one the pop closes itself
// and shows nothing); delayTime, seconds before the node shows (missing: 0).
#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace game::ui::pops_tip_node_pop {

inline constexpr float kRiseTime = 1.0f;    // s
inline constexpr float kShrinkTime = 1.0f;  // s

class Model : public dataBase {
 public:
  RC_CLASS_NAME(tip_node_pop_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(tip_node_pop_view);
  void onCreate() override;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(tip_node_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_tip_node_pop
