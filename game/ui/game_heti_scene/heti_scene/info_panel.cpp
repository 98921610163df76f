/*
 * Draws both info panels and decides which skill pop a touch opens. One refresh reads the combiner
 * named by the model's m_heti_id, fills the name and either the values or the story, then rebuilds
 * the skill rows and keeps their ids in rows_. The control uses those ids to turn a touch into an
 * index, which chooseSkillPop compares with the next quality's list. The attributes_ flag, held by
 * view and control alike, picks the layout and the messages answered.
 */
#include "game/ui/game_heti_scene/heti_scene/info_panel.h"

#include <algorithm>

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/combiners/combiner_rules.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/rich_label.h"
#include "host/ui/scroll_view.h"

namespace game::ui::game_heti_scene_heti_scene {

namespace c = game::combiners;
using engine::loose::numberText;

namespace {

// A combiner without a record counts as quality 3 here, which decides the skills shown for one not
// owned. The name colour in refresh uses 1 for the same case, so the two defaults are not
// interchangeable.
double qualityOf(AppContext& ctx, const std::string& id) {
  const json* record = c::combinerRecord(ctx, id);
  return record ? c::numberOf(*record, "quality") : 3;
}

// Null for an empty id as well as for an unknown one; callers use this to tell whether a skill can
// be shown.
const json* skillRow(AppContext& ctx, const std::string& skill) {
  return skill.empty() ? nullptr : c::rowOf(c::table(ctx, "skill_detail"), skill);
}

}  // namespace

PanelModel* PanelView::model() const {
  ControlPtr ctl = control();
  return ctl ? dynamic_cast<PanelModel*>(ctl->m_model.get()) : nullptr;
}

void PanelView::onCreate() {
  m_layout = c::loadLayout(*this, attributes_ ? "ccb/hetitorvane/ui_hetitorvane_jinjie" : "ccb/hetitorvane/ui_hetitorvane_hecheng",
                           "onMainBtnClick");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  // Reacts to the end of "moveOut" alone. refresh itself plays "movein", so refreshing at the end
  // of that one too would never stop.
  m_layout->registerAnimFunc([weak](const std::string& name) {
    auto self = std::static_pointer_cast<PanelView>(weak.lock());
    if (self && name == "moveOut") self->refresh();
  });
  refresh();
}

// Just starts the animation; the refresh comes from the callback registered in onCreate, so the
// old content stays visible while it moves out.
void PanelView::moveOutAndRefresh() {
  if (m_layout) m_layout->runAnimations("moveOut");
}

// Rebuilds everything from the current tables and records, so it can be called again at any time
// after the layout is loaded. Without a layout or model it does nothing.
void PanelView::refresh() {
  PanelModel* m = model();
  if (!m_layout || !m) return;
  AppContext& cx = ctx();
  m_layout->runAnimations("movein");
  const json& row = c::combinerRow(cx, m->m_heti_id);
  const json* record = c::combinerRecord(cx, m->m_heti_id);
  c::setText(m_layout, "blabel_name", c::textOf(row, "name"));
  c::setTextColour(m_layout, "blabel_name", c::qualityColour(record ? c::numberOf(*record, "quality") : 1));
  if (attributes_) {
    const json attrs = cx.game_data ? cx.game_data->getCombinerServerNatureData(m->m_heti_id).value_or(json::object()) : json::object();
    // `marp` is shown when it is above 0, otherwise `parp`: with marp 0 and parp 12 the row reads
    // "12%".
    const double marp = c::numberOf(attrs, "marp");
    const std::pair<const char*, std::string> rows[] = {
        {"攻击强度", numberText(c::numberOf(attrs, "atk"))},
        {"暴击率", numberText(c::numberOf(attrs, "crit")) + "%"},
        {"无视护甲", numberText(marp > 0 ? marp : c::numberOf(attrs, "parp")) + "%"}};
    for (int i = 0; i < 3; ++i) {
      const std::string k = std::to_string(i + 1);
      if (auto group = m_layout->getMember("node_attr_" + k)) group->setVisible(true);
      c::setText(m_layout, "blabel_attr_name_" + k, rows[i].first);
      c::setText(m_layout, "blabel_attr_value_" + k, rows[i].second);
    }
  } else {
    c::setText(m_layout, "label_story", c::textOf(row, "story"));
    cx.engine.frames.addSpriteFramesWithFile("skill_icon/skill_icons.plist");
  }
  // The skill rows of the current quality, stacked from the top.
  rows_ = c::skillsAt(c::table(cx, "combiner_advanced"), m->m_heti_id, qualityOf(cx, m->m_heti_id));
  auto scroll = m_layout->getScrollView("scro_combiner_detail");
  if (!scroll) return;
  auto container = scroll->getContainer();
  // Rows of the former refresh go first, or the new ones would be stacked over them.
  container->removeAllChildren();
  // The rows are collected before they are placed, since the position of the first depends on the
  // height of all.
  std::vector<std::shared_ptr<host::LayoutNode>> built;
  float total = 0;
  for (const std::string& skill : rows_) {
    auto r = c::loadLayout(*this, kSkillRowLayout, "onMainBtnClick");
    // A row whose layout does not load is skipped on screen, but its id stays in rows_.
    if (!r) continue;
    const json* detail = skillRow(cx, skill);
    const json empty = json::object();
    const json& d = detail ? *detail : empty;
    if (auto b = r->getControlButton("btn_skill_click")) {
      b->setOpacity(0);
      // The id travels as a whole number in the tag and is turned back into text by the control:
      // "1203" becomes 1203 and then "1203" again. An id that is not a number becomes 0.
      b->setTag(engine::loose::wholeInt(engine::loose::toNumber(std::string_view(skill)).value_or(0)));
      // The row's button reports its skill id (its tag) under "skill_detail_btnclick".
      std::weak_ptr<viewBase> weak = weak_from_this();
      r->bindCallback("onMainBtnClick", guarded("combiner skill row", [weak](host::ControlButton& sender) {
                        if (auto self = weak.lock()) self->updateMsg("skill_detail_btnclick", sender.getTag());
                      }));
    }
    c::setText(r, "blabel_skill_name", c::textOf(d, "skill_name"));
    if (auto icon = r->getSprite("sprite_skillicon")) {
      if (attributes_) {
        c::setFrame(cx, icon, c::textOf(d, "skill_icon"));
      } else {
        cx.res_util.setDisplayFrame(icon.get(), c::textOf(d, "skill_icon"));
      }
    }
    if (auto storyNode = r->getMember("node_skill_story"); storyNode && cx.game_util) {
      storyNode->removeAllChildren();
      RichLabelParams p;
      p.text = c::textOf(d, "skill_story");
      p.fontSize = 15;
      p.dimensions = engine::Size{storyNode->getContentSize().width - 10, 0};
      p.textAlignment = engine::TextHAlignment::Left;
      p.color = engine::Color3B{255, 221, 192};
      if (auto label = cx.game_util->createRichLabelTTF(p)) {
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition({storyNode->getContentSize().width / 2, storyNode->getContentSize().height / 2});
        storyNode->addChild(label);
      }
    }
    total += r->getContentSize().height;
    built.push_back(r);
  }
  const engine::Size view = scroll->getViewSize();
  // At least the height of the view, so that a short list starts at the top edge and not at the
  // bottom.
  const float height = std::max(total, view.height);
  float y = height;
  for (auto& r : built) {
    // y grows upwards, so each row is placed at its lower edge. Rows of 120 and 90 in a view of
    // 300 give height 300 and positions 180 and 90.
    y -= r->getContentSize().height;
    r->setPosition({0, y});
    container->addChild(r);
  }
  scroll->setContainerSize({view.width, height});
  // Scrolls to the top: 400 of rows in a view of 300 give an offset of -100, and a list that fits
  // gives 0.
  scroll->setContentOffset({0, view.height - height});
}

// Returns the pop's name and parameters without opening anything; an empty name means no pop.
// `index` is the place of `current` in the list of the present quality.
SkillChoice chooseSkillPop(AppContext& ctx, const std::string& combinerId, std::size_t index, const std::string& current,
                           bool attributePanel) {
  const bool owned = c::combinerRecord(ctx, combinerId) != nullptr;
  const double quality = qualityOf(ctx, combinerId);
  if (!skillRow(ctx, current)) return {};
  const auto next = c::skillsAt(c::table(ctx, "combiner_advanced"), combinerId, quality + 1);
  // Empty when the next quality's list is shorter than index + 1 or its skill has no details. The
  // code below reads both cases as no next skill.
  const std::string nextSkill = index < next.size() && skillRow(ctx, next[index]) ? next[index] : "";
  // A combiner not owned opens nothing without a next skill, while an owned one falls through to
  // the single pop at the end.
  if (!owned) {
    if (nextSkill.empty()) return {};
    if (attributePanel) return {"pops.skill_details_pop", {{"skill_open_type", 0}, {"skill_id", current}}};
    return {"pops.skill_details_pop_2", {{"skill_open_type", 0}, {"skill_id_1", current}, {"skill_id_2", nextSkill}}};
  }
  if (!nextSkill.empty()) {
    return {"pops.skill_details_pop_2", {{"skill_open_type", 1}, {"skill_id_1", current}, {"skill_id_2", nextSkill}}};
  }
  return {"pops.skill_details_pop", {{"skill_open_type", 2}, {"skill_id", current}}};
}

void PanelControl::onHandle(const MsgKey& msg, const json& data) {
  auto* m = dynamic_cast<PanelModel*>(m_model.get());
  auto* v = dynamic_cast<PanelView*>(m_view.get());
  if (!m || !v) return;
  auto open = [&](const std::string& skill) {
    const auto& rows = v->skillRows();
    auto it = std::find(rows.begin(), rows.end(), skill);
    // A skill that is not among the rows takes index 0, so it is compared with the first skill of
    // the next quality.
    const std::size_t index = it == rows.end() ? 0 : static_cast<std::size_t>(it - rows.begin());
    SkillChoice choice = chooseSkillPop(ctx(), m->m_heti_id, index, skill, attributes_);
    if (!choice.view.empty()) openView(choice.view, makeParams(choice.params));
  };
  if (msg == "update_skill_info") {
    // A message without a usable id keeps the former combiner, yet the panel still moves out and
    // refreshes below.
    if (std::string id = engine::loose::idText(data.is_object() && data.contains("torvane_id") ? data["torvane_id"] : json()).value_or("");
        !id.empty()) {
      m->m_heti_id = id;
      // Keeps the parameters in step with the id, since onEnter reads m_heti_id from them.
      m->m_params = makeParams({{"torvane_id", id}});
    }
    v->moveOutAndRefresh();
  } else if (attributes_ && (msg == "update_bub" || msg == "update_combiner")) {
    v->refresh();
  } else if (!attributes_ && msg == "skill_detail_btnclick") {
    open(engine::loose::idText(data).value_or(""));
  } else if (attributes_ && msg == kTagSkillChoice) {
    // With no rows the empty id finds no details in chooseSkillPop, so nothing opens.
    open(v->skillRows().empty() ? "" : v->skillRows().front());
  }
}

}  // namespace game::ui::game_heti_scene_heti_scene
