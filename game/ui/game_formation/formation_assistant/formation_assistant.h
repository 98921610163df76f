// The assistants tab "game_formation.formation_assistant" (`formation_assistant_model`,
// `_control`, `_view`): the nine assistant positions, the panel of the position last tapped
// (its bonus, and whether it is activated or what activation costs), the total combat value
// and the chain list of every line-up member.
//
// Touches: a touch that stays within 30 px of its start is a tap on the position it began on;
// one that goes further drags the card of its start position, and dropping it on another
// position swaps the two entries (activation stays with the positions). Changes are stored at
// once and go to the server when the tab is left. Activation is sent at once, for any
// position that is not locked (the server judges level, cost and an earlier activation); with
// no position tapped the activate button sends nothing.
#pragma once
#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shared/game_util_chains.h"

namespace host {
class LayoutNode;
class SortNode;
}  // namespace host

namespace game::ui::game_formation_formation_assistant {

inline constexpr const char* kViewName = "game_formation.formation_assistant";
inline constexpr int kTagBack = 99999;
inline constexpr int kTagActivate = 20;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(formation_assistant_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  TablePtr m_assistantData;
  OpenedChainMap opened_chain_tab_before;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(formation_assistant_view);
  void onCreate() override;
  void onEnter() override;
  void refreshUi();
  void updateAssisActiveUI(int position);
  // The line-up members the chain list shows, in its order (lowest c_id first).
  std::vector<std::string> chainMembers() const;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::optional<int> m_selPos;

 private:
  bool onTouch(engine::TouchEvent e, engine::Vec2 world);
  void tapPosition(int p);
  void updateChainView();
  Model* model() const;

  std::optional<int> start_;
  engine::Vec2 startPoint_;
  bool moved_ = false;
  engine::NodePtr dragCopy_;  // the holder of the dragged figure
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(formation_assistant_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_formation_formation_assistant
