/*
 * Draws one owned piece in the earlier equipment scene and routes its tabs and replies. onCreate
 * must run first: it stores the piece's id, makes the three tab nodes and builds the starting one,
 * and onEnter then fills the header, the panel and that node. A tab's tag less 200 is its node's
 * index in m_right_nodes, so the tag has to stay within 200 to 202. The control turns messages
 * into calls on the view, and refreshViewByNetData passes a successful reply to the node it
 * concerns and redraws the panel.
 */
#include "game/ui/equip_old/equip_old.h"

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/equipment/equipment_screen_support.h"
#include "game/equipment/older_screens_rules.h"
#include "game/game_data.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/stand_in.h"
#include "game/old_screens/table_frames.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/rich_label.h"

namespace game::ui::equip_old {

namespace eq = game::equipment;
namespace old = game::equipment::older;
namespace loose = engine::loose;
using loose::field;
using loose::numberText;

namespace {
// Falls back to an empty string, so a missing field blanks its label instead of stopping the draw.
std::string text(const json& v) { return loose::idText(v).value_or(""); }
// Falls back to 0, which the callers take as "none": a star or step of 0 hides its sprite or
// label.
double num(const json& v) { return loose::toNumber(v).value_or(0); }
}  // namespace

// Null when the view has no control or the control's model is of another type.
equip::Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<equip::Model*>(c->m_model.get()) : nullptr;
}

// Without a model or a layout this returns before the nodes exist, which is why every use of a
// node tests it first.
void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
  equip::Model* m = model();
  m_layout = heroes::loadLayout(*this, "ccb/ui_equip_scene.ccbi", "onMainBtnClick");
  if (!m || !m_layout) return;
  m_right_nodes = equip::makeTabNodes(control());
  // The view owns the tab bar, so a strong pointer in the callback would keep both alive for good;
  // a tap after the view is gone finds nothing to lock.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_tabBar = VQTabBar::create(ctx().engine.frames, {{equip::kTabSuit, "装 备"}, {equip::kTabEnhance, "强 化"}, {equip::kTabStepUp, "进 阶"}},
                              guarded("earlier equipment tab", [weak](int tag) {
                                if (auto self = std::dynamic_pointer_cast<View>(weak.lock())) self->initTag(tag);
                              }));
  if (auto holder = m_layout->getMember("m_btn_func_parent"); holder && m_tabBar) {
    m_tabBar->setPosition(0, holder->getContentSize().height);
    holder->addChild(m_tabBar, 10001);
  }
  m_rootView->addChild(m_layout);
  // The old scene's rows give way to the six-row panel.
  for (int r = 1; r <= 4; ++r) eq::setShown(*m_layout, "shuxing_node_" + std::to_string(r), false);
  eq::setShown(*m_layout, "wuqi_star_sprite", false);
  eq::setShown(*m_layout, "up_btn", true);
  m_equid = m->pieceId();
  // Set directly and not through initTag, which would return at once for an equal tag or destroy a
  // node that was never built.
  curBtntag = old::tabOfOpenType(m->m_openType);
  if (m_tabBar) m_tabBar->switchToTag(curBtntag);
  // Only builds the node; its content waits for onEnter.
  if (auto& n = m_right_nodes[static_cast<size_t>(curBtntag - 200)]) n->createNode(m_layout->getMember("m_add_node"));
}

// Keeps one node built at a time. A tap on the current tab does nothing. Going from 200 to 202
// destroys node 0, then builds and fills node 2.
void View::initTag(int tab) {
  if (tab == curBtntag || !m_layout) return;
  if (m_tabBar) m_tabBar->switchToTag(tab);
  // Must come before curBtntag changes, since the index of the node to destroy is taken from it.
  if (auto& n = m_right_nodes[static_cast<size_t>(curBtntag - 200)]) n->destroy();
  curBtntag = tab;
  if (auto& n = m_right_nodes[static_cast<size_t>(tab - 200)]) {
    n->createNode(m_layout->getMember("m_add_node"));
    n->updateContent(m_equid, std::to_string(tab));
  }
}

// A missing config row stops the whole draw, while a missing info row only blanks the name and
// story, gives sort 0 and draws no chains.
void View::onEnter() {
  AppContext& cx = ctx();
  EquipEntry piece = cx.game_data ? cx.game_data->getEquipDataById(m_equid) : EquipEntry{};
  if (!m_layout || !piece || !piece.config) return;
  const json& kind = *piece.config;
  eq::showPicture(cx, m_layout->getMember("equip_anim_node"), kind, 1.2f);
  eq::setText(*m_layout, "equip_name", piece.info ? text(field(*piece.info, "name")) : "");
  eq::colourByQuality(*m_layout, "equip_name", num(field(kind, "quality")));
  const long long sort = piece.info ? loose::wholeNumber(num(field(*piece.info, "sort"))) : 0;
  old_screens::showTableFrame(cx, m_layout->getSprite("equip_style_sprite").get(),
                              old_screens::equipFrame(sort, old_screens::EquipFrame::equip_style));
  // A star of 5 asks for the frame "card_star_5.png"; with 0 the sprite is hidden and no frame is
  // looked up.
  const double star = num(field(kind, "star"));
  eq::setShown(*m_layout, "equip_star_sprite", star != 0);
  if (star != 0 && cx.game_util) {
    cx.game_util->setSpriteDisplayFrameBySpriteName(m_layout->getMember("equip_star_sprite").get(),
                                                    "card_star_" + numberText(star) + ".png");
  }
  refreshEquipDetail();
  // Without an info row this passes null, which createOneEquipChain turns away because it is not
  // an array.
  createOneEquipChain(piece.info ? field(*piece.info, "chain") : json());
  eq::setText(*m_layout, "equip_story", piece.info ? text(field(*piece.info, "story")) : "");
  if (auto& n = m_right_nodes[static_cast<size_t>(curBtntag - 200)]) n->updateContent(m_equid);
  m_layout->runAnimations("move_up");
}

