/*
 * Shows what the next enhancement level brings to a piece and sends the request, for one level or
 * up to the maximum. The view's display methods each read the piece anew through pieceNow, so
 * running them again after a reply is enough to show its new state. A press goes from the
 * control's onHandle to pressLevelUp and on to the model, whose network callback returns to
 * onHandle as "levelUpReply". The buttons are disabled before the request and enabled again after
 * a failed reply or by the callbacks of the success effect.
 */
#include "game/ui/equip_new/equip_enhance/equip_enhance.h"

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

namespace game::ui::equip_new_equip_enhance {

namespace eq = game::equipment;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;

namespace {
std::string text(const json& v) { return idText(v).value_or(""); }
}  // namespace

void Model::onEnter() {
  if (m_params) {
    equipId = text(m_params->get("equipId"));
    m_openType = text(m_params->get("openType"));
  }
  equipConfig = getNativeData("equip");
  equipInfo = getNativeData("equip_info");
  euqipLevelUp = getNativeData("equip_level_up");
  // Cleared because the loop below appends; a second entry would otherwise double the levels.
  levelTab.clear();
  if (euqipLevelUp) {
    for (auto it = euqipLevelUp->begin(); it != euqipLevelUp->end(); ++it) {
      // Table keys are strings, so each is wrapped as json for the conversion, and a key that is
      // not a number is skipped.
      if (auto n = engine::loose::toNumber(json(it.key()))) levelTab.push_back(*n);
    }
  }
  // String keys can come in text order, such as 1, 10, 2; sorting the converted numbers gives 1,
  // 2, 10.
  std::sort(levelTab.begin(), levelTab.end());
}

// The level picks the row and the quality picks the column: level 12 and quality 3 read
// "strongthen_quality_3_money" in row "12". A missing table or price gives no value instead of 0,
// so the decision in pressLevelUp can tell it from a free level, while the cost label shows 0.
std::optional<double> Model::getMoney(double level, double quality) const {
  if (!euqipLevelUp) return std::nullopt;
  const json& row = field(*euqipLevelUp, numberText(level));
  const json& v = field(row, "strongthen_quality_" + numberText(quality) + "_money");
  return engine::loose::toNumber(v);
}

// Sends toMax as text, "1" for up to the maximum and "0" for one level. An empty id or an unknown
// url ends the call without a request.
void Model::levelUpEquip(const std::string& id, int toMax) {
  AppContext& cx = ctx();
  auto url = urlForKey(cx, "equip_level_up");
  if (id.empty() || !url) return;
  // The reply can arrive after the screen has closed, so the callback holds the model weakly and
  // drops the reply if the model or its control is gone.
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(
      *url, {{"equip_id", id}, {"to_max", std::to_string(toMax)}},
      [weak](TablePtr data) {
        auto self = weak.lock();
        ControlPtr c = self ? self->m_control.lock() : nullptr;
        if (!c || c->isDestroyed()) return;
        // Missing data means failure. It is passed on as ok = false instead of being dropped,
        // because the view has to enable the buttons again.
        c->updateMsg("levelUpReply", {{"ok", data != nullptr}});
      },
      true, true);
}

// Both are defined here, where equip_attri_view is a complete type: m_attr is made with
// make_unique, and destroying what such a pointer owns needs the full class.
View::View() = default;
View::~View() = default;

Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  equipment::loadSheets(ctx());
  m_layout = heroes::loadLayout(*this, "ccb/equip/ui_equip_enhance.ccbi", "funcBtnPressed");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The map pairs the name enhance_btn with enchance_btn, the spelling under which the layout
  // holds the button and judgeBtnStatus looks it up.
  m_stage = std::make_shared<heroes::LayoutGuideStage>(m_layout,
                                                       std::map<std::string, std::string, std::less<>>{{"enhance_btn", "enchance_btn"}});
}

