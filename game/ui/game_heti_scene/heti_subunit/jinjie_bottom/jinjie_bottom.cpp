/*
 * Draws the bar for one combiner and leads from it to the screens that improve it. View::refresh
 * rebuilds everything shown from the tables and the combiner record, keeping only the slot layouts
 * between calls. Both the drawing and a slot tap go through memberAt, so they judge a member by
 * the same rules. Control opens the other screens by button tag or message, and runs refresh again
 * when told that a member or combiner changed.
 */
#include "game/ui/game_heti_scene/heti_subunit/jinjie_bottom/jinjie_bottom.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "game/combiners/combiner_rules.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/guide/game_guide_controller.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"

namespace game::ui::game_heti_scene_heti_subunit_jinjie_bottom {

namespace c = game::combiners;
using engine::loose::idText;
using engine::loose::toNumber;

namespace {
constexpr int kHintTag = 1000;

// A snapshot of one slot, worked out on demand and not kept. The defaults describe an empty slot.
struct Member {
  json tuple;
  std::string id;
  double level = 0;
  double quality = 0;
  int rank = 0;
  bool further = false;
};

// `slot` counts from 1 and callers pass 1 to 5. A combiner listing 4 members returns the defaults
// for slot 5.
Member memberAt(AppContext& ctx, const std::string& combiner, int slot) {
  Member m;
  const json& row = c::combinerRow(ctx, combiner);
  if (!row.contains("num_id") || !row["num_id"].is_array() || static_cast<int>(row["num_id"].size()) < slot) return m;
  m.tuple = row["num_id"][slot - 1];
  // The id is the second value of the tuple; a malformed tuple gives an empty id.
  m.id = m.tuple.is_array() && m.tuple.size() > 1 ? idText(m.tuple[1]).value_or("") : "";
  const json* record = c::combinerRecord(ctx, combiner);
  // The record's "leaguer" object maps member id to level. Without a record or an entry the level
  // stays 0.
  if (record && record->contains("leaguer") && (*record)["leaguer"].is_object() && (*record)["leaguer"].contains(m.id)) {
    m.level = toNumber((*record)["leaguer"][m.id]).value_or(0);
  }
  const json& leaguer = c::table(ctx, "combiner_leaguer");
  if (const json* r = c::rowOf(leaguer, c::rowKey(m.id, m.level))) m.quality = c::numberOf(*r, "quality");
  m.rank = c::memberRank(leaguer, m.id, m.level);
  // A further step exists when the table has a row for the next level: a member at level 4 needs a
  // row for level 5.
  m.further = c::rowOf(leaguer, c::rowKey(m.id, m.level + 1)) != nullptr;
  return m;
}

}  // namespace

Model* View::model() const {
  ControlPtr ctl = control();
  return ctl ? dynamic_cast<Model*>(ctl->m_model.get()) : nullptr;
}

void View::onCreate() {
  Model* m = model();
  m_layout = c::loadLayout(*this, kLayout, "onMainBtnClick");
  if (!m_layout || !m) return;
  m_rootView->addChild(m_layout);
  if (auto figure = c::makeFigure(ctx(), c::textOf(c::combinerRow(ctx(), m->m_heti_id), "animation"))) {
    figure->setScale(0.85f);
    c::placeAtBottom(m_layout->getMember("node_EBRAKON_anim"), figure);
  }
  // The layout must be attached and filled first, because the tutorial check looks up a button
  // inside it.
  refresh();
  checkGuide();
}

void View::checkGuide() {
  auto& guide = ctx().game_guide_controller;
  const int step = guide.getIdByTeam(1);
  // Steps 1705 to 1710 pass; 1704 and 1711 do not.
  if (step < 1705 || step >= 1711) return;
  std::weak_ptr<viewBase> weak = weak_from_this();
  // Step 1707 is shown from the callback of the drama, by which time the view may be gone, so it
  // is held weakly.
  guide.gameGuide("drama", 1, 1706, guideThen([weak] {
                    auto v = std::static_pointer_cast<View>(weak.lock());
                    if (v && v->m_layout) v->ctx().game_guide_controller.gameGuide("show", 1, 1707, guideParams(v->m_layout->getMember("btn_skillseq")));
                  }));
}

// Can run any number of times. Each part has to undo what an earlier run left on the same nodes.
void View::refresh() {
  Model* m = model();
  if (!m_layout || !m) return;
  AppContext& cx = ctx();
  // 1. The five members; the slots are made once.
  for (int i = 1; i <= 5; ++i) {
    auto holder = m_layout->getMember("node_bub_" + std::to_string(i));
    auto& slot = m_slots[static_cast<std::size_t>(i - 1)];
    // Slot 1 lives at index 0. A layout that failed to load leaves the entry null, so the next
    // refresh tries again.
    if (!slot && holder) {
      slot = c::loadLayout(*this, kSlotLayout, "onMainBtnClick");
      if (slot) {
        std::weak_ptr<viewBase> weak = weak_from_this();
        // `i` is captured by value, so each slot reports its own number.
        slot->bindCallback("onMainBtnClick", guarded("combiner member slot", [weak, i](host::ControlButton&) {
                             if (auto self = std::static_pointer_cast<View>(weak.lock())) self->slotTouched(i);
                           }));
        if (auto b = slot->getControlButton("btn_click")) b->setTag(i);
        holder->addChild(slot);
      }
    }
    if (!slot) continue;
    Member mem = memberAt(cx, m->m_heti_id, i);
    const json* item = cx.game_data && !mem.id.empty() ? cx.game_data->getItemConfigById(mem.id) : nullptr;
    auto icon = slot->getSprite("sprite_bub_icon");
    if (item) c::setFrame(cx, icon, "hetitorvane_" + c::textOf(*item, "icon") + ".png");
    auto name = slot->getLabelTTF("blabel_name");
    if (name) {
      auto shown = cx.game_util && mem.tuple.is_array() ? cx.game_util->getRewardByItemTable(mem.tuple) : std::nullopt;
      // The reward name comes first, then the name from the item config, then an empty text.
      name->setString(shown && shown->name ? *shown->name : (item ? c::textOf(*item, "name") : ""));
      name->setColor(c::qualityColour(mem.quality));
      // Measured after the text is set, since the suffix position and the scale both depend on the
      // new width.
      const float width = name->getContentSize().width;
      if (auto advance = slot->getLabelTTF("blabel_advance")) {
        advance->setString(c::rankSuffix(mem.rank));
        // Puts the suffix 1 past half the name's width: a name at x 100 that is 60 wide places it
        // at 131.
        advance->setPosition({name->getPosition().x + 1 + width / 2, advance->getPosition().y});
      }
      // The limit falls at a width of about 113.3: 113 gives 169.5 and scale 0.7, while 114 gives
      // 171 and scale 0.5.
      if (auto group = name->getParent()) group->setScale(1.5f * width > 170 ? 0.5f : 0.7f);
    }
    const bool can = cx.game_data && !mem.id.empty() && cx.game_data->isLeaguerCanAdvanceByIdAndLevel(mem.id, mem.level).ok;
    if (icon && cx.game_util) cx.game_util->addRedPointOnParent(icon.get(), can, {60, 40}, 0.8f);
  }
  // 2. The main button.
  auto button = m_layout->getControlButton("btn_advance");
  auto label = m_layout->getLabelTTF("label_btn_advance");
  if (button) {
    // Takes off a hint from an earlier refresh before deciding whether one is due now.
    if (auto parent = button->getParent()) parent->removeChildByTag(kHintTag);
    const CheckResult check = cx.game_data ? cx.game_data->isCombinerCanAdvanceById(m->m_heti_id) : CheckResult{false, -1, "", {}};
    const json* record = c::combinerRecord(cx, m->m_heti_id);
    // The check code and the record's quality together choose the button's state; without game
    // data the code is -1, and without a record the quality is 0.
    const c::MainButton mb = c::mainButtonFor(check.code, record ? c::numberOf(*record, "quality") : 0);
    button->setVisible(true);
    if (label) label->setVisible(true);
    if (mb.enable) {
      // The same button may have been greyed by an earlier refresh, so all three settings are put
      // back.
      button->setGrey(false);
      button->setEnabled(true);
      button->setTouchEnabled(true);
      if (label && check.code == 1) label->setGrey(false);
    }
    if (mb.grey) {
      button->setGrey(true);
      if (label) label->setGrey(true);
      button->setTouchEnabled(false);
    }
    if (mb.hint && cx.game_util) cx.game_util->addTipsAnimByType(button.get(), "btn_ok");
    if (mb.setLabel) {
      if (label) label->setString(mb.label);
      // Text and tag change together, because onHandle picks the screen to open by tag.
      button->setTag(mb.tag);
    }
  }
  // 3. The name.
  const json* record = c::combinerRecord(cx, m->m_heti_id);
  c::setText(m_layout, "blabel_name", c::textOf(c::combinerRow(cx, m->m_heti_id), "name"));
  c::setTextColour(m_layout, "blabel_name", c::qualityColour(record ? c::numberOf(*record, "quality") : 1));
  // 4. The battle order badge: some owned listed combiner is not fielded.
  if (auto order = m_layout->getControlButton("btn_skillseq"); order && cx.game_util && cx.game_data) {
    cx.game_util->addRedPointOnParent(order.get(), !cx.game_data->getCanUseCombinerTab().empty(), {75, 30});
  }
}

// The member is looked up again at tap time, so the decision uses the current level and not the
// one last drawn.
void View::slotTouched(int slot) {
  Model* m = model();
  if (!m) return;
  Member mem = memberAt(ctx(), m->m_heti_id, slot);
  if (mem.further) {
    updateMsg("bub_event", {{"bub_id", mem.id}, {"advance", mem.rank}});
  } else if (ctx().game_util) {
    ctx().game_util->addMoveTips("已经进阶到最高阶");
  }
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto* v = dynamic_cast<View*>(m_view.get());
  // Only the model is required here, as opening a screen needs no view; refresh tests the view
  // itself.
  if (!m) return;
  const json id = {{"combiner_id", m->m_heti_id}};
  if (msg == "bub_event") {
    // `data` must be an object, since value() throws on other types. A missing "bub_id" is passed
    // on as null.
    openView(c::kMemberAdvance, makeParams({{"combiner_id", m->m_heti_id}, {"bub_id", data.value("bub_id", json())}}));
  } else if (msg == kTagEngulf) {
    openView(c::kEngulf, makeParams(id));
  } else if (msg == kTagAdvance) {
    openView(c::kQualityAdvance, makeParams(id));
  } else if (msg == kTagBattleOrder) {
    openView(c::kBattleOrder);
  } else if (msg == kTagQualityTable) {
    openView(c::kQualityTable, makeParams(id));
  } else if (msg == "update_bub" || msg == "update_combiner") {
    if (v) v->refresh();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_heti_scene_heti_subunit_jinjie_bottom
