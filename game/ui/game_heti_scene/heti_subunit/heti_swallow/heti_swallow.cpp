/*
 * The pop keeps a choice of material units and a running preview of what they would do.
 * Model::onEnter fixes the material list, and from then on an index into that list is the shared
 * key for grid cells, the `params` counts and the cost lookup. Taps change `params` and
 * `m_preview` together, and showPreview copies the preview into the labels and bar. Control turns
 * the counts into a request string. The reply comes back as a message that starts the feeding
 * effects, which lock the grid until resetPreview clears the choice and reads the combiner record
 * again.
 */
#include "game/ui/game_heti_scene/heti_subunit/heti_swallow/heti_swallow.h"

#include <cmath>

#include "engine/core/actions.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"
#include "host/ui/table_view.h"

namespace game::ui::game_heti_scene_heti_subunit_heti_swallow {

namespace c = game::combiners;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {
// These tags let later code find a child or an action again: the layout inside a reused cell, the
// icon inside that layout, and the blink that has to be stopped by tag.
constexpr int kCellTag = 1;
constexpr int kFigureTag = 2;
constexpr int kBlinkTag = 3;
constexpr int kIconTag = 4;
constexpr int kColumns = 5;

// A missing record, a missing level and a level of 0 or less all count as level 1, so the preview
// never starts below the first level.
double recordLevel(AppContext& ctx, const std::string& id) {
  const json* record = c::combinerRecord(ctx, id);
  const double l = record ? c::numberOf(*record, "level") : 0;
  return l > 0 ? l : 1;
}

json recordAttrs(AppContext& ctx, const std::string& id) {
  const json* record = c::combinerRecord(ctx, id);
  return record && record->contains("attrs") ? (*record)["attrs"] : json::object();
}
}  // namespace

// Row keys are text, so they are paired with their numeric value and sorted: as text "10" would
// come before "2". The resulting order of `materials` must not change while the pop is open,
// because `params` and the cell tags refer to entries by position.
void Model::onEnter() {
  combineId = c::paramText(m_params, "combiner_id");
  AppContext& cx = ctx();
  const json& rows = c::table(cx, "combiner_engulf_item");
  std::vector<std::pair<double, std::string>> keys;
  for (auto it = rows.begin(); it != rows.end(); ++it) keys.emplace_back(toNumber(std::string_view(it.key())).value_or(0), it.key());
  std::sort(keys.begin(), keys.end());
  // The fallback here is -1 while an unreadable id in a row becomes -2, so two unreadable ids
  // never match and feed each other.
  const double self = toNumber(std::string_view(combineId)).value_or(-1);
  for (const auto& [n, key] : keys) {
    const json& row = rows[key];
    bool feeds = false;
    if (row.contains("combiner_id") && row["combiner_id"].is_array()) {
      for (const json& id : row["combiner_id"]) feeds = feeds || toNumber(id).value_or(-2) == self;
    }
    // The entry must be an array of at least two values, the type first and the item id second.
    // Anything else, or a type other than 3, drops the row.
    const json item = row.value("engulf_item", json());
    if (!feeds || !item.is_array() || item.size() < 2 || toNumber(item[0]).value_or(0) != 3) continue;
    const std::string itemId = idText(item[1]).value_or("");
    if (!cx.game_data || cx.game_data->getItemCountByCid(itemId) < 1) continue;
    materials.push_back({key, itemId, c::numberOf(row, "engulf_exp"), c::numberOf(row, "engulf_money")});
  }
}

// The model belongs to the control, so the view looks it up on each use and gets null once the
// control is gone. Callers must test the result.
Model* View::model() const {
  ControlPtr ctl = control();
  return ctl ? dynamic_cast<Model*>(ctl->m_model.get()) : nullptr;
}

// The count is read live instead of being stored with the material, so a grid reload after feeding
// shows what is left. A bad index or absent game data gives 0, which makes addUnit refuse.
double View::owned(std::size_t index) const {
  Model* m = model();
  return m && index < m->materials.size() && ctx().game_data ? ctx().game_data->getItemCountByCid(m->materials[index].itemId) : 0;
}

// Uses find, not operator[], so asking about an untouched material does not insert an entry into
// `params`.
int View::chosen(std::size_t index) const {
  auto it = params.find(index);
  return it == params.end() ? 0 : it->second;
}

void View::onCreate() {
  Model* m = model();
  AppContext& cx = ctx();
  // Sprite frames are registered before the layout and the bar are made, since the bar is created
  // from frame names.
  for (const char* sheet : {"hetitorvane/combiner.plist", "public_res_1/public_res_1.plist"}) cx.engine.frames.addSpriteFramesWithFile(sheet);
  m_layout = c::loadLayout(*this, kLayout, "onMainFuncClick");
  if (!m_layout || !m) return;
  m_rootView->addChild(m_layout);
  if (auto holder = m_layout->getMember("anim_node"); holder && cx.game_util) {
    const std::string animation = c::textOf(c::combinerRow(cx, m->combineId), "animation");
    // A name that fails this check leaves anim_node without a figure, and the rest of the pop is
    // still built.
    if (GameUtilAnim::isSafeResourceName(animation)) {
      // The callback starts "loading" again whenever a section finishes, which keeps the figure in
      // an endless idle loop.
      auto figure = cx.game_util->createAnimEffect(animation, animation, [](host::qxAnimNode& n, int, const std::string&) { n.playSection("loading"); });
      if (figure) {
        figure->setScale(0.8f);
        figure->setTag(kFigureTag);
        holder->addChild(figure);
        figure->playSection("loading");
      }
    }
  }
  m_bar = host::ExtProgressTime::createWithFrameName("hetitorvane_progressbar_n.png", "hetitorvane_progressbar_s.png");
  if (m_bar) {
    // The scale is 0 to 100, so the preview's bar() value has to be a percentage and not raw
    // experience.
    m_bar->setMaxValue(100);
    m_bar->setCurValue(0);
    m_bar->setAnchorPoint({0, 0.5f});
    if (auto holder = m_layout->getMember("progress_node")) {
      m_bar->setPosition({0, holder->getContentSize().height / 2});
      holder->addChild(m_bar);
    }
  }
  // The preview is created only after the layout has loaded. addUnit, removeUnit and resetPreview
  // rely on this: they test `m_preview` and then use `m_layout` without a further check.
  m_preview.emplace(c::table(cx, "combiner_engulf"), m->combineId, recordLevel(cx, m->combineId), recordAttrs(cx, m->combineId));
  showPreview();
  // The grid of materials, 5 columns.
  auto holder = m_layout->getMember("table_node");
  if (!holder || !cx.table_view_helper) return;
  // The grid's callbacks hold the view weakly. The view owns the grid, so a strong capture would
  // keep both alive for good.
  std::weak_ptr<viewBase> weak = weak_from_this();
  const int count = static_cast<int>(m->materials.size());
  GridListParams p;
  p.viewSize = holder->getContentSize();
  p.totalItem = count;
  p.column = kColumns;
  // Rounds up to whole rows: 5 materials give (5 + 4) / 5 = 1 row, 7 give 11 / 5 = 2 and 11 give
  // 15 / 5 = 3. An empty list still asks for 2 rows.
  p.row = count == 0 ? 2 : (count + kColumns - 1) / kColumns;
  p.direction = host::ScrollViewDirection::Vertical;
  p.touchPriority = 1;
  p.newCell = [weak](host::TableView& view, int index) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    // A dequeued cell already has its layout and callback, so those are made only for a new cell.
    // Everything that depends on the index must be set again below, or a reused cell would show
    // its former material.
    host::TableViewCellPtr cell = view.dequeueCell();
    if (!cell) {
      cell = host::TableViewCell::create();
      if (self) {
        if (auto l = host::LayoutNode::create(kCellLayout)) {
          // The minus button carries its cell's index + 1.
          l->bindCallback("cellBtnFuncClick", guarded("engulf minus", [weak](host::ControlButton& b) {
                            auto v = std::static_pointer_cast<View>(weak.lock());
                            // The tag is read at tap time because the cell may since have been
                            // reused for another index. Requiring at least 1 keeps the subtraction
                            // from wrapping to a huge std::size_t.
                            if (v && b.getTag() >= 1) v->removeUnit(static_cast<std::size_t>(b.getTag() - 1));
                          }));
          l->setTag(kCellTag);
          cell->addChild(l);
        }
      }
    }
    Model* mm = self ? self->model() : nullptr;
    auto l = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(kCellTag));
    if (!mm || !l || index < 0 || index >= static_cast<int>(mm->materials.size())) return cell;
    AppContext& cx2 = self->ctx();
    const std::size_t i = static_cast<std::size_t>(index);
    const json* item = cx2.game_data ? cx2.game_data->getItemConfigById(mm->materials[i].itemId) : nullptr;
    if (item) c::setFrame(cx2, l->getSprite("item_quality_frame"), "frame1_" + numberText(c::numberOf(*item, "quality")) + ".png");
    if (auto iconHolder = l->getMember("item_icon_node")) {
      // Without this, a reused cell would stack a new icon on the old one at every reload.
      iconHolder->removeChildByTag(kIconTag);
      auto icon = engine::Sprite::create();
      if (item) cx2.res_util.setDisplayFrame(icon.get(), "item_" + c::textOf(*item, "icon") + ".png", "item/item.plist");
      icon->setScale(0.8f);
      icon->setTag(kIconTag);
      iconHolder->addChild(icon);
    }
    const int n = self->chosen(i);
    char text[48];
    // Reads as chosen/owned: 2 units chosen out of 7 give "2/7".
    std::snprintf(text, sizeof text, "%d/%d", n, engine::loose::wholeInt(self->owned(i)));
    c::setText(l, "item_count_label", text);
    if (auto minus = l->getControlButton("jianhao_btn")) {
      minus->setVisible(n > 0);
      minus->setTag(index + 1);
    }
    if (auto frame = l->getMember("select_status_sprite")) frame->setVisible(n > 0);
    return cell;
  };
  p.itemOnClick = [weak](std::string_view event, int index, const host::TableViewCellPtr&) {
    // Only the finished tap counts, and a negative index is refused before the cast to an unsigned
    // type.
    if (event != "ended" || index < 0) return;
    if (auto self = std::static_pointer_cast<View>(weak.lock())) self->addUnit(static_cast<std::size_t>(index));
  };
  m_grid = cx.table_view_helper->create(p);
  holder->addChild(m_grid);
}

