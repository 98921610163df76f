// The chapter map "chapter": a strip of chapter cards of the player's faction (a snapping card
// scroll view over "content_node"), the world star count and reward button, the player line,
// the quest tracker and the tutorial pointers. Tapping a card enters that chapter's stage map
// "chapter.stage" when it is reached and the player's level allows it.
//
// The model takes the campaign record from the cache; only without one does it request
// "chapter_info" {request_chapter 0} (full loading pop) and cache the decoded data under
// "mapinfo". A reply without `map_info` is a failure: the map does not open and the screen
// before stays. Params: nothing, or a `task_action` list [kind, chapter id, stage id], which the
// first `checkAutoGo` (after the opening animation's "move_up") carries out and drops.
//
// Messages: 99999 back; 1000 the world reward pop; 1001 the formation; 1002 a "coming soon" tip;
// 2000 {stageCfg, stage_id, task_action} enter a chapter; "refreshUserInfo"; "task_click";
// "refreshRewardBtn".
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/campaign/campaign_rules.h"
#include "game/campaign/campaign_screens.h"
#include "game/guide/guide_chain.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/task/task_controller.h"

namespace host {
class LayoutNode;
class SnapScrollView;
}

namespace game::ui::chapter {

using json = nlohmann::json;

inline constexpr const char* kLayout = "ccb/ui_chapter_scene.ccbi";
inline constexpr const char* kCardSheet = "chapter_scene/chapter_block1.plist";
inline constexpr float kCardWidth = 300;
// The height of a card's title within the card: above the band of its name (at 60).
inline constexpr float kTitleY = 104;
inline constexpr int kEnterChapter = 2000;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(chapter_model);
  void onCreate() override;
  // 1, 2 or 3 (campaign::chapterStatus) against the shared record.
  int getChapterStatus(const std::string& chapterId) const;
  campaign::WorldProgress getWorldData() const;
  // The faction's chapter ids in order, computed once.
  const std::vector<std::string>& getCfgKeys();
  const json& record() const;

 private:
  std::vector<std::string> keys_;
  bool keysMade_ = false;
};

class View : public sceneBase, public guide::GuideStage {
 public:
  RC_CLASS_NAME(chapter_view);
  void onCreate() override;
  void onEnter() override;
  void buildStrip();
  void judgeRewardButton();
  void consultGuide();

  // GuideStage
  engine::NodePtr guideTarget(std::string_view target) override;
  std::optional<engine::Rect> guideRect(std::string_view target) override;
  void guideLock() override { m_moveLock = true; }

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::SnapScrollView> m_strip;
  campaign::PlayerLine m_line;
  bool m_moveLock = false;
};

class Control : public controlBase, public TaskController {
 public:
  RC_CLASS_NAME(chapter_control);
  void onEnter() override;
  void destroy() override;
  void onHandle(const MsgKey& msg, const json& data) override;

  void enterChapter(const json& data);
  void checkAutoGo();

  // TaskController
  void acceptTask(int npc) override;
  void submitTask(int npc) override { acceptTask(npc); }
  void updateTaskInfo() override { campaign::showTaskTracker(*this); }
  void doAction(const json& action) override;

  Model& model() const { return static_cast<Model&>(*m_model); }
  View* view() const { return static_cast<View*>(m_view.get()); }
  bool m_autoGoDone = false;
};

ScreenFactory screenFactory();

}  // namespace game::ui::chapter
