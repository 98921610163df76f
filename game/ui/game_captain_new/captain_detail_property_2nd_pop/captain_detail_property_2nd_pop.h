// The captain's second attributes "game_captain_new.captain_detail_property_2nd_pop"
// {c_id}: the ten secondary attributes of the captain's character_detail row (nine as a
// percentage with a bar, hp_recovery as a plain number) above the captain's chains, all unmet
// since a captain config id is no owned card. The scroll starts on the attribute block. A touch
// that begins outside `property_2nd_node` closes the pop; one inside reaches the scroll view.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_captain_new_captain_detail_property_2nd_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(captain_detail_property_2nd_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  json m_leader_cid;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(captain_detail_property_2nd_pop_view);
  void onCreate() override;
  // The scroll content's height: the chains plus the attribute block.
  float contentHeight() const { return m_contentHeight; }
  int chainCount() const { return m_chains; }
  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  float m_contentHeight = 0;
  int m_chains = 0;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(captain_detail_property_2nd_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_captain_new_captain_detail_property_2nd_pop
