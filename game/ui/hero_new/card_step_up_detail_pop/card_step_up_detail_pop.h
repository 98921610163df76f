// The step overview pop "hero_new.card_step_up_detail_pop" (`card_step_up_detail_pop_model`,
// `_control`, `_view`): the whole step path of an owned card's character {id}, one 85-point
// cell per step_show row by `sort` (as numbers, ascending, top first), each with the name in
// the stage's quality colour, "+step" from step 1, the star frame (the half logo at star 0),
// what the stage brings and the mark on every stage equal to the card's own (quality, star,
// step). Read-only: no request, nothing to the opener, no messages.
//
// What a stage brings is the first `change` entry: kind 1 a new skill (b 0) or a upgraded into
// b, kind 2 one or two raise lines "%s提升 %d%%" (one at mid-height, two at 80 % and 20 %);
// another kind shows none of the change elements, and a kind-2 list beyond two entries shows
// its first two. The list reuses its cells, so each fill sets every element's visibility.
//
// The layer `m_root_layer` sees every touch as it begins: inside `bg_sprite` it is claimed and
// does nothing, outside it closes the pop. The card preview's copy "unit_description.
// card_description.card_step_up_detail_pop" is this view with the path and the marked stage
// taken from a character_detail row: a view names them by `stageSource(id)`.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/previews/preview_rules.h"

namespace host {
class LayoutNode;
class TableView;
}  // namespace host

namespace game {
class AppContext;
}

namespace game::ui::hero_new_card_step_up_detail_pop {

inline constexpr float kCellHeight = 85;
inline constexpr const char* kLayout = "ccb/hero/ui_card_step_detail_pop.ccbi";
inline constexpr const char* kCellLayout = "ccb/hero/ui_card_step_detail_item.ccbi";
// The cell's layout is the only child of a list cell, under this tag.
inline constexpr int kCellItemTag = 1;

// The path of one character and the stage to mark.
struct StageSource {
  std::string characterId;
  previews::StageKey own;
};

// Fills a cell layout for a step_show row (see the top of the file).
void fillStepCell(AppContext& ctx, host::LayoutNode& cell, const json& row, const previews::StageKey& own);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(card_step_up_detail_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  std::string m_id;
  TablePtr m_stepShow, m_characterInfo, m_skillDetail;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(card_step_up_detail_pop_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_list;
  // The rows listed, in order (copies: the config table may be released meanwhile).
  std::vector<json> m_rows;
  StageSource m_source;

 protected:
  // The owned card's character and its own stage; nothing for a card not owned.
  virtual std::optional<StageSource> stageSource(const std::string& id);
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(card_step_up_detail_pop_control);
};

ScreenFactory screenFactory();

}  // namespace game::ui::hero_new_card_step_up_detail_pop
