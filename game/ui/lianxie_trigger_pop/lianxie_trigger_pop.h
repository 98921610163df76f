// The chain trigger pop "lianxie_trigger_pop" (`lianxie_trigger_pop_model`, `_control`,
// `_view`): announces a chain that a formation change has opened. Parameters:
// `card_chain_table` (new card chain ids), `equip_chain_table` (c_id -> new equipment chain
// ids) and the callback `endFunc`.
//
// The chain effect "lianxie" plays at once; after 0.25 s the chain's name and its members'
// portraits and names show; 3 s later the pop calls `endFunc` and closes. These delays are
// plain engine delays, not scaled by the animation rhythm. Of several new chains the last one
// filled shows: every card chain in order, then every equipment chain, so an equipment chain
// wins. Every touch is swallowed and does nothing, so the pop cannot be closed early.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::lianxie_trigger_pop {

inline constexpr float kShowDelay = 0.25f;
inline constexpr float kCloseDelay = 3.0f;

// The horizontal centre of icon i (1-based) of n icons of width w in a parent of width W.
float iconX(float W, float w, int n, int i);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(lianxie_trigger_pop_model);
  void onCreate() override { getData(); }
  // The c_id of the card of that character in the line-up, or of the assistants' card of it.
  std::string getTeamCardCidByCharacterId(const std::string& characterId) const;
  // The equip config id of a worn piece of that family (the last one found).
  std::string getTeamEquipCidByEquipId(const std::string& equipId) const;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(lianxie_trigger_pop_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;
  // The chain now shown and its kind ("c" or "e").
  std::string m_shownChain, m_shownKind;

 protected:
  // Fills the chain nodes from the model's two tables: every card chain in order, then every
  // equipment chain, each writing the same nodes, so the last one stays. `chain_name` is set
  // through the text interface of both label kinds, so every view of the layout shares it.
  void fillChains();
  void fillCardChain(const std::string& id);
  void fillEquipChain(const std::string& cid, const std::string& id);
  void hideGroups();
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(lianxie_trigger_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::lianxie_trigger_pop
