// "pops/saodang_pop", an earlier sweep result pop that no screen opens: its model sends
// "forward_sweep" with its params (full loading pop) and the pop is built only from a
// successful reply, whose chapter entries replace the cached campaign record's. One sweep shows
// its row at once; more start with an empty list that a timer of the control grows by one row
// every 1.3 s (the newest highlighted) until all are shown. The older experience bar walks the
// levels (campaign::olderExpFills, which stops at a broken or short level list). Any button
// closes it.
#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/campaign/campaign_rules.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class ExtProgressTime;
class LayoutNode;
}

namespace game::ui::pops_saodang_pop {

using json = nlohmann::json;

inline constexpr double kRevealInterval = 1.3;
inline constexpr float kRowHeight = 135;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(saodang_pop_model);
  void onCreate() override;
  void onEnter() override;
  json m_rewards = json::array();
  json m_expPlayer;
  size_t m_shown = 0;  // rows revealed so far
};

class View : public popBase {
 public:
  RC_CLASS_NAME(saodang_pop_view);
  void onCreate() override;
  // Draws the first `shown` rows, the newest highlighted when `highlightLast`.
  void showRows(size_t shown, bool highlightLast);
  void showFill(size_t k);
  std::shared_ptr<host::LayoutNode> m_layout;
  engine::NodePtr m_rows;
  std::shared_ptr<host::ExtProgressTime> m_bar;
  std::vector<campaign::ExpFill> m_fills;
  size_t m_fill = 0;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(saodang_pop_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
  int m_timer = 0;
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_saodang_pop
