/*
 * Raises one piece to its next step by using up another piece and money. The view draws the piece
 * before and after, the price and a slot with the material; Control checks the player's state at
 * the press, turns the buttons off and lets the model send the request. A successful reply starts
 * two effects in a chain, and only the end of the second redraws the pop and turns the buttons on,
 * so the old step stays on screen while they play. A failed reply just turns the buttons on. The
 * view's temp links the slot to the request: it names the piece that will be used up.
 */
#include "game/ui/equip_new/equip_step_up/equip_step_up.h"

#include <algorithm>

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/equipment/equipment_rules.h"
#include "game/equipment/equipment_screen_support.h"
#include "game/game_url_config.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/string_config.h"
#include "game/ui/equip_new/equip_attri_view/equip_attri_view.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"

namespace game::ui::equip_new_equip_step_up {

namespace eq = game::equipment;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;

namespace {
std::string text(const json& v) { return idText(v).value_or(""); }
double num(const json& v) { return engine::loose::toNumber(v).value_or(0); }

// Without game_util the tip is dropped silently.
void tip(AppContext& cx, const std::string& s) {
  if (cx.game_util) cx.game_util->addMoveTips(s);
}
void tipKey(AppContext& cx, std::string_view key) { tip(cx, std::string(cx.string_config.getTextByKey(key))); }

// Asked afresh for the slot, the step-up press and the picker, so a piece used or gained in
// between is taken into account.
std::vector<std::string> candidates(AppContext& cx, const std::string& id) {
  return cx.game_data ? cx.game_data->getEquipStepUpMaterial(Id(id)) : std::vector<std::string>{};
}
}  // namespace

void Model::onEnter() {
  if (m_params) {
    equipId = text(m_params->get("equipId"));
    m_openType = text(m_params->get("openType"));
  }
  equipConfig = getNativeData("equip");
  equipInfo = getNativeData("equip_info");
  equipStepUp = getNativeData("equip_step_up");
}

// Gives the null json when the table, the kind or its row is missing or empty, and callers read
// null as "no further step". The result is a reference into the table or to the static value, so
// nothing is copied.
const json& Model::stepUpRow(const std::string& cid) const {
  static const json none;
  if (!equipStepUp || cid.empty()) return none;
  const json& row = field(*equipStepUp, cid);
  return row.is_object() && !row.empty() ? row : none;
}

void Model::stepupEquip(const std::string& master, const std::string& material) {
  AppContext& cx = ctx();
  auto url = urlForKey(cx, "equip_step_up");
  // Nothing is sent, and no message reaches the control, when an id is empty or the address is not
  // configured.
  if (master.empty() || material.empty() || !url) return;
  // The reply can arrive after the pop has closed; the weak pointer and the isDestroyed test below
  // then drop it.
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(
      *url, {{"master", master}, {"material", material}},
      [weak](TablePtr data) {
        auto self = weak.lock();
        ControlPtr c = self ? self->m_control.lock() : nullptr;
        if (!c || c->isDestroyed()) return;
        if (data) {
          // The reply's data travels with the message because onHandle takes the rewards from it.
          c->updateMsg("startAnim_stepUp", *data);
        } else {
          c->updateMsg("stepUpFailed");
        }
      },
      true, true);
}

// Defaulted here, where equip_attri_view is a complete type, as deleting the object held by m_attr
// requires.
View::View() = default;
View::~View() = default;

Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  equipment::loadSheets(ctx());
  m_layout = heroes::loadLayout(*this, "ccb/equip/ui_equip_step_up.ccbi", "funcBtnPressed");
  if (m_layout) m_rootView->addChild(m_layout);
}

void View::onEnter() {
  // Started here and not in redraw, which runs again after a step-up or a quick buy and would
  // start the motion anew.
  if (m_layout) eq::bob(m_layout->getMember("circle_sprite"));
  redraw();
}

void View::redraw() {
  displayEquipProperty();
  displayEquipOtherData();
  displayEquipBtn();
}

