/*
 * Runs a pop that uses up one material piece to raise a soldier by a step. Button tags and named
 * messages meet in the control's onHandle, which asks the model to send the request or the view to
 * redraw. The model keeps ids and looks the rows up again at each redraw, so a redraw after a
 * success shows the new data. The chosen material id is shared state: the view fills in a default,
 * the control stores the picker's answer and the request callback clears it. The busy flag lives
 * on the control, but the model sets it when a request goes out.
 */
#include "game/ui/soldier/step_up/step_up.h"

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/soldier/common/soldier_common.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"

namespace game::ui::soldier_step_up {

namespace loose = engine::loose;
namespace gc = game::game_config;
namespace common = game::ui::soldier_common;

namespace {

constexpr int kCloseTag = 99999;
constexpr int kEffectTag = 12;

// Tries the name as both label kinds, so callers need not know which one the layout uses; a name
// found as neither is skipped.
void setText(host::LayoutNode& layout, std::string_view name, const std::string& text) {
  if (auto l = layout.getLabelTTF(name)) l->setString(text);
  if (auto l = layout.getLabelBMFont(name)) l->setString(text);
}

void show(host::LayoutNode& layout, std::string_view name, bool visible) {
  if (engine::NodePtr n = layout.getMember(name)) n->setVisible(visible);
}

// A null row or a value that does not convert to a number counts as 0, so callers can pass lookups
// that failed.
double num(const json* row, std::string_view key) { return row ? loose::toNumber(loose::field(*row, key)).value_or(0) : 0; }

// The key may be any json value that idText can turn into an id. The result points into the config
// table and is no copy, so it is good only while that table stays loaded.
const json* configRow(AppContext& ctx, std::string_view table, const json& key) {
  const std::optional<std::string> k = loose::idText(key);
  TablePtr t = k ? ctx.config.getConfigTable(table) : nullptr;
  const json* row = t ? loose::find(*t, *k) : nullptr;
  return row && row->is_object() ? row : nullptr;
}

// A name label in its quality colour, with its step label placed 8 points after its end.
void nameAndStep(AppContext& ctx, host::LayoutNode& layout, std::string_view nameLabel, std::string_view stepLabel,
                 const json* row, const std::string& stepText) {
  // The display name is looked up in "equip_info" by the row's equip_id, while the quality comes
  // from the row itself. A null row empties the name.
  const json* info = row ? configRow(ctx, "equip_info", loose::field(*row, "equip_id")) : nullptr;
  auto name = layout.getLabelTTF(nameLabel);
  if (name) {
    name->setString(info ? loose::idText(loose::field(*info, "name")).value_or("") : "");
    const gc::Rgb* c = gc::EQUIP_QUALITY_COLOR_TABLE.find(loose::wholeInt(num(row, "quality")));
    if (c) name->setColor(*c);
  }
  // This must follow the name's setString, since the offset uses the width of the new text. Half
  // the scaled width reaches the name's end when the label is anchored at its centre: x 100, width
  // 80 and scale 1 put the step at 100 + 40 + 8 = 148.
  if (auto step = layout.getLabelTTF(stepLabel)) {
    step->setString(stepText);
    if (name) {
      step->setPosition(name->getPosition().x + name->getContentSize().width * name->getScaleX() / 2 + 8, step->getPosition().y);
    }
  }
}

}  // namespace

// ---- Model ----

void Model::onEnter() {
  if (!m_params) return;
  m_equipId = loose::idText(m_params->get("equip_id")).value_or("");
  m_openType = loose::idText(m_params->get("openType")).value_or("");
}

// Follows a chain: the owned record's c_id finds the step-up row, whose end_equip_id finds the
// next kind. A break leaves the later pointers null, so check each before use. The pointers are
// borrowed; call this again after a data change instead of keeping them.
Model::Kinds Model::kinds() const {
  Kinds k;
  EquipEntry piece = ctx().game_data ? ctx().game_data->getEquipDataById(m_equipId) : EquipEntry{};
  if (!piece) return k;
  k.record = piece.equip;
  k.row = piece.config;
  k.stepUp = configRow(ctx(), "equip_step_up", loose::field(*piece.equip, "c_id"));
  k.next = k.stepUp ? configRow(ctx(), "equip", loose::field(*k.stepUp, "end_equip_id")) : nullptr;
  return k;
}

std::vector<std::string> Model::candidates() const {
  return ctx().game_data ? ctx().game_data->getEquipStepUpMaterial(m_equipId) : std::vector<std::string>{};
}

// Returns before any answer is known; the outcome reaches the control as "startAnim_stepUp" or
// "show_step_false".
void Model::advanceSoldier() {
  ControlPtr c = m_control.lock();
  if (!c) return;
  if (!m_cur_setup_material_id) {
    c->updateMsg("not_sel_setup_material");
    return;
  }
  std::optional<std::string> url = urlForKey(ctx(), "equip_step_up");
  if (!url) return;
  // Set after the early returns above, because those paths send no message that would clear it
  // again.
  static_cast<Control&>(*c).m_isAdvance_ing = true;
  // The pop may be closed before the answer arrives, so the callback holds the model weakly and
  // does nothing once it or the control is gone.
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(*url, {{"master", m_equipId}, {"material", *m_cur_setup_material_id}}, [weak](TablePtr data) {
    auto self = std::static_pointer_cast<Model>(weak.lock());
    ControlPtr control = self ? self->m_control.lock() : nullptr;
    if (!control) return;
    if (data) {
      // The piece has been spent, so the id is dropped before the redraw, which then picks a new
      // default. A failure keeps the choice for another try.
      self->m_cur_setup_material_id.reset();
      control->updateMsg("startAnim_stepUp");
    } else {
      control->updateMsg("show_step_false");
    }
  }, true, true);
}

// ---- View ----

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("soldier/soldier.plist");
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The view owns the layout and the layout keeps the callback, so a strong capture would form a
  // cycle and neither would be freed.
  std::weak_ptr<viewBase> weak = weak_from_this();
  // A button's tag is itself the message, so tags in the layout must match the numbers onHandle
  // compares.
  m_layout->bindCallback("funcBtnPressed", guarded("soldier step-up button", [weak](host::ControlButton& sender) {
                           if (auto self = weak.lock()) self->updateMsg(sender.getTag());
                         }));
  m_material = common::createOneMaterialNode([weak](int tag) {
    if (auto self = weak.lock()) self->updateMsg("change_material", tag);
  });
  if (engine::NodePtr holder = m_layout->getMember("node_material"); holder && m_material) {
    const engine::Size size = holder->getContentSize();
    m_material->setAnchorPoint({0, 0});
    m_material->setPosition(size.width / 2, size.height / 2);
    holder->addChild(m_material);
  }
}

