// The official tab "worldwar/worldrank/officialrank" of the nation-war rankings. Its model asks
// `get_arena_rank` (full loading pop; a failure opens nothing): the rows are its `top`.
//
// The player panel: name, "Lv.<level>", the arena rank; with a post (`rank` above 0) its title
// and the first two salary amounts of its `dynasty_official` row (the second element of each
// `daily_reward` entry); the player's portrait. The list shows six rows at a time, upper rows
// above lower ones (z 100 - index) so that an open detail overlaps the rows below; a row's
// button opens its detail (the amounts of post 1's salary, the third elements) and a touch
// that begins anywhere on the tab closes it first; a row built again at the remembered place
// shows its detail open.
//
// More rows: a pull past the end while exactly 20 rows are held asks `get_arena_rank` again
// (silently, once at a time) and appends its `top`, then the list and the panel are rebuilt.
// Tags: 10 nothing; 11 claims the salary silently (floating tips, "refreshUI" to the root); 12
// opens the arena "game_pvp_scene".
#pragma once
#include <map>
#include <memory>
#include <optional>

#include "engine/core/layer.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class TableView;
}  // namespace host

namespace game::ui::worldwar_worldrank_officialrank {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(officialrank_model);
  void onCreate() override;
  void onEnter() override;
  json m_rows = json::array();
  json m_arenaRank;
  json m_rank;
  std::optional<int> m_openDetail;  // 0-based row whose detail is open
  int m_touched = -1;               // the row last touched
  bool m_asking = false;
  bool m_claiming = false;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(officialrank_view);
  void onCreate() override;
  void onDestroy() override;
  void drawPanel();
  void reloadList();
  // Opens the detail of a row (closing any other).
  void openDetail(int index);
  void closeDetail();
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_list;
  std::shared_ptr<engine::Layer> m_touchLayer;
  // The row layouts built, by index (a cell built again replaces its entry).
  std::map<int, std::weak_ptr<host::LayoutNode>> m_rowNodes;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(officialrank_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
  void requestMore();
};

ScreenFactory screenFactory();

}  // namespace game::ui::worldwar_worldrank_officialrank
