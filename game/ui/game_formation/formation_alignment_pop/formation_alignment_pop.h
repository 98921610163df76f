// The position card picker "game_formation.formation_alignment_pop"
// (`game_formation_alignment_pop_model`, `_control`, `_view`): chooses the card of one line-up
// position {posIndex, openType}. Cell 0 removes the position's card, a card cell places that
// card unless its character already serves in the line-up or among the assistants. After a
// change it tells the line-up tab ("pop_msg_alignmentpop"), saves the line-up and, once the
// save succeeded, closes (and, opened from the member summary, tells it "close_msg").
//
// A removal leaves the position's equipment row to the server: the saved reply clears it, so a
// save that fails never shows pieces unworn that the server still has worn. The removal itself
// stays in the stored list and goes out with the next save.
//
// Tutorial: once the grid is built the picker runs its step-chain rules (team 1); "marked_card"
// is the cell of the second card and "second_marked_card" that of the third, each only when
// that cell holds a card.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/formation/formation_guide.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}
namespace game {
class Gallery;
}

namespace game::ui::game_formation_formation_alignment_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(game_formation_alignment_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  int posIndex = 0;
  std::string m_openType;
  TablePtr m_tempTeamData, m_tempAssistantData;
  std::optional<std::string> m_selCardId;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(game_formation_alignment_pop_view);
  void onCreate() override;
  void refreshUi();
  void checkGuide();

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<Gallery> m_gallery;
  int m_page = 0;

 private:
  // The cell the tutorial names ("marked_card" the second card, "second_marked_card" the
  // third), when it holds a card.
  engine::NodePtr markedCell(std::string_view target) const;
  std::shared_ptr<game::formation::FormationGuide> m_guide;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(game_formation_alignment_pop_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void clickedResponseBySummary();
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_formation_formation_alignment_pop
