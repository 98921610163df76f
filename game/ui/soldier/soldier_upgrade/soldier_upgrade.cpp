#include "game/ui/soldier/soldier_upgrade/soldier_upgrade.h"

#include <algorithm>

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/equipment/equipment_screen_support.h"
#include "game/game_comm_ani.h"
#include "game/game_display_tables.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/stand_in.h"
#include "game/old_screens/table_frames.h"
#include "game/old_screens/tab_node.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/soldier/combin/soldier_upgrade_advance_node.h"
#include "game/ui/soldier/combin/soldier_upgrade_refine_node.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"

namespace game::ui::soldier_soldier_upgrade {

namespace eq = game::equipment;
namespace up = game::soldier::upgrade;
namespace loose = engine::loose;
using loose::field;
using loose::numberText;

namespace {
std::string text(const json& v) { return loose::idText(v).value_or(""); }
double num(const json& v) { return loose::toNumber(v).value_or(0); }
void tipPop(controlBase& c, std::string_view t) { c.openView("pops/tip_pop", makeParams({{"text", std::string(t)}})); }

json asObject(const AttrBuff& b) {
  json out = json::object();
  b.forEach([&](int index, double value) { out[std::to_string(index)] = value; });
  return out;
}
}  // namespace

// ---- Model -------------------------------------------------------------------------------

void Model::onEnter() {
  if (m_params) {
    m_equipId = text(m_params->get("equip_id"));
    m_cur_type = text(m_params->get("openType"));
  }
  TablePtr recipes = getNativeData("QZ_recipe");
  m_material_id_tab = up::refineItemIds(recipes ? *recipes : json());
  TablePtr items = getNativeData("item");
  m_refine_material_tab.clear();
  for (const std::string& id : m_material_id_tab) {
    const json& cfg = items ? field(*items, id) : json();
    m_refine_material_tab[id] = {id, 0, cfg.is_object() ? cfg : json::object()};
  }
  readCounts();
  EquipEntry piece = getItemData();
  m_temp_level = piece ? num(field(*piece.equip, "level")) : 0;
  m_temp_max_level = piece && piece.config ? num(field(*piece.config, "lv_limit")) : 0;
}

EquipEntry Model::getItemData() const {
  return ctx().game_data ? ctx().game_data->getEquipDataById(m_equipId) : EquipEntry{};
}

std::string Model::updateShowType(const std::string& type) {
  if (!type.empty()) m_cur_type = type;
  return m_cur_type;
}

const RefineMaterial* Model::getMaterialItemDataByIndex(size_t i) const {
  if (i < 1 || i > m_material_id_tab.size()) return nullptr;
  auto it = m_refine_material_tab.find(m_material_id_tab[i - 1]);
  return it == m_refine_material_tab.end() ? nullptr : &it->second;
}

double Model::getLastMaterialCount(size_t i) const {
  if (i < 1 || i > m_material_id_tab.size()) return 0;
  auto it = m_last_material_tab.find(m_material_id_tab[i - 1]);
  return it == m_last_material_tab.end() ? 0 : it->second;
}

void Model::resetLastMaterialCount(size_t i, double n) {
  if (i >= 1 && i <= m_material_id_tab.size()) m_last_material_tab[m_material_id_tab[i - 1]] = n;
}

void Model::readCounts() {
  for (auto& [id, entry] : m_refine_material_tab) {
    entry.have_count = ctx().game_data ? ctx().game_data->getItemCountByCid(id) : 0;
    m_last_material_tab[id] = entry.have_count;
  }
}

double Model::perUnit(size_t i) const {
  const RefineMaterial* m = getMaterialItemDataByIndex(i);
  const json& effect = m ? field(m->cfg, "use_effect") : json();
  return effect.is_array() && !effect.empty() ? num(effect[0]) : 0;
}

double Model::need(double level) const {
  TablePtr levels = ctx().config.getConfigTable("equip_level_up");
  return levels ? num(field(field(*levels, numberText(level)), "strongthen_1_exp")) : 0;
}

soldier::FeedCheck Model::willSelectSomeMaterial(size_t i, int n, double level, double exp) const {
  const double P = ctx().game_data ? num(ctx().game_data->getUserStatusDataByKey("level")) : 0;
  return up::willSelect(perUnit(i), n, level, exp, {P, m_temp_max_level}, [this](double l) { return need(l); });
}

std::pair<std::vector<double>, bool> Model::getSelectMaterialTab() const {
  std::vector<double> fed;
  bool any = false;
  for (size_t i = 1; i <= m_material_id_tab.size(); ++i) {
    const RefineMaterial* m = getMaterialItemDataByIndex(i);
    const double f = (m ? m->have_count : 0) - getLastMaterialCount(i);
    fed.push_back(f);
    any = any || f > 0;
  }
  return {fed, any};
}

void Model::refineSoldier() {
  ControlPtr c = m_control.lock();
  if (!c) return;
  const auto [fed, any] = getSelectMaterialTab();
  if (!any) {
    c->updateMsg("not_sel_levelup_material");
    return;
  }
  auto url = urlForKey(ctx(), "equip_level_up");
  if (!url) return;
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(*url, {{"equip_id", m_equipId}, {"materials", up::materialsParam(fed)}}, [weak](TablePtr data) {
    auto self = std::static_pointer_cast<Model>(weak.lock());
    ControlPtr control = self ? self->m_control.lock() : nullptr;
    if (!control || !data) return;
    self->readCounts();
    control->updateMsg("startAnim_levelUp");
  }, true);
}

bool Model::advanceSoldier() {
  ControlPtr c = m_control.lock();
  if (!c) return false;
  if (m_cur_setup_material_id.empty()) {
    c->updateMsg("not_sel_setup_material");
    return false;
  }
  auto url = urlForKey(ctx(), "equip_step_up");
  if (!url) return false;
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(
      *url, {{"master", m_equipId}, {"material", m_cur_setup_material_id}},
      [weak](TablePtr data) {
        auto self = std::static_pointer_cast<Model>(weak.lock());
        ControlPtr control = self ? self->m_control.lock() : nullptr;
        if (!control) return;
        if (!data) {
          control->updateMsg("show_step_false");
          return;
        }
        self->m_cur_setup_material_id.clear();
        control->updateMsg("startAnim_stepUp");
      },
      true, true);
  return true;
}

// ---- View --------------------------------------------------------------------------------

View::View() = default;
View::~View() = default;

Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  AppContext& cx = ctx();
  cx.engine.frames.addSpriteFramesWithFile("soldier/soldier.plist");
  cx.engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  cx.engine.frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
  m_layout = host::LayoutNode::create("ccb/soldier/ui_soldier_upgrade_scene.ccbi");
  if (!m_layout) return;
  // The layout's buttons go as "btnclick" with their tag.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("soldier upgrade button", [weak](host::ControlButton& b) {
                           if (auto self = weak.lock()) self->updateMsg("btnclick", b.getTag());
                         }));
  m_rootView->addChild(m_layout);
  for (int i = 1; i <= up::kAttrRows; ++i) eq::setShown(*m_layout, "shuxing_node_" + std::to_string(i), false);
  m_tabBar = VQTabBar::create(cx.engine.frames, {{kTabAdvance, "进 阶"}, {kTabRefine, "精 炼"}},
                              guarded("soldier upgrade tab", [weak](int tag) {
                                auto self = std::dynamic_pointer_cast<View>(weak.lock());
                                if (!self) return;
                                if (self->m_tabBar) self->m_tabBar->switchToTag(tag);
                                self->updateMsg("tab_btnclick", tag);
                              }));
  if (auto holder = m_layout->getMember("m_btn_func_parent"); holder && m_tabBar) {
    m_tabBar->setPosition(0, holder->getContentSize().height);
    holder->addChild(m_tabBar, 10001);
  }
  Model* m = model();
  if (m && m_tabBar) {
    if (m->m_cur_type == "advance") m_tabBar->switchToTag(kTabAdvance);
    if (m->m_cur_type == "refine") m_tabBar->switchToTag(kTabRefine);
  }
}

