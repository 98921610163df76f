// The difficulty screen of a daily activity, "game_activity/game_activity_second_new_new", a full
// screen opened with {key = activity id}: today's chapter (game/activity/daily_activity.h), its
// difficulties side by side with their level gates, energy costs, boss animations and rewards,
// the attempts left, and the extra attempts sold for diamonds.
//
// The model asks `active_index` {chapter} (full loading pop; no chapter: nothing is sent and
// no screen opens). Its data is the shared "activity_data" record: stored in the cache under
// that key as the very table the model holds, so the battle's merge and a purchase patch what
// this screen shows; rebuilt from the back stack (after a battle) it shows the battle's counts
// without a request. At each build today's chapter is worked out again (the reply may move the
// server clock) and every entry's `tag` becomes 1.
//
// Messages: "back" (tag 99999) clears the "active_show" red dots and goes back with reload;
// "buy" (tag 5) runs the purchase check and opens the buy pop; "cellBtnClick" 600 + n the
// challenge of difficulty n (a battle of type 2, or the energy quick buy); 11 to 13 {n} the
// description of difficulty n's reward 1 to 3; "buy_success" and "quick_buy_callback" redraw the
// attempts and reload the list keeping its offset.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class TableView;
}

namespace game::ui::game_activity_game_activity_second_new_new {

inline constexpr int kTagBack = 99999;
inline constexpr int kTagAdd = 5;
inline constexpr int kChallengeBase = 600;
inline constexpr int kCellWidth = 400;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(activitySecondModel);
  void onCreate() override;
  void onEnter() override;

  // Today's chapter from the activity's config and the server clock.
  std::optional<std::string> todayChapter();
  // Config rows (null when absent).
  const json& activeRow() const;
  const json& chapterRow() const;
  const json& detailRow(const std::string& id) const;
  double attemptsLeft() const;

  std::string m_key;
  std::string m_chapter;
  std::vector<std::string> m_details;
  TablePtr m_active, m_chapters, m_detailTable;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(activitySecondControl);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }

 private:
  void challenge(int n);
  void buy();
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(activitySecondView);
  void onCreate() override;
  // The attempts left and the add icon.
  void updateShengYuCounts();
  // Reloads every cell, keeping the list's offset.
  void refreshListView();
  void fillCell(host::LayoutNode& cell, int n);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_list;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_activity_game_activity_second_new_new
