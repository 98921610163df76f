// The piece sources pop "game_heti_scene/heti_pops/get_bub" (`get_bub_model`, `_control`,
// `_view`) {bub_data = [type, item id, needed], combiner_id}: the piece (icon, name, story,
// owned / needed) and the campaign stages that drop it, from the `item_road` rows that list it
// (rows in ascending key order, each row's sources in order).
//
// The campaign progress is the cached "mapinfo", or "chapter_info" {request_chapter = 0} asked
// for under the full loading pop and cached before the pop is built (a failure leaves the pop
// unbuilt). A chapter is open when the record's `map_info` holds it: its icon is in colour and
// its go button opens "chapter" with the source [2, chapter, stage]; a closed chapter is grey
// and its go shows "章节未开启". Sources of other kinds do nothing. 99999 closes.
#pragma once
#include <string>

#include "game/combiners/combiner_screen_support.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class TableView;
}

namespace game::ui::game_heti_scene_heti_pops_get_bub {

inline constexpr const char* kLayout = "ccb/hetitorvane/ui_hetitorvane_getbub_pop";
inline constexpr const char* kCellLayout = "ccb/hetitorvane/ui_hetitorvane_getbub_item";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(get_bub_model);
  void onCreate() override;
  void onEnter() override;
  bool chapterOpen(const nlohmann::json& chapter) const;
  nlohmann::json m_bub_data;
  std::string m_combiner_id;
  nlohmann::json sources = nlohmann::json::array();
};

class View : public popBase {
 public:
  RC_CLASS_NAME(get_bub_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
  const std::shared_ptr<host::TableView>& grid() const { return m_grid; }

 private:
  std::shared_ptr<host::TableView> m_grid;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(get_bub_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_heti_scene_heti_pops_get_bub