void View::onEnter() { refreshUI(); }

void View::destroy() {
  if (m_panel) m_panel->destroy();
  m_panel.reset();
  sceneBase::destroy();
}

void View::refreshUI() {
  Model* m = model();
  if (!m || !m_layout) return;
  EquipEntry piece = m->getItemData();
  eq::showPicture(ctx(), m_layout->getMember("equip_anim_node"), piece && piece.config ? *piece.config : json(), 1.2f);
  refreshAttrs();
  refreshBottom();
  refreshHead();
}

void View::refreshAttrs() {
  Model* m = model();
  AppContext& cx = ctx();
  EquipEntry piece = m ? m->getItemData() : EquipEntry{};
  if (!piece || !piece.config || !cx.game_util || !m_layout) return;
  const double level = num(field(*piece.equip, "level"));
  const json before = asObject(cx.game_util->getSoldierBaseAndExtPropertyData(piece.config, level));
  json after = before;
  if (m->m_cur_type == "refine") {
    after = asObject(cx.game_util->getSoldierBaseAndExtPropertyData(piece.config, m->m_temp_level));
  } else if (m->m_cur_type == "advance") {
    TablePtr steps = cx.config.getConfigTable("equip_step_up");
    TablePtr kinds = cx.config.getConfigTable("equip");
    const json& row = steps ? field(*steps, text(field(*piece.equip, "c_id"))) : json();
    const json& target = kinds && row.is_object() ? field(*kinds, text(field(row, "end_equip_id"))) : json();
    if (target.is_object() && !target.empty()) after = asObject(cx.game_util->getSoldierBaseAndExtPropertyData(&target, level));
  }
  const std::vector<std::string> ids = up::attrRowIds(after);
  for (int k = 1; k <= up::kAttrRows; ++k) {
    const std::string r = std::to_string(k);
    auto rowNode = m_layout->getMember("shuxing_node_" + r);
    if (static_cast<size_t>(k) > ids.size()) {
      if (rowNode) rowNode->setVisible(false);
      continue;
    }
    const std::string& id = ids[static_cast<size_t>(k - 1)];
    const auto* prop = game_config::COMM_PROPERTY_TABLE.find(loose::wholeNumber(num(json(id))));
    const std::string unit = prop ? std::string(prop->unit) : "";
    const double b = before.contains(id) ? num(before[id]) : 0;
    const double a = num(after[id]);
    eq::setText(*m_layout, "shuxing_name_label_" + r, (prop ? std::string(prop->equip_name) : "") + unit);
    eq::setText(*m_layout, "shuxing_zhi_label_" + r, numberText(b) + unit);
    eq::setShown(*m_layout, "sprite_new_att_sign_" + r, !before.contains(id));
    if (rowNode && a > 0) rowNode->setVisible(true);
    eq::setText(*m_layout, "shuxing_zhi_add_label_" + r, "+" + numberText(a - b) + unit);
    auto value = m_layout->getMember("shuxing_zhi_label_" + r);
    auto gain = m_layout->getMember("shuxing_zhi_add_label_" + r);
    if (value) value->stopAllActions();
    if (gain) gain->stopAllActions();
    if (a - b > 0) {
      if (gain) gain->setVisible(true);
      if (value && gain) game_comm_ani::alternatelyFlash(value.get(), gain.get());
    } else {
      if (gain) gain->setVisible(false);
      if (value) value->setOpacity(255);
    }
  }
}

