// The soldier refine pop "soldier.soldier_refine": feeds a soldier the refine items 29, 31 and
// 32 as a preview on the client, and sends the counts used with `equip_level_up` {equip_id,
// materials "a_b_c"} only when the player presses refine (1040). Params {equip_id, openType,
// index (not read)}. Closing (99999) sends nothing, consumes nothing and reports "showUI".
//
// Feeding (game/soldier/refine_feed.h): a single-touch handler at priority -128 over the four
// material items (the fourth always closed). Every touch first stops a running feed timer; a
// touch on an item at the top level shows "选中的材料足够进阶到最高级了" (something fed) or
// "精炼到最高级了！"; one with stock starts a 0.05 s feed timer, which runs one more tick after the
// release, so a tap feeds one unit and two taps closer than a tick feed one. A tick waits while
// the exp bar animates; it takes floor(min(20, ceil(0.1 x f), left)) units through the feeding
// check (f 0.2 until the pop's first claimed touch ends, then 1, x1.25 per tick that fed) and
// stops at either cap with its tip.
//
// Feed rate: a tick feeds only when the bar stands still, and a fill moves at one full bar per
// second (two when levels pass), so a hold of item 31 (50 exp) against a need of 200 feeds about
// four units per second until the batches grow; the batch growth is what speeds a long hold up.
//
// The exp bar, the gauge's preview (flashing pips) and the attribute rows (before: the record's
// level; after: the preview level + 1) follow the preview level by level. After the reply the
// success effect plays and, at its end, the pop resets from the record and tells the soldier
// detail pop "new_upgrade". An effect that cannot be built counts as ended.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/scheduler.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/soldier/refine_feed.h"
#include "game/ui/soldier/common/soldier_common.h"

namespace host {
class LayoutNode;
class ExtProgressTime;
}  // namespace host

namespace game::ui::soldier_combin {
class refine_degree_node;
}

namespace game::ui::soldier_soldier_refine {

using json = nlohmann::json;

inline constexpr const char* kViewName = "soldier.soldier_refine";
inline constexpr const char* kLayout = "ccb/soldier/ui_soldier_refine_pop";
inline constexpr const char* kDetailPop = "soldier.soldier_info_pop";
inline constexpr int kRefineTag = 1040;
inline constexpr int kSlots = 4;
inline constexpr int kFeedTouchPriority = -128;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(soldier_refine_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  // Reads the owned counts again and resets every count left to them.
  void readCounts();
  const json* equipRow() const;
  const json* record() const;
  double need(double level) const;
  double perUnit(int slot) const;  // slot 0..2
  // The units of each item the preview used.
  std::array<double, 3> usedCounts() const;
  game::soldier::FeedCaps caps() const;
  void refineSoldier();

  std::string m_equipId;
  std::string m_openType;
  double m_temp_level = 0;
  double m_temp_max_level = 0;
  std::array<std::string, 3> m_material_id_tab{"29", "31", "32"};
  std::map<std::string, soldier_common::RefineMaterialEntry> m_refine_material_tab;
  std::map<std::string, double> m_last_material_tab;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(soldier_refine_view);
  View();
  ~View() override;
  void onCreate() override;
  void onDestroy() override { cancelFeedTimer(); }

  // Preview back to the record (exp, level), "new_temp_level" with it.
  void reset();
  void refreshUI();
  void refreshAttrsInfo(double tempLevel);
  // The bar after feeding `count` units of `slot` (none: opening).
  void setGainExp(std::optional<int> slot, double count);
  void startShowLevelUpAnimation();

  // Touches (public for tests that drive the handler).
  bool touchBegan(engine::Vec2 at);
  void touchMoved(engine::Vec2 at);
  void touchEnded();
  void feedTick();
  bool feeding() const { return m_feedTimer != 0; }

  double lv = 0;
  double exp = 0;
  double base_level = 0;
  bool flashFlag = false;
  bool m_exp_up_ing = false;
  std::array<std::shared_ptr<host::LayoutNode>, kSlots> m_material_node_tab{};
  std::unique_ptr<soldier_combin::refine_degree_node> m_refine_node;
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::ExtProgressTime> m_bar;

  // The feed state of the touch handler.
  int m_feedSlot = -1;
  double m_holdLeft = 0;
  bool m_movedOrReleased = true;
  double m_speed = game::soldier::kFirstHoldFactor;
  bool m_touchFeeds = false;  // the claimed touch started feeding
  engine::Vec2 m_beganAt{};

 private:
  Model* model() const;
  int slotAt(engine::Vec2 at) const;
  void cancelFeedTimer();
  void clickEffect(int slot);
  void levelFill(double target, int levelsLeft);
  void emptyAtTop();
  engine::TimerId m_feedTimer = 0;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(soldier_refine_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::soldier_soldier_refine
