/*
 * Lists battle-master rows for one line-up position and greys those not yet reached. The model
 * works out the reached rows, the row ids to list and the card's own quality, star and step; the
 * view copies these into the cell builder when it is created, so the model has to be filled before
 * that. The view does not follow later changes of the model. A touch outside the panel posts
 * "back", which the control answers by closing.
 */
#include "game/ui/game_formation/formation_summary_equip_master_pop/formation_summary_equip_master_pop.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "game/context.h"
#include "game/formation/formation_rules.h"
#include "game/formation/formation_screen_support.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/table_view.h"

namespace game::ui::game_formation_formation_summary_equip_master_pop {

namespace f = game::formation;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::toNumber;
using game_config::HERO_QUALITY_COLOR_TABLE;

namespace {
// A value that cannot be read as a number counts as 0, which the cells below treat as "no star" or
// "no step".
double num(const json& v) { return toNumber(v).value_or(0); }
}  // namespace

void Model::onEnter() {
  if (m_params) m_pos = engine::loose::wholeInt(num(m_params->get("pos")));
  AppContext& cx = ctx();
  if (!cx.game_data || !cx.game_data_util) return;
  // An empty position or a card without a detail row leaves m_cardTriple unset, so no row gets the
  // marker; the list itself is still built.
  if (CardEntry c = cx.game_data->getCardDataById(f::entryAt(*cx.game_data->getTeamData(), m_pos)); c && c.detail) {
    m_cardTriple = std::array<double, 3>{num(field(*c.detail, "quality")), num(field(*c.detail, "star")),
                                         num(field(*c.detail, "step"))};
  }
  // This call takes the position counted from zero and as text, while m_pos counts from one for
  // entryAt: position 3 is asked for as "2".
  m_reached = cx.game_data_util->getEquipBattleMasterAcheivementByPos(std::to_string(m_pos - 1));
  m_ids = f::battleMasterListIds(*cx.config.getConfigTable("equip_battle_master"), m_reached);
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_formation_equip_master_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  consumeTouch(false);
  auto* m = dynamic_cast<Model*>(control()->m_model.get());
  // The touch handler is installed before the checks for the model and the holder, so the pop can
  // still be closed by touch when no list can be built.
  if (auto layer = m_layout->getLayer("m_root_layer")) {
    std::weak_ptr<viewBase> weak = weak_from_this();
    std::weak_ptr<host::LayoutNode> weakLayout = m_layout;
    layer->registerScriptTouchHandler(guarded("master pop touch",
                                              [weak, weakLayout](engine::TouchEvent e, float x, float y) {
                                                auto self = weak.lock();
                                                auto layout = weakLayout.lock();
                                                if (!self || !layout || e != engine::TouchEvent::Began) return false;
                                                if (f::nodeHolds(layout->getMember("node_total_property"), {x, y})) return true;
                                                self->updateMsg("back");
                                                return false;
                                              }),
                                      false, 1, true);
    layer->setTouchEnabled(true);
  }
  auto holder = m_layout->getMember("list_view_node");
  AppContext* cx = &ctx();
  if (!m || !holder || !cx->table_view_helper) return;
  // Copies, not references into the model, because the cell builder keeps them for as long as the
  // list lives.
  const std::vector<std::string> ids = m->m_ids;
  const json reached = m->m_reached;
  const auto triple = m->m_cardTriple;
  GridListParams p;
  p.viewSize = holder->getContentSize();
  p.row = 6;
  p.column = 1;
  p.totalItem = static_cast<int>(ids.size());
  p.direction = host::ScrollViewDirection::Vertical;
  p.touchPriority = 1;
  p.itemOnClick = [](std::string_view, int, const host::TableViewCellPtr&) {};
  p.newCell = [cx, ids, reached, triple](host::TableView& view, int i) -> host::TableViewCellPtr {
    host::TableViewCellPtr cell = view.dequeueCell();
    if (!cell) cell = host::TableViewCell::create();
    cell->removeAllChildren();
    // Each request loads a new cell layout, so grey colours or hidden nodes from a former row
    // never carry over to the next one.
    auto layout = host::LayoutNode::create("ccb/ui_formation_equip_master_cell.ccbi");
    if (!layout || i < 0 || i >= static_cast<int>(ids.size())) return cell;
    cell->addChild(layout);
    const json& row = field(*cx->config.getConfigTable("equip_battle_master"), ids[i]);
    const double quality = num(field(row, "quality")), star = num(field(row, "star")), step = num(field(row, "step"));
    const auto* qrow = HERO_QUALITY_COLOR_TABLE.find(engine::loose::wholeNumber(quality));
    auto qlabel = layout->getLabelTTF("quality_label");
    auto starNode = layout->getMember("star_node");
    auto starSprite = layout->getSprite("sprite_star");
    auto stepLabel = layout->getLabelTTF("step_label");
    auto propName = layout->getLabelTTF("property_name_label");
    auto propValue = layout->getLabelTTF("property_value_label");
    // A row shows either its star or its quality name. Star 0 shows the coloured name and hides
    // the star node; star 2 hides the name and shows the star picture for 2.
    if (starNode) starNode->setVisible(star != 0);
    if (qlabel) qlabel->setVisible(star == 0);
    if (star != 0) {
      if (auto srow = game_config::CARD_STAR_ICON_TABLE.find(engine::loose::wholeNumber(star))) {
        cx->res_util.setDisplayFrame(starSprite.get(), std::string(srow->img));
      }
      if (starSprite) starSprite->setScale(0.8f);
    } else if (qlabel && qrow) {
      qlabel->setString(std::string(qrow->name));
      qlabel->setColor(qrow->color);
    }
    if (stepLabel) {
      // Step 0 still gets the text "+0", but the label is hidden.
      stepLabel->setVisible(step != 0);
      stepLabel->setString("+" + engine::loose::numberText(step));
    }
    const json& ability = field(row, "ability");
    // Only the first pair of the ability list is shown, read as attribute id and value: [[2, 150]]
    // prints the name of attribute 2 and "+150". An id without a table row leaves the name blank
    // but keeps the value.
    if (ability.is_array() && !ability.empty() && ability[0].is_array() && ability[0].size() >= 2) {
      const auto* names = game_config::ATTTRI_CONFIG.find(1);
      const auto* attr = names ? names->find(engine::loose::wholeNumber(num(ability[0][0]))) : nullptr;
      if (propName) propName->setString(attr ? std::string(attr->name) : "");
      if (propValue) propValue->setString("+" + idText(ability[0][1]).value_or(""));
    }
    // The grey has to come after the quality colour set above, which would otherwise paint over it
    // on rows not yet reached.
    if (!GameUtilChains::idInTableById(ids[i], reached).first) {
      const engine::Color3B grey{125, 125, 125};
      for (auto& l : {qlabel, stepLabel, propName, propValue}) {
        if (l) l->setColor(grey);
      }
      if (starSprite) starSprite->setColor(grey);
    }
    if (auto marker = layout->getMember("cur_quality_step_sprite")) {
      // All three values must match. A card with quality 4, star 1 and step 2 marks the row 4/1/2,
      // but not 4/1/3.
      marker->setVisible(triple && (*triple)[0] == quality && (*triple)[1] == star && (*triple)[2] == step);
    }
    return cell;
  };
  m_list = cx->table_view_helper->create(p);
  holder->addChild(m_list);
  // The limit of six equals p.row; a shorter list keeps the offset the helper gave it.
  if (static_cast<int>(ids.size()) >= 6) m_list->setContentOffset({0, 0});
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == "back") closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_formation_formation_summary_equip_master_pop
