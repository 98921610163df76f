// The assistant card picker "game_formation.formation_assistant_select_pop"
// (`formation_assistant_select_pop_model`, `_control`, `_view`): the card of one assistant
// position {posIndex}. Cell 0 empties the position, a card cell puts that card there unless
// its character already stands among the assistants or in the line-up. The choice is written
// into the stored assistant list, the assistants tab hears "pop_msg_alignmentpop", and the
// picker closes; it sends no request (the list goes out when the assistants tab is left).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}
namespace game {
class Gallery;
}

namespace game::ui::game_formation_formation_assistant_select_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(formation_assistant_select_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  int posIndex = 0;
  TablePtr m_tempAssistantData, m_tempTeamData;
  std::optional<std::string> m_selCardId;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(formation_assistant_select_pop_view);
  void onCreate() override;
  void refreshUi();

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<Gallery> m_gallery;
  int m_page = 0;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(formation_assistant_select_pop_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_formation_formation_assistant_select_pop
