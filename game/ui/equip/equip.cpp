/*
 * Shows one piece of equipment as a header, a set of attribute rows and one of three tab panels,
 * and sends its level-up and step-up requests. A reply comes back through Model::send, which first
 * sends the control an effect message and then has the view refresh the panel and the rows. The
 * view's m_equid selects the piece and curBtntag the panel in use; onCreate sets both before
 * onEnter draws. Switching tabs destroys the panel being left, so the panels can share one parent
 * node.
 */
#include "game/ui/equip/equip.h"

#include <cmath>

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/equipment/equipment_screen_support.h"
#include "game/game_comm_ani.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/stand_in.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/equip/equip_description/equip_description.h"
#include "game/ui/equip/equip_enhance/equip_enhance.h"
#include "game/ui/equip/equip_step_up/equip_step_up.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui::equip {

namespace eq = game::equipment;
namespace old = game::equipment::older;
namespace loose = engine::loose;
using loose::field;
using loose::numberText;

namespace {
std::string text(const json& v) { return loose::idText(v).value_or(""); }
// A value that does not convert reads as 0, so a missing step or star takes the same branch as a
// real 0 further down.
double num(const json& v) { return loose::toNumber(v).value_or(0); }
}  // namespace

// ---- Model -------------------------------------------------------------------------------

void Model::onEnter() {
  params = m_params;
  if (m_params) m_openType = text(m_params->get("openType"));
  equipData = getNativeData("equip");
  equipInfo = getNativeData("equip_info");
  equipSuit = getNativeData("equip_suit");
  equip_step_up = getNativeData("equip_step_up");
  euqipLevelUp = getNativeData("equip_level_up");
  chain = getNativeData("chain");
}

// An equip_id in the parameters wins. Without one the first entry of the player's id table is
// used, so [12, 15] gives "12"; with neither the result is empty.
std::string Model::pieceId() const {
  std::string id = params ? text(params->get("equip_id")) : "";
  if (id.empty() && ctx().game_data) {
    JsonPtr ids = ctx().game_data->getEquipIdTable();
    if (ids && ids->is_array() && !ids->empty()) id = text((*ids)[0]);
  }
  return id;
}

// The level picks the row and the quality the column: level 5 and quality 3 read
// "strongthen_quality_3_money" in row "5". No value means that the table or the entry is missing,
// which callers can tell from a price of 0.
std::optional<double> Model::price(double level, double quality) const {
  if (!euqipLevelUp) return std::nullopt;
  const json& row = field(*euqipLevelUp, numberText(level));
  return loose::toNumber(field(row, "strongthen_quality_" + numberText(quality) + "_money"));
}

void Model::send(const std::string& key, json query, std::string kind) {
  AppContext& cx = ctx();
  auto url = urlForKey(cx, key);
  if (!url) return;
  // The reply may arrive after the screen has gone, so the callback holds the model weakly and
  // finds the control through it.
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(
      *url, std::move(query),
      [weak, kind](TablePtr data) {
        auto self = std::static_pointer_cast<Model>(weak.lock());
        ControlPtr c = self ? self->m_control.lock() : nullptr;
        // Drops the reply when the model or control has gone, the control is destroyed or no data
        // came.
        if (!c || c->isDestroyed() || !data) return;
        // Any kind other than "equipLevelUp" plays the step-up effect, so a new kind of request
        // needs its own case here.
        if (self->m_playsEffects) c->updateMsg(kind == "equipLevelUp" ? "startAnim_levelUp" : "startAnim_stepUp");
        // The cast is to the interface and not to this screen's View, so the model also works
        // under another view that implements it.
        if (auto* v = dynamic_cast<RefreshesByReply*>(c->m_view.get())) v->refreshViewByNetData(kind);
      },
      true, false);
}

// An empty id sends nothing. The flag goes out as text, so 1 becomes "1".
void Model::levelUpEquip(const std::string& id, int toMax) {
  if (id.empty()) return;
  send("equip_level_up", {{"equip_id", id}, {"to_max", std::to_string(toMax)}}, "equipLevelUp");
}

void Model::stepupEquip(const std::string& master, const std::string& material) {
  if (master.empty() || material.empty()) return;
  send("equip_step_up", {{"master", master}, {"material", material}}, "equipStepUp");
}

// ---- Tab-node base -----------------------------------------------------------------------

