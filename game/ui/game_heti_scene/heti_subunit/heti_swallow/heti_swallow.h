// The engulf pop "game_heti_scene/heti_subunit/heti_swallow" (`heti_swallow_model`, `_control`,
// `_view`) {combiner_id}: feeds an owned combiner with material items to raise its engulf level
// and the attribute that level raises.
//
// The materials are fixed when the pop enters: the `combiner_engulf_item` rows that feed this
// combiner, whose `engulf_item` is an item (type 3) the player owns, by row id. A cell tap adds
// a unit up to the amount owned, its minus button takes one off; each change moves the preview
// (combiners::EngulfPreview): at most one level up per addition and one down per removal, the
// previewed value compounded by the percents of the levels passed, never past the last level
// with a row. The labels show the level, the experience within it against its `exp`, the bar,
// the cost, and the value before and after.
//
// 15 checks (nothing chosen: "请选择吞噬的材料!"; money below the cost: "Quorath币不足，请充值!")
// and sends "combiner.engulf" {combiner_id, materials = row_count_row_count...}. On the reply
// the grid and the shield layer stop taking touches, each chosen cell plays "impact_1", and 2 s
// later "impact_2" plays over the figure; at its end the selection resets, the preview is taken
// from the refreshed record, and touches come back. A refused request keeps the selection.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/combiners/combiner_rules.h"
#include "game/combiners/combiner_screen_support.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class ExtProgressTime;
class TableView;
}  // namespace host

namespace game::ui::game_heti_scene_heti_subunit_heti_swallow {

inline constexpr const char* kLayout = "ccb/hetitorvane/ui_heti_swallow_scene";
inline constexpr const char* kCellLayout = "ccb/hetitorvane/ui_heti_swallow_item";
inline constexpr int kTagEngulf = 15;
inline constexpr int kTagClose = 99999;

// One material offered.
struct Material {
  std::string rowId;
  std::string itemId;
  double exp = 0, money = 0;
};

class Model : public dataBase {
 public:
  RC_CLASS_NAME(heti_swallow_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  std::string combineId;
  std::vector<Material> materials;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(heti_swallow_view);
  void onCreate() override;
  // A unit of the material at the index added or taken off (a cell tap, its minus button).
  void addUnit(std::size_t index);
  void removeUnit(std::size_t index);
  // "row_count_row_count..." of the chosen units ("" when none).
  std::string materialsText() const;
  void playFeeding();
  const combiners::EngulfPreview& preview() const { return *m_preview; }
  int chosen(std::size_t index) const;
  std::shared_ptr<host::LayoutNode> m_layout;
  const std::shared_ptr<host::TableView>& grid() const { return m_grid; }

 private:
  Model* model() const;
  void showPreview();
  void resetPreview();
  double owned(std::size_t index) const;
  std::map<std::size_t, int> params;
  std::optional<combiners::EngulfPreview> m_preview;
  std::shared_ptr<host::TableView> m_grid;
  std::shared_ptr<host::ExtProgressTime> m_bar;
  bool m_blinking = false;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(heti_swallow_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_heti_scene_heti_subunit_heti_swallow
