/*
 * Draws one owned equipment piece in three separate blocks (attributes, level and picture, suit
 * parts) and routes the buttons to the child pops. The model holds only the piece's id, the report
 * target and the tables; the view looks the piece up again on each draw, so a return from a child
 * needs no data passed along. Control hides the pop when step-up or enhancement opens and shows it
 * on "showUI", which repeats the drawing of the first entry. The suit drawing also sets the model
 * flag that decides what the suit button does.
 */
#include "game/ui/equip_new/equip_info_scene/equip_info_scene.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "game/context.h"
#include "game/equipment/equipment_rules.h"
#include "game/equipment/equipment_screen_support.h"
#include "game/game_display_tables.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"

namespace game::ui::equip_new_equip_info_scene {

namespace eq = game::equipment;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;

namespace {
// A value that cannot be turned into a number counts as 0, so a missing field never stops a draw.
double num(const json& v) { return engine::loose::toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }
}  // namespace

void Model::onEnter() {
  // Without params both strings stay empty, and onHandle then sends no "showUI" on closing.
  if (m_params) {
    equipId = text(m_params->get("equipId"));
    m_openType = text(m_params->get("openType"));
  }
  equipConfig = getNativeData("equip");
  equipInfo = getNativeData("equip_info");
  equipSuit = getNativeData("equip_suit");
}

// Null when there is no control or its model is of another type, so the draw methods test the
// result first.
Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  equipment::loadSheets(ctx());
  m_layout = heroes::loadLayout(*this, "ccb/equip/ui_equip_info_scene.ccbi", "onMainBtnClick");
  if (m_layout) m_rootView->addChild(m_layout);
}

void View::onEnter() {
  displayEquipProperty();
  displayEquipOtherData();
  displayEquipSuitData();
}

void View::showPopView() {
  popBase::showPopView();
  // Drawing can be repeated because property_total_node and the equip_node_N holders are emptied
  // before they are filled again.
  onEnter();
}

void View::displayEquipProperty() {
  Model* m = model();
  auto holder = m_layout ? m_layout->getMember("property_total_node") : nullptr;
  AppContext& cx = ctx();
  if (!m || !holder || !cx.game_data_util) return;
  holder->removeAllChildren();
  const std::vector<eq::AttrRow> rows = eq::shownAttrs(cx.game_data_util->getEquipAttrsById(m->equipId));
  // The first row sits 25 + 40 = 65 points below the holder's top. With a holder 260 high the four
  // rows land at y = 195, 145, 95 and 45.
  const float top = holder->getContentSize().height - 25 - kRowMargin;
  const auto* labels = game_config::ATTTRI_CONFIG.find(1);
  // Runs for all four places whatever the number of attributes. Since y depends on k alone, a row
  // whose layout fails to load leaves a gap and does not shift the others.
  for (int k = 0; k < eq::kAttrRows; ++k) {
    auto row = host::LayoutNode::create(kRowLayout);
    if (!row) continue;
    row->setPosition(kRowX, top - kRowPitch * static_cast<float>(k));
    holder->addChild(row);
    const bool filled = k < static_cast<int>(rows.size());
    eq::setShown(*row, "single_attr_node", filled);
    eq::setShown(*row, "single_no_attr_node", !filled);
    if (!filled) continue;
    const eq::AttrRow& r = rows[static_cast<size_t>(k)];
    // An index without a label entry keeps the layout's own icon and name; its value is still
    // written below.
    if (const auto* label = labels ? labels->find(r.index) : nullptr) {
      cx.res_util.setDisplayFrame(row->getSprite("attr_sprite").get(), std::string(label->img));
      eq::setText(*row, "attr_name", std::string(label->name));
    }
    eq::setText(*row, "attr_value", eq::detailValueText(r.index, r.value));
  }
}

void View::displayEquipOtherData() {
  Model* m = model();
  if (!m || !m_layout) return;
  eq::PieceNow p = eq::pieceNow(ctx(), m->equipId);
  // When the piece is not found, the labels and picture stay as they were last drawn.
  if (!p) return;
  eq::setText(*m_layout, "equip_level_label", "Lv." + numberText(p.level));
  eq::setText(*m_layout, "equip_step_label", "+" + numberText(p.step));
  // A piece at step 0 shows no "+0".
  eq::setShown(*m_layout, "equip_step_label", p.step != 0);
  eq::setText(*m_layout, "equip_name_label", p.entry.info ? text(field(*p.entry.info, "name")) : "");
  eq::colourByQuality(*m_layout, "equip_name_label", p.quality);
  const std::string sort = p.entry.info ? numberText(num(field(*p.entry.info, "sort"))) : "0";
  ctx().res_util.setDisplayFrame(m_layout->getSprite("equip_sort_icon").get(), "zhuangbeileixing_" + sort + ".png");
  eq::showPicture(ctx(), m_layout->getMember("node_role_anim"), p.entry.config ? *p.entry.config : json(), 1);
}