// Adds one unit if the player still has one to spare: with 3 owned and 3 chosen the tap does
// nothing. The count changes before the grid reloads because the cells read it through chosen().
// The preview is fed the same unit afterwards, so both stay in step.
void View::addUnit(std::size_t index) {
  Model* m = model();
  if (!m || !m_preview || index >= m->materials.size() || chosen(index) >= owned(index)) return;
  params[index] = chosen(index) + 1;
  if (m_grid) m_grid->reloadData();
  const Material& mat = m->materials[index];
  m_preview->add(mat.exp, mat.money);
  // The floating "+exp".
  if (auto root = m_layout->getMember("root_node")) {
    char text[32];
    std::snprintf(text, sizeof text, "+%d", engine::loose::wholeInt(mat.exp));
    auto label = engine::LabelTTF::create(text, "customTTF/FZZongYi-M05S", 32);
    if (label) {
      label->setColor(engine::Color3B{0, 249, 0});
      const engine::Size s = root->getContentSize();
      label->setPosition({s.width * 0.34f, s.height * 0.6f});
      // The label owns the action and the action owns this callback, so a strong pointer here
      // would be a cycle.
      std::weak_ptr<engine::Node> wl = label;
      // On a root 1000 high the text climbs from 600 to 750 in 0.6 s and then removes itself.
      label->runAction(engine::Sequence::create({engine::MoveTo::create(0.6f, {s.width * 0.34f, s.height * 0.75f}),
                                                 engine::CallFunc::create([wl] {
                                                   if (auto l = wl.lock()) l->removeFromParent();
                                                 })}));
      root->addChild(label);
    }
  }
  showPreview();
}