Model* equip_base_node::model() const {
  auto c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

// The index selects both the file and the tag: index 2 loads "ccb/ui_equip_function_2.ccbi" with
// tag 302.
TabNodeLayout equip_base_node::layout() const {
  TabNodeLayout l;
  l.file = "ccb/ui_equip_function_" + std::to_string(m_index) + ".ccbi";
  l.callback = "funcBtnPressed";
  l.tag = m_index + 300;
  return l;
}

// The order is fixed: nodeOf finds a panel by its place, and refreshViewByNetData takes [1] as
// enhance and [2] as step-up.
std::array<std::shared_ptr<equip_base_node>, 3> makeTabNodes(const std::shared_ptr<controlBase>& control,
                                                             bool folderVariant) {
  return {TabNode::make<equip_description::Node>(control, 1, folderVariant),
          TabNode::make<equip_enhance::Node>(control, 2, folderVariant),
          TabNode::make<equip_step_up::Node>(control, 3, folderVariant)};
}

// Existing children are removed first, so a row can be filled again without labels piling up.
void fillNameValueRow(const engine::NodePtr& row, std::string_view name, std::string_view value) {
  if (!row) return;
  row->removeAllChildren();
  const engine::Size rs = row->getContentSize();
  if (auto l = engine::LabelBMFont::create(std::string(name), "font/comm_literal.fnt", engine::TextHAlignment::Right)) {
    l->setScale(0.7f);
    l->setAnchorPoint({1, 0.5f});
    // The name ends at 35% of the width and the value starts at 50%. In a row 200 wide that is 70
    // and 100, with a gap of 30 however long the texts are.
    l->setPosition(rs.width * 0.35f, rs.height / 2);
    row->addChild(l, 0, 1);
  }
  if (auto l = engine::LabelBMFont::create(std::string(value), "font/comm_literal.fnt")) {
    l->setScale(0.7f);
    l->setAnchorPoint({0, 0.5f});
    l->setPosition(rs.width * 0.5f, rs.height / 2);
    row->addChild(l, 0, 2);
  }
  row->setVisible(true);
}

// ---- View --------------------------------------------------------------------------------

View::View() = default;
View::~View() = default;

// Null when the control has gone or its model is of another class, so callers check the result
// before use.
Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

// Maps tabs 200 to 202 to array places 0 to 2: 201 gives i = 2 and so place 1. Other tabs give
// null, which callers test for.
std::shared_ptr<equip_base_node> View::nodeOf(int tab) const {
  const int i = tab - 199;
  return i >= 1 && i <= 3 ? m_right_nodes[static_cast<size_t>(i - 1)] : nullptr;
}

void View::onCreate() {
  AppContext& cx = ctx();
  cx.engine.frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
  cx.engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  eq::loadSheets(cx);
  Model* m = model();
  m_layout = heroes::loadLayout(*this, "ccb/ui_equip_scene.ccbi", "onMainBtnClick");
  if (!m || !m_layout) return;
  m_right_nodes = makeTabNodes(control());
  VQTabBar::Options look;
  look.width1 = 118;
  look.width2 = 148;
  look.height = 62;
  look.anchor = 1;
  look.font = "title_font.fnt";
  look.norImg = "btn_title_blue.png";
  look.selImg = "btn_title_yellow.png";
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_tabBar = VQTabBar::create(cx.engine.frames, {{kTabSuit, "装 备"}, {kTabEnhance, "强 化"}, {kTabStepUp, "进 阶"}},
                              guarded("old equipment tab", [weak](int tag) {
                                if (auto self = std::dynamic_pointer_cast<View>(weak.lock())) self->switchTab(tag);
                              }),
                              look);
  curBtntag = old::tabOfOpenType(m->m_openType);
  if (m_tabBar) {
    m_tabBar->switchToTag(curBtntag);
    if (auto holder = m_layout->getMember("m_btn_func_parent")) {
      m_tabBar->setPosition(0, holder->getContentSize().height);
      holder->addChild(m_tabBar, 10001);
    }
  }
  m_rootView->addChild(m_layout);
  m_equid = m->pieceId();
  // Creates the panel of the opening tab alone; switchTab creates the others when they are first
  // needed. Its content is filled in onEnter.
  if (auto n = nodeOf(curBtntag)) n->createNode(m_layout->getMember("m_add_node"));
}

void View::onEnter() {
  Model* m = model();
  if (!m || !m_layout) return;
  drawHeader();
  refreshEquipDetail(old::modeOfTab(curBtntag));
  if (auto n = nodeOf(curBtntag)) n->updateContent(m_equid);
}

void View::destroy() {
  // The panel in use is destroyed before the base takes the scene down. The other two need
  // nothing, as switchTab destroys each panel it leaves.
  if (auto n = nodeOf(curBtntag)) n->destroy();
  sceneBase::destroy();
}

void View::drawHeader() {
  AppContext& cx = ctx();
  EquipEntry piece = cx.game_data ? cx.game_data->getEquipDataById(m_equid) : EquipEntry{};
  if (!piece || !piece.config) return;
  const json& kind = *piece.config;
  eq::showPicture(cx, m_layout->getMember("equip_anim_node"), kind, 1.2f);
  // A piece without an info row still gets its picture and colour, with an empty name and the type
  // name for sort 0.
  eq::setText(*m_layout, "equip_name", piece.info ? text(field(*piece.info, "name")) : "");
  eq::colourByQuality(*m_layout, "equip_name", num(field(kind, "quality")));
  eq::setText(*m_layout, "wuqi_leixing_label",
              std::string(old::typeName(piece.info ? loose::wholeInt(num(field(*piece.info, "sort"))) : 0)));
}

void View::switchTab(int tab) {
  // A tap on the current tab stops here; otherwise its panel would be destroyed and built again.
  if (tab == curBtntag || !m_layout) return;
  if (m_tabBar) m_tabBar->switchToTag(tab);
  refreshEquipDetail(old::modeOfTab(tab));
  // This must run while curBtntag still names the old tab. After the assignment below, nodeOf
  // would return the new panel and destroy that one instead.
  if (auto n = nodeOf(curBtntag)) n->destroy();
  curBtntag = tab;
  if (auto n = nodeOf(tab)) {
    if (!n->isCreated()) n->createNode(m_layout->getMember("m_add_node"));
    n->updateContent(m_equid, std::to_string(tab));
  }
}

void View::refreshEquipDetail(old::RowsMode mode) {
  AppContext& cx = ctx();
  Model* m = model();
  EquipEntry piece = cx.game_data ? cx.game_data->getEquipDataById(m_equid) : EquipEntry{};
  if (!m || !piece || !piece.config || !m_layout) return;
  const json& kind = *piece.config;
  // L is the level of the piece and P that of the player; rowGain gets both.
  const double L = num(field(*piece.equip, "level"));
  const double P = num(cx.game_data->getUserStatusDataByKey("level"));
  const double step = num(field(kind, "step"));
  const double star = num(field(kind, "star"));
  eq::setShown(*m_layout, "equip_step", step != 0);
  eq::setText(*m_layout, "equip_step", old::signedText(step));
  eq::setText(*m_layout, "equip_level", "Lv. " + numberText(L));
  // Star 0 has its own picture at 0.7 scale, while star 4 uses "card_star_4.png" at full size. The
  // scale is set in both cases because the same sprite is used again on each refresh.
  if (auto s = m_layout->getMember("wuqi_star_sprite"); s && cx.game_util) {
    cx.game_util->setSpriteDisplayFrameBySpriteName(s.get(), star == 0 ? "card_icon_logo_half.png"
                                                                       : "card_star_" + numberText(star) + ".png");
    s->setScale(star == 0 ? 0.7f : 1.0f);
  }
  // The step-up target of the kind, null at the top step.
  json target;
  if (m->equip_step_up && m->equipData) {
    // Follows the piece's c_id to its step-up row, and that row's end_equip_id to the target's row
    // in equipData. A break in this chain leaves target null.
    const json& row = field(*m->equip_step_up, text(field(*piece.equip, "c_id")));
    if (row.is_object()) target = field(*m->equipData, text(field(row, "end_equip_id")));
  }
  // Hides all rows and gains first, since the kind may fill fewer rows than were shown before.
  for (int r = 1; r <= kRows; ++r) {
    eq::setShown(*m_layout, "shuxing_node_" + std::to_string(r), false);
    eq::setShown(*m_layout, "shuxing_zhi_add_label_" + std::to_string(r), false);
  }
  const json& abilitys = field(kind, "abilitys");
  const int n = abilitys.is_array() ? static_cast<int>(abilitys.size()) : 0;
  // Chooses the rows to use for n attributes; attribute i goes to rows[i], so {2, 4} would put the
  // first attribute in row 2. The indexing of abilitys below relies on there being at most n rows.
  const std::vector<int> rows = old::sceneRows(n);
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string r = std::to_string(rows[i]);
    const int index = loose::wholeInt(num(eq::listItem(abilitys[i], 0)));
    eq::setShown(*m_layout, "shuxing_node_" + r, true);
    eq::setText(*m_layout, "shuxing_name_label_" + r, std::string(old::sceneAttrName(index)));
    eq::setText(*m_layout, "shuxing_zhi_label_" + r, numberText(old::shownValue(field(*piece.equip, "attr_abilitys"), index)));
    auto value = m_layout->getMember("shuxing_zhi_label_" + r);
    auto gain = m_layout->getMember("shuxing_zhi_add_label_" + r);
    // Stops a flash left from an earlier refresh, which would otherwise go on running on the same
    // labels beside the new one.
    if (value) value->stopAllActions();
    if (gain) gain->stopAllActions();
    const std::optional<double> g = old::rowGain(mode, index, kind, target, L, P);
    if (!g) {
      // A flash stopped halfway may leave the value partly faded, so a row without a gain gets its
      // full opacity back.
      if (value) value->setOpacity(255);
      continue;
    }
    eq::setShown(*m_layout, "shuxing_zhi_add_label_" + r, true);
    eq::setText(*m_layout, "shuxing_zhi_add_label_" + r, old::gainText(*g));
    if (value && gain) game_comm_ani::alternatelyFlash(value.get(), gain.get());
  }
}