// The name, its colour and the step label are drawn here alone; refreshViewByNetData repeats just
// the property, picture and button parts, so a change to the name or step would not show after a
// reply.
void View::onEnter() {
  Model* m = model();
  if (!m || !m_layout) return;
  eq::PieceNow p = eq::pieceNow(ctx(), m->equipId);
  if (p) {
    eq::setText(*m_layout, "equip_name_label", p.entry.info ? text(field(*p.entry.info, "name")) : "");
    eq::colourByQuality(*m_layout, "equip_name_label", p.quality);
    auto top = m_layout->getMember("top_node");
    auto name = m_layout->getMember("equip_name_label");
    const float w = top ? top->getContentSize().width : 0;
    eq::setShown(*m_layout, "equip_step_label", p.step != 0);
    // Without a step the name is centred; with one its right edge sits at 55% of the width. For a
    // width of 400 that is x = 200 or x = 220. The vertical anchor is kept in both cases.
    if (name && p.step == 0) {
      name->setAnchorPoint({0.5f, name->getAnchorPoint().y});
      name->setPositionX(w / 2);
    } else if (name) {
      name->setAnchorPoint({1.0f, name->getAnchorPoint().y});
      name->setPositionX(w * 0.55f);
      eq::setText(*m_layout, "equip_step_label", "+" + numberText(p.step));
    }
  }
  eq::bob(m_layout->getMember("circle_sprite"));
  displayEquipEnhanceProperty();
  displayEquipEnhanceOtherData();
  displayEquipEnhanceBtn();
  checkGuide();
}

void View::checkGuide() {
  if (m_stage) guide::runGuideRule(ctx(), kViewName, m_stage);
}

void View::displayEquipEnhanceProperty() {
  Model* m = model();
  AppContext& cx = ctx();
  if (!m || !m_layout || !cx.game_data_util) return;
  eq::PieceNow p = eq::pieceNow(cx, m->equipId);
  if (!p) return;
  auto holder = m_layout->getMember("attr_total_node");
  // The attribute block is made once and reused by later refreshes. It gets its size before any
  // content, since its rows are placed from the height. Without a holder m_attr stays null, hence
  // the checks below.
  if (!m_attr && holder) {
    m_attr = std::make_unique<equip_new_equip_attri_view::equip_attri_view>(cx);
    m_attr->updateContentSize(holder->getContentSize());
    holder->addChild(m_attr->getRootNode());
  }
  const double T = m->topLevel();
  const eq::EnhanceState state = eq::enhanceState(p.level, p.playerLevel, T);
  auto names = m_layout->getMember("name_total_node");
  const float w = names ? names->getContentSize().width : 0;
  auto before = m_layout->getMember("before_level_label");
  const bool up = state == eq::EnhanceState::CanLevelUp;
  for (const char* n : {"arrow_sprite_1", "cost_coin_node", "after_level_label"}) eq::setShown(*m_layout, n, up);
  // Next to an "after" label the current level stands further left: for a width of 500 at x = 200,
  // otherwise at x = 300.
  if (before) before->setPositionX(w * (up ? 0.4f : 0.6f));
  const Id cid(p.cid);
  if (state == eq::EnhanceState::FullyEnhanced) {
    // At full enhancement the label and the attributes use the top level T, not the level stored
    // in the piece.
    eq::setText(*m_layout, "before_level_label", "Lv." + numberText(T));
    if (m_attr) m_attr->updateContentMax(cx.game_data_util->getEquipAttrsByCidAndLv(cid, T), true);
    eq::setText(*m_layout, "enhance_describ", "已强化到最高等级");
  } else if (state == eq::EnhanceState::AtPlayerLevel) {
    eq::setText(*m_layout, "before_level_label", "Lv." + numberText(p.level));
    if (m_attr) m_attr->updateContentMax(cx.game_data_util->getEquipAttrsByCidAndLv(cid, p.level), false);
    eq::setText(*m_layout, "enhance_describ", "已强化到当前最高等级");
  } else {
    eq::setText(*m_layout, "before_level_label", "Lv." + numberText(p.level));
    eq::setText(*m_layout, "after_level_label", "Lv." + numberText(p.level + 1));
    if (m_attr) {
      m_attr->updateContent(cx.game_data_util->getEquipAttrsByCidAndLv(cid, p.level),
                            cx.game_data_util->getEquipAttrsByCidAndLv(cid, p.level + 1));
    }
    // The price belongs to the level being left: going from 7 to 8 shows Lv.7 and Lv.8 with the
    // price from row 7.
    eq::setText(*m_layout, "cost_money", numberText(m->getMoney(p.level, p.quality).value_or(0)));
  }
}

void View::displayEquipEnhanceOtherData() {
  Model* m = model();
  if (!m || !m_layout) return;
  eq::PieceNow p = eq::pieceNow(ctx(), m->equipId);
  eq::showPicture(ctx(), m_layout->getMember("renwu_node"), p && p.entry.config ? *p.entry.config : json(), 1);
}

