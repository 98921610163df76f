// The refine panel of the soldier upgrade scene (`soldier_upgrade_refine_node`): two refine
// items (the first two of the scene model's list) with their experience per unit and the
// amounts left, the refine-degree gauge and an experience bar. Nothing is sent here: pressing a
// slot feeds a preview, the scene's refine button (301) sends what was fed.
//
// Feeding: a touch on a slot with units left starts the panel's own 0.1 s timer. Each tick
// takes the live refine rule's batch, min(20, ceil(f / 10), left) with f from 1 growing by 25 %
// a tick, through the scene model's check (the live check plus the table's end): a batch the
// check lets through whole is fed, one that meets the player's level, `lv_limit` or the
// table's end feeds nothing and stops the hold with its tip pop; the tick after the release
// still feeds its batch at the reset factor, so a tap feeds one unit. Moving more than 20
// points stops the feed after the next tick's batch. A slot with nothing left shows "道具缺失！";
// a soldier at its `lv_limit` "精炼到最高级了！".
//
// Preview: each feed raises the previewed experience and level at once ("new_temp_level" to
// the scene at every level passed), the bar walking level by level to the new experience and
// the gauge previewing each level. Building the panel resets the scene model's amounts left to
// the owned counts; `destroy` stops the timer.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/scheduler.h"
#include "game/old_screens/tab_node.h"

namespace host {
class LayoutNode;
class ExtProgressTime;
}  // namespace host

namespace game::ui::soldier_combin {

class refine_degree_node;

inline constexpr int kRefineSlots = 2;
inline constexpr float kRefineTick = 0.1f;
inline constexpr int kRefineTouchPriority = 2;

class soldier_upgrade_refine_node : public TabNode {
 public:
  soldier_upgrade_refine_node(std::weak_ptr<controlBase> control, std::string equipId);
  ~soldier_upgrade_refine_node() override;

  // Feeds n units of refine item k (0: nothing, the bar only).
  void setGainExp(int k, int n = 1);

  // Touches (public for tests that drive the handler).
  bool touchBegan(engine::Vec2 at);
  void touchMoved(engine::Vec2 at);
  void touchEnded();
  void tick();
  bool feeding() const { return m_timer != 0; }

  double exp = 0, base_level = 0, lv = 0;
  bool flashFlag = false;
  double m_factor = 1;
  std::array<std::shared_ptr<host::LayoutNode>, kRefineSlots> m_material_node_tab{};
  std::unique_ptr<refine_degree_node> m_refine_node;
  std::shared_ptr<host::ExtProgressTime> m_bar;

 protected:
  TabNodeLayout layout() const override;
  void onCreate(const engine::NodePtr& parent) override;
  void onUpdateContent(const json& data, std::string_view kind) override;
  void onDestroy() override;
  bool btnPressed(int tag) override;

 private:
  void reset();
  void drawBar(int k, double oldExp, double newExp, int gained);
  void walk(int pending, double newExp);
  int slotAt(engine::Vec2 at) const;
  void stopTimer();
  std::string m_equipId;
  int m_slot = 0;
  double m_running = 0;
  bool m_stop = true;
  engine::Vec2 m_start{};
  engine::TimerId m_timer = 0;
};

}  // namespace game::ui::soldier_combin