void View::displayEquipProperty() {
  Model* m = model();
  AppContext& cx = ctx();
  if (!m || !m_layout || !cx.game_data_util) return;
  eq::PieceNow p = eq::pieceNow(cx, m->equipId);
  if (!p) return;
  auto holder = m_layout->getMember("attr_total_node");
  // The attribute view is built on the first draw and reused afterwards. Without the holder node
  // it stays null, so each later use tests it.
  if (!m_attr && holder) {
    m_attr = std::make_unique<equip_new_equip_attri_view::equip_attri_view>(cx);
    m_attr->updateContentSize(holder->getContentSize());
    holder->addChild(m_attr->getRootNode());
  }
  const json& row = m->stepUpRow(p.cid);
  const bool has = !row.is_null();
  eq::setShown(*m_layout, "arrow_sprite", has);
  eq::setShown(*m_layout, "name_two_node", has);
  // pressMaterial reads this flag to choose between the picker and the top-step tip.
  m->material_btn_tag = has;
  // An "equip" row carries no name of its own here: its equip_id leads to the "equip_info" row
  // that has it.
  auto nameOf = [&](const json& kind) {
    return m->equipInfo ? text(field(field(*m->equipInfo, text(field(kind, "equip_id"))), "name")) : "";
  };
  const json& before = p.entry.config ? *p.entry.config : json();
  eq::setText(*m_layout, "before_name_label", nameOf(before));
  eq::colourByQuality(*m_layout, "before_name_label", p.quality);
  eq::setText(*m_layout, "before_step", "+" + numberText(p.step));
  // At the top step there is no "after" side, so one column of attributes is shown, the material
  // slot is emptied and the price reads 0.
  if (!has) {
    if (m_attr) m_attr->updateContentMax(cx.game_data_util->getEquipAttrsById(Id(m->equipId)), true);
    if (auto holder2 = m_layout->getMember("equip_node")) holder2->removeAllChildren();
    auto one = m_layout->getMember("name_one_node");
    auto total = m_layout->getMember("name_total_node");
    // Centres the single name once the second is hidden: in a node 300 wide it moves to x = 150.
    if (one && total) one->setPositionX(total->getContentSize().width / 2);
    eq::setText(*m_layout, "cost_money", "0");
    return;
  }
  const std::string next = text(field(row, "end_equip_id"));
  const json& after = m->equipConfig ? field(*m->equipConfig, next) : json();
  eq::setText(*m_layout, "after_name_label", nameOf(after));
  eq::colourByQuality(*m_layout, "after_name_label", num(field(after, "quality")));
  eq::setText(*m_layout, "after_step", "+" + numberText(num(field(after, "step"))));
  // Both sides are worked out at the piece's present level, so the difference shown comes from the
  // step alone.
  if (m_attr) {
    m_attr->updateContent(cx.game_data_util->getEquipAttrsByCidAndLv(Id(p.cid), p.level),
                          cx.game_data_util->getEquipAttrsByCidAndLv(Id(next), p.level));
  }
  eq::setText(*m_layout, "cost_money", numberText(num(field(row, "need_money"))));
}

void View::displayEquipOtherData() {
  Model* m = model();
  if (!m || !m_layout) return;
  eq::PieceNow p = eq::pieceNow(ctx(), m->equipId);
  // A piece that is not found is treated like one at its top step, with an empty row for the
  // picture.
  const bool has = p && !m->stepUpRow(p.cid).is_null();
  eq::setShown(*m_layout, "step_up_describ", !has);
  eq::setShown(*m_layout, "describe_node", has);
  eq::showPicture(ctx(), m_layout->getMember("renwu_node"), p && p.entry.config ? *p.entry.config : json(), 1);
}

