// "pops/tip_pop": one line of text on a small panel that floats up from the middle of the
// screen and goes away by itself after about 2 seconds, without blocking touches to the screen
// beneath. Several may be open at once.
//
// Parameters (`TipPopParams`): text (missing: an empty line); colorType ("" or missing:
// yellow (250, 230, 0); "red": red (250, 0, 0)).
#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/render/label_ttf.h"
#include "engine/render/scale9_sprite.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace game::ui::pops_tip_pop {

inline constexpr engine::Color3B kYellow{250, 230, 0};
inline constexpr engine::Color3B kRed{250, 0, 0};
inline constexpr float kRiseTime = 1.0f;  // s
inline constexpr float kHoldTime = 1.0f;  // s

class Model : public dataBase {
 public:
  RC_CLASS_NAME(tip_pop_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(tip_pop_view);
  void onCreate() override;

  engine::Scale9SpritePtr m_bg;
  engine::LabelTTFPtr m_label;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(tip_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_tip_pop
