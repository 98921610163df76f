/*
 * Shows one member before and after its next level and runs the step up to that level. The control
 * owns the flow: it asks for the step, marks the pop busy when a reply with data arrives, and has
 * the view rebuild the material list with effects. The view reports progress back only through
 * messages, "update_bub_info" to redraw and "advance_end" to finish, so each path through the
 * effects has to end in the second one for the busy flag to clear. The level is read from the
 * combiner record on each use, so a redraw shows what the record then holds.
 */
#include "game/ui/game_heti_scene/heti_pops/bub_advance/bub_advance.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::game_heti_scene_heti_pops_bub_advance {

namespace c = game::combiners;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {
// Marks the layout inside a table cell, so that a reused cell can find it again without loading
// it.
constexpr int kCellTag = 1;
constexpr int kEffectTag = 2;
constexpr int kStepTag = 3;
// The size of one material cell. It also gives the list its height and puts the cell effect at the
// centre, (75, 65).
constexpr engine::Size kCell{150, 130};
}  // namespace

// Copies the opening parameters once. m_combiner_id then stays fixed, while the previous and next
// buttons overwrite m_bub_id.
void Model::onEnter() {
  m_combiner_id = c::paramText(m_params, "combiner_id");
  m_bub_id = c::paramText(m_params, "bub_id");
}

// Yields 0 when the combiner has no record, when `leaguer` is not an object, or when the member
// has no numeric entry there. Callers therefore go on with level 0 as the current level and look
// up level 1 as the next.
double Model::level() const {
  const json* record = c::combinerRecord(ctx(), m_combiner_id);
  if (!record || !record->contains("leaguer") || !(*record)["leaguer"].is_object()) return 0;
  const json& l = (*record)["leaguer"];
  return l.contains(m_bub_id) ? toNumber(l[m_bub_id]).value_or(0) : 0;
}

Model* View::model() const {
  ControlPtr ctl = control();
  return ctl ? dynamic_cast<Model*>(ctl->m_model.get()) : nullptr;
}

void View::onCreate() {
  m_layout = c::loadLayout(*this, kLayout, "onMainBtnClick");
  // m_layout stays null after a failed load, which is why the other view methods test it before
  // use.
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  if (auto b = m_layout->getControlButton("btn_ok"); b && ctx().game_util) ctx().game_util->setControlButtonTitleBMFont(b);
  if (!display()) updateMsg("close_view");
}

