/*
 * Draws the step from a soldier's present equipment to the one it advances to, by following the
 * owned piece through the step table to its target row. onCreate builds the three cells and the
 * arrow once, then calls onUpdateContent, which recomputes the rest from the scene's model and can
 * be repeated at any time. The chosen material lives in the model, not here, and showMaterial
 * writes back the id it displays. Taps are only forwarded to the control.
 */
#include "game/ui/soldier/combin/soldier_upgrade_advance_node.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/equipment/equipment_screen_support.h"
#include "game/game_data.h"
#include "game/old_screens/table_frames.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/soldier/upgrade_scene_rules.h"
#include "game/ui/soldier/soldier_upgrade/soldier_upgrade.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"

namespace game::ui::soldier_combin {

namespace eq = game::equipment;
namespace up = game::soldier::upgrade;
namespace sc = game::ui::soldier_soldier_upgrade;
namespace loose = engine::loose;
using loose::field;
using loose::numberText;

namespace {
// A missing or unusable value turns into an empty string here and into 0 in `num`, so table gaps
// end up as blank ids or zero amounts.
std::string text(const json& v) { return loose::idText(v).value_or(""); }
double num(const json& v) { return loose::toNumber(v).value_or(0); }
}  // namespace

TabNodeLayout soldier_upgrade_advance_node::layout() const {
  TabNodeLayout l;
  l.file = "ccb/soldier/ui_soldier_upgrade_advance_node.ccbi";
  l.callback = "onMainBtnClick";
  l.place = TabNodeLayout::Place::bottomMiddle;
  l.z = 1;
  l.tag = 0;
  l.clearParent = false;
  return l;
}

void soldier_upgrade_advance_node::onCreate(const engine::NodePtr&) {
  auto c = control();
  if (!c || !m_ccb_node) return;
  AppContext& cx = c->ctx();
  if (auto b = m_ccb_node->getMember("btn_material_select")) b->setOpacity(0);
  // The cell callbacks hold the control weakly, so the cells don't keep the scene's control alive.
  std::weak_ptr<controlBase> weakControl = c;
  for (size_t k = 0; k < 3; ++k) {
    auto holder = m_ccb_node->getMember("node_item" + std::to_string(k + 1));
    auto cell = holder ? host::LayoutNode::create("ccb/soldier/ui_soldier_upgrade_node1.ccbi") : nullptr;
    // A cell that can't be built leaves a null entry in m_cells, which fillCell and
    // onUpdateContent both check for.
    if (!cell) continue;
    const int tag = static_cast<int>(k + 1);
    if (auto b = cell->getControlButton("btn_click")) {
      // The button is made invisible but stays in place to report taps; its tag 1 to 3 says which
      // cell was tapped.
      b->setOpacity(0);
      b->setTag(tag);
    }
    cell->bindCallback("onMainBtnClick", guarded("soldier module cell", [weakControl](host::ControlButton& b) {
                         if (auto control = weakControl.lock()) control->updateMsg("module_btnclick", b.getTag());
                       }));
    holder->addChild(cell);
    m_cells[k] = cell;
  }
  if (auto arrow = m_ccb_node->getMember("node_arrow"); arrow && cx.game_util) {
    auto effect = cx.game_util->createAnimEffect("anim_heti_jinjie", "anim_heti_jinjie",
                                                 [](host::qxAnimNode& n, int, const std::string&) { n.playSection("impact"); });
    if (effect) {
      arrow->addChild(effect);
      effect->playSection("impact");
    }
  }
  // Neither argument is read by onUpdateContent, so null data is enough for the first drawing.
  onUpdateContent(nullptr, {});
}

void soldier_upgrade_advance_node::fillCell(size_t k, const json& row) {
  auto c = control();
  auto& cell = m_cells[k];
  if (!c || !cell) return;
  AppContext& cx = c->ctx();
  if (auto icon = cell->getSprite("sprite_bub_icon")) {
    // If the texture can't be loaded, the icon keeps the picture it had.
    if (auto tex = cx.engine.textures.addImage("equip/equip_" + text(field(row, "image")) + ".png")) icon->setTexture(tex);
  }
  const std::string q = numberText(num(field(row, "quality")));
  // The background has three parts that share one quality: quality 3 asks for the frames ending in
  // _3_1, _3_2 and _3_3.
  for (int i = 1; i <= 3; ++i) {
    if (cx.game_util) {
      cx.game_util->setSpriteDisplayFrameBySpriteName(cell->getMember("sprite_bg" + std::to_string(i)).get(),
                                                      "hetitorvane_bg_xiaodi_" + q + "_" + std::to_string(i) + ".png");
    }
  }
  eq::setText(*cell, "blabel_bub_name", up::cellStepText(num(field(row, "step"))));
}

void soldier_upgrade_advance_node::showMaterial(const std::string& id) {
  auto c = control();
  auto* m = c ? dynamic_cast<sc::Model*>(c->m_model.get()) : nullptr;
  if (!c || !m || !m_ccb_node) return;
  AppContext& cx = c->ctx();
  auto holder = m_ccb_node->getMember("node_true_matreial");
  // Cleared before the lookup, so an id that is empty or unknown also removes the previous
  // picture.
  if (holder) holder->removeAllChildren();
  EquipEntry piece = id.empty() || !cx.game_data ? EquipEntry{} : cx.game_data->getEquipDataById(id);
  auto frame = m_ccb_node->getSprite("sprite_quality");
  // With no usable piece the blank quality 0 frame is shown, and the return comes before the
  // model's selection is touched.
  if (!piece || !piece.config) {
    old_screens::showTableFrame(cx, frame.get(), "zhuangbei_bg_pinzhi_0.png");
    return;
  }
  // The model is told of the displayed id even when it is just the default candidate, so the
  // selection matches what the player sees.
  m->setSelSetupMeatrialId(id);
  old_screens::showTableFrame(cx, frame.get(), "zhuangbei_bg_pinzhi_" + numberText(num(field(*piece.config, "quality"))) + ".png");
  if (holder) {
    if (auto pic = eq::equipPicture(cx, *piece.config, 0.6f)) holder->addChild(pic, 10);
  }
}

void soldier_upgrade_advance_node::onUpdateContent(const json&, std::string_view) {
  auto c = control();
  auto* m = c ? dynamic_cast<sc::Model*>(c->m_model.get()) : nullptr;
  if (!c || !m || !m_ccb_node) return;
  AppContext& cx = c->ctx();
  EquipEntry piece = m->getItemData();
  if (!piece || !piece.config) return;
  TablePtr steps = cx.config.getConfigTable("equip_step_up");
  TablePtr kinds = cx.config.getConfigTable("equip");
  // The owned piece's c_id finds the step row, and that row's end_equip_id finds the target in
  // "equip". Both conditionals yield temporaries, whose lifetime the const references extend to
  // the end of the method.
  const json& row = steps ? field(*steps, text(field(*piece.equip, "c_id"))) : json();
  const json& target = kinds && row.is_object() ? field(*kinds, text(field(row, "end_equip_id"))) : json();
  // No step row, no end_equip_id match and an empty target row all count as being at the top step.
  const bool hasTarget = target.is_object() && !target.empty();
  eq::setText(*m_ccb_node, "blabel_costnum", row.is_object() ? numberText(num(field(row, "need_money"))) : "");
  for (size_t k = 0; k < 3; ++k) {
    // With a target, cells 1 and 2 show before and after; without one, only cell 3 is visible.
    if (m_cells[k]) m_cells[k]->setVisible(hasTarget ? k < 2 : k == 2);
  }
  eq::setShown(*m_ccb_node, "node_arrow", hasTarget);
  eq::setShown(*m_ccb_node, "describe_node", hasTarget);
  eq::setShown(*m_ccb_node, "node_true_matreial", hasTarget);
  eq::setShown(*m_ccb_node, "step_up_describ", !hasTarget);
  if (hasTarget) {
    fillCell(0, *piece.config);
    fillCell(1, target);
  } else {
    fillCell(2, *piece.config);
  }
  const double money = cx.game_data ? num(cx.game_data->getUserStatusDataByKey("money")) : 0;
  // Without a step row the price reads as 0, so hasTarget is passed as well to tell a free step
  // from no step.
  const bool enabled = up::advanceEnabled(hasTarget, money, num(field(row, "need_money")));
  if (cx.game_util) cx.game_util->setCCControlButtonState(m_ccb_node->getControlButton("btn_advance"), enabled ? "normal" : "disable");
  if (!m->m_cur_setup_material_id.empty()) {
    showMaterial(m->m_cur_setup_material_id);
  } else {
    // The candidates are looked up by the model's m_equipId, and an empty list ends in the blank
    // frame.
    const std::vector<std::string> list = cx.game_data ? cx.game_data->getEquipStepUpMaterial(m->m_equipId) : std::vector<std::string>{};
    showMaterial(list.empty() ? "" : list.front());
  }
}

bool soldier_upgrade_advance_node::btnPressed(int tag) {
  // The tag is passed on unchanged; the result is true even if the control has gone and nothing
  // was posted.
  if (auto c = control()) c->updateMsg("upgrade_advance_btnclick", tag);
  return true;
}

}  // namespace game::ui::soldier_combin