void View::refreshUI() {
  if (!m_layout || !control()) return;
  auto& m = static_cast<Model&>(*control()->m_model);
  const Model::Kinds k = m.kinds();
  if (ctx().game_util && k.row) {
    const double level = num(k.record, "level");
    const AttrBuff before = ctx().game_util->getSoldierBaseAndExtPropertyData(k.row, level);
    // Both sides use the same level, so the difference shown comes from the change of kind alone.
    const AttrBuff after = k.next ? ctx().game_util->getSoldierBaseAndExtPropertyData(k.next, level) : before;
    common::placeChangeRows(ctx(), m_layout->getMember("node_attrs"), before, after);
  }
  nameAndStep(ctx(), *m_layout, "blabel_per_name", "blable_per_step", k.row, "+" + loose::numberText(num(k.row, "step")));
  auto button = m_layout->getControlButton("step_up_btn");
  // The next kind's row decides here, as the name, step and attributes on this side are read from
  // it.
  if (k.next) {
    show(*m_layout, "node_two", true);
    show(*m_layout, "node_max", false);
    const double step = num(k.next, "step");
    // A next step of 0 shows no suffix, and a step of 2 shows "+2".
    nameAndStep(ctx(), *m_layout, "blable_next_name", "blable_next_step", k.next, step > 0 ? "+" + loose::numberText(step) : "");
    setText(*m_layout, "blabel_cost", loose::numberText(num(k.stepUp, "need_money")));
    show(*m_layout, "step_up_describ", false);
    show(*m_layout, "describe_node", true);
    if (button) button->setEnabled(true);
  } else {
    show(*m_layout, "node_two", false);
    show(*m_layout, "node_max", true);
    setText(*m_layout, "blabel_cost", "0");
    show(*m_layout, "arrow_sprite", false);
    show(*m_layout, "step_up_describ", true);
    show(*m_layout, "describe_node", false);
    if (button) button->setEnabled(false);
  }
  refresStepMaterial();
  if (engine::NodePtr holder = m_layout->getMember("node_soldier")) {
    // Cleared first, or repeated redraws would stack pictures. An image value of 7 loads
    // "equip/equip_7.png"; without a texture the holder stays empty.
    holder->removeAllChildren();
    const std::string image = k.row ? loose::idText(loose::field(*k.row, "image")).value_or("") : "";
    if (auto texture = k.row ? ctx().engine.textures.addImage("equip/equip_" + image + ".png") : nullptr) {
      auto picture = engine::Sprite::createWithTexture(texture);
      picture->setScale(1.5f);
      holder->addChild(picture);
    }
  }
}