// Only the current node is built at this point, as initTag destroys the one it leaves. It goes
// before the base takes the scene down.
void View::destroy() {
  if (auto& n = m_right_nodes[static_cast<size_t>(curBtntag - 200)]) n->destroy();
  sceneBase::destroy();
}

// Reads the piece again on each call, because a level-up or step-up reply can have changed its
// level or its kind since the last draw.
void View::refreshEquipDetail() {
  AppContext& cx = ctx();
  EquipEntry piece = cx.game_data ? cx.game_data->getEquipDataById(m_equid) : EquipEntry{};
  if (!m_layout || !piece || !piece.config) return;
  const json& kind = *piece.config;
  const double step = num(field(kind, "step"));
  eq::setShown(*m_layout, "equip_step", step != 0);
  eq::setText(*m_layout, "equip_step", old::signedText(step));
  const double L = num(field(*piece.equip, "level"));
  const json& abilitys = field(kind, "abilitys");
  const int n = abilitys.is_array() ? static_cast<int>(abilitys.size()) : 0;
  // Gives the panel row for each attribute in turn. The loop below indexes abilitys by the same i,
  // so this list must not be longer than n.
  const std::vector<int> rows = old::earlierRows(n);
  for (size_t i = 0; i < rows.size(); ++i) {
    const json& a = abilitys[i];
    // The first item of an ability entry is its attribute id, which picks the name; the whole
    // entry and the level go into the value.
    equip::fillNameValueRow(m_layout->getMember("equip_attr_node_" + std::to_string(rows[i])),
                            old::earlierAttrName(loose::wholeInt(num(eq::listItem(a, 0)))), old::earlierValueText(a, L));
  }
  eq::setText(*m_layout, "equip_level", "Lv. " + numberText(L));
}

// Can run again on the same holder: a label found by its tag only gets new markup and a new
// position.
void View::createOneEquipChain(const json& chainIds) {
  AppContext& cx = ctx();
  auto holder = m_layout ? m_layout->getMember("equip_story_node") : nullptr;
  TablePtr chains = cx.config.getConfigTable("chain");
  if (!holder || !chainIds.is_array() || !cx.game_util) return;
  // The number of places bounds the loop and each i also indexes chainIds, so there must be no
  // more places than ids.
  const std::vector<engine::Vec2> places = old::chainPlaces(chainIds.size());
  const engine::Size hs = holder->getContentSize();
  for (size_t i = 0; i < places.size(); ++i) {
    const json& row = chains ? field(*chains, text(chainIds[i])) : json();
    // The first chain gets tag 101 and the third 103.
    const int tag = kChainTagBase + static_cast<int>(i) + 1;
    auto label = std::dynamic_pointer_cast<host::RichLabelTTF>(holder->getChildByTag(tag));
    const std::string markup = old::chainMarkup(text(field(row, "name")), text(field(row, "des")));
    if (!label) {
      game::RichLabelParams p;
      p.text = markup;
      p.fontSize = 20;
      p.dimensions = engine::Size{410, 27};
      p.textAlignment = engine::TextHAlignment::Left;
      label = cx.game_util->createRichLabelTTF(p);
      // A label that cannot be built is skipped, and the remaining chains are still drawn.
      if (!label) continue;
      holder->addChild(label, 0, tag);
    } else {
      label->setString(markup);
    }
    // Places are fractions of the holder's size: an x of 0.5 in a holder 400 wide gives 200.
    label->setPosition(hs.width * places[i].x, hs.height * places[i].y);
  }
}

// Index 2 is the step-up node, whichever tab is current. "selectEquip" comes with the picked
// piece's id, whereas the update after a reply passes the scene's own m_equid.
void View::refreshEquipIcon(std::string_view kind, const json& data) {
  if (kind != "equip_step_up") return;
  if (auto& n = m_right_nodes[2]) n->updateContent(field(data, "equipId"), "selectEquip");
}

void View::refreshViewByNetData(std::string_view kind, const json&) {
  AppContext& cx = ctx();
  auto up = m_layout ? m_layout->getControlButton("up_btn") : nullptr;
  // Runs for every kind before the branches, so the "NoEquipSuit" branch can still turn the button
  // off afterwards.
  if (up && cx.game_util) cx.game_util->setCCControlButtonState(up, "normal");
  if (kind == "equipLevelUp") {
    if (auto& n = m_right_nodes[1]) n->updateContent(m_equid, "equipLevelUp");
    refreshEquipDetail();
  } else if (kind == "equipStepUp") {
    if (auto& n = m_right_nodes[2]) n->updateContent(m_equid, "equipStepUp");
    refreshEquipDetail();
  } else if (kind == "NoEquipSuit") {
    if (up && cx.game_util) cx.game_util->setCCControlButtonState(up, "disable");
  }
}

void Control::onCreate() {
  controlBase::onCreate();
  standInFor(*this, equip::kLiveStepUp);
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  auto v = std::dynamic_pointer_cast<View>(m_view);
  if (!v) return;
  if (msg == equip::kTagBack || msg == "back") {
    goBack();
  } else if (msg == "EquipStepUpMaterialPop") {
    // The pop's answer names the piece "mat"; refreshEquipIcon reads it as "equipId".
    v->refreshEquipIcon("equip_step_up", {{"equipId", field(data, "mat")}});
  } else if (msg == 0) {
    v->refreshViewByNetData("NoEquipSuit");
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::equip_old
