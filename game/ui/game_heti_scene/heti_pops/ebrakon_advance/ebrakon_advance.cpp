/*
 * Previews a combiner at its next quality, with changed attributes and skills, and plays the
 * advance once the request succeeds. A redraw computes the two change lists and keeps them in the
 * view, and the animated rebuild reuses them, so the rows hold still while the effects run. During
 * an advance the main effect and the attribute row markers race to call markerStep; the first
 * starts the name marker, whose end sends "advance_ani_end". The control then redraws from the
 * record and drops its busy flag.
 */
#include "game/ui/game_heti_scene/heti_pops/ebrakon_advance/ebrakon_advance.h"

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
#include "host/ui/rich_label.h"
#include "host/ui/scroll_view.h"

namespace game::ui::game_heti_scene_heti_pops_ebrakon_advance {

namespace c = game::combiners;
using engine::loose::numberText;

namespace {
// These tags let a redraw remove just the old node from a holder that may have other children.
constexpr int kFigureTag = 1;
constexpr int kEffectTag = 2;
constexpr int kMarkerTag = 3;
constexpr int kHintTag = 1000;
}  // namespace

// A combiner without a record counts as quality 0, so the preview then compares quality 0 with
// quality 1.
double Model::quality() const {
  const json* record = c::combinerRecord(ctx(), m_combiner_id);
  return record ? c::numberOf(*record, "quality") : 0;
}

// The result of the advance check. As the view reads it, 0 means there is no further quality and 1
// means ready; without game data it reports -1, which leaves the button off.
int Model::code() const { return ctx().game_data ? ctx().game_data->isCombinerCanAdvanceById(m_combiner_id).code : -1; }

Model* View::model() const {
  ControlPtr ctl = control();
  return ctl ? dynamic_cast<Model*>(ctl->m_model.get()) : nullptr;
}

void View::onCreate() {
  m_layout = c::loadLayout(*this, kLayout, "onMainBtnClick");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  if (auto b = m_layout->getControlButton("btn_ok"); b && ctx().game_util) ctx().game_util->setControlButtonTitleBMFont(b);
  if (!display()) updateMsg("close_view");
}

// Fills the pop and returns false when there is nothing to advance to, or when the layout or model
// is absent; callers then send "close_view". It also rebuilds the markers and rows at rest, which
// is how the pop returns to normal after an advance.
bool View::display() {
  Model* m = model();
  if (!m_layout || !m) return false;
  AppContext& cx = ctx();
  const int code = m->code();
  const double q = m->quality();
  const json& advanced = c::table(cx, "combiner_advanced");
  const json* current = c::rowOf(advanced, c::rowKey(m->m_combiner_id, q));
  const json* next = c::rowOf(advanced, c::rowKey(m->m_combiner_id, q + 1));
  auto button = m_layout->getControlButton("btn_ok");
  if (button) {
    // The hint hangs on the button's parent, so it is cleared there before code 1 may add one
    // below; without this, hints would pile up with each redraw.
    if (auto parent = button->getParent()) parent->removeChildByTag(kHintTag);
    button->setVisible(true);
    // Codes 1 and -2 both leave the button on, but only code 1 adds the hint.
    c::setButtonOn(cx, button, code == 1 || code == -2);
    if (code == 1 && cx.game_util) cx.game_util->addTipsAnimByType(button.get(), "btn_ok");
    if (code == 0) button->setVisible(false);
  }
  if (code == 0) {
    if (auto cost = m_layout->getMember("node_cost")) cost->setVisible(false);
    return false;
  }
  const double cost = current ? c::numberOf(*current, "need_money") : 0;
  if (auto group = m_layout->getMember("node_cost")) group->setVisible(cost >= 1);
  c::setText(m_layout, "blabel_cost", numberText(cost));
  const std::string name = c::textOf(c::combinerRow(cx, m->m_combiner_id), "name");
  // The names depend on the rows and not on the code: with no current row the left name is blank,
  // and with no next row the right one shows dashes.
  c::setText(m_layout, "blabel_name_before", current ? name : "");
  c::setTextColour(m_layout, "blabel_name_before", c::qualityColour(q));
  c::setText(m_layout, "blabel_name_after", next ? name : "----");
  c::setTextColour(m_layout, "blabel_name_after", c::qualityColour(q + 1));
  if (auto holder = m_layout->getMember("node_figure")) {
    holder->removeChildByTag(kFigureTag);
    if (auto figure = c::makeFigure(cx, c::textOf(c::combinerRow(cx, m->m_combiner_id), "animation"))) {
      figure->setScale(0.7f);
      figure->setTag(kFigureTag);
      c::placeAtBottom(holder, figure);
    }
  }
  // The two sides come from different sources: the present values from the server's data for this
  // combiner, the future ones from the lookup at quality + 1. Missing data becomes an empty object
  // so that the comparison still runs.
  const json before = cx.game_data ? cx.game_data->getCombinerServerNatureData(m->m_combiner_id).value_or(json::object()) : json::object();
  const json after = cx.game_data ? cx.game_data->getCombinerNatureData(m->m_combiner_id, q + 1).value_or(json::object()) : json::object();
  m_attrs = c::attrChanges(before, after);
  m_skills = c::skillChanges(c::skillsAt(advanced, m->m_combiner_id, q), c::skillsAt(advanced, m->m_combiner_id, q + 1));
  nameMarker(false);
  buildChanges(false);
  return true;
}

// Replaces the marker beside the name. At rest it repeats "impact"; in an advance it first plays
// "impact1" once, and the end of that section finishes the advance.
void View::nameMarker(bool advancing) {
  auto holder = m_layout->getMember("node_name_anim");
  if (!holder || !ctx().game_util) return;
  holder->removeChildByTag(kMarkerTag);
  std::weak_ptr<viewBase> weak = weak_from_this();
  auto marker = ctx().game_util->createAnimEffect("anim_heti_jinjie", "anim_heti_jinjie", [weak, advancing](host::qxAnimNode& n, int, const std::string& section) {
    // The message goes out once, because from here on the ended section is "impact" and the other
    // branch just replays it.
    if (advancing && section == "impact1") {
      n.playSection("impact");
      if (auto self = weak.lock()) self->updateMsg("advance_ani_end");
    } else {
      n.playSection("impact");
    }
  });
  // Without the animation there is no section end to wait for, so an advance is finished directly.
  if (!marker) {
    if (advancing) updateMsg("advance_ani_end");
    return;
  }
  marker->setTag(kMarkerTag);
  holder->addChild(marker);
  marker->playSection(advancing ? "impact1" : "impact");
}

// Reached from the main effect and from each attribute row marker. The first call starts the name
// marker; later ones must do nothing, or they would replace the marker in mid-play and restart it.
void View::markerStep() {
  if (m_markerDone) return;
  m_markerDone = true;
  nameMarker(true);
}

// Rebuilds the scroll content from m_attrs and m_skills: one block for all attribute rows under
// their title, then one block for each skill. It collects the blocks first because the total
// height must be known before any can be placed.
void View::buildChanges(bool advancing) {
  auto scroll = m_layout->getScrollView("scro_change");
  if (!scroll) return;
  AppContext& cx = ctx();
  auto container = scroll->getContainer();
  container->removeAllChildren();
  std::vector<engine::NodePtr> blocks;
  std::weak_ptr<viewBase> weak = weak_from_this();
  // Puts an arrow effect on one attribute row. This helper borrows locals by reference and is used
  // only inside this method, whereas the animation callback inside it outlives the method and so
  // captures by value.
  auto marker = [&](const engine::NodePtr& holder) {
    if (!holder || !cx.game_util) return;
    auto m = cx.game_util->createAnimEffect("anim_heti_jinjie", "anim_heti_jinjie", [weak, advancing](host::qxAnimNode& n, int, const std::string& section) {
      if (advancing && section == "impact1") {
        if (auto self = std::static_pointer_cast<View>(weak.lock())) self->markerStep();
        return;
      }
      // Only markers at rest repeat. In an advance each plays "impact1" once, and the redraw after
      // "advance_ani_end" brings back the repeating ones.
      if (!advancing) n.playSection("impact");
    });
    if (!m) return;
    holder->addChild(m);
    m->playSection(advancing ? "impact1" : "impact");
  };
  if (!m_attrs.empty()) {
    auto block = engine::Node::create();
    std::vector<engine::NodePtr> rows;
    if (auto title = host::LayoutNode::create("ccb/hetitorvane/ui_heit_adv_attr_change_title_node")) rows.push_back(title);
    for (const c::AttrChange& a : m_attrs) {
      auto row = host::LayoutNode::create("ccb/hetitorvane/ui_heti_attr_change_node");
      if (!row) continue;
      c::setText(row, "label_name", a.label);
      c::setText(row, "label_before", a.valueText(a.before));
      c::setText(row, "label_after", a.valueText(a.after));
      marker(row->getMember("node_anim"));
      rows.push_back(row);
    }
    // Positions count upwards from the bottom, so rows are laid from the summed height down.
    // Heights of 30, 20 and 20 give h = 70 and rows at y = 40, 20 and 0.
    float h = 0;
    for (auto& r : rows) h += r->getContentSize().height;
    float y = h;
    for (auto& r : rows) {
      y -= r->getContentSize().height;
      r->setPosition({0, y});
      block->addChild(r);
    }
    // The block is a plain node, so its size must be set by hand; the stacking below reads it, and
    // a zero height would make the next block overlap.
    block->setContentSize({scroll->getViewSize().width, h});
    blocks.push_back(block);
  }
  for (const c::SkillChange& s : m_skills) {
    auto row = host::LayoutNode::create("ccb/hetitorvane/ui_heit_skill_adcance_intro_node");
    if (!row) continue;
    // Either side of a skill change may have no row in the table. Name and icon come from the
    // skill before the change, and a side without a story shows dashes.
    const json* b = c::rowOf(c::table(cx, "skill_detail"), s.before);
    const json* a = c::rowOf(c::table(cx, "skill_detail"), s.after);
    c::setText(row, "blabel_skill_name", b ? c::textOf(*b, "skill_name") : "");
    if (b) c::setFrame(cx, row->getSprite("sprite_skill_icon"), c::textOf(*b, "skill_icon"));
    for (auto [holderName, detail] : {std::pair{"node_story_before", b}, std::pair{"node_story_after", a}}) {
      auto holder = row->getMember(holderName);
      if (!holder || !cx.game_util) continue;
      RichLabelParams p;
      const std::string story = detail ? c::textOf(*detail, "skill_story") : "";
      p.text = story.empty() ? "  ----  " : story;
      p.fontSize = 15;
      p.color = engine::Color3B{255, 221, 192};
      p.textAlignment = engine::TextHAlignment::Left;
      // The text wraps at the holder's width less a margin of 5 on each side, with the height left
      // open. The anchor at the top left makes longer stories grow downwards from the holder's top
      // edge.
      p.dimensions = engine::Size{holder->getContentSize().width - 10, 0};
      if (auto label = cx.game_util->createRichLabelTTF(p)) {
        label->setAnchorPoint({0, 1});
        label->setPosition({5, holder->getContentSize().height});
        holder->addChild(label);
      }
    }
    if (auto b2 = row->getControlButton("btn_skill")) b2->setTag(engine::loose::wholeInt(engine::loose::toNumber(std::string_view(s.before)).value_or(0)));
    blocks.push_back(row);
  }
  float total = 0;
  // Every block is followed by a gap of 10, and the content is at least as tall as the view so
  // that short lists start at the top. Blocks of 100 and 60 in a view of 300 total 180, so the
  // height is 300 and they sit at y = 200 and 130.
  for (auto& b : blocks) total += b->getContentSize().height + 10;
  const engine::Size view = scroll->getViewSize();
  const float height = std::max(total, view.height);
  float y = height;
  for (auto& b : blocks) {
    y -= b->getContentSize().height;
    b->setPosition({0, y});
    container->addChild(b);
    y -= 10;
  }
  scroll->setContainerSize({view.width, height});
  // Scrolls to the top: content of 400 in a view of 300 gets the offset -100.
  scroll->setContentOffset({0, view.height - height});
}

// Starts the visible part of an advance after the reply: the figure plays "jinjie", the main
// effect runs over it, and the rows are rebuilt with one-shot markers.
void View::playAdvance() {
  Model* m = model();
  if (!m_layout || !m) return;
  AppContext& cx = ctx();
  // Must be cleared before any effect starts, or markerStep would return at once and the name
  // marker that ends the advance would not play.
  m_markerDone = false;
  auto figureHolder = m_layout->getMember("node_figure");
  auto effectHolder = m_layout->getMember("node_effect");
  if (figureHolder) figureHolder->removeAllChildren();
  if (effectHolder) effectHolder->removeAllChildren();
  if (auto figure = c::makeFigure(cx, c::textOf(c::combinerRow(cx, m->m_combiner_id), "animation"))) {
    figure->setScale(0.7f);
    figure->setTag(kFigureTag);
    figure->playSection("jinjie");
    c::placeAtBottom(figureHolder, figure);
  }
  std::weak_ptr<viewBase> weak = weak_from_this();
  auto effect = cx.game_util ? cx.game_util->createSortNode("anim_heti_texiao.swf.sam", 0, "anim_heti_texiao.plist") : nullptr;
  if (effect && effectHolder) {
    effect->setTag(kEffectTag);
    effect->registerScriptTapHandler([weak](host::qxAnimNode& n, int, const std::string&) {
      if (auto self = std::static_pointer_cast<View>(weak.lock())) self->markerStep();
      n.removeFromParent();
    });
    effectHolder->addChild(effect);
    effect->playSection("impact");
  } else {
    // Stands in for the end of the main effect when that cannot be shown.
    markerStep();
  }
  // Uses the lists from the last redraw, so the rows still show the step just taken.
  buildChanges(true);
}

// Closing and "advance_ani_end" are tested ahead of the busy flag, since one must work during an
// advance and the other is what clears it. Messages after that point are ignored while busy.
void Control::onHandle(const MsgKey& msg, const json&) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto* v = dynamic_cast<View*>(m_view.get());
  if (!m) return;
  auto tellBars = [this] {
    updateMsg("update_combiner", nullptr, c::kMemberBar);
    updateMsg("update_combiner", nullptr, c::kAttrPanel);
  };
  if (msg == kTagClose || msg == "close_view") {
    tellBars();
    // The screen behind the pop is told only on closing, while the two bars are also told after
    // every step.
    updateMsg("update_combiner", nullptr, "parent");
    closeView();
  } else if (msg == "advance_ani_end") {
    // Redraws at the new quality; if that was the last one, display returns false and the pop
    // closes.
    if (v && !v->display()) updateMsg("close_view");
    tellBars();
    m_cur_advanceing = false;
  } else if (m_cur_advanceing) {
    return;
  } else if (msg == kTagAdvance) {
    const double q = m->quality();
    const json* current = c::rowOf(c::table(ctx(), "combiner_advanced"), c::rowKey(m->m_combiner_id, q));
    const double cost = current ? c::numberOf(*current, "need_money") : 0;
    // Money is compared here before anything is sent. Having exactly the cost is enough, and a
    // missing row counts as cost 0, so the request goes out.
    if (c::playerMoney(ctx()) < cost) {
      if (ctx().game_util) ctx().game_util->quick_to_buy_common_func({{"openType", kQuickBuyOpenType}, {"buy_type", 6}, {"count", cost}});
      return;
    }
    auto url = urlForKey(ctx(), "combiner_quality_up");
    if (!url) return;
    std::weak_ptr<controlBase> weak = weak_from_this();
    // An empty reply ends here without raising the busy flag, so the button can be used again. The
    // weak pointer covers a pop closed before the reply.
    m_model->getNetData(*url, {{"combiner_id", m->m_combiner_id}}, [weak](TablePtr reply) {
      auto self = std::dynamic_pointer_cast<Control>(weak.lock());
      if (!self || self->isDestroyed() || !reply) return;
      self->m_cur_advanceing = true;
      if (auto* view = dynamic_cast<View*>(self->m_view.get())) view->playAdvance();
    }, true, false);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_heti_scene_heti_pops_ebrakon_advance
