// "qiancengta.qiancengta_reset_pop": 4 closes; 5 sends "expedition_reset" (small loading pop),
// replaces the cached record with the reply, sends "reset_over" to the summary (dropped when it
// is not open) and "updateQianCengTa" to the tower, and closes. A failure keeps it open.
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

namespace game::ui::qiancengta_qiancengta_reset_pop {

using json = nlohmann::json;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(qiancengta_reset_pop_model);
  void onCreate() override { getData(); }
};

class ResetView : public popBase {
 public:
  RC_CLASS_NAME(qiancengta_reset_pop_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class ResetControl : public controlBase {
 public:
  RC_CLASS_NAME(qiancengta_reset_pop_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::qiancengta_qiancengta_reset_pop
