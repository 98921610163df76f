// The older member summary "game_formation.formation_summary_backup" (`formation_summary_model`,
// `_control`, `_view`), which no live screen opens: one line-up member {posIndex, openType}
// with its figure, header, five attributes, four skill slots ("skill0".."skill3"), chains, the
// four equipment and two soldier slots of its position and a bar of five buttons (level-up,
// step-up, one-key enhance, replace, one-key equip) in holders placed by whether the card can
// step up.
//
// It draws through the live summary's rules: the slot filling, the chain nodes, the figure, the
// step-up test, the spare-piece mark and the chain check are the live ones (game/formation/);
// the shared layout "ccb/ui_formation_summary_pop" carries both pops' members, and this pop
// hides the live one's and shows its own.
//
// The live pop-ups it opens answer the live name "game_formation.formation_summary" (the level-up
// and step-up pops' "showUI", the slot picker's "equipPutOn"/"equip_put_off", the slot action
// pop's "hideUI"/"replace_overview", the card picker's "close_msg"); the control stands in for
// that name, so the answers reach it while no live summary is open.
//
// The one-key enhance sends only when a piece is worn and the lowest next-level price over the
// six slots is at most the player's money; otherwise a tip, no quick buy. A position whose
// pieces all stand at their table's last level gets the live pop's highest-level tip.
// "close_msg" (after the card picker saved a replacement): opened from the town ("main_scene")
// the line-up is saved again and the pop closes after the save succeeded (a failure leaves it
// open); from the line-up tab ("formation_alignment_new") the tab hears "pop_msg_summary" and
// the pop closes at once; any other openType leaves the pop open.
//
// Tutorial: the step chain's rules of this view name run on entering, on "showUI" and on
// "equipPutOn"; its targets are the level-up and step-up buttons, equipment slot 1 and the close
// button.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/formation/formation_guide.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shared/game_util_chains.h"

namespace host {
class LayoutNode;
}

namespace game {
class GameData;
}

namespace game::ui::game_formation_formation_summary_backup {

inline constexpr const char* kViewName = "game_formation.formation_summary_backup";
inline constexpr const char* kLiveName = "game_formation.formation_summary";
inline constexpr int kTagClose = 99999;
inline constexpr int kFigureTag = 10;

// A button holder of the bar and its place as a fraction of the bar's width.
struct HolderPlace {
  std::string_view holder;
  float fraction;
};
// The shown holders left to right: with step-up one-key equip 0.15, level-up 0.325, step-up 0.5,
// one-key enhance 0.675, replace 0.85; without, one-key equip 0.2, level-up 0.4, one-key enhance
// 0.6, replace 0.8.
std::vector<HolderPlace> holderPlaces(bool canStepUp);

// What the one-key enhance does for a position's six-slot row.
enum class Enhance { noEquipment, atHighestLevel, send, tooLittleMoney };
Enhance oneKeyEnhance(const GameData& data, const nlohmann::json& slotRow, const nlohmann::json& levelUpTable,
                      double money);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(formation_summary_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  bool canStepUp(const std::string& cid) const;
  bool isHaveEquip(int pos) const;
  // The lowest next-level price of the position's pieces; nothing when none has one.
  std::optional<double> getMoney(int pos) const;
  void levelUpEquip(std::optional<int> pos, std::function<void(bool)> done);
  void equipAutoPutOn(std::optional<int> pos, std::function<void(bool)> done);
  // The six-slot row of a position (all empty when it has none).
  nlohmann::json slotRow(int pos) const;

  int m_posIndex = 0;
  std::string m_openType;
  nlohmann::json m_cardData;
  std::string card_id;
  OpenedChainMap opened_chain_tab_before;
  OpenedChainMap opened_chain_tab_after;

 private:
  void sendEquipRequest(const char* key, std::optional<int> pos, std::function<void(bool)> done);
};

class View : public popBase {
 public:
  RC_CLASS_NAME(formation_summary_view);
  void onCreate() override;
  void onEnter() override { checkGuide(); }
  void refreshUI(const std::string& cardId);
  void checkGuide();
  // These hide and show the layout only: the pop stays open and registered with its full-screen
  // touch layer claiming touches, so nothing under it is reached while a level-up pop is up.
  // Showing redraws.
  void hidePopView() override;
  void showPopView() override;

  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  void installTouches();
  void drawHeader(const std::string& cardId);
  void drawSkills(const nlohmann::json& detail);
  void drawSlots();
  void drawBar(const std::string& cardId);
  void touchEnded(bool soldiers, const nlohmann::json& row, engine::Vec2 world);
  Model* model() const;

  std::shared_ptr<game::formation::FormationGuide> m_guide;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(formation_summary_control);
  void onCreate() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  void refreshUI();

 private:
  void chainCheck();
  void enhanceAll();
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_formation_formation_summary_backup