// Fills the layout from the row at the member's level and the row one level above. Besides the top
// level, false also means that the layout, model or game data is absent; callers answer it with
// "close_view". It runs again after a member switch and during an advance, so each label has to be
// set back as well as set.
bool View::display() {
  Model* m = model();
  if (!m_layout || !m || !ctx().game_data) return false;
  AppContext& cx = ctx();
  const double level = m->level();
  const CheckResult check = cx.game_data->isLeaguerCanAdvanceByIdAndLevel(m->m_bub_id, level);
  const json& leaguer = c::table(cx, "combiner_leaguer");
  const json* current = c::rowOf(leaguer, c::rowKey(m->m_bub_id, level));
  const json* next = c::rowOf(leaguer, c::rowKey(m->m_bub_id, level + 1));
  // White is written explicitly because the label is kept between redraws and would otherwise stay
  // red after a member whose cost could not be met.
  c::setTextColour(m_layout, "blabel_cost", check.code == -1 ? engine::Color3B{255, 0, 0} : engine::Color3B{255, 255, 255});
  if (check.code == 0) return false;
  const c::NatureLines lines = c::natureLines(current, next);
  c::setText(m_layout, "label_attr_1", lines.line1());
  c::setText(m_layout, "label_attr_2", lines.line2());
  const double cost = current ? c::numberOf(*current, "need_money") : 0;
  // A free step hides the whole cost group, not just the number: a cost of 0 fails the test, a
  // cost of 1 passes.
  if (auto group = m_layout->getMember("node_cost")) group->setVisible(cost >= 1);
  c::setText(m_layout, "blabel_cost", numberText(cost));
  const ItemRewardInfo info = cx.game_util ? cx.game_util->getItemRewardInfo(m->m_bub_id) : ItemRewardInfo{};
  const std::string name = info.name.value_or("");
  const double qBefore = current ? c::numberOf(*current, "quality") : 0;
  // With no row for the next level the after name keeps the present quality colour instead of
  // dropping to quality 0.
  const double qAfter = next ? c::numberOf(*next, "quality") : qBefore;
  c::setText(m_layout, "blabel_before_name", name);
  c::setTextColour(m_layout, "blabel_before_name", c::qualityColour(qBefore));
  c::setText(m_layout, "blabel_before_level", c::rankSuffix(c::memberRank(leaguer, m->m_bub_id, level)));
  c::setText(m_layout, "blabel_after_name", name);
  c::setTextColour(m_layout, "blabel_after_name", c::qualityColour(qAfter));
  c::setText(m_layout, "blabel_after_level", c::rankSuffix(c::memberRank(leaguer, m->m_bub_id, level + 1)));
  c::setText(m_layout, "blabel_big_name", name);
  c::setTextColour(m_layout, "blabel_big_name", c::qualityColour(qBefore));
  for (int k = 1; k <= 3; ++k) {
    c::setFrame(cx, m_layout->getSprite("sprite_bg_" + std::to_string(k)),
                "hetitorvane_bg_xiaodi_" + numberText(qBefore) + "_" + std::to_string(k) + ".png");
  }
  if (auto icon = m_layout->getSprite("sprite_icon")) {
    if (const json* item = cx.game_data->getItemConfigById(m->m_bub_id)) c::setFrame(cx, icon, "hetitorvane_" + c::textOf(*item, "icon") + ".png");
    icon->setScale(1.2f);
  }
  if (auto info = m_layout->getLabelTTF("label_info")) {
    // Set on every redraw, so a base level notice left by one member disappears when the next one
    // has no such limit.
    info->setVisible(check.code == -2);
    if (check.code == -2) info->setString("基地等级达到" + numberText(check.need_level.value_or(0)) + "才可进阶！");
  }
  buildMaterials(false);
  return true;
}