void View::removeUnit(std::size_t index) {
  Model* m = model();
  if (!m || !m_preview || index >= m->materials.size() || chosen(index) <= 0) return;
  // The entry stays in the map even at 0, which is why every loop over `params` skips counts of 0
  // or less.
  params[index] = chosen(index) - 1;
  if (m_grid) m_grid->reloadData();
  m_preview->remove(m->materials[index].exp, m->materials[index].money);
  showPreview();
}

// Safe to call after any change: it derives all labels from the preview and touches the blink only
// when the raised state demands it.
void View::showPreview() {
  if (!m_layout || !m_preview) return;
  const c::EngulfPreview& p = *m_preview;
  const bool blink = p.raised();
  for (const char* name : {"after_label", "level_label"}) {
    auto label = m_layout->getMember(name);
    if (!label) continue;
    // `m_blinking` holds the state of the previous call. A second addition while already raised
    // therefore does not start another endless fade on top of the first.
    if (blink && !m_blinking) {
      auto action = engine::RepeatForever::create(engine::Sequence::create({engine::FadeIn::create(1), engine::FadeOut::create(1)}));
      action->setTag(kBlinkTag);
      label->runAction(action);
    } else if (!blink) {
      label->stopActionByTag(kBlinkTag);
      // Stopping a fade midway leaves the label partly transparent, so full opacity is restored.
      label->setOpacity(255);
    }
  }
  // Set after the loop so that both labels see the same old value; set inside it, level_label
  // would miss its blink.
  m_blinking = blink;
  c::setText(m_layout, "cur_label", numberText(p.exp()));
  c::setText(m_layout, "max_label", "/" + numberText(p.need()));
  if (m_bar) m_bar->setCurValue(static_cast<float>(p.bar()));
  c::setText(m_layout, "cost_money", numberText(p.money()));
  c::setText(m_layout, "level_label", "Lv." + numberText(p.level()));
  c::setText(m_layout, "before_label", numberText(p.before()));
  // The fraction is cut off, so 120.7 is shown as 120.
  c::setText(m_layout, "after_label", numberText(std::floor(p.after())));
}

