/*
 * Shows the leader's present step beside the step it leads to, with cost, skill note and material
 * slots, and turns the confirm button into a server request. `Model::onEnter` loads the leader
 * record and the candidate ids; `View::onCreate` then draws them once through `refresh`. Touches
 * on slots and buttons come back as messages to `Control::onHandle`. The slots on screen and the
 * request's material list are built from the same `materialIdTable`, entry 0 being slot 1. The
 * reply is not awaited here: its callback passes the result on through the root control.
 */
#include "game/ui/game_captain_new/captain_stepup_pop/captain_stepup_pop.h"

#include <algorithm>

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_captain_new_captain_stepup_pop {

namespace L = game::leader;
namespace st = game_captain_new_captain_stepup;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {
// A value that cannot be read as a number counts as 0, so a missing config field ends as quality
// 0, cost 0 or no slots instead of stopping the drawing.
double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }
// Callers bind the result by reference, so the fallback for a config id without a row is a static
// that outlives the call. Field reads on it then take the same defaults as a missing field.
const json& detailOf(AppContext& ctx, const json& cid) {
  static const json empty = json::object();
  auto [detail, info] = ctx.game_data->getCardConfigByCid(Id(cid));
  (void)info;
  return detail ? *detail : empty;
}
// `at` is a world point; converting it into the node's own space accounts for where the node sits.
// All four edges count as inside: a node 100 wide accepts x = 0 and x = 100.
bool inside(const engine::NodePtr& node, engine::Vec2 at, bool needVisible) {
  if (!node || (needVisible && !node->isVisible())) return false;
  engine::Vec2 p = node->convertToNodeSpace(at);
  engine::Size s = node->getContentSize();
  return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}
}  // namespace

// Candidates are chosen by the quality in the leader's config row. The list arrives sorted and the
// slots take it from the front, so they are filled without the player picking anything.
void Model::onEnter() {
  m_leader_info = L::leaderInfo(ctx());
  materialIdTable =
      st::materialCandidates(ctx(), num(field(detailOf(ctx(), field(m_leader_info, "leader_c_id")), "quality")), false);
}

void View::onCreate() {
  m_layout = heroes::loadLayout(*this, "ccb/ui_captain_stepup_detail_pop.ccbi", "onMainBtnClick");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  ControlPtr c = control();
  auto* m = c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
  if (m) refresh(*m);
  if (auto area = m_layout->getLayer("material_layer")) {
    // The layer keeps this handler, and the view keeps the layer through `m_layout`. Strong
    // pointers here would form a ring that holds the pop in memory after it closes; with weak ones
    // a late touch finds nothing and is declined.
    std::weak_ptr<viewBase> weak = weak_from_this();
    std::weak_ptr<engine::Layer> weakArea = area;
    area->registerScriptTouchHandler(guarded("captain step-up pop slots",
                                             [weak, weakArea](engine::TouchEvent e, float x, float y) {
                                               auto self = std::dynamic_pointer_cast<View>(weak.lock());
                                               auto a = weakArea.lock();
                                               if (!self || !a) return false;
                                               // Claimed whether or not the layer is visible.
                                               if (e == engine::TouchEvent::Began) return inside(a, {x, y}, false);
                                               if (e == engine::TouchEvent::Ended) self->materialTouchEnded({x, y});
                                               return true;
                                             }),
                                     false, 1, true);
    area->setTouchEnabled(true);
  }
}