// Rebuilds the horizontal material list from the row at the current level and clears the step flag
// for the new list. With `advancing` true each cell gets an effect that leads on to
// playStepEffect; with false the list is at rest. A missing row or a value that is not an array
// gives an empty list.
void View::buildMaterials(bool advancing) {
  Model* m = model();
  auto holder = m_layout ? m_layout->getMember("node_material_list") : nullptr;
  if (!m || !holder) return;
  AppContext& cx = ctx();
  const json* current = c::rowOf(c::table(cx, "combiner_leaguer"), c::rowKey(m->m_bub_id, m->level()));
  m_shown = current && current->contains("adcanced") && (*current)["adcanced"].is_array() ? (*current)["adcanced"] : json::array();
  holder->removeAllChildren();
  m_list.reset();
  m_stepStarted = false;
  const engine::Size area = holder->getContentSize();
  // Each material claims 0.3 of the holder's width, capped at the full width, and the list is
  // centred below. In a holder 400 wide, two materials give 240 at x = 80; four would need 480, so
  // they get 400 at x = 0 and scroll.
  const float width = std::min(area.width, area.width * 0.3f * static_cast<float>(m_shown.size()));
  // The view owns the list and the list owns these callbacks, so they hold the view weakly; a
  // strong pointer would keep both alive in a cycle.
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The callbacks work on their own copy, so they stay consistent with this list even after
  // m_shown is replaced.
  const json shown = m_shown;
  host::TableViewHandler handler;
  handler.cellSize = [](host::TableView&, int) { return kCell; };
  handler.numberOfCells = [shown](host::TableView&) { return static_cast<int>(shown.size()); };
  handler.cellAtIndex = [weak, shown, advancing](host::TableView&, int index, host::TableViewCellPtr cell) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    // The table passes in a cell to reuse when it has one. Only a new cell loads the layout;
    // everything below is written afresh because a reused cell may have shown another index.
    if (!cell) {
      cell = host::TableViewCell::create();
      if (auto l = host::LayoutNode::create(kCellLayout)) {
        l->setTag(kCellTag);
        cell->addChild(l);
      }
    }
    auto l = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(kCellTag));
    if (!self || !l || index >= static_cast<int>(shown.size())) return cell;
    AppContext& cx2 = self->ctx();
    const json& t = shown[index];
    // The third entry of a material tuple is the amount needed; a shorter or malformed tuple
    // counts as needing 0.
    const double need = t.is_array() && t.size() > 2 ? toNumber(t[2]).value_or(0) : 0;
    const double have = cx2.game_util ? cx2.game_util->getUserGoodsCountByTab(t).value_or(0) : 0;
    RewardOptions options;
    options.quality_bg = true;
    auto shownReward = cx2.game_util ? cx2.game_util->getRewardByItemTable(t, false, options) : std::nullopt;
    if (auto iconHolder = l->getMember("node_icon")) {
      iconHolder->removeAllChildren();
      if (shownReward && shownReward->icon) iconHolder->addChild(shownReward->icon);
    }
    c::setText(l, "blabel_name", shownReward && shownReward->name ? *shownReward->name : "");
    c::setText(l, "blabel_need", "/" + numberText(need));
    c::setText(l, "blabel_have", numberText(have));
    // Owning exactly the amount needed is enough: 5 of 5 is green, 4 of 5 is red.
    c::setTextColour(l, "blabel_have", have < need ? engine::Color3B{255, 0, 0} : engine::Color3B{0, 255, 0});
    c::setFrame(cx2, l->getSprite("sprite_bg"), "gaishu_bg_quality_" + numberText(shownReward ? shownReward->quality.value_or(1) : 1) + ".png");
    if (advancing && cx2.game_util) {
      // The effect becomes a child of this layout, so its callback holds the layout weakly to
      // avoid a cycle.
      std::weak_ptr<host::LayoutNode> wl = l;
      auto effect = cx2.game_util->createAnimEffect("xiaodijinjie", "xiaodijinjie", [weak, wl](host::qxAnimNode& n, int, const std::string& section) {
        // The callback receives the name of the section that has ended. After "impact" the cell's
        // `node_other` is hidden and the second section starts; after "impact1" the effect removes
        // itself.
        if (section == "impact") {
          if (auto cellLayout = wl.lock()) {
            if (auto other = cellLayout->getMember("node_other")) other->setVisible(false);
          }
          n.playSection("impact1");
          // Every cell calls this at the end of its "impact", and m_stepStarted lets one call
          // through for the list.
          if (auto v = std::static_pointer_cast<View>(weak.lock())) v->playStepEffect();
        } else if (section == "impact1") {
          n.removeFromParent();
        }
      });
      if (effect) {
        effect->setTag(kEffectTag);
        effect->setPosition({kCell.width / 2, kCell.height / 2});
        l->addChild(effect);
        effect->playSection("impact");
      } else {
        // With no cell effect to wait for, the cell moves the advance on itself, so the busy state
        // does not hang on a missing animation.
        self->playStepEffect();
      }
    }
    return cell;
  };
  handler.cellTouched = guarded("member material", [weak, shown](host::TableView&, const host::TableViewCellPtr& cell, engine::Vec2) {
    auto self = weak.lock();
    if (!self || !cell || cell->getIdx() >= static_cast<int>(shown.size())) return;
    const json& t = shown[cell->getIdx()];
    // The control reads entries 0 and 1 as item type and id, so tuples with fewer than two entries
    // are not sent.
    if (t.is_array() && t.size() > 1) self->updateMsg("open_material", t);
  });
  m_list = host::EventListView::create({width, kCell.height}, std::move(handler), host::ScrollViewDirection::Horizontal);
  m_list->setPosition({(area.width - width) / 2, 0});
  m_list->setTouchPriority(0);
  holder->addChild(m_list);
  // Nothing to consume: no cell effect can start the step, so it starts at once.
  if (advancing && m_shown.empty()) playStepEffect();
}