void View::displayEquipEnhanceBtn() {
  Model* m = model();
  if (!m || !m_layout) return;
  eq::PieceNow p = eq::pieceNow(ctx(), m->equipId);
  // With no piece the buttons are hidden and the description is shown, the same as when no further
  // level is open.
  const bool up = p && eq::enhanceButtonsShown(eq::enhanceState(p.level, p.playerLevel, m->topLevel()));
  eq::setShown(*m_layout, "enhance_describ", !up);
  eq::setShown(*m_layout, "enhance_btn_node", up);
}

void View::judgeBtnStatus(bool enabled) {
  if (!m_layout || !ctx().game_util) return;
  for (const char* name : {"enchance_btn", "once_enhance_btn"}) {
    if (auto b = m_layout->getControlButton(name)) ctx().game_util->setCCControlButtonEnabled(b, enabled);
  }
}

// Plays the effect and gives the buttons back when it ends. Both callbacks hold the view weakly,
// as it may close while the effect runs; the second one enables the buttons without touching the
// holder's children.
void View::playLevelupSuccessAnim() {
  auto holder = m_layout ? m_layout->getMember("level_up_anim_node") : nullptr;
  std::weak_ptr<viewBase> weak = weak_from_this();
  auto done = [weak] {
    auto self = std::dynamic_pointer_cast<View>(weak.lock());
    if (!self) return;
    self->judgeBtnStatus(true);
    // Removed on the next frame: the section's own node is still inside its end handler.
    if (auto h = self->m_layout ? self->m_layout->getMember("level_up_anim_node") : nullptr) {
      for (const auto& child : h->getChildren()) child->runAction(engine::RemoveSelf::create());
    }
  };
  eq::playEffect(
      ctx(), kEffect, holder, 0, -1, {5, 15}, [done](host::qxAnimNode&, int, const std::string&) { done(); },
      [weak] {
        if (auto self = std::dynamic_pointer_cast<View>(weak.lock())) self->judgeBtnStatus(true);
      });
}

// After success the buttons stay disabled until the effect calls back; after a failure they return
// at once. The content is redrawn in both cases, as the store may have changed.
void View::refreshViewByNetData(bool success) {
  if (success) {
    playLevelupSuccessAnim();
  } else {
    judgeBtnStatus(true);
  }
  displayEquipEnhanceProperty();
  displayEquipEnhanceOtherData();
  displayEquipEnhanceBtn();
  checkGuide();
}

// Both buttons go through the same check, which uses the price of a single level; toMax affects
// nothing but the request.
void Control::pressLevelUp(int toMax) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto v = std::dynamic_pointer_cast<View>(m_view);
  AppContext& cx = ctx();
  if (!m || !v) return;
  eq::PieceNow p = eq::pieceNow(cx, m->equipId);
  if (!p) return;
  const eq::LevelUpDecision d =
      eq::decideLevelUp(p.level, p.playerLevel, p.money, m->topLevel(), m->getMoney(p.level, p.quality));
  switch (d.action) {
    case eq::LevelUpAction::Send:
      // Disabled before sending, so a second press cannot start another request, and a reply that
      // enables the buttons is not undone afterwards.
      v->judgeBtnStatus(false);
      m->levelUpEquip(m->equipId, toMax);
      break;
    case eq::LevelUpAction::TipLevelMax:
      if (cx.game_util) cx.game_util->addMoveTips(std::string(cx.string_config.getTextByKey("level_max")));
      break;
    case eq::LevelUpAction::QuickBuy:
      if (cx.game_util) cx.game_util->quick_to_buy_common_func({{"openType", kViewName}, {"buy_type", 6}, {"count", d.count}});
      break;
    case eq::LevelUpAction::Nothing:
      break;
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto v = std::dynamic_pointer_cast<View>(m_view);
  if (!m) return;
  if (msg == kTagBack) {
    // The screen named by openType is told to show itself before this one closes; an empty name
    // sends nothing.
    if (!m->m_openType.empty()) updateMsg("showUI", json::object(), m->m_openType);
    closeView();
  } else if (msg == kTagToMax) {
    pressLevelUp(1);
  } else if (msg == kTagOneLevel) {
    pressLevelUp(0);
  } else if (msg == "levelUpReply") {
    if (v) v->refreshViewByNetData(field(data, "ok") == true);
  } else if (msg == "quick_buy_callback") {
    // Passing false redraws the screen and enables the buttons without playing the success effect,
    // as no level was gained here.
    if (v) v->refreshViewByNetData(false);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::equip_new_equip_enhance