// Two units of row "3" and one of row "7" give "3_2_7_1". Pairs follow the grid order because the
// map is sorted by index, and the row id is sent, not the item id.
std::string View::materialsText() const {
  Model* m = model();
  std::string out;
  if (!m) return out;
  for (const auto& [index, count] : params) {
    if (count <= 0 || index >= m->materials.size()) continue;
    out += (out.empty() ? "" : "_") + m->materials[index].rowId + "_" + std::to_string(count);
  }
  return out;
}

// Ends the lock that playFeeding began. The counts are cleared before the grid reloads so the
// cells draw with nothing chosen. The material list itself is kept, so indices stay valid.
void View::resetPreview() {
  Model* m = model();
  if (!m || !m_preview) return;
  params.clear();
  m_preview->reset(recordLevel(ctx(), m->combineId), recordAttrs(ctx(), m->combineId));
  showPreview();
  if (m_grid) {
    m_grid->reloadData();
    m_grid->setTouchEnabled(true);
  }
  if (auto shield = m_layout->getLayer("pingbi_layer")) shield->setTouchEnabled(true);
}

// Touches are off from here until resetPreview, so each path through the effects has to end there.
// `params` must still hold the fed units, as it selects the cells to animate.
void View::playFeeding() {
  AppContext& cx = ctx();
  if (!m_layout) return;
  if (m_grid) m_grid->setTouchEnabled(false);
  if (auto shield = m_layout->getLayer("pingbi_layer")) shield->setTouchEnabled(false);
  for (const auto& [index, count] : params) {
    if (count <= 0 || !m_grid || !cx.game_util) continue;
    // A chosen material for which the table returns no cell is passed over; its effect is only
    // decoration.
    auto cell = m_grid->cellAtIndex(static_cast<int>(index));
    auto l = cell ? std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(kCellTag)) : nullptr;
    auto iconHolder = l ? l->getMember("item_icon_node") : nullptr;
    if (!iconHolder) continue;
    auto effect = cx.game_util->createAnimEffect("anim", "anim", [](host::qxAnimNode& n, int, const std::string& section) {
      if (section == "impact_1") n.removeFromParent();
    });
    if (!effect) continue;
    effect->setAnchorPoint({0.35f, 0.42f});
    iconHolder->addChild(effect, 10);
    effect->playSection("impact_1");
  }
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The 2 s wait runs on the layout, and the view is looked up again when it ends, since the pop
  // may have closed meanwhile.
  m_layout->runAction(engine::Sequence::create({engine::DelayTime::create(2), engine::CallFunc::create(guarded("engulf effect", [weak] {
                                                   auto self = std::static_pointer_cast<View>(weak.lock());
                                                   if (!self || !self->m_layout) return;
                                                   auto holder = self->m_layout->getMember("anim_node");
                                                   auto effect = holder && self->ctx().game_util
                                                                     ? self->ctx().game_util->createAnimEffect(
                                                                           "anim", "anim",
                                                                           [weak](host::qxAnimNode& n, int, const std::string& section) {
                                                                             if (section != "impact_2") return;
                                                                             n.removeFromParent();
                                                                             if (auto v = std::static_pointer_cast<View>(weak.lock())) v->resetPreview();
                                                                           })
                                                                     : nullptr;
                                                   // With no effect there is no end of "impact_2" to
                                                   // wait for, so the reset happens at once; otherwise
                                                   // the grid would stay locked.
                                                   if (!effect) {
                                                     self->resetPreview();
                                                     return;
                                                   }
                                                   effect->setAnchorPoint({0.35f, 0.8f});
                                                   holder->addChild(effect, 10);
                                                   effect->playSection("impact_2");
                                                 }))}));
}

