// The arena ranking "game_pvp_scene.rank_scene", a pop-up over the arena opened without
// parameters. The model asks `arena_top` {page 0} (full loading pop; a failure opens nothing);
// the rows then come in pages of 20 when the player pulls past the end of the list while the
// rows are a multiple of 20 (0 included), each later page asked silently, one at a time
// (game/arena/arena_rules.h RankPager): a reply is appended once, to the page it asked for, the
// list reloads with the first new rows coming into view at the bottom, and a failed page is
// asked again at the next pull.
//
// Layout "ccb/ui_pvp_rank.ccbi": the list in "reward_node" (rows 140 high of
// `createRankListItem`, sheet "pvp/pvp.plist"), "onMainBtnClick" closes. A tapped row sends
// "user_info" {uid}: `user_info` with the small loading pop, whose data open the line-up pop
// "main_rank_scene/main_rank_info" {data}.
#pragma once
#include <memory>

#include "game/arena/arena_rules.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class TableView;
}  // namespace host

namespace game::ui::game_pvp_scene_rank_scene {

inline constexpr const char* kViewName = "game_pvp_scene.rank_scene";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(pvp_rank_model);
  void onCreate() override;
  void onEnter() override;
  game::arena::RankPager m_pager;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(pvp_rank_view);
  void onCreate() override;
  // Reloads after a page came in: the first of the `added` rows shows at the bottom.
  void appended(int added);
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_list;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(pvp_rank_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
  // The pull past the end: asks the next page unless one is on the way.
  void requestNextPage();
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_pvp_scene_rank_scene
