// The old equipment scene "equip" (`equip_main_model`, `_control`, `_view`): one owned piece
// {equip_id, openType} with its image, name, type, step, level, star and up to four attribute
// rows, and under a tab bar one of three tab nodes: the suit tab (200, equip_description), the
// enhance tab (201, equip_enhance) and the step-up tab (202, equip_step_up). An `openType`
// other than "equip_levelup" or "equip_stepup" ("equip_detail" or anything else) opens tab 200.
//
// Rows: the piece's abilities take rows by their count (one ability: row 2), each value the
// whole part of the server's `attr_abilitys` (game/equipment/older_screens_rules.h); the gains
// follow the tab: none on 200, the next level's on 201 ("+0" at the player's level), the next
// step's on 202 ("+0" at the top step).
//
// Requests: the model sends `equip_level_up` {equip_id, to_max} and `equip_step_up` {master,
// material} for the tabs, with the small loading pop and no callback on failure. A success
// redraws the tab and the rows at once and queues the success effect ("anim_shengji" or
// "anim_gacha_jinjie" twice), which therefore plays a tick later. The header (image, name,
// type) is drawn only on entering.
//
// Answers: the step-up tab's picker reports to the live "equip_new.equip_step_up"; this scene
// stands in for that name while no such screen is open, and puts the picked piece in the slot.
// "NoEquipSuit" (the suit tab's 0 for a piece without a suit) disables nothing: the scene names
// no button for it. "back" (99999) goes back.
//
// `equip_base_node` is the tab-node base these tabs (and the earlier scene "equip_old") share:
// the layout "ccb/ui_equip_function_<index>.ccbi" with the callback "funcBtnPressed", tagged
// index + 300 in its parent.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/equipment/older_screens_rules.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/old_screens/tab_node.h"

namespace host {
class LayoutNode;
}
namespace game {
class VQTabBar;
}

namespace game::ui::equip {

inline constexpr const char* kViewName = "equip";
inline constexpr const char* kLiveStepUp = "equip_new.equip_step_up";
inline constexpr int kTagBack = 99999;
inline constexpr int kTabSuit = 200;
inline constexpr int kTabEnhance = 201;
inline constexpr int kTabStepUp = 202;
inline constexpr int kRows = 4;

// The scene's model, also read by the tab nodes (through the control) of both older scenes.
class Model : public dataBase {
 public:
  RC_CLASS_NAME(equip_main_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  // "equip_level_up" {equip_id, to_max "0" or "1"}; nothing without an id.
  void levelUpEquip(const std::string& id, int toMax = 0);
  // "equip_step_up" {master, material}; nothing unless both are given.
  void stepupEquip(const std::string& master, const std::string& material);
  // price(L) of the piece's quality: the row of level L; nothing without a row or field.
  std::optional<double> price(double level, double quality) const;
  // The piece's id: the parameter, else the first owned piece.
  std::string pieceId() const;

  ScreenParamsPtr params;
  std::string m_openType;
  TablePtr equipData, equipInfo, equipSuit, equip_step_up, euqipLevelUp, chain;
  // Whether a success also queues the effect message ("equip" does, "equip_old" does not).
  bool m_playsEffects = true;

 private:
  void send(const std::string& key, json query, std::string kind);
};

// The view of either older scene, as the model's replies redraw it: "equipLevelUp",
// "equipStepUp", "selectEquip" (data {equipId}) and "NoEquipSuit".
class RefreshesByReply {
 public:
  virtual ~RefreshesByReply() = default;
  virtual void refreshViewByNetData(std::string_view kind, const json& data = nullptr) = 0;
};

// The tab-node base: index 1 suit, 2 enhance, 3 step-up. Both older scenes load the nodes
// plain. `folderVariant` makes a node the earlier folder's own version of it, which no scene
// loads: six part slots and bonus lines on the suit tab, tips in place of the quick buy and six
// gain rows on the enhance tab, the item panel, six gain rows and always the first candidate on
// the step-up tab (each node's header says what differs).
class equip_base_node : public TabNode {
 public:
  equip_base_node(std::weak_ptr<controlBase> control, int index, bool folderVariant = false)
      : TabNode(std::move(control), index), m_folderVariant(folderVariant) {}
  // The scene's model, or nothing once the control is gone.
  Model* model() const;
  bool folderVariant() const { return m_folderVariant; }

 protected:
  TabNodeLayout layout() const override;

 private:
  bool m_folderVariant;
};

class View : public sceneBase, public RefreshesByReply {
 public:
  RC_CLASS_NAME(equip_main_view);
  View();
  ~View() override;
  void onCreate() override;
  void onEnter() override;
  void destroy() override;

  void switchTab(int tab);
  void refreshEquipDetail(equipment::older::RowsMode mode);
  void refreshViewByNetData(std::string_view kind, const json& data = nullptr) override;
  void playLevelUpEffect();
  void playStepUpEffect();

  std::string m_equid;
  int curBtntag = kTabSuit;
  std::array<std::shared_ptr<equip_base_node>, 3> m_right_nodes{};
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<VQTabBar> m_tabBar;

 private:
  Model* model() const;
  void drawHeader();
  std::shared_ptr<equip_base_node> nodeOf(int tab) const;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(equip_main_control);
  void onCreate() override;
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

// One row of the earlier panels (the scene "equip_old"'s attributes, the folder variants' gain
// rows): the row's children give way to a name label right-aligned at 0.35 of its width (tag 1)
// and a value label from its middle (tag 2), both "font/comm_literal.fnt" at 0.7; the row shows.
void fillNameValueRow(const engine::NodePtr& row, std::string_view name, std::string_view value);

// The three tab nodes, made for a scene's control (shared with "equip_old"); with
// `folderVariant` the earlier folder's versions of them.
std::array<std::shared_ptr<equip_base_node>, 3> makeTabNodes(const std::shared_ptr<controlBase>& control,
                                                             bool folderVariant = false);

}  // namespace game::ui::equip
