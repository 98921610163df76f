/*
 * Runs a pop for one line-up position, showing the card that stands there together with its
 * attributes, skills, chains and six equipment slots. On entry the model turns the position into a
 * card id, and the view draws header, slots and button bar from that id. Taps become messages that
 * the control's onHandle answers by opening another screen or by asking the server through the
 * model. The slot row is read again from the game data at each draw, so after a change of
 * equipment a redraw is enough. The chains opened on entry are remembered, and later equipment
 * changes are compared with them.
 */
#include "game/ui/game_formation/formation_summary_backup/formation_summary_backup.h"

#include <cmath>

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/formation/formation_rules.h"
#include "game/formation/formation_screen_support.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/stand_in.h"
#include "game/old_screens/skill_slots.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::game_formation_formation_summary_backup {

namespace f = game::formation;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;
using game_config::HERO_QUALITY_COLOR_TABLE;
using json = nlohmann::json;

namespace {

// A value that toNumber cannot convert counts as 0, and the drawing code leans on that: step 0 and
// star 0 hide their nodes, while camp 0 still shows a flag.
double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }

// The shared layout's members that only the live summary draws; this pop hides them.
constexpr std::string_view kLiveOnly[] = {
    "profession_icon", "profession_label", "card_name_label", "card_step_label", "card_level_label", "star_sprite",
    "leader_mark",     "class_icon",       "faction_badge",   "attr_hp_label",   "attr_speed_label", "attr_atk_label",
    "attr_pdef_label", "attr_mdef_label",  "skill_icon_1",    "skill_icon_2",    "skill_icon_3",     "skill_name_1",
    "skill_name_2",    "skill_name_3",     "skill_node_4",    "btn_row_node",    "btn_equip_levelup", "btn_equip_puton",
    "equip_frame_1",   "equip_frame_2",    "equip_frame_3",   "equip_frame_4",   "equip_frame_5",    "equip_frame_6",
    "equip_type_1",    "equip_type_2",     "equip_type_3",    "equip_type_4",    "equip_type_5",     "equip_type_6",
    "equip_plus_1",    "equip_plus_2",     "equip_plus_3",    "equip_plus_4",    "equip_plus_5",     "equip_plus_6",
    "equip_icon_5",    "equip_icon_6",     "equip_level_5",   "equip_level_6",
};
// This pop's own members, hidden in the shared layout until it shows them.
constexpr std::string_view kOwn[] = {
    "backup_header", "backup_btn_bar", "sprite_star",  "hp_bmlabel",       "speed_bmlabel",      "patk_bmlabel",
    "pdef_bmlabel",  "mdef_bmlabel",   "skill_sprite_0", "skill_sprite_1", "skill_sprite_2",     "skill_sprite_3",
    "skill_name_label_0", "skill_name_label_1", "skill_name_label_2", "skill_name_label_3",
};

// The slot members of slot 1..6 (5 and 6 the soldier slots 1 and 2).
f::SlotMembers slotMembers(int slot) {
  // The names stand in the field order of f::SlotMembers: quality, icon, level, sort, addtip.
  // Swapping two of them would still compile but draw into the wrong nodes.
  if (slot <= 4) {
    const std::string k = std::to_string(slot);
    return {"equip_quality_" + k, "equip_icon_" + k, "equip_level_" + k, "equip_sort_" + k, "equip_addtip_" + k};
  }
  // The soldier members count from 1 again, so slot 5 gives "mozu_icon_1" and slot 6 gives
  // "mozu_icon_2".
  const std::string j = std::to_string(slot - 4);
  return {"mozu_quality_" + j, "mozu_icon_" + j, "mozu_level_" + j, "mozu_sort_" + j, "mozu_addtip_" + j};
}

// A null node or one that is not a LabelTTF is skipped silently, which lets callers pass the
// result of getMember without checking it.
void setText(const engine::NodePtr& node, const std::string& value) {
  if (auto l = std::dynamic_pointer_cast<engine::LabelTTF>(node)) l->setString(value);
}

}  // namespace

