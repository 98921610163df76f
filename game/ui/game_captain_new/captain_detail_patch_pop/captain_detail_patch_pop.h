// The captain fragment pop "game_captain_new.captain_detail_patch_pop": a placeholder the detail
// screen opens on "open_captain_patch_pop" (no button sends it). It has no layout of its own:
// a dim layer with an empty title, text and list area, which its refresh operations would
// fill; none runs on opening. A touch anywhere closes it.
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace engine {
class LabelTTF;
}

namespace game::ui::game_captain_new_captain_detail_patch_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(captain_detail_patch_pop_model);
  void onCreate() override { getData(); }
  std::string title;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(captain_detail_patch_pop_view);
  void onCreate() override;
  void refreshTitle(const std::string& text);
  void refreshContentDetail(const std::string& text);
  void refreshUi();
  void refreshTableView();

  std::shared_ptr<engine::LabelTTF> m_title_label, m_content_detail;
  engine::NodePtr m_flag_node, list_view_node;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(captain_detail_patch_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_captain_new_captain_detail_patch_pop
