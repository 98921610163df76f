// The older assistants screen "game_formation.formation_assistant_backup" (`formation_assistant_
// model`, `_control`, `_view`), which no live screen opens: the nine assistant slots (locked with
// the level that opens them, open and empty, or a card's idle figure), the battle team's total
// combat value and the chain list of every line-up card in position order. It has no slot
// activation: the shared layout's activation panel stays hidden.
//
// Touches on the slot area: a touch that stays within 30 points of its start is a tap on the slot
// it began on (a locked slot: the tip "当前助威位置尚未开启!"; an open one opens the assistant
// picker); one that goes further drags the card of its start slot, and dropping it on another
// slot swaps the two entries in the stored list and redraws the two figures (the combat value and
// the chains wait for the next refresh). A drag from an empty or locked slot, or one that ends
// on no slot, changes nothing; a drop onto or from a locked slot is refused with the tip.
//
// The picker answers "pop_msg_alignmentpop" to the live name "game_formation.formation_assistant";
// the control stands in for it, re-reads the list, redraws and announces newly opened chains.
// The close button saves the list (its "0"s sent as "-1", the stored list keeps them); after a
// saved reply the root screen hears "callback_to_goback", which takes the formation back; a
// reply without data, or a failure (after the request layer's alert), shows
// "当前网络不稳定,请稍后再试~" and the screen stays open with its changes.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "game/game_data.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shared/game_util_chains.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_formation_formation_assistant_backup {

inline constexpr const char* kViewName = "game_formation.formation_assistant_backup";
inline constexpr const char* kLiveName = "game_formation.formation_assistant";
inline constexpr int kTagClose = 99999;
inline constexpr int kFigureTag = 30;
inline constexpr int kDragTag = 20;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(formation_assistant_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  // Takes the assistant list from the store again.
  void getCardData();
  // The card in an assistant slot with its character_detail row; empty for a slot without one.
  CardEntry getTeamCardDataByPos(int slot) const;
  // Swaps two entries of the stored assistant list.
  void exchangeAssistantDataByTwoPos(int a, int b);
  // The ids of the cards standing in the line-up, in position order.
  std::vector<std::string> getTeamCardIdTable() const;

  TablePtr m_assistantData;
  OpenedChainMap opened_chain_tab_before;
  OpenedChainMap opened_chain_tab_after;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(formation_assistant_view);
  void onCreate() override;
  void onEnter() override;
  // Slots, combat value, chain list.
  void refreshUi();

  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  void drawSlots();
  void drawSlot(int slot);
  bool onTouch(engine::TouchEvent e, engine::Vec2 world);
  void drop(int slot);
  Model* model() const;

  std::optional<int> origin_;
  engine::Vec2 startPoint_;
  bool dragging_ = false;
  engine::NodePtr dragImage_;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(formation_assistant_control);
  void onCreate() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_formation_formation_assistant_backup
