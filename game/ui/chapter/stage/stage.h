// The stage map "chapter.stage": one chapter as a wide picture scrolled sideways by the touch
// handler of "m_bottom_layer", a block per stage (picture, name plate, one star per difficulty,
// the drop, the current stage's marker), the chapter's star chests, the player line, the quest
// tracker and the tutorial pointers.
//
// Params {mapinfo, stage = the chapter's config row, chapter_id, task_action}. Every entry (the
// first and every return through the back stack) reads the cached campaign record afresh, so a
// battle, sweep, reset or claim that changed the record shows at once.
//
// The stage pop's answers come back as "goto_battle" {step}, "goto_saodang" {step, times} and
// "reset_raid" {step}; the control turns them into 2000 (open "battle" with the battle
// parameters), 3000 (open the sweep result pop) and 4000 (the attempt reset request
// "receive_clear_sweep", whose chapter entries replace the record's, then "refresh_raid_data" to
// the stage pop). 99999 goes back, or to the town at tutorial steps 516 and 611.
//
// Touches: one finger; a touch counts inside the layer shortened by 100 at the top; the first
// block whose picture holds the point is focused; a move of more than 8 in x or y makes it a
// drag, which scrolls; a tap opens the focused stage. A block whose row carries `rect` takes no
// touch.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "game/campaign/campaign_screens.h"
#include "game/guide/guide_chain.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/task/task_controller.h"

namespace engine {
class Layer;
class Sprite;
}
namespace host {
class LayoutNode;
class ScrollView;
}

namespace game::ui::chapter_stage {

using json = nlohmann::json;

inline constexpr const char* kLayout = "ccb/ui_stage_scene.ccbi";
inline constexpr float kTopMargin = 100;
inline constexpr float kStarGap = 35;
inline constexpr float kDefaultWidth = 1600;
inline constexpr int kFight = 2000;
inline constexpr int kSweep = 3000;
inline constexpr int kReset = 4000;
inline constexpr const char* kStagePop = "pops.stage_raid_pop";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(chapter_stage_model);
  void onCreate() override { getData(); }
  // Re-reads the record on every entry.
  void onEnter() override;

  int getStageStatus(const json& stageRow) const;
  // The battle parameters of a stage id and difficulty (1..3).
  json getParams(const std::string& stageId, int difficulty) const;
  const json& record() const;
  const json& entry() const;
  const json& chapterRow() const;

  std::string m_chapterId;
  int m_wonCount = 0;
  std::vector<std::string> m_rewardIds;
};

struct StageBlock {
  json row;
  std::string stageId;
  int status = 0;
  engine::NodePtr node;
  std::shared_ptr<engine::Sprite> picture;
  std::vector<std::shared_ptr<engine::Sprite>> stars;
  bool touchable = false;
};

class View : public sceneBase, public guide::GuideStage {
 public:
  RC_CLASS_NAME(chapter_stage_view);
  void onCreate() override;
  void onEnter() override;
  void buildPicture();
  void buildBlocks();
  void firstScrollPosition();
  void updateRewardUI();
  void recordScrollViewOffset();
  StageBlock* getBlockByStageid(const std::string& stageId);
  void consultGuide();
  void setFocus(StageBlock* block);
  // The touch handler of "m_bottom_layer" (design coordinates).
  bool onLayerTouch(int event, float x, float y);

  engine::NodePtr guideTarget(std::string_view target) override;
  void guideLock() override { m_moveLock = true; }
  void guideBoard(int row) override;
  void guideOther(const guide::GuideAction& action) override;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<engine::Layer> m_bottomLayer;
  std::shared_ptr<host::ScrollView> m_scroll;
  engine::NodePtr m_plates;  // the name plates' batch
  std::vector<StageBlock> m_blocks;
  StageBlock* m_focus = nullptr;
  std::vector<engine::NodePtr> m_chests;
  campaign::PlayerLine m_line;
  bool m_moveLock = false;
  float m_minOffset = 0;
  engine::Vec2 m_down;
  float m_downOffset = 0;
  bool m_dragging = false;
  bool m_touching = false;
};

class Control : public controlBase, public TaskController {
 public:
  RC_CLASS_NAME(chapter_stage_control);
  void onEnter() override;
  void destroy() override;
  void onHandle(const MsgKey& msg, const json& data) override;
  void checkAutoGo();
  void openProfile(const json& row);

  void acceptTask(int npc) override;
  void submitTask(int npc) override { acceptTask(npc); }
  void updateTaskInfo() override { campaign::showTaskTracker(*this); }
  void doAction(const json& action) override;

  // The chest status (0 ahead, 1 claimable, 2 claimed) of a reward id.
  int gerRewardStatus(const std::string& rewardId) const;

  Model& model() const { return static_cast<Model&>(*m_model); }
  View* view() const { return static_cast<View*>(m_view.get()); }
  bool m_autoGoDone = false;
};

ScreenFactory screenFactory();

}  // namespace game::ui::chapter_stage