void View::showMaterial(const std::string& id, float scale) {
  AppContext& cx = ctx();
  EquipEntry e = cx.game_data ? cx.game_data->getEquipDataById(id) : EquipEntry{};
  // When the piece is gone, the slot and temp both keep their former content.
  if (!e || !m_layout) return;
  const double quality = e.config ? num(field(*e.config, "quality")) : 0;
  cx.res_util.setDisplayFrame(m_layout->getSprite("equip_quality").get(), "frame1_" + numberText(quality) + ".png");
  eq::setText(*m_layout, "equip_material_level", "Lv." + numberText(num(field(*e.equip, "level"))));
  eq::showPicture(cx, m_layout->getMember("equip_node"), e.config ? *e.config : json(), scale);
  // Set last, together with the picture, so the piece shown in the slot is the one pressStepUp
  // sends.
  temp = id;
}

void View::displayEquipBtn() {
  Model* m = model();
  AppContext& cx = ctx();
  if (!m || !m_layout) return;
  eq::PieceNow p = eq::pieceNow(cx, m->equipId);
  // Three cases follow: no further step (button off, slot empty), a step without material (slot
  // empty, notice shown) and a step with material (first candidate in the slot).
  const bool has = p && !m->stepUpRow(p.cid).is_null();
  eq::setShown(*m_layout, "equip_quality", has);
  eq::setShown(*m_layout, "not_open_sprite", !has);
  if (auto label = m_layout->getMember("jinjie_btn_text")) label->setGrey(!has);
  // Depends on the step only. With no material the button still takes touches, so a press can give
  // the tip that explains why.
  if (auto b = m_layout->getControlButton("step_up_btn")) b->setTouchEnabled(has);
  auto slot = m_layout->getMember("equip_node");
  if (!has) {
    if (slot) slot->removeAllChildren();
    return;
  }
  const std::vector<std::string> found = candidates(cx, m->equipId);
  eq::setShown(*m_layout, "not_open_sprite", found.empty());
  eq::setShown(*m_layout, "equip_quality", !found.empty());
  if (found.empty()) {
    if (slot) slot->removeAllChildren();
    cx.res_util.setDisplayFrame(m_layout->getSprite("not_open_sprite").get(), "step_text_cailiaobuzu.png");
    return;
  }
  // Each redraw puts the first candidate in the slot, which also replaces a piece picked by hand.
  showMaterial(found.front(), kAutoScale);
}

// Differs from the automatic choice only in the picture's scale. Whether the piece is still a
// candidate is tested at the press.
void View::handsAddEquip(const std::string& id) { showMaterial(id, kPickScale); }

// Switches both buttons together, so neither a second request nor a change of material can start
// while a step-up is running.
void View::setButtons(bool on) {
  if (!m_layout || !ctx().game_util) return;
  for (const char* name : {"step_up_btn", "cailiao_btn"}) {
    if (auto b = m_layout->getControlButton(name)) ctx().game_util->setCCControlButtonEnabled(b, on);
  }
}

void View::startAnimation() {
  std::weak_ptr<viewBase> weak = weak_from_this();
  auto holder = m_layout ? m_layout->getMember("anim_node") : nullptr;
  // Passed to playEffect as its last argument as well as called from the section callback.
  auto second = [weak] {
    if (auto self = std::dynamic_pointer_cast<View>(weak.lock())) self->startAnimation1();
  };
  auto first = eq::playEffect(
      ctx(), "jinjieka", holder, 99, kFirstEffectTag, {0, 0},
      [second](host::qxAnimNode& n, int, const std::string& section) {
        // At "impact" the first effect goes on to "impact1" while the second one starts over it;
        // the next section reported removes the first.
        if (section == "impact") {
          n.playSection("impact1");
          second();
        } else {
          n.runAction(engine::RemoveSelf::create());
        }
      },
      second);
  (void)first;
}