void View::refreshViewByNetData(std::string_view kind, const json& data) {
  std::string piece = m_equid;
  // An equipId in data replaces the piece for the panel alone; the attribute rows go on showing
  // m_equid.
  if (data.is_object() && data.contains("equipId")) piece = text(data["equipId"]);
  if (kind == "equipLevelUp") {
    if (m_right_nodes[1]) m_right_nodes[1]->updateContent(piece, "equipLevelUp");
    refreshEquipDetail(old::RowsMode::LevelUp);
  } else if (kind == "equipStepUp") {
    if (m_right_nodes[2]) m_right_nodes[2]->updateContent(piece, "equipStepUp");
    refreshEquipDetail(old::RowsMode::StepUp);
  } else if (kind == "selectEquip") {
    // Choosing a material changes just the step-up panel, so the rows are not drawn again.
    if (m_right_nodes[2]) m_right_nodes[2]->updateContent(piece, "selectEquip");
  }
  // "NoEquipSuit": the scene names no button to disable.
}

void View::playLevelUpEffect() {
  auto holder = m_layout ? m_layout->getMember("anim_node_2") : nullptr;
  // When a section ends, this effect is hidden and stays in the tree, while the step-up effects
  // below remove themselves.
  eq::playEffect(
      ctx(), "anim_shengji", holder, 0, -1, {0, -180},
      [](host::qxAnimNode& node, int, const std::string&) { node.setVisible(false); }, [] {});
}