void View::refresh(Model& m) {
  AppContext& cx = ctx();
  // The atlases have to be in the frame cache before the `showFrame` calls below look frames up by
  // name.
  for (const char* atlas : {"ccbResources/head_icon/head_icon.plist", "ccbResources/public_res/public_res.plist"}) {
    cx.engine.frames.addSpriteFramesWithFile(atlas);
  }
  const json cid = field(m.m_leader_info, "leader_c_id");
  const json& row = detailOf(cx, cid);
  // A leader without a `step_up` row leaves this empty, and the rest follows from that: the second
  // badge falls back to step 0, the cost to 0, and all four slots are hidden.
  const json& stepRow = field(*L::configTable(cx, "step_up"), text(cid));
  const json& after = detailOf(cx, field(stepRow, "end_character_id"));
  int i = 1;
  for (const json* r : {&row, &after}) {
    const std::string k = std::to_string(i++);
    L::showFrame(cx, m_layout->getSprite("stepup_quality_sprite_" + k).get(), st::qualityBgFrame(std::min(6.0, num(field(*r, "quality")))), nullptr);
    if (auto l = m_layout->getLabelTTF("stepup_step_label_" + k)) l->setString("+" + numberText(num(field(*r, "step"))));
  }
  if (auto l = m_layout->getLabelTTF("cost_label")) l->setString(numberText(num(field(stepRow, "need_money"))));
  std::vector<json> captains;
  const json& thessil = field(*L::configTable(cx, "thessil_leader"), text(cid));
  for (int n = 1; n <= 4; ++n) {
    const json& c = field(thessil, "leader" + std::to_string(n));
    // An unset captain position is skipped, but a captain without a `step_up` row still adds an
    // empty entry. `skillNote` needs that entry to see a captain with no upgrade, and it needs the
    // order leader1 to leader4 because later captains override earlier ones.
    if (!c.is_null()) captains.push_back(field(*L::configTable(cx, "step_up"), text(c)));
  }
  // Both parts of the note are optional; one left unset keeps what the layout already shows.
  const L::SkillNote note = L::skillNote(captains);
  if (auto node = m_layout->getMember("captain_skill_unlock_node"); node && note.visible) node->setVisible(*note.visible);
  if (auto l = m_layout->getLabelTTF("captain_skill_text_label"); l && note.text) l->setString(*note.text);
  auto layer = m_layout->getMember("material_layer");
  const int slots = engine::loose::wholeInt(num(field(stepRow, "material")));
  for (int s = 1; s <= 4 && layer; ++s) {
    const std::string k = std::to_string(s);
    auto node = m_layout->getMember("material_node_" + k);
    if (!node) continue;
    // With `material` = 2, nodes 1 and 2 are shown and placed by `materialSlotX` for a row of two,
    // while 3 and 4 are hidden and left otherwise as they are. A count above 4 still fills just
    // the four nodes.
    node->setVisible(s <= slots);
    if (s > slots) continue;
    node->setPositionX(L::materialSlotX(layer->getContentSize().width, node->getContentSize().width, slots, s));
    L::showFrame(cx, m_layout->getSprite("materials_quality_bg_" + k).get(), st::qualityBgFrame(num(field(row, "quality"))), nullptr);
    auto icon = m_layout->getSprite("material_icon_" + k);
    if (!icon) continue;
    // Slot s reads entry s - 1. With two candidates and three slots, slot 3 fails the size check,
    // gets an empty entry and shows the green plus. An id that no longer resolves to a card with a
    // config row ends the same way.
    CardEntry card = static_cast<std::size_t>(s) <= m.materialIdTable.size()
                         ? cx.game_data->getCardDataById(m.materialIdTable[static_cast<std::size_t>(s - 1)])
                         : CardEntry{};
    if (card && card.detail) {
      L::showFrame(cx, icon.get(), "head_icon_" + text(field(*card.detail, "img")) + ".png", nullptr);
      icon->setScale(1);
    } else {
      L::showFrame(cx, icon.get(), "icon_add_green.png", nullptr);
      icon->setScale(2);
    }
  }
}

// Hidden slots keep their place in the layout, so visibility is checked here to stop them from
// opening the picker. A touch in a gap between slots sends nothing. `selIndex` counts from 1.
void View::materialTouchEnded(engine::Vec2 at) {
  ControlPtr c = control();
  auto* m = c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
  if (!m || !m_layout) return;
  for (int i = 1; i <= 4; ++i) {
    if (!inside(m_layout->getMember("material_node_" + std::to_string(i)), at, true)) continue;
    updateMsg("openView_material_pop", {{"selIndex", i}, {"material_id_table", m->materialIdTable}});
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (!m) return;
  // Button tags are turned into named messages, so a button and a direct message run the same
  // branch below. Other tags are ignored.
  if (auto tag = msg.number()) {
    if (*tag == L::kTagClose) updateMsg("back");
    if (*tag == L::kTagLevelUp) updateMsg("btn_stepup_confirm");
    return;
  }
  if (msg == "back") {
    closeView();
  } else if (msg == "openView_material_pop") {
    openView(st::kPickerView, makeParams({{"selIndex", field(data, "selIndex")}, {"material_id_table", field(data, "material_id_table")}}));
  } else if (msg == "btn_stepup_confirm") {
    AppContext& cx = ctx();
    // The leader's config id, the material list and the card id are copied into locals before
    // `closeView`, and `m` is not used after it.
    const std::string cid = text(field(m->m_leader_info, "leader_c_id"));
    const std::string materials = L::stepUpMaterialsParam(
        m->materialIdTable, engine::loose::wholeInt(num(field(field(*L::configTable(cx, "step_up"), cid), "material"))));
    const std::string master = text(field(m->m_leader_info, "leader_card_id"));
    auto model = m_model;  // the pop goes first; the request still needs its model
    AppContext* cxp = &cx;
    closeView();
    if (materials.empty()) {
      if (cx.game_util) cx.game_util->addMoveTips("进阶材料不足！");
      return;
    }
    auto url = urlForKey(cx, "card_step_up");
    if (!url) return;
    // The callback captures just the context, since the pop has closed by the time the reply
    // comes. The message is addressed by name to the step-up screen, and the reply's table is not
    // read here.
    model->getNetData(*url, {{"master", master}, {"materials", materials}}, [cxp](TablePtr) {
      if (ControlPtr root = cxp->framework.static_rootControl) root->updateMsg("stepup_confirm_playAnim", "", st::kViewName);
    }, true);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_captain_new_captain_stepup_pop
