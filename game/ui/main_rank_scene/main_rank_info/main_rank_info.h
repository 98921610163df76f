// The line-up pop "main_rank_scene/main_rank_info" {data = a `user_info` reply's data part}:
// another player's portrait and name, the nine positions of their line-up (page 1) or of their
// assistants (page 2) with each card's head icon in its quality frame, "Lv." and name, and the
// attributes of the chosen card. It sends no request; the player's data are only looked up: an
// `img` selects a frame of "head_icon/head_icon.plist" (a missing frame shows no icon), the
// portrait is the `role_head_icon` row of `user.head_icon`, and a card id absent from `cards`
// shows nothing.
//
// Layout "ccb/ui_main_rank_info.ccbi", every button on "onMainBtnClick" by tag: 99999 closes,
// 1001 the line-up page, 1002 the assistants page, 101 to 109 choose position tag − 100 of the
// page shown. Showing a page clears the nine positions, fills those holding a card and chooses
// the first of them; with none, the selection frames hide and the attribute labels keep what
// they showed. Choosing a locked or empty position leaves the previous frame and attributes.
// "title_node" shows on the line-up page only; the page shown has its button highlighted,
// disabled and drawn above the other.
#pragma once
#include <memory>
#include <optional>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::main_rank_scene_main_rank_info {

inline constexpr const char* kViewName = "main_rank_scene/main_rank_info";
inline constexpr int kClose = 99999;
inline constexpr int kLineupPage = 1001;
inline constexpr int kAssistantPage = 1002;
inline constexpr int kFirstPosition = 101;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(main_rank_info_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(main_rank_info_view);
  void onCreate() override;
  void onEnter() override;

  // Page 1 (line-up) or 2 (assistants).
  void showPage(int page);
  // Position 1 to 9 of the page shown.
  void choosePosition(int position);

  const nlohmann::json& playerData() const;
  const nlohmann::json& pageList() const;

  std::shared_ptr<host::LayoutNode> m_layout;
  int m_page = 1;
  std::optional<int> m_current;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(main_rank_info_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::main_rank_scene_main_rank_info