void View::playStepUpEffect() {
  const std::pair<const char*, const char*> places[] = {{"anim_node_2", "impact"}, {"anim_node_1", "impact2"}};
  for (const auto& [holderName, section] : places) {
    auto holder = m_layout ? m_layout->getMember(holderName) : nullptr;
    auto effect = eq::playEffect(
        ctx(), "anim_gacha_jinjie", holder, 10, -1, {0, 0},
        [](host::qxAnimNode& node, int, const std::string&) { node.runAction(engine::RemoveSelf::create()); }, [] {});
    // The effect at anim_node_2 stays in the section playEffect starts it with; the one at
    // anim_node_1 is moved on to "impact2".
    if (effect && std::string_view(section) != "impact") effect->playSection(section);
  }
}

// ---- Control -----------------------------------------------------------------------------

void Control::onCreate() {
  controlBase::onCreate();
  standInFor(*this, kLiveStepUp);
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  auto v = std::dynamic_pointer_cast<View>(m_view);
  // Without a view of this class the message is dropped, since apart from going back each branch
  // works on the view.
  if (!v) return;
  if (msg == kTagBack || msg == "back") {
    goBack();
  } else if (msg == "EquipStepUpMaterialPop") {
    // The chosen material arrives under "mat" and is passed on under "equipId", the key
    // refreshViewByNetData looks for.
    v->refreshViewByNetData("selectEquip", {{"equipId", field(data, "mat")}});
  } else if (msg == 0) {
    v->refreshViewByNetData("NoEquipSuit");
  } else if (msg == "startAnim_stepUp") {
    v->playStepUpEffect();
  } else if (msg == "startAnim_levelUp") {
    v->playLevelUpEffect();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::equip