void View::startAnimation1() {
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The end of the whole chain: the new step, price and material appear here and the buttons come
  // back. Nothing happens if the pop has gone.
  auto done = [weak] {
    auto self = std::dynamic_pointer_cast<View>(weak.lock());
    if (!self) return;
    self->redraw();
    self->setButtons(true);
  };
  eq::playEffect(
      ctx(), "anim_gacha_jinjie", m_layout ? m_layout->getMember("renwu_node") : nullptr, 101, kSecondEffectTag, {5, 15},
      [done](host::qxAnimNode& n, int, const std::string& section) {
        if (section == "impact") {
          // The second effect has two sections as well, and only the one after "impact" removes
          // the node and finishes the chain.
          n.playSection("impact1");
        } else {
          n.runAction(engine::RemoveSelf::create());
          done();
        }
      },
      done);
}

void Control::pressStepUp() {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto v = std::dynamic_pointer_cast<View>(m_view);
  AppContext& cx = ctx();
  if (!m || !v) return;
  eq::PieceNow p = eq::pieceNow(cx, m->equipId);
  if (!p) return;
  const std::vector<std::string> found = candidates(cx, m->equipId);
  const json& row = m->stepUpRow(p.cid);
  // Decided on the state at the press and not on what was last drawn, since level, money and
  // materials can change while the pop is open.
  switch (eq::decideStepUp(row, p.playerLevel, p.money, !found.empty())) {
    case eq::StepUpAction::TipTopStep:
      tipKey(cx, "step_max");
      break;
    case eq::StepUpAction::Send:
      // The slot's piece; one the picker put in may have gone meanwhile, then the first one.
      if (!v->temp || std::find(found.begin(), found.end(), *v->temp) == found.end()) v->temp = found.front();
      // Turned off before the request goes out, so a quick second press cannot send it twice.
      v->setButtons(false);
      m->stepupEquip(m->equipId, *v->temp);
      break;
    case eq::StepUpAction::TipNoMaterial:
      tipKey(cx, "no_same_quality_step_material");
      break;
    case eq::StepUpAction::TipLevelLow:
      tipKey(cx, "level_lowwer");
      break;
    case eq::StepUpAction::QuickBuy:
      // The count is the whole price, not the shortfall: with a price of 500 and 200 in hand it is
      // 500.
      if (cx.game_util) {
        cx.game_util->quick_to_buy_common_func(
            {{"openType", kViewName}, {"buy_type", 6}, {"count", num(field(row, "need_money"))}});
      }
      break;
  }
}

void Control::pressMaterial() {
  auto* m = dynamic_cast<Model*>(m_model.get());
  AppContext& cx = ctx();
  if (!m) return;
  // The flag comes from the last displayEquipProperty, while the candidates below are read now.
  if (!m->material_btn_tag) {
    tip(cx, "该装备已达到最高级!");
    return;
  }
  const std::vector<std::string> found = candidates(cx, m->equipId);
  if (found.empty()) {
    tipKey(cx, "no_same_quality_step_material");
    return;
  }
  // The picker gets the ids found just now; the choice is handled below as
  // "EquipStepUpMaterialPop".
  openView(kPicker, makeParams({{"data", found}, {"flag", false}}));
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto v = std::dynamic_pointer_cast<View>(m_view);
  if (!m || !v) return;
  if (msg == kTagBack) {
    if (!m->m_openType.empty()) updateMsg("showUI", json::object(), m->m_openType);
    closeView();
  } else if (msg == kTagStepUp) {
    pressStepUp();
  } else if (msg == kTagMaterial) {
    pressMaterial();
  } else if (msg == "EquipStepUpMaterialPop") {
    const std::string mat = text(field(data, "mat"));
    // A message without "mat" leaves the slot as it is.
    if (!mat.empty()) v->handsAddEquip(mat);
  } else if (msg == "startAnim_stepUp") {
    v->startAnimation();
    if (ctx().game_util) ctx().game_util->rewardTipsByDataTable(field(data, "reward"));
  } else if (msg == "stepUpFailed") {
    v->setButtons(true);
  } else if (msg == "quick_buy_callback") {
    // Money may have changed but the step has not, so the blocks are redrawn without the effects.
    v->redraw();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::equip_new_equip_step_up
