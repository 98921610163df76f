/*
 * Fills the combiner screen and keeps its list, name image and sub-views in step with one selected
 * id. The model picks the starting id, the view turns it into a highlighted list position, and
 * from then on selectPosition changes both together before it calls refresh. refresh does the full
 * rebuild, while reloadList touches only the red dots and the cells. The sub-views never call the
 * view directly: their messages reach the control, which picks one of these two paths or closes
 * the story panel.
 */
#include "game/ui/game_heti_scene/game_heti_scene.h"

#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::game_heti_scene {

namespace c = game::combiners;

namespace {
constexpr int kCellLayoutTag = 1;
}

// The first listed id is only the default. A non-empty aim_combiner_id is applied last and so wins
// over it, and an empty one counts as not given. Without game data the table stays empty and the
// selection is the aim or an empty text.
void Model::onEnter() {
  if (ctx().game_data) combiners_id_table = ctx().game_data->getCombinersAllIdTable();
  m_selCombinersId = combiners_id_table.empty() ? "" : combiners_id_table.front();
  if (std::string aim = c::paramText(m_params, "aim_combiner_id"); !aim.empty()) m_selCombinersId = aim;
}

// Null when the control is gone or its model is of another type. The callers test for this, since
// list callbacks can arrive at any point in the screen's life.
Model* View::model() const {
  ControlPtr ctl = control();
  return ctl ? dynamic_cast<Model*>(ctl->m_model.get()) : nullptr;
}

void View::onCreate() {
  m_layout = c::loadLayout(*this, kLayout, "onMainBtnClick");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  consumeTouch(false);
  if (auto more = m_layout->getMember("btn_morelist")) more->setVisible(false);
}

// The sub-views open on the screen's root, so the first refresh waits until the screen is the
// root (a refresh from onCreate would put them on the screen being replaced).
void View::onEnter() {
  // The sheets the sub-views and pops draw from, loaded once the screen replaced the last one
  // (whose unused frames go with it).
  for (const char* sheet : {"hetitorvane/combiner.plist", "hetitorvane/combiner/combiners_tab.plist", "skill_icon/skill_icons.plist",
                            "item/item.plist"}) {
    ctx().engine.frames.addSpriteFramesWithFile(sheet);
  }
  refresh();
}

// Draws one combiner into a list cell. The position is 1-based, like m_force, so position 1 reads
// entry 0 of the table; a position outside the table leaves the cell as it is. Cells are reused,
// so tint, visibility and highlight are set for both outcomes and not only for the special one.
void View::fillCell(engine::Node& cell, int position) {
  Model* m = model();
  auto layout = std::dynamic_pointer_cast<host::LayoutNode>(cell.getChildByTag(kCellLayoutTag));
  if (!m || !layout || position < 1 || position > static_cast<int>(m->combiners_id_table.size())) return;
  AppContext& cx = ctx();
  const std::string& id = m->combiners_id_table[position - 1];
  const json& row = c::combinerRow(cx, id);
  const std::string img = c::textOf(row, "img");
  const bool presented = c::isPresented(row);
  auto card = layout->getSprite("sprite_card");
  if (card) {
    // The row's img is the stem of the picture names: an img of "5" gives "card_5.png" here and,
    // for the highlighted cell, "hetitorvane_name_5_s.png" below.
    if (presented) cx.res_util.setDisplayFrame(card.get(), "card_" + img + ".png");
    // Black multiplies the picture down to a silhouette, which hides a combiner that is not
    // presented yet; white shows the picture unchanged.
    card->setColor(presented ? engine::Color3B{255, 255, 255} : engine::Color3B{0, 0, 0});
  }
  if (auto name = layout->getMember("sprite_name")) name->setVisible(presented);
  if (auto sign = layout->getMember("sprite_some_sign")) sign->setVisible(!presented);
  const bool focus = position == m_force;
  auto focusSprite = layout->getSprite("focus_sprite");
  c::setFrame(cx, focusSprite, focus ? "hetitorvane_btn_s.png" : "hetitorvane_btn_n.png");
  if (presented) c::setFrame(cx, layout->getSprite("sprite_name"), "hetitorvane_name_" + img + (focus ? "_s.png" : "_n.png"));
  layout->runAnimations(focus ? "aniUp" : "default");
  if (focusSprite && cx.game_util) cx.game_util->addRedPointOnParent(focusSprite.get(), m_marks.marked(id), {80, 28}, 0.5f);
}

// Marks come first because fillCell reads them while the cells are rebuilt. Selection and
// sub-views are left alone, so an open panel is not disturbed.
void View::reloadList() {
  if (ctx().game_data) m_marks = c::CombinerMarks::compute(*ctx().game_data);
  if (list_view) list_view->reloadData();
}