void View::refreshBottom() {
  Model* m = model();
  ControlPtr c = control();
  if (!m || !c || !m_layout) return;
  if (m_panel && m_panelType == m->m_cur_type) {
    m_panel->updateContent();
    return;
  }
  if (m_panel) m_panel->destroy();
  m_panel.reset();
  m_panelType = m->m_cur_type;
  auto holder = m_layout->getMember("m_add_node");
  if (!holder) return;
  holder->removeAllChildren();
  if (m_panelType == "advance") {
    m_panel = TabNode::make<soldier_combin::soldier_upgrade_advance_node>(c, m->m_equipId);
  } else if (m_panelType == "refine") {
    m_panel = TabNode::make<soldier_combin::soldier_upgrade_refine_node>(c, m->m_equipId);
  }
  if (m_panel) m_panel->createNode(holder);
}

void View::refreshHead() {
  Model* m = model();
  AppContext& cx = ctx();
  EquipEntry piece = m ? m->getItemData() : EquipEntry{};
  if (!piece || !piece.config || !m_layout) return;
  if (auto star = m_layout->getMember("wuqi_star_sprite"); star && cx.game_util) {
    cx.game_util->setSpriteDisplayFrameBySpriteName(star.get(), "card_icon_logo_half.png");
    star->setScale(0.7f);
  }
  const long long sort = piece.info ? loose::wholeNumber(num(field(*piece.info, "sort"))) : 0;
  old_screens::showTableFrame(cx, m_layout->getSprite("equip_style_sprite").get(),
                              old_screens::equipFrame(sort, old_screens::EquipFrame::equip_style));
  eq::setText(*m_layout, "wuqi_leixing_label", std::string(up::typeLabel(text(field(*piece.equip, "equip_id")))));
  eq::setText(*m_layout, "equip_name", piece.info ? text(field(*piece.info, "story")) : "");
  if (const auto* colour = game_config::QUALITY_COLOR_TABLE.find(loose::wholeNumber(num(field(*piece.config, "quality"))))) {
    if (auto l = m_layout->getMember("equip_name")) l->setColor(*colour);
  }
  eq::setText(*m_layout, "equip_step", "+" + numberText(num(field(*piece.config, "step"))));
}