// Gives the button holders from left to right with their x as a fraction of the bar width. On a
// bar 400 wide, node_btn_shengji stands at 130 when the card can step up and at 160 when it
// cannot. The shorter list leaves out node_btn_jinjie, so the caller has to hide that holder
// itself.
std::vector<HolderPlace> holderPlaces(bool canStepUp) {
  if (canStepUp) {
    return {{"node_btn_yijianhuanzhuang", 0.15f}, {"node_btn_shengji", 0.325f}, {"node_btn_jinjie", 0.5f},
            {"node_btn_yijianqianghua", 0.675f}, {"node_btn_tihuan", 0.85f}};
  }
  return {{"node_btn_yijianhuanzhuang", 0.2f}, {"node_btn_shengji", 0.4f}, {"node_btn_yijianqianghua", 0.6f},
          {"node_btn_tihuan", 0.8f}};
}

// Decides whether the enhance request is worth sending. The check for an empty row comes first, so
// that a missing price further down can be read as "pieces are there, but none has a next level".
// Money equal to the price is enough: at a price of 500, 500 sends and 499 gives tooLittleMoney.
Enhance oneKeyEnhance(const GameData& data, const json& slotRow, const json& levelUpTable, double money) {
  if (!f::holdsAnyPiece(slotRow)) return Enhance::noEquipment;
  const std::optional<double> need = f::lowestNextLevelPrice(data, slotRow, levelUpTable);
  if (!need) return Enhance::atHighestLevel;
  return *need <= money ? Enhance::send : Enhance::tooLittleMoney;
}

// ---- Model -------------------------------------------------------------------------------

void Model::onEnter() {
  // Positions count from 1 here. Without parameters, m_posIndex and m_openType keep the values
  // they were constructed with.
  if (m_params) {
    m_posIndex = engine::loose::wholeInt(num(m_params->get("posIndex")));
    m_openType = text(m_params->get("openType"));
  }
  if (!ctx().game_data) return;
  // When no card is found for the position, card_id is left untouched. The view then skips the
  // header but still draws the slots and the bar.
  if (CardEntry c = ctx().game_data->getCardDataById(f::entryAt(*ctx().game_data->getTeamData(), m_posIndex))) {
    m_cardData = *c.card;
    card_id = text(field(*c.card, "id"));
  }
  // The chains open at this moment are the baseline for Control::chainCheck, so this has to be
  // taken before any equipment of the position changes.
  if (ctx().game_util) opened_chain_tab_before = ctx().game_util->getTeamOpenedChainIdTable();
}

// Takes the card's c_id, which is the key of "character_detail", and not the card id that the rest
// of the model works with.
bool Model::canStepUp(const std::string& cid) const {
  return f::canStepUp(field(*ctx().config.getConfigTable("character_detail"), cid));
}

// The stored rows are keyed from 0, so position 1 reads key "0". A position without a stored array
// gets six zeros, which gives callers six entries to read either way. The row is returned by
// value, so a caller's copy does not follow later changes.
json Model::slotRow(int pos) const {
  const json& row = field(*ctx().game_data->getEquipPosData(), std::to_string(pos - 1));
  return row.is_array() ? row : json::array({0, 0, 0, 0, 0, 0});
}

bool Model::isHaveEquip(int pos) const { return f::holdsAnyPiece(slotRow(pos)); }

// The same price that oneKeyEnhance weighs against the money; an empty result is what that
// function takes as the highest level.
std::optional<double> Model::getMoney(int pos) const {
  return f::lowestNextLevelPrice(*ctx().game_data, slotRow(pos), *ctx().config.getConfigTable("equip_level_up"));
}

// Shared path of the two equipment requests. With no position or no URL for the key it returns
// without calling done, so a caller must not count on done for cleanup. The request counts
// positions from 0: position 3 is sent as 2.
void Model::sendEquipRequest(const char* key, std::optional<int> pos, std::function<void(bool)> done) {
  if (!pos) return;
  auto url = urlForKey(ctx(), key);
  if (!url) return;
  // The reply's contents are not read: the store has taken its deltas before the callback.
  getNetData(*url, {{"pos", *pos - 1}}, [done = std::move(done)](TablePtr) { done(true); }, true, false);
}