// Tapping the highlighted cell again does nothing, which spares closing and reopening the
// sub-views. m_force and the selected id must change together and before refresh: the cells
// compare with the first, the name image and the sub-views use the second.
void View::selectPosition(int position) {
  Model* m = model();
  if (!m || position == m_force || position < 1 || position > static_cast<int>(m->combiners_id_table.size())) return;
  m_force = position;
  m->m_selCombinersId = m->combiners_id_table[position - 1];
  refresh();
}

// Does nothing until onCreate has loaded the layout. Can be called any number of times: only the
// first call builds the list.
void View::refresh() {
  Model* m = model();
  ControlPtr ctl = control();
  if (!m_layout || !m || !ctl) return;
  AppContext& cx = ctx();
  // 1. The list: made once, reloaded afterwards with its offset kept.
  if (cx.game_data) m_marks = c::CombinerMarks::compute(*cx.game_data);
  if (!list_view) {
    cx.engine.frames.addSpriteFramesWithFile("hetitorvane/combiner/combiners_tab.plist");
    // Derived from the selected id only when the list is first made. Later calls keep m_force,
    // which selectPosition maintains.
    m_force = c::positionOf(m->combiners_id_table, m->m_selCombinersId);
    auto holder = m_layout->getMember("chose_node");
    const engine::Size size = holder ? holder->getContentSize() : engine::Size{200, 500};
    // The list belongs to the view and its handlers belong to the list, so a strong pointer here
    // would form a cycle and the view would never be freed.
    std::weak_ptr<viewBase> weak = weak_from_this();
    host::TableViewHandler handler;
    handler.cellSize = [size](host::TableView&, int) { return engine::Size{size.width, kCellHeight}; };
    handler.numberOfCells = [weak](host::TableView&) {
      auto self = std::static_pointer_cast<View>(weak.lock());
      Model* mm = self ? self->model() : nullptr;
      return mm ? static_cast<int>(mm->combiners_id_table.size()) : 0;
    };
    handler.cellAtIndex = [weak, size](host::TableView&, int index, host::TableViewCellPtr cell) {
      // A cell without a recycled predecessor gets its layout once, centred: with a height of 110
      // it sits at y 55. The tag lets fillCell find the layout again.
      if (!cell) {
        cell = host::TableViewCell::create();
        if (auto l = host::LayoutNode::create(kCellLayout)) {
          l->setTag(kCellLayoutTag);
          l->setPosition({size.width / 2, kCellHeight / 2});
          cell->addChild(l);
        }
      }
      // The table view counts from 0, the screen's positions from 1.
      if (auto self = std::static_pointer_cast<View>(weak.lock())) self->fillCell(*cell, index + 1);
      return cell;
    };
    handler.cellTouched = guarded("combiner list", [weak](host::TableView&, const host::TableViewCellPtr& cell, engine::Vec2) {
      auto self = std::static_pointer_cast<View>(weak.lock());
      if (self && cell) self->selectPosition(cell->getIdx() + 1);
    });
    list_view = host::EventListView::create(size, std::move(handler));
    list_view->setTouchPriority(1);
    if (holder) holder->addChild(list_view);
  } else {
    list_view->reloadData();
  }
  // 2. The name image.
  const json& row = c::combinerRow(cx, m->m_selCombinersId);
  const bool presented = c::isPresented(row);
  if (auto name = m_layout->getSprite("sprite_name")) {
    name->setVisible(presented);
    if (presented) c::setFrame(cx, name, "hetitorvane_name_" + c::textOf(row, "img") + "_n.png");
  }
  // 3. The sub-views, closed and reopened for the selection.
  for (const char* v : c::allSubViews()) ctl->closeView(v);
  const bool owned = c::combinerRecord(cx, m->m_selCombinersId) != nullptr;
  for (const char* v : c::subViewsFor(owned, presented)) {
    // Each sub-view gets its combiner only through these parameters, so a new selection needs a
    // reopened view.
    ctl->openView(v, makeParams({{"torvane_id", m->m_selCombinersId}}));
  }
  if (auto group = m_layout->getMember("node_combiner_name")) group->setVisible(!owned);
  // 4. The story panel's skills, one tick later.
  updateMsg("update_skill_info");
}

void Control::onHandle(const MsgKey& msg, const json&) {
  auto* v = dynamic_cast<View*>(m_view.get());
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (msg == kTagBack) {
    goBack();
  } else if (msg == "synthesis_start") {
    // Only the story panel goes when a synthesis starts. The rest waits for "synthesis_success",
    // whose refresh looks up ownership again and opens the matching set.
    closeView(c::kStoryPanel);
  } else if (msg == "synthesis_success" || msg == "update_combiner") {
    if (v) v->refresh();
  } else if (msg == "update_combiner_list") {
    if (v) v->reloadList();
  } else if (msg == "update_skill_info") {
    // The id is read when the message arrives, not when it was posted, so the panel gets the
    // selection current at that moment.
    updateMsg("update_skill_info", {{"torvane_id", m ? m->m_selCombinersId : ""}}, c::kStoryPanel);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_heti_scene
