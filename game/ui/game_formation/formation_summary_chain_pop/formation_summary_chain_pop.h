// The chain and skill list pop "game_formation.formation_summary_chain_pop"
// (`summary_chain_pop_model`, `_control`, `_view`): for one owned card {card_id}, every chain
// of its character with its met state, its four skill slots and its leader skill. Read-only:
// a touch that begins outside the panel closes it (and goes on below).
//
// A view names where its rows come from by `source(id)`: the card preview's copy
// "unit_description.card_description.formation_summary_chain_pop" is this view over a
// character_detail id, with no card, so every chain shows closed.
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
class TableView;
}  // namespace host

namespace game::ui::game_formation_formation_summary_chain_pop {

// What the pop shows: the kind's character_detail and character_info rows, and the card whose
// line-up decides the chains' met state (empty: no card, every chain closed).
struct ChainSource {
  json detail;
  json info;
  std::string cardId;
};

class Model : public dataBase {
 public:
  RC_CLASS_NAME(summary_chain_pop_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(summary_chain_pop_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_skills;

 protected:
  // The owned card's rows; nothing for a card not owned.
  virtual std::optional<ChainSource> source(const std::string& id);

 private:
  void fillChains(const ChainSource& source);
  void fillSkills(const json& detail);
  void fillLeaderSkill(const json& detail);
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(summary_chain_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_formation_formation_summary_chain_pop