// Redraws the member and plays the closing effect. Several cells can call it, so the flag turns
// away later calls until buildMaterials clears it for a new list.
void View::playStepEffect() {
  if (m_stepStarted || !m_layout) return;
  m_stepStarted = true;
  std::weak_ptr<viewBase> weak = weak_from_this();
  updateMsg("update_bub_info");
  auto holder = m_layout->getMember("node_jinjie_anim");
  auto effect = ctx().game_util ? ctx().game_util->createAnimEffect("xiaodijinjie", "xiaodijinjie", [weak](host::qxAnimNode& n, int, const std::string& section) {
    if (section != "impact2") return;
    n.removeFromParent();
    if (auto self = weak.lock()) self->updateMsg("advance_end");
  }) : nullptr;
  // If the effect cannot be made or has nowhere to go, "advance_end" is sent at once; otherwise
  // the control would stay busy.
  if (!effect || !holder) {
    updateMsg("advance_end");
    return;
  }
  effect->setTag(kStepTag);
  holder->addChild(effect);
  effect->playSection("impact2");
}

// Used by closing as well as by the end of a step, so the other screens are told to refresh even
// when nothing was advanced.
void Control::tellOthers() {
  updateMsg("update_bub", nullptr, c::kMemberBar);
  updateMsg("update_bub", nullptr, c::kAttrPanel);
  updateMsg("update_combiner_list", nullptr, "parent");
}

// The order of the tests matters. Closing, the two progress messages and opening a material come
// before the busy check and work during an advance; if "advance_end" were behind it, the flag
// could not be cleared. Only switching members and starting another step are held back.
void Control::onHandle(const MsgKey& msg, const json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto* v = dynamic_cast<View*>(m_view.get());
  if (!m) return;
  if (msg == kTagClose || msg == "close_view") {
    tellOthers();
    closeView();
    return;
  }
  if (msg == "update_bub_info") {
    if (v && !v->display()) updateMsg("close_view");
    return;
  }
  if (msg == "advance_end") {
    tellOthers();
    // Swaps the list built for the advance for one at rest.
    if (v) v->buildMaterials(false);
    m_cur_advanceing = false;
    return;
  }
  if (msg == "open_material") {
    openView("unit_description", makeParams({{"item_type", data[0]}, {"item_id", data[1]}}));
    return;
  }
  if (m_cur_advanceing) return;
  if (msg == kTagPrevious || msg == kTagNext) {
    m->m_bub_id = c::switchMember(c::combinerRow(ctx(), m->m_combiner_id).value("num_id", json::array()), m->m_bub_id, msg == kTagPrevious ? -1 : 1);
    // Moving to a member who is already at the top level makes display fail, and so closes the
    // pop.
    if (v && !v->display()) updateMsg("close_view");
  } else if (msg == kTagAdvance && ctx().game_data) {
    const CheckResult check = ctx().game_data->isLeaguerCanAdvanceByIdAndLevel(m->m_bub_id, m->level());
    // The row can be absent, in which case the quick buy is opened with a count of 0.
    const json* current = c::rowOf(c::table(ctx(), "combiner_leaguer"), c::rowKey(m->m_bub_id, m->level()));
    if (check.code == -1) {
      if (ctx().game_util) {
        ctx().game_util->quick_to_buy_common_func(
            {{"openType", c::kMemberAdvance}, {"buy_type", 6}, {"count", current ? c::numberOf(*current, "need_money") : 0}});
      }
      return;
    }
    auto url = urlForKey(ctx(), "combiner_leaguer_step_up");
    if (!url) return;
    std::weak_ptr<controlBase> weak = weak_from_this();
    // The busy flag is raised only once a reply with data is here, so an empty reply leaves the
    // buttons working. The control is held weakly because the pop may be closed before the reply
    // comes.
    m_model->getNetData(*url, {{"combiner_id", m->m_combiner_id}, {"leaguer_id", m->m_bub_id}}, [weak](TablePtr reply) {
      auto self = std::dynamic_pointer_cast<Control>(weak.lock());
      if (!self || self->isDestroyed() || !reply) return;
      self->m_cur_advanceing = true;
      if (auto* view = dynamic_cast<View*>(self->m_view.get())) view->buildMaterials(true);
    }, true, false);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_heti_scene_heti_pops_bub_advance