void View::displayEquipSuitData() {
  Model* m = model();
  AppContext& cx = ctx();
  if (!m || !m_layout) return;
  eq::PieceNow p = eq::pieceNow(cx, m->equipId);
  const double suit = p && p.entry.config ? num(field(*p.entry.config, "suit")) : 0;
  // Suit 0 means no suit, so the table is not searched for it. The conditional yields a temporary
  // copy, which the reference keeps alive to the end of the function.
  const json& row = suit != 0 && m->equipSuit ? field(*m->equipSuit, numberText(suit)) : json();
  const bool hasSuit = row.is_object() && !row.empty();
  // onHandle reads this flag for the suit button, so it must be set before the early return below.
  m->suit_btn_tag = hasSuit;
  for (const char* name : {"all_quality_frame_node", "all_equip_name_node", "equip_suit_name"}) {
    eq::setShown(*m_layout, name, hasSuit);
  }
  if (!hasSuit) return;
  const json& parts = field(row, "part");
  // The layout has four slots, so further parts are not drawn; a suit without a part list gives n
  // = 0.
  const int n = parts.is_array() ? static_cast<int>(std::min<size_t>(parts.size(), 4)) : 0;
  eq::setText(*m_layout, "equip_suit_name", text(field(row, "name")));
  if (n > 0) eq::colourByQuality(*m_layout, "equip_suit_name", num(eq::listItem(eq::listItem(parts, 0), 1)));
  // Node names count from 1 and the part list from 0. With n = 3, slots 1 to 3 show a frame and a
  // name, and slot 4 shows its mask and its no-name label.
  for (int i = 1; i <= 4; ++i) {
    const std::string k = std::to_string(i);
    eq::setShown(*m_layout, "equip_quality_frame_" + k, i <= n);
    eq::setShown(*m_layout, "equip_name_" + k, i <= n);
    eq::setShown(*m_layout, "equip_zhezhao_" + k, i > n);
    eq::setShown(*m_layout, "no_equip_name_" + k, i > n);
    auto holder = m_layout->getMember("equip_node_" + k);
    // Emptied before the check below, so a slot without a part does not keep a picture from an
    // earlier draw.
    if (holder) holder->removeAllChildren();
    if (i > n) continue;
    const json& part = parts[static_cast<size_t>(i - 1)];
    const json& equipId = eq::listItem(part, 0);
    const double quality = num(eq::listItem(part, 1));
    const json& info = m->equipInfo ? field(*m->equipInfo, text(equipId)) : json();
    eq::setText(*m_layout, "equip_name_" + k, text(field(info, "name")));
    cx.res_util.setDisplayFrame(m_layout->getSprite("equip_quality_frame_" + k).get(),
                                "frame1_" + numberText(quality) + ".png");
    // A part is listed as an equip id and a quality, while pictures come from rows of the "equip"
    // table; this call gives the row's key. Without a key the frame and name still show, but no
    // picture.
    std::optional<std::string> kind = cx.game_util ? cx.game_util->judgeEquipUniqueId(equipId, quality) : std::nullopt;
    if (kind && m->equipConfig) eq::showPicture(cx, holder, field(*m->equipConfig, *kind), kSuitPictureScale);
  }
}

void Control::openChild(const char* view) {
  // The same table, changed in place: the children report here, while this pop's own target
  // was copied when its model entered.
  ScreenParamsPtr params = m_model->m_params ? m_model->m_params : makeParams();
  params->data["openType"] = kViewName;
  openView(view, params);
  if (auto v = std::dynamic_pointer_cast<View>(m_view)) v->hidePopView();
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (!m) return;
  if (msg == kTagClose) {
    // The opener is told before this pop closes. The target is the model's copy, because openChild
    // overwrites openType in the shared params.
    if (!m->m_openType.empty()) updateMsg("showUI", json::object(), m->m_openType);
    closeView();
  } else if (msg == kTagStepUp) {
    openChild("equip_new.equip_step_up");
  } else if (msg == kTagEnhance) {
    openChild("equip_new.equip_enhance");
  } else if (msg == kTagSuit) {
    if (m->suit_btn_tag) {
      // The kind is looked up at the press and not kept from the first draw, since a step-up made
      // from this pop can change it.
      eq::PieceNow p = eq::pieceNow(ctx(), m->equipId);
      if (p) openView(kSuitPop, makeParams({{"equip_cid", p.cid}, {"id", m->equipId}}));
    } else if (ctx().game_util) {
      ctx().game_util->addMoveTips("当前装备没有套装属性");
    }
  } else if (msg == "showUI") {
    if (auto v = std::dynamic_pointer_cast<View>(m_view)) v->showPopView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::equip_new_equip_info_scene
