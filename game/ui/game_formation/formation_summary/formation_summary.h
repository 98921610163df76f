// The member summary "game_formation.formation_summary" (`formation_summary_model`,
// `_control`, `_view`): one line-up member {posIndex, openType}, its figure, header, five main
// attributes, four skill slots, up to six chains, and the equipment panel of its position: four
// equipment slots and two soldier slots.
//
// openType is a short tag, not a view name: "main_scene" (the town) or
// "formation_alignment_new" (the line-up tab); it decides what "close_msg" (sent by the
// position card picker after it changed this position) does: from the town the line-up is
// saved again before the summary closes, from the line-up tab the tab hears
// "pop_msg_summary".
//
// The panel: a filled slot opens the slot action pop, an empty one the slot picker (or the tip
// "当前无装备!!!" when nothing of that sort is owned). After every change of the position's
// equipment the summary redraws and announces chains that opened since its last check. The
// one-key enhance asks the server only when some piece can still rise and the cheapest next
// level over the six slots is affordable (else it opens the money quick buy); its effect plays
// only after a successful reply, a failure just redraws.
//
// Tutorial: the summary runs its step-chain rules (team 1) when it enters, on "showUI" and
// after a piece was put on ("equipPutOn", before the chain re-check); the chain's
// "levelup_btn", "stepup_btn", "equip_slot_1" and "close_btn" are its level-up and step-up
// buttons, its first equipment slot and its close button.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/formation/formation_guide.h"
#include "game/like_oo/screen_registry.h"
#include "game/shared/game_util_chains.h"

namespace host {
class LayoutNode;
class RichLabelTTF;
}  // namespace host

namespace game::ui::game_formation_formation_summary {

inline constexpr const char* kViewName = "game_formation.formation_summary";
inline constexpr int kTagClose = 99999;
inline constexpr int kSuitEffectTag = 321;
inline constexpr int kEnhanceEffectTag = 322;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(formation_summary_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  int m_posIndex = 0;
  std::string m_openType;
  json m_cardData;
  std::string card_id;
  OpenedChainMap opened_chain_tab_before;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(formation_summary_view);
  void onCreate() override;
  void onEnter() override { checkGuide(); }
  void refreshUI();
  void checkGuide();
  // The enhance flags of slots 1..4 set at the last redraw.
  const std::array<int, 4>& enhanceFlags() const { return isEquipMaxLevelTip; }
  // The six-slot row of the position.
  json slotRow() const;
  // Plays the one-key enhance effect on the slots flagged at the last redraw.
  void playEnhanceEffects();

  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  void installTouches();
  void drawHeader();
  void drawSlots();
  void drawButtons();
  void drawSuitEffect();
  void tapSlot(int slot);
  Model* model() const;

  std::array<int, 4> isEquipMaxLevelTip{};
  std::shared_ptr<game::formation::FormationGuide> m_guide;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(formation_summary_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void chainRecheck();
  void oneKeyEnhance();
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_formation_formation_summary
