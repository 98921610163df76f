// The attribute pop "hero_new.hero_property2nd_pop" (`hero_property2nd_pop_model`, `_control`,
// `_view`): all fifteen attributes of one owned card {card_id}, as `getCardAttrsById` gives
// them with every bonus. Read-only: it sends no request and answers nothing to its opener.
//
// The fifteen labels are filled once when the view enters, each value floored toward minus
// infinity, nine of the secondary ones followed directly by "%", `hp_recovery` without it. The
// full-screen layer `m_root_view` claims every touch as it begins; one that begins outside the
// panel `node_total_property` sends "back", which closes the pop.
//
// The model and the control serve any view of this layout: a view names where its values come
// from by `values(id)`. The card preview's copy "unit_description.card_description.
// hero_property2nd_pop" is this view reading a character_detail row instead of an owned card.
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shared/game_data_util.h"

namespace host {
class LayoutNode;
}

namespace game::ui::hero_new_hero_property2nd_pop {

inline constexpr const char* kLayout = "ccb/ui_card_total_detail_new.ccbi";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(hero_property2nd_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  std::string card_id;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(hero_property2nd_pop_view);
  void onCreate() override;
  void onEnter() override;
  // Fills the fifteen labels from values(id).
  void refreshUI(const std::string& cardId);

  std::shared_ptr<host::LayoutNode> m_layout;

 protected:
  // The attributes shown for the id: the owned card's final ones.
  virtual AttrTable values(const std::string& cardId);

 private:
  void refreshBaseProperty(const AttrTable& attrs);
  void refreshExtensionalProperty(const AttrTable& attrs);
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(hero_property2nd_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::hero_new_hero_property2nd_pop
