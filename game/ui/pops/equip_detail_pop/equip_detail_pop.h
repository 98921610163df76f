// The equipment detail pop "pops.equip_detail_pop" (`equip_detail_pop_model`, `_control`,
// `_view`): one part of a suit, opened by the suit tabs with {id = the owned piece looked at,
// equip_id = the part's family, equipId = the part's kind}. It shows the part's picture (scale
// 0.4), its name in the quality colour, its type, the quality frame (`quality_bg`), up to two
// base rows and two extra rows.
//
// Base row i: the pop's own name of ability i's index and base + (L - 1) x growth as "%+d", L
// the level of the piece `id` (the part at the level of the piece being looked at). Extra row
// i: the entry's name and value as "%+d". The pop is modal and only its button 99999 closes it;
// it reports nothing.
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::pops_equip_detail_pop {

inline constexpr const char* kViewName = "pops.equip_detail_pop";
inline constexpr int kTagClose = 99999;
inline constexpr int kRows = 2;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(equip_detail_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  std::string id, equip_id, equipId;
  TablePtr equipInfo, equipConfig, equipSuit;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(equip_detail_pop_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(equip_detail_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_equip_detail_pop
