// "qiancengta.qiancengta_over_pop", the run's summary: params {stages, count, reward_all}; the
// number of cleared stages, the enemies defeated, and the rewards (up to five in one row, six
// to ten in two rows of five). 99999 and 2 close it; 3 opens the reset pop without testing
// `can_reset` (the server decides); "reset_over" closes it.
#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::qiancengta_qiancengta_over_pop {

using json = nlohmann::json;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(qiancengta_over_pop_model);
  void onCreate() override { getData(); }
};

class OverView : public popBase {
 public:
  RC_CLASS_NAME(qiancengta_over_pop_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class OverControl : public controlBase {
 public:
  RC_CLASS_NAME(qiancengta_over_pop_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::qiancengta_qiancengta_over_pop
