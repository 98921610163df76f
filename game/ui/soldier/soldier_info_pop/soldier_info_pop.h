// The soldier detail pop "soldier.soldier_info_pop": one owned soldier (an equipment piece of
// sort 5 or 6) with its name in its quality colour, step, picture, refine degree gauge, the
// attribute its refine level adds (`QZ_ability` "<refine>_<level>", first entry, from level 2),
// its first two fixed attributes and the attributes its step-up chain unlocks (reached ones in
// colour, the others grey with their step). It sends no request: every redraw reads the record.
//
// Params {equip_id, index (5 or 6), pos (the wearer's TeamPosition or -1; the bag gives it),
// openType (the opener)}. 99999 closes and sends "showUI" to the opener; 1002 and 1003 open the
// step-up and refine pops and hide this one's layout until their "showUI"; "new_upgrade"
// redraws. 303 (replace) sends "replace_overview" {id, index, pos} to the formation summary with
// the wearer's position, taken from `equipInEquipPos` when the params carry none, closes and
// reports "showUI"; it is hidden when the bag opened the pop, where no formation summary is open
// to receive it.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::soldier_combin {
class refine_degree_node;
}

namespace game::ui::soldier_soldier_info_pop {

using json = nlohmann::json;

inline constexpr const char* kViewName = "soldier.soldier_info_pop";
inline constexpr const char* kLayout = "ccb/soldier/ui_soldier_info_pop";
inline constexpr const char* kUnlockRowLayout = "ccb/soldier/ui_soldier_info_sub_node1";
inline constexpr const char* kBagOpener = "game_pack_scene.pack_mozu";
inline constexpr const char* kSummary = "game_formation.formation_summary";
inline constexpr int kStepUpTag = 1002;
inline constexpr int kRefineTag = 1003;
inline constexpr int kReplaceTag = 303;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(game_soldier_info_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  // The wearer's TeamPosition: the `pos` param, else where the formation wears the piece; -1
  // when nobody wears it.
  int wearerPosition() const;

  std::string m_equipId;
  int m_index = 0;
  int m_posIndex = -1;
  bool m_hasPos = false;
  std::string m_openType;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(game_soldier_info_view);
  View();
  ~View() override;
  void onCreate() override;
  void onEnter() override { refresh(); }
  void refresh();
  void setShown(bool shown);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::unique_ptr<soldier_combin::refine_degree_node> m_gauge;

 private:
  void drawUnlockList(const json& record, const json& equipRow);
  void drawFixedAttrs(const json& equipRow);
  void drawRefineLine(const json& record, const json& equipRow);
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(game_soldier_info_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::soldier_soldier_info_pop