void Model::levelUpEquip(std::optional<int> pos, std::function<void(bool)> done) {
  sendEquipRequest("equip_auto_level_up", pos, std::move(done));
}

void Model::equipAutoPutOn(std::optional<int> pos, std::function<void(bool)> done) {
  sendEquipRequest("equip_auto_put_on", pos, std::move(done));
}

// ---- View --------------------------------------------------------------------------------

Model* View::model() const {
  // Null when the control is gone or holds a model of another type, so callers outside a refresh
  // have to check the result.
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

// If the layout fails to load, nothing further is set up: m_layout and m_guide stay null, and the
// other entry points test for that before they work.
void View::onCreate() {
  m_layout = f::loadLayout(*this, "ccb/ui_formation_summary_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // A name that the layout does not contain is skipped. Hiding runs before showing, so a name put
  // on both lists would end up visible.
  for (std::string_view name : kLiveOnly) {
    if (auto n = m_layout->getMember(name)) n->setVisible(false);
  }
  for (std::string_view name : kOwn) {
    if (auto n = m_layout->getMember(name)) n->setVisible(true);
  }
  installTouches();
  // The guide is a member of this view, so its lookup holds the layout weakly; otherwise the guide
  // would keep the layout alive by itself.
  std::weak_ptr<host::LayoutNode> layout = m_layout;
  m_guide = f::FormationGuide::make([layout](std::string_view target) -> engine::NodePtr {
    auto l = layout.lock();
    if (!l) return nullptr;
    // The holder nodes are only places on the bar; the button the guide needs is the holder's
    // first child. An empty or missing holder gives null, just as an unknown target name does.
    auto button = [&l](const char* holder) -> engine::NodePtr {
      auto h = l->getMember(holder);
      return h && !h->getChildren().empty() ? h->getChildren().front() : nullptr;
    };
    if (target == "levelup_btn") return button("node_btn_shengji");
    if (target == "stepup_btn") return button("node_btn_jinjie");
    if (target == "equip_slot_1") return l->getMember("equip_node_1");
    if (target == "close_btn") return l->getMember("close_btn");
    return nullptr;
  });
  if (Model* m = model()) refreshUI(m->card_id);
}

void View::checkGuide() {
  // The step chain keeps the older screens under their folder names.
  if (m_guide) guide::runGuideRule(ctx(), "game_formation/formation_summary_backup", m_guide);
}

// Hides the layout without closing the view, so "showUI" can bring the same pop back through
// showPopView.
void View::hidePopView() {
  if (m_layout) m_layout->setVisible(false);
}

// Redraws as well as showing, because the card may have been levelled or stepped up on the screen
// that was opened while this pop was hidden.
void View::showPopView() {
  if (m_layout) m_layout->setVisible(true);
  if (Model* m = model()) refreshUI(m->card_id);
}

void View::installTouches() {
  // The touch handlers hold the view and the layer weakly, since they are stored in layers that
  // the view itself owns through m_layout. Strong pointers would form a cycle.
  std::weak_ptr<viewBase> weak = weak_from_this();
  // Each area claims a touch that begins inside it without swallowing it; the end decides.
  auto area = [this, weak](const char* name, std::function<void(View&, const json& row, engine::Vec2)> onEnd) {
    auto layer = m_layout->getLayer(name);
    if (!layer) return;
    std::weak_ptr<engine::Layer> weakLayer = layer;
    // The row is shared between the separate calls for the start and the end of a touch. A tap
    // therefore acts on the equipment as it was when the finger went down, even if the position
    // changed before it was lifted.
    auto row = std::make_shared<json>();
    layer->registerScriptTouchHandler(guarded("summary touch",
                                              [weak, weakLayer, onEnd, row](engine::TouchEvent e, float x, float y) {
                                                auto self = std::dynamic_pointer_cast<View>(weak.lock());
                                                auto l = weakLayer.lock();
                                                Model* m = self ? self->model() : nullptr;
                                                if (!self || !l || !m) return false;
                                                if (e == engine::TouchEvent::Began) {
                                                  if (!f::nodeHolds(l, {x, y})) return false;
                                                  *row = m->slotRow(m->m_posIndex);
                                                  return true;
                                                }
                                                // The end of a touch is passed on wherever it
                                                // happens, so each onEnd has to test the point
                                                // again. A press that starts inside an area and is
                                                // released outside it then does nothing.
                                                if (e == engine::TouchEvent::Ended) onEnd(*self, *row, {x, y});
                                                return true;
                                              }),
                                      false, 1, false);
    layer->setTouchEnabled(true);
  };
  area("layer_shuxing", [](View& v, const json&, engine::Vec2 p) {
    if (f::nodeHolds(v.m_layout->getMember("layer_shuxing"), p)) v.updateMsg("second_pop_up");
  });
  area("layer_skill_chain", [](View& v, const json&, engine::Vec2 p) {
    if (f::nodeHolds(v.m_layout->getMember("layer_skill_chain"), p)) v.updateMsg("chain_pop_up");
  });
  // These two areas cover several slots, so the hit test at the end is done per slot node in
  // touchEnded, not against the whole layer.
  area("equip_layer", [](View& v, const json& row, engine::Vec2 p) { v.touchEnded(false, row, p); });
  area("mozu_layer", [](View& v, const json& row, engine::Vec2 p) { v.touchEnded(true, row, p); });
}

// Finds the slot under the release point and sends one message for it. Soldier nodes are numbered
// 1 and 2, but messages carry the overall slot number: mozu_node_2 is sent as index 6. A release
// between the nodes sends nothing.
void View::touchEnded(bool soldiers, const json& row, engine::Vec2 world) {
  Model* m = model();
  if (!m) return;
  for (int k = 1; k <= (soldiers ? 2 : 4); ++k) {
    const std::string n = std::to_string(k);
    if (!f::nodeHolds(m_layout->getMember((soldiers ? "mozu_node_" : "equip_node_") + n), world)) continue;
    const int slot = soldiers ? k + 4 : k;
    auto icon = m_layout->getMember(soldiers ? "mozu_icon_" + n : "equip_icon_" + n);
    // Whether a slot counts as filled is read from what is on screen, the icon's visibility. The
    // row from the start of the touch only supplies the id of the piece.
    if (icon && icon->isVisible()) {
      updateMsg(soldiers ? "enter_mozu_overview" : "enter_equip_overview",
                {{"equipId", f::entryAt(row, slot)},
                 {"openType", soldiers ? "game_formation.formation_summary_view" : kLiveName},
                 {"index", slot},
                 {"pos", m->m_posIndex}});
    } else {
      updateMsg("enter_4x2_pop", {{"id", 0}, {"index", slot}, {"pos", m->m_posIndex}});
    }
    // Stops at the first node that holds the point, so overlapping nodes cannot open two pops from
    // one tap.
    return;
  }
}

void View::refreshUI(const std::string& cardId) {
  // Checks once for the whole redraw: drawHeader, drawSlots and drawBar use the layout and game
  // data without testing them again, and the last two also the model. Call them through here.
  if (!m_layout || !model() || !ctx().game_data) return;
  drawHeader(cardId);
  drawSlots();
  drawBar(cardId);
}

// Returns before touching any node when the card or its detail is missing, so the header keeps its
// earlier contents. Missing info is replaced by an empty object, whose fields then read as 0 or as
// empty text.
void View::drawHeader(const std::string& cardId) {
  AppContext& cx = ctx();
  CardEntry card = cx.game_data->getCardDataById(cardId);
  if (!card || !card.detail) return;
  const json& detail = *card.detail;
  const json info = card.info ? *card.info : json::object();
  // 1. The figure.
  if (auto node = m_layout->getMember("card_anim_node")) f::drawSummaryFigure(cx, *node, *card.card, kFigureTag);
  // 2. Flags.
  cx.engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  // The sheets are added before the first setDisplayFrame below, because sprite frames are looked
  // up by name in the frame cache.
  cx.engine.frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
  const double camp = num(field(info, "camp"));
  if (auto sprite = m_layout->getSprite("camp_sprite")) {
    sprite->setVisible(camp < 2);
    if (camp < 2) {
      if (const auto* row = game_config::CAMP_TABLE.fromZero(camp)) {
        cx.res_util.setDisplayFrame(sprite.get(), std::string(row->bg_camp));
      }
    }
  }
  // A profession without a table row leaves both the sprite and the name as they were, so the two
  // cannot disagree.
  if (const auto* row = game_config::PROFESSION_CARD_TABLE.find(engine::loose::wholeNumber(num(field(info, "profession"))))) {
    cx.res_util.setDisplayFrame(m_layout->getSprite("profession_sprite").get(), std::string(row->icon));
    setText(m_layout->getMember("profession_name"), std::string(row->name));
  }
  // Step 3 is shown as "+3". At step 0 the label is hidden, although its text is still set.
  const double step = num(field(detail, "step"));
  if (auto label = m_layout->getMember("step_label")) {
    label->setVisible(step != 0);
    setText(label, "+" + numberText(step));
  }
  if (auto name = m_layout->getLabelTTF("name_label")) {
    name->setString(text(field(info, "name")));
    if (const auto* q = HERO_QUALITY_COLOR_TABLE.find(engine::loose::wholeNumber(num(field(detail, "quality"))))) {
      name->setColor(q->color);
    }
  }
  setText(m_layout->getMember("level_bmlabel"), "Lv." + text(field(*card.card, "level")));
  // Star 5 picks "card_star_5.png". At star 0 the whole node is hidden and no frame is looked up.
  const double star = num(field(detail, "star"));
  if (auto node = m_layout->getMember("star_node")) {
    node->setVisible(star != 0);
    if (auto sprite = m_layout->getSprite("sprite_star"); sprite && star != 0) {
      cx.res_util.setDisplayFrame(sprite.get(), "card_star_" + numberText(star) + ".png");
      sprite->setScale(0.8f);
    }
  }
  if (auto mark = m_layout->getMember("leader_sprite")) {
    // The mark is also hidden when no leader is set.
    const auto& leader = cx.game_data->getLeaderIdData();
    mark->setVisible(leader && *leader == cardId);
  }
  if (const auto* row = game_config::CARD_CLASS_TABLE.fromZero(num(field(detail, "card_type")))) {
    cx.res_util.setDisplayFrame(m_layout->getSprite("leixing_icon").get(), std::string(row->icon));
  }
  // 3. Attributes, rounded down.
  if (cx.game_data_util) {
    // The "atk" attribute goes to patk_bmlabel, the one pair here whose names differ. Rounding
    // down means 1234.9 is shown as 1234.
    AttrTable attrs = cx.game_data_util->getCardAttrsById(cardId);
    for (auto [member, attr] : {std::pair{"hp_bmlabel", "hp"}, std::pair{"speed_bmlabel", "speed"}, std::pair{"patk_bmlabel", "atk"},
                                std::pair{"pdef_bmlabel", "pdef"}, std::pair{"mdef_bmlabel", "mdef"}}) {
      setText(m_layout->getMember(member), numberText(std::floor(attrs.get(attr))));
    }
  }
  // 4. Skills; 5. chains.
  drawSkills(detail);
  f::drawChainNodes(cx, *m_layout, card, cardId);
}

// Skill slots and their layout members count from 0 here, unlike the equipment slots, which count
// from 1.
void View::drawSkills(const json& detail) {
  AppContext& cx = ctx();
  cx.engine.frames.addSpriteFramesWithFile("skill_icon/skill_icons.plist");
  const json& skills = *cx.config.getConfigTable("skill_detail");
  for (int k = 0; k < 4; ++k) {
    const std::string n = std::to_string(k);
    const std::optional<old_screens::ShownSkill> shown = old_screens::shownSkill(f::SkillSlot::read(detail, k));
    // Visibility is set in both directions, so a node hidden by one draw comes back when a later
    // draw has a skill for it.
    if (auto node = m_layout->getMember("skill_node_" + n)) node->setVisible(shown.has_value());
    if (!shown) continue;
    const json& row = field(skills, shown->id);
    auto icon = m_layout->getSprite("skill_sprite_" + n);
    auto label = m_layout->getLabelTTF("skill_name_label_" + n);
    cx.res_util.setDisplayFrame(icon.get(), text(field(row, "skill_icon")));
    if (icon) icon->setColor(shown->tint);
    if (label) {
      label->setString(text(field(row, "skill_name")));
      label->setColor(shown->tint);
    }
  }
}

void View::drawSlots() {
  Model* m = model();
  // One row is read for all six slots, so they are drawn from the same state.
  const json row = m->slotRow(m->m_posIndex);
  ctx().engine.frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
  for (int s = 1; s <= 6; ++s) f::drawEquipSlot(ctx(), *m_layout, row, s, slotMembers(s));
}

// Lays out the button bar afresh at each redraw, since a step up can change whether the card may
// step up again and with it the number of buttons.
void View::drawBar(const std::string& cardId) {
  CardEntry card = ctx().game_data->getCardDataById(cardId);
  const bool stepUp = card && model()->canStepUp(text(field(*card.card, "c_id")));
  auto bar = m_layout->getMember("backup_btn_bar");
  const float width = bar ? bar->getContentSize().width : 0;
  // This holder needs its own line because the loop below only touches holders on the list, and
  // the list for a card that cannot step up does not name it.
  if (auto n = m_layout->getMember("node_btn_jinjie")) n->setVisible(stepUp);
  for (const HolderPlace& place : holderPlaces(stepUp)) {
    if (auto n = m_layout->getMember(place.holder)) {
      n->setVisible(true);
      n->setPositionX(width * place.fraction);
    }
  }
}

// ---- Control -----------------------------------------------------------------------------

void Control::onCreate() {
  controlBase::onCreate();
  standInFor(*this, kLiveName);
}

void Control::refreshUI() {
  auto v = std::dynamic_pointer_cast<View>(m_view);
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (v && m) v->refreshUI(m->card_id);
}

// Opens the chain pop only when the comparison with opened_chain_tab_before finds a difference.
// The model is used unchecked, because onHandle has already tested it.
void Control::chainCheck() {
  auto* m = dynamic_cast<Model*>(m_model.get());
  ChainDiff diff = f::chainCheck(ctx(), m->opened_chain_tab_before);
  m->opened_chain_tab_after = m->opened_chain_tab_before;
  if (!diff.empty()) openView("lianxie_trigger_pop", makeParams(f::chainPopParams(diff)));
}

// The three refusals show a tip and return before any request is made. Only the send case reaches
// the server, and the redraw waits for the callback because the new levels are not in the game
// data before that.
void Control::enhanceAll() {
  auto* m = dynamic_cast<Model*>(m_model.get());
  AppContext& cx = ctx();
  const double money = num(cx.game_data->getUserStatusDataByKey("money"));
  switch (oneKeyEnhance(*cx.game_data, m->slotRow(m->m_posIndex), *cx.config.getConfigTable("equip_level_up"), money)) {
    case Enhance::noEquipment: f::tip(cx, "没有装备可强化!!!"); return;
    case Enhance::atHighestLevel: f::tipByKey(cx, "formation_equip_max_level"); return;
    case Enhance::tooLittleMoney: f::tip(cx, "Quorath币不足，请充值!!!"); return;
    case Enhance::send: break;
  }
  std::weak_ptr<controlBase> weak = weak_from_this();
  m->levelUpEquip(m->m_posIndex, [weak](bool) {
    auto c = std::dynamic_pointer_cast<Control>(weak.lock());
    // The callback may run after the pop was closed. The lock covers a freed control, and
    // isDestroyed covers one that something else still holds.
    if (!c || c->isDestroyed()) return;
    f::tip(c->ctx(), "成功强化当前角色所有装备!");
    c->refreshUI();
  });
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto v = std::dynamic_pointer_cast<View>(m_view);
  // A message that arrives without model, view or game data is dropped here, which is why the
  // branches below use all three freely.
  if (!m || !v || !ctx().game_data) return;
  const json cardParams = {{"openType", kLiveName}, {"card_id", m->card_id}};
  // Button tags arrive as numbers and are dealt with entirely in this block. Apart from the close
  // tag, a tag is translated into a named message and sent again, to be handled by the branches
  // below; a tag without a name is ignored.
  if (auto tag = msg.number()) {
    switch (*tag) {
      case kTagClose:
        // The parent is told first, since "back" leads to the branch that closes this view.
        updateMsg("formation_summary_close", nullptr, "parent");
        updateMsg("back");
        return;
      default:
        if (const char* sent = f::summaryButtonMessage(*tag)) updateMsg(sent);
        return;
    }
  }
  if (msg == "back") {
    updateMsg("pop_msg_summary", data, "game_formation.formation_alignment_new");
    closeView();
  } else if (msg == "enter_levelup" || msg == "enter_stepup") {
    // This pop is hidden, not closed, while the card screen is open; "showUI" makes it visible
    // again and redraws it.
    openView(msg == "enter_levelup" ? "hero_new.card_level_up" : "hero_new.card_step_up", makeParams(cardParams));
    v->hidePopView();
  } else if (msg == "equip_levelup_yijian") {
    enhanceAll();
  } else if (msg == "replace_pop") {
    openView("game_formation.formation_alignment_pop", makeParams({{"posIndex", m->m_posIndex}, {"openType", "formation_summary"}}));
  } else if (msg == "equip_putOn_yijian") {
    // The reply is turned into a message of its own, so the automatic put-on ends in the same
    // redraw and chain check as a single piece put on or taken off.
    std::weak_ptr<controlBase> weak = weak_from_this();
    m->equipAutoPutOn(m->m_posIndex, [weak](bool) {
      ControlPtr c = weak.lock();
      if (c && !c->isDestroyed()) c->updateMsg("equip_auto_put_on_over");
    });
  } else if (msg == "enter_equip_master_pop") {
    openView("game_formation.formation_summary_equip_master_pop", makeParams({{"pos", m->m_posIndex}}));
  } else if (msg == "showUI") {
    v->showPopView();
    v->checkGuide();
  } else if (msg == "hideUI") {
    v->hidePopView();
  } else if (msg == "enter_equip_overview" || msg == "enter_mozu_overview") {
    openView("game_formation.formation_summary_equip_pop", makeParams(data));
  } else if (msg == "enter_4x2_pop" || msg == "replace_overview") {
    openView("game_formation.explain_info_node.equip_info_pop", makeParams(data));
  } else if (msg == "equipPutOn" || msg == "equip_put_off" || msg == "equip_auto_put_on_over") {
    // The redraw comes first, so that the guide and the chain pop appear over the new state. The
    // guide runs only for a single piece put on, and before the chain check, which may open
    // another pop.
    refreshUI();
    if (msg == "equipPutOn") v->checkGuide();
    chainCheck();
  } else if (msg == "second_pop_up") {
    openView("hero_new.hero_property2nd_pop", makeParams({{"card_id", m->card_id}}));
  } else if (msg == "chain_pop_up") {
    openView("game_formation.formation_summary_chain_pop", makeParams({{"card_id", m->card_id}}));
  } else if (msg == "close_msg") {
    // From the town, closing waits for the save callback, so the pop stays open until then. The
    // message data is captured by value because the reference passed to onHandle may be gone when
    // the callback runs. With any openType other than the two tested here, the message does
    // nothing and the pop stays.
    if (m->m_openType == "main_scene") {
      std::weak_ptr<controlBase> weak = weak_from_this();
      f::saveList(*m_model, f::ListKind::lineUp, [weak, data] {
        ControlPtr c = weak.lock();
        if (!c || c->isDestroyed()) return;
        c->updateMsg("pop_msg", data, "game_formation.formation_alignment_new");
        c->closeView();
      });
    } else if (m->m_openType == "formation_alignment_new") {
      updateMsg("pop_msg_summary", "", "game_formation.formation_alignment_new");
      closeView();
    }
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_formation_formation_summary_backup