void View::playStepUpEffect() {
  std::weak_ptr<viewBase> weak = weak_from_this();
  auto ended = [weak](bool last) {
    auto self = std::dynamic_pointer_cast<View>(weak.lock());
    if (!self) return;
    self->refreshUI();
    if (last) self->updateMsg("show_step_anim_end");
  };
  const std::tuple<const char*, const char*, bool> places[] = {{"anim_node_2", "impact", false}, {"anim_node_1", "impact2", true}};
  for (const auto& place : places) {
    const bool last = std::get<2>(place);
    const std::string section = std::get<1>(place);
    auto holder = m_layout ? m_layout->getMember(std::get<0>(place)) : nullptr;
    auto effect = eq::playEffect(
        ctx(), "anim_gacha_jinjie", holder, 10, -1, {0, 0},
        [ended, last](host::qxAnimNode& node, int, const std::string&) {
          node.runAction(engine::RemoveSelf::create());
          ended(last);
        },
        [ended, last] { ended(last); });
    if (effect && section != "impact") effect->playSection(section);
  }
}

void View::playRefineEffect() {
  std::weak_ptr<viewBase> weak = weak_from_this();
  auto ended = [weak] {
    if (auto self = std::dynamic_pointer_cast<View>(weak.lock())) self->refreshUI();
  };
  eq::playEffect(
      ctx(), "anim_shengji", m_layout ? m_layout->getMember("anim_node_2") : nullptr, 0, -1, {0, -180},
      [ended](host::qxAnimNode& node, int, const std::string&) {
        node.setVisible(false);
        ended();
      },
      ended);
}

// ---- Control -----------------------------------------------------------------------------

void Control::onCreate() {
  controlBase::onCreate();
  standInFor(*this, kLiveStepUp);
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto v = std::dynamic_pointer_cast<View>(m_view);
  if (!m || !v) return;
  if (msg == "btnclick") {
    if (data == 99999) goBack();
  } else if (msg == "tab_btnclick") {
    m->updateShowType(data == kTabAdvance ? "advance" : data == kTabRefine ? "refine" : "");
    v->refreshUI();
  } else if (msg == "upgrade_advance_btnclick") {
    if (data == 501) {
      if (!m_isAdvance_ing && m->advanceSoldier()) m_isAdvance_ing = true;
    } else if (data == 601) {
      EquipEntry piece = m->getItemData();
      const std::vector<std::string> list =
          piece && ctx().game_data ? ctx().game_data->getEquipStepUpMaterial(m->m_equipId) : std::vector<std::string>{};
      if (list.empty()) {
        if (ctx().game_util) ctx().game_util->addMoveTips(std::string(soldier::upgrade::kTipNoCandidate));
      } else {
        openView(kPicker, makeParams({{"data", list}, {"flag", true}}));
      }
    }
  } else if (msg == "soldier_refine_btnclick") {
    if (data == 301) m->refineSoldier();
  } else if (msg == "not_sel_levelup_material" || msg == "not_sel_setup_material") {
    tipPop(*this, soldier::upgrade::kTipPickMaterial);
  } else if (msg == "EquipStepUpMaterialPop") {
    m->setSelSetupMeatrialId(text(field(data, "mat")));
    v->refreshBottom();
  } else if (msg == "startAnim_stepUp") {
    v->playStepUpEffect();
  } else if (msg == "startAnim_levelUp") {
    v->playRefineEffect();
  } else if (msg == "show_step_anim_end" || msg == "show_step_false") {
    m_isAdvance_ing = false;
  } else if (msg == "new_temp_level") {
    m->setSoldierTempLevel(num(data));
    v->refreshAttrs();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::soldier_soldier_upgrade