void View::refresStepMaterial() {
  auto& m = static_cast<Model&>(*control()->m_model);
  const Model::Kinds k = m.kinds();
  if (!k.stepUp) {
    common::updateOneMaterialNode(ctx(), m_material.get(), false, std::nullopt);
    return;
  }
  // Drawing also writes to the model: the first candidate becomes the choice that advanceSoldier
  // sends. An existing choice is kept, and with no candidates the id stays unset and the slot is
  // drawn open but empty.
  if (!m.m_cur_setup_material_id) {
    const std::vector<std::string> list = m.candidates();
    if (!list.empty()) m.m_cur_setup_material_id = list.front();
  }
  common::updateOneMaterialNode(ctx(), m_material.get(), true, m.m_cur_setup_material_id);
}

void View::startShowStepUpAnimation() {
  engine::NodePtr holder = m_layout ? m_layout->getMember("node_soldier") : nullptr;
  std::shared_ptr<host::qxAnimNode> effect;
  std::weak_ptr<viewBase> weak = weak_from_this();
  if (holder && ctx().game_util) {
    effect = ctx().game_util->createAnimEffect(
        "anim_gacha_jinjie", "anim_gacha_jinjie", guarded("step-up effect", [weak](host::qxAnimNode& node, int, const std::string& section) {
          if (section == "impact") {
            node.playSection("impact1");
            if (auto self = weak.lock()) self->updateMsg("show_step_anim_end");
          } else if (section == "impact1") {
            node.removeFromParent();
          }
        }));
  }
  if (!effect) {
    updateMsg("show_step_anim_end");
    return;
  }
  ctx().game_util->belendAniNode(effect.get());
  effect->setAnchorPoint({0.495f, 0.48f});
  effect->setTag(kEffectTag);
  // The order of 101 puts the effect above the soldier's picture, which shares this holder.
  holder->addChild(effect, 101);
  effect->playSection("impact");
}

// ---- Control ----

void Control::onHandle(const MsgKey& msg, const json& data) {
  auto& m = static_cast<Model&>(*m_model);
  auto* v = static_cast<View*>(m_view.get());
  if (msg == kCloseTag) {
    // Sent before closing, with openType as the receiver's name.
    updateMsg("showUI", "", m.m_openType);
    closeView();
  } else if (msg == kStepUpTag) {
    // Presses while a request or its effect is running are dropped, so one material is not sent
    // twice.
    if (!m_isAdvance_ing) m.advanceSoldier();
  } else if (msg == "change_material") {
    const std::vector<std::string> list = m.candidates();
    if (list.empty()) {
      if (ctx().game_util) ctx().game_util->addMoveTips("该材料卡没有同品质同类型的装备!");
    } else {
      openView(kPicker, makeParams({{"data", list}, {"flag", true}}));
    }
  } else if (msg == "not_sel_setup_material") {
    openView("pops/tip_pop", makeParams({{"text", "请选择进阶材料"}}));
  } else if (msg == "EquipStepUpMaterialPop") {
    // An answer without a usable "mat" leaves the earlier choice in place.
    if (auto mat = loose::idText(loose::field(data, "mat"))) m.m_cur_setup_material_id = *mat;
    if (v) v->refresStepMaterial();
  } else if (msg == "startAnim_stepUp") {
    if (v) {
      v->startShowStepUpAnimation();
    } else {
      // Without a view no effect will report its end, so the flag is cleared here.
      m_isAdvance_ing = false;
    }
  } else if (msg == "show_step_anim_end") {
    // The redraw comes before the flag is cleared, so the next press already finds the newly
    // picked material.
    if (v) v->refreshUI();
    m_isAdvance_ing = false;
    updateMsg("new_upgrade", nullptr, kDetailPop);
  } else if (msg == "show_step_false") {
    m_isAdvance_ing = false;
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::soldier_step_up