void Control::onHandle(const MsgKey& msg, const json&) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto* v = dynamic_cast<View*>(m_view.get());
  if (!m || !v) return;
  if (msg == kTagClose) {
    closeView();
  } else if (msg == kTagEngulf) {
    const std::string materials = v->materialsText();
    if (materials.empty()) {
      if (ctx().game_util) ctx().game_util->addMoveTips("请选择吞噬的材料!");
      return;
    }
    // Reaching this line means some unit is chosen, which addUnit allows only when a preview
    // exists, so preview() has a value to return.
    if (v->preview().money() > c::playerMoney(ctx())) {
      if (ctx().game_util) ctx().game_util->addMoveTips("Quorath币不足，请充值!");
      return;
    }
    auto url = urlForKey(ctx(), "combiner_engulf");
    if (!url) return;
    std::weak_ptr<controlBase> weak = weak_from_this();
    m_model->getNetData(*url, {{"combiner_id", m->combineId}, {"materials", materials}}, [weak](TablePtr) {
      auto self = weak.lock();
      // The reply may arrive after the pop has closed, hence the weak pointer and the destroyed
      // check. Posting a message brings the reply back through onHandle, where model and view are
      // looked up afresh.
      if (self && !self->isDestroyed()) self->updateMsg("combiner_engulf_over");
    }, true, false);
  } else if (msg == "combiner_engulf_over") {
    v->playFeeding();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_heti_scene_heti_subunit_heti_swallow
