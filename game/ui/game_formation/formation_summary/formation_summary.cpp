/*
 * Shows the card at one line-up position with its attributes, skills, chains and six equipment
 * slots, and starts the actions on them. The model fixes the position and card id on enter, while
 * refreshUI reads card and equipment from the store again, so a change shows after a refresh. Taps
 * and buttons become messages, which the control turns into opened screens, requests or redraws.
 * drawSlots leaves a flag for each of the first four slots; the one-key enhance and its effects
 * use these flags, so the effects must play before the next redraw.
 */
#include "game/ui/game_formation/formation_summary/formation_summary.h"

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
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/rich_label.h"

namespace game::ui::game_formation_formation_summary {

namespace f = game::formation;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::toNumber;
using game_config::HERO_QUALITY_COLOR_TABLE;

namespace {

constexpr engine::Color3B kGrey{125, 125, 125};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr int kPortraitTag = 5;

double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }

}  // namespace

void Model::onEnter() {
  if (m_params) {
    // The position counts from 1 here, while the equipment rows and the server requests count from
    // 0, so those places use m_posIndex - 1.
    m_posIndex = engine::loose::wholeInt(num(m_params->get("posIndex")));
    m_openType = text(m_params->get("openType"));
  }
  if (!ctx().game_data) return;
  // An empty or unknown position gives no card, and the card fields are then left as they were.
  if (CardEntry c = ctx().game_data->getCardDataById(f::entryAt(*ctx().game_data->getTeamData(), m_posIndex))) {
    m_cardData = *c.card;
    card_id = text(field(*c.card, "id"));
  }
  // This snapshot must be taken before any equipment changes, because chainRecheck compares
  // against it to find newly opened chains.
  if (ctx().game_util) opened_chain_tab_before = ctx().game_util->getTeamOpenedChainIdTable();
}

Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  m_layout = f::loadLayout(*this, "ccb/ui_formation_summary_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The skill icons are set by frame name in drawHeader, so their sheet has to be loaded before
  // refreshUI runs.
  ctx().engine.frames.addSpriteFramesWithFile("skill_icon/skill_icons.plist");
  installTouches();
  refreshUI();
  std::weak_ptr<host::LayoutNode> layout = m_layout;
  // Maps the tutorial's target names to layout nodes. The layout is held weakly, so the guide does
  // not keep it alive, and an unknown name gives no node.
  m_guide = f::FormationGuide::make([layout](std::string_view target) -> engine::NodePtr {
    auto l = layout.lock();
    if (!l) return nullptr;
    if (target == "levelup_btn") return l->getMember("summary_btn_shengji");
    if (target == "stepup_btn") return l->getMember("summary_btn_jinjie");
    if (target == "equip_slot_1") return l->getMember("equip_node_1");
    if (target == "close_btn") return l->getMember("close_btn");
    return nullptr;
  });
}

void View::checkGuide() {
  if (m_guide) guide::runGuideRule(ctx(), kViewName, m_guide);
}

void View::installTouches() {
  std::weak_ptr<viewBase> weak = weak_from_this();
  // Each area claims a touch that begins inside it; its end inside decides.
  auto area = [this, weak](const char* name, std::function<void(View&, engine::Vec2)> onEnd) {
    auto layer = m_layout->getLayer(name);
    if (!layer) return;
    std::weak_ptr<engine::Layer> weakLayer = layer;
    layer->registerScriptTouchHandler(guarded("summary touch",
                                              [weak, weakLayer, onEnd](engine::TouchEvent e, float x, float y) {
                                                auto self = std::dynamic_pointer_cast<View>(weak.lock());
                                                auto l = weakLayer.lock();
                                                // The level-up and step-up screens open with this
                                                // layout hidden but not closed, so the visibility
                                                // test is what stops these areas from claiming
                                                // touches meanwhile.
                                                if (!self || !l || !self->m_layout->isVisible()) return false;
                                                if (e == engine::TouchEvent::Began) return f::nodeHolds(l, {x, y});
                                                if (e == engine::TouchEvent::Ended) onEnd(*self, {x, y});
                                                return true;
                                              }),
                                      false, 1, true);
    layer->setTouchEnabled(true);
  };
  area("layer_shuxing", [](View& v, engine::Vec2 p) {
    // The end point is tested again, so a finger that slides off the area before lifting opens
    // nothing.
    if (f::nodeHolds(v.m_layout->getMember("layer_shuxing"), p)) v.updateMsg("second_pop_up");
  });
  area("layer_skill_chain", [](View& v, engine::Vec2 p) {
    if (f::nodeHolds(v.m_layout->getMember("layer_skill_chain"), p)) v.updateMsg("chain_pop_up");
  });
  area("equip_layer", [](View& v, engine::Vec2 p) {
    for (int k = 1; k <= 4; ++k) {
      if (f::nodeHolds(v.m_layout->getMember("equip_node_" + std::to_string(k)), p)) v.tapSlot(k);
    }
  });
  area("mozu_layer", [](View& v, engine::Vec2 p) {
    for (int k = 1; k <= 2; ++k) {
      // The two nodes of this area are slots 5 and 6 of the same equipment row, so a tap on the
      // second one becomes tapSlot(6).
      if (f::nodeHolds(v.m_layout->getMember("mozu_node_" + std::to_string(k)), p)) v.tapSlot(4 + k);
    }
  });
}

// Reads the equipment row of this position; its key is the zero-based position as text, so
// position 3 reads "2". When there is no such row, six zeros stand in and all the slots read as
// empty.
json View::slotRow() const {
  Model* m = model();
  const json& rows = *ctx().game_data->getEquipPosData();
  const json& row = m ? field(rows, std::to_string(m->m_posIndex - 1)) : json();
  return row.is_array() ? row : json::array({0, 0, 0, 0, 0, 0});
}

// An unfilled slot, with an empty id or "0", leads to choosing a piece. A filled one leads to its
// overview, with slots 1 to 4 and slots 5 and 6 sent under different messages.
void View::tapSlot(int slot) {
  Model* m = model();
  const std::string id = f::entryAt(slotRow(), slot);
  const bool filled = !id.empty() && id != "0";
  if (!filled) {
    updateMsg("enter_4x2_pop", {{"id", 0}, {"index", slot}, {"pos", m->m_posIndex}});
  } else if (slot <= 4) {
    updateMsg("enter_equip_overview", {{"equipId", id}, {"openType", kViewName}, {"index", slot}, {"pos", m->m_posIndex}});
  } else {
    updateMsg("enter_mozu_overview",
              {{"equipId", id}, {"openType", "game_formation.formation_summary_view"}, {"index", slot}, {"pos", m->m_posIndex}});
  }
}

void View::refreshUI() {
  Model* m = model();
  if (!m_layout || !m || !ctx().game_data) return;
  drawHeader();
  // The flags are cleared before drawSlots sets them again for filled slots only, so a slot that
  // has lost its piece does not keep an old 1.
  isEquipMaxLevelTip.fill(0);
  drawSlots();
  drawButtons();
  drawSuitEffect();
}

void View::drawHeader() {
  AppContext& cx = ctx();
  Model* m = model();
  CardEntry card = cx.game_data->getCardDataById(m->card_id);
  if (!card || !card.detail) return;
  const json& detail = *card.detail;
  // A card without an info row gets an empty object, so its name and profession read as blank and
  // zero and the rest is still drawn.
  const json info = card.info ? *card.info : json::object();

  // 1. The portrait animation, idling for ever.
  if (auto node = m_layout->getMember("card_anim_node")) f::drawSummaryFigure(cx, *node, *card.card, kPortraitTag);
  // 2. Header.
  const long long profession = engine::loose::wholeNumber(num(field(info, "profession")));
  if (auto row = game_config::PROFESSION_CARD_TABLE.find(profession)) {
    cx.res_util.setDisplayFrame(m_layout->getSprite("profession_icon").get(), std::string(row->icon));
    if (auto l = m_layout->getLabelTTF("profession_label")) l->setString(std::string(row->name));
  }
  auto name = m_layout->getLabelTTF("card_name_label");
  auto step = m_layout->getLabelTTF("card_step_label");
  if (name) {
    name->setString(text(field(info, "name")));
    if (auto q = HERO_QUALITY_COLOR_TABLE.find(engine::loose::wholeNumber(num(field(detail, "quality"))))) name->setColor(q->color);
  }
  const double stepValue = num(field(detail, "step"));
  if (step) {
    step->setVisible(stepValue > 0);
    step->setString("+" + engine::loose::numberText(stepValue));
    // With no step to show beside it, the name moves to the middle of its parent.
    if (name && stepValue <= 0 && name->getParent()) name->setPositionX(name->getParent()->getContentSize().width / 2);
  }
  if (auto l = m_layout->getLabelTTF("card_level_label")) l->setString("Lv." + text(field(*card.card, "level")));
  const double star = num(field(detail, "star"));
  if (auto starNode = m_layout->getMember("star_node")) {
    starNode->setVisible(star != 0);
    // The star count is part of the frame name: 3 stars show "card_star_3.png". Zero hides the
    // whole node, and no frame is looked up.
    if (star != 0) {
      auto sprite = m_layout->getSprite("star_sprite");
      cx.res_util.setDisplayFrame(sprite.get(), "card_star_" + engine::loose::numberText(star) + ".png");
      if (sprite) sprite->setScale(0.8f);
    }
  }
  if (auto mark = m_layout->getMember("leader_mark")) {
    const auto& leader = cx.game_data->getLeaderIdData();
    mark->setVisible(leader && *leader == m->card_id);
  }
  if (auto row = game_config::CARD_CLASS_TABLE.fromZero(num(field(detail, "card_type")))) {
    cx.res_util.setDisplayFrame(m_layout->getSprite("class_icon").get(), std::string(row->icon));
  }
  // 3. Attributes, rounded down.
  if (cx.game_data_util) {
    AttrTable attrs = cx.game_data_util->getCardAttrsById(m->card_id);
    // The attribute keys double as label names, so "atk" fills "attr_atk_label"; a value of 1234.9
    // shows as 1234.
    for (const char* a : {"hp", "speed", "atk", "pdef", "mdef"}) {
      if (auto l = m_layout->getLabelTTF(std::string("attr_") + a + "_label")) {
        l->setString(engine::loose::numberText(std::floor(attrs.get(a))));
      }
    }
  }
  // 4. Skill slots.
  const json& skills = *cx.config.getConfigTable("skill_detail");
  // Skill data counts from 0 and the layout nodes from 1, so data slot 0 is drawn in
  // "skill_node_1".
  for (int s = 0; s < 4; ++s) {
    const std::string k = std::to_string(s + 1);
    auto node = m_layout->getMember("skill_node_" + k);
    f::SkillSlot slot = f::SkillSlot::read(detail, s);
    if (node) node->setVisible(!slot.empty);
    if (slot.empty) continue;
    const json& row = field(skills, slot.shown());
    auto icon = m_layout->getSprite("skill_icon_" + k);
    auto label = m_layout->getLabelTTF("skill_name_" + k);
    cx.res_util.setDisplayFrame(icon.get(), text(field(row, "skill_icon")));
    if (label) label->setString(text(field(row, "skill_name")));
    // A locked skill is still shown, but in grey. White is set explicitly as well, because a
    // redraw reuses the same nodes and a skill unlocked since then would otherwise stay grey.
    const engine::Color3B c = slot.locked() ? kGrey : kWhite;
    if (icon) icon->setColor(c);
    if (label) label->setColor(c);
  }
  // 5. Chains, one a node, at most six.
  f::drawChainNodes(cx, *m_layout, card, m->card_id);
}

void View::drawSlots() {
  AppContext& cx = ctx();
  const json row = slotRow();
  const double playerLevel = num(cx.game_data->getUserStatusDataByKey("level"));
  for (int s = 1; s <= 6; ++s) {
    const std::string k = std::to_string(s);
    EquipEntry e = f::drawEquipSlot(cx, *m_layout, row, s,
                                    {"equip_frame_" + k, "equip_icon_" + k, "equip_level_" + k, "equip_type_" + k, "equip_plus_" + k});
    // The flag is 1 while the piece is below the player's level: at player level 30 a piece at 28
    // gives 1 and one at 30 gives 0. Slots 5 and 6 get no flag.
    if (e && s <= 4) isEquipMaxLevelTip[s - 1] = playerLevel > num(field(*e.equip, "level")) ? 1 : 0;
  }
}

void View::drawButtons() {
  Model* m = model();
  CardEntry card = ctx().game_data->getCardDataById(m->card_id);
  const bool canStepUp = card && card.detail && f::canStepUp(*card.detail);
  auto rowNode = m_layout->getMember("btn_row_node");
  const float width = rowNode ? rowNode->getContentSize().width : 0;
  // Whether the step-up button shows also goes into the row calculation below, so the centres used
  // there match the buttons on view.
  if (auto stepUp = m_layout->getControlButton("summary_btn_jinjie")) stepUp->setVisible(canStepUp);
  for (const f::RowButton& b : f::summaryButtonRow(canStepUp, width)) {
    if (!rowNode) break;
    for (const auto& child : rowNode->getChildren()) {
      // Buttons are matched by tag among the row's children. A child whose tag is not in the
      // computed row keeps its place and visibility.
      if (child->getTag() == b.tag) {
        child->setVisible(true);
        child->setPositionX(b.centre);
      }
    }
  }
}

void View::drawSuitEffect() {
  AppContext& cx = ctx();
  const json row = slotRow();
  // An empty slot, or a piece without a config row, stays without a value, which differs from a
  // piece whose suit reads as 0.
  std::array<std::optional<double>, 4> suits{};
  for (int s = 1; s <= 4; ++s) {
    auto frame = m_layout->getMember("equip_frame_" + std::to_string(s));
    // The old glow is removed before anything is decided, so a redraw neither doubles it nor
    // leaves it on a slot that no longer earns it.
    if (frame) frame->removeChildByTag(kSuitEffectTag);
    if (EquipEntry e = cx.game_data->getEquipDataById(f::entryAt(row, s)); e && e.config) {
      suits[s - 1] = num(field(*e.config, "suit"));
    }
  }
  // All four suits must be known before any slot can be judged, hence one loop to collect them and
  // a second to draw.
  const std::array<bool, 4> on = f::suitEffectSlots(suits);
  for (int s = 1; s <= 4; ++s) {
    auto frame = m_layout->getMember("equip_frame_" + std::to_string(s));
    if (!on[s - 1] || !frame || !cx.game_util) continue;
    if (auto anim = cx.game_util->createSortNode("taozhuang.swf.sam", 0, "taozhuang.plist")) {
      // The handler plays the same section again whenever it is called, which keeps the glow going
      // until the next redraw removes it by tag.
      anim->registerScriptTapHandler([](host::qxAnimNode& n, int, const std::string&) { n.playSection("impact"); });
      anim->setScale(1.1f);
      anim->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
      frame->addChild(anim, 1, kSuitEffectTag);
      anim->playSection("impact");
    }
  }
}

void View::playEnhanceEffects() {
  AppContext& cx = ctx();
  const json row = slotRow();
  for (int s = 1; s <= 4; ++s) {
    auto frame = m_layout->getMember("equip_frame_" + std::to_string(s));
    // The flags still hold the state from before the request, so the effect plays on filled slots
    // that were below the player's level then.
    if (!frame || isEquipMaxLevelTip[s - 1] != 1 || !cx.game_data->getEquipDataById(f::entryAt(row, s))) continue;
    auto effect = cx.game_util->createAnimEffect("yijianqianghua", "yijianqianghua",
                                                 [](host::qxAnimNode& n, int, const std::string&) { n.removeFromParent(); });
    if (!effect) continue;
    GameUtilAnim::belendAniNode(effect.get());
    effect->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
    frame->addChild(effect, 2, kEnhanceEffectTag);
    effect->playSection("impact");
  }
}

void Control::chainRecheck() {
  auto* m = dynamic_cast<Model*>(m_model.get());
  ChainDiff diff = f::chainCheck(ctx(), m->opened_chain_tab_before);
  // The pop opens only if the comparison with the snapshot finds a difference, so an equipment
  // change without effect on chains stays silent.
  if (!diff.empty()) openView("lianxie_trigger_pop", makeParams(f::chainPopParams(diff)));
}

void Control::oneKeyEnhance() {
  auto v = std::dynamic_pointer_cast<View>(m_view);
  auto* m = dynamic_cast<Model*>(m_model.get());
  AppContext& cx = ctx();
  const double money = num(cx.game_data->getUserStatusDataByKey("money"));
  // The decision rests on the equipment row, the flags of the last redraw, the level-up costs and
  // the player's money. Only the "send" result goes on to the request; the other results end here
  // with a tip or a purchase offer.
  f::EnhanceDecision d = f::decideOneKeyEnhance(*cx.game_data, v->slotRow(), v->enhanceFlags(),
                                                *cx.config.getConfigTable("equip_level_up"), money);
  switch (d.kind) {
    case f::EnhanceDecision::noEquipment:
      f::tipByKey(cx, "pos_no_equip");
      return;
    case f::EnhanceDecision::maxLevel:
      f::tipByKey(cx, "formation_equip_max_level");
      return;
    case f::EnhanceDecision::quickBuy:
      if (cx.game_util) cx.game_util->quick_to_buy_common_func({{"openType", kViewName}, {"buy_type", 6}, {"count", d.price}});
      return;
    case f::EnhanceDecision::send:
      break;
  }
  auto url = urlForKey(cx, "equip_auto_level_up");
  if (!url) return;
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(
      *url, {{"pos", m->m_posIndex - 1}},
      [weak](TablePtr reply) {
        ControlPtr c = weak.lock();
        if (!c || c->isDestroyed()) return;
        auto view = std::dynamic_pointer_cast<View>(c->m_view);
        if (!view) return;
        // The effects come before refreshUI because the redraw rewrites the flags they read. A
        // reply without data skips the effects but still redraws.
        if (reply) view->playEnhanceEffects();
        view->refreshUI();
      },
      true, true);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto v = std::dynamic_pointer_cast<View>(m_view);
  if (!m || !v || !ctx().game_data) return;
  const json cardParams = {{"openType", kViewName}, {"card_id", m->card_id}};
  auto setShown = [&v](bool shown) {
    if (v->m_layout) v->m_layout->setVisible(shown);
  };
  // Numeric messages are button tags. Other than the close tag, they are translated to a named
  // message and sent round again, so buttons and named messages share the branches below; a tag
  // without a name is ignored.
  if (auto tag = msg.number()) {
    switch (*tag) {
      case kTagClose:
        // The parent is told first, because the "back" that follows closes this screen.
        updateMsg("formation_summary_close", nullptr, "parent");
        updateMsg("back");
        return;
      default:
        if (const char* sent = f::summaryButtonMessage(*tag)) updateMsg(sent);
        return;
    }
  }
  if (msg == "back") {
    // The data that came with "back" is passed on to the line-up tab, so a sender can attach
    // something for it.
    updateMsg("pop_msg_summary", data, "game_formation.formation_alignment_new");
    closeView();
  } else if (msg == "enter_levelup" || msg == "enter_stepup") {
    openView(msg == "enter_levelup" ? "hero_new.card_level_up" : "hero_new.card_step_up", makeParams(cardParams));
    // The layout is only hidden here; "showUI" brings it back, redraws it with the card's new
    // values and runs the tutorial rules again.
    setShown(false);
  } else if (msg == "enter_cultivate") {
    openView("hero_new.hero_info_scene.hero_cultivate", makeParams(cardParams));
  } else if (msg == "second_pop_up") {
    openView("hero_new.hero_property2nd_pop", makeParams({{"card_id", m->card_id}}));
  } else if (msg == "chain_pop_up") {
    openView("game_formation.formation_summary_chain_pop", makeParams({{"card_id", m->card_id}}));
  } else if (msg == "enter_equip_master_pop") {
    openView("game_formation.formation_summary_equip_master_pop", makeParams({{"pos", m->m_posIndex}}));
  } else if (msg == "replace_pop") {
    openView("game_formation.formation_alignment_pop", makeParams({{"posIndex", m->m_posIndex}, {"openType", "formation_summary"}}));
  } else if (msg == "showUI") {
    setShown(true);
    v->refreshUI();
    v->checkGuide();
  } else if (msg == "hideUI") {
    setShown(false);
  } else if (msg == "close_msg") {
    // The way out depends on who opened the screen. From "main_scene" the line-up is saved, and
    // the screen closes in the save's callback; from "formation_alignment_new" that tab is told
    // and the close is immediate. With another openType this message does nothing.
    if (m->m_openType == "main_scene") {
      std::weak_ptr<controlBase> weak = weak_from_this();
      f::saveList(*m_model, f::ListKind::lineUp, [weak] {
        ControlPtr c = weak.lock();
        if (c && !c->isDestroyed()) c->closeView();
      });
    } else if (m->m_openType == "formation_alignment_new") {
      updateMsg("pop_msg_summary", json::object(), "game_formation.formation_alignment_new");
      closeView();
    }
  } else if (msg == "enter_equip_overview" || msg == "enter_mozu_overview") {
    // The incoming data is constant, so a copy takes the extra flag that tells the shared pop
    // which of the two messages opened it.
    json params = data;
    params["isMoZu"] = msg == "enter_mozu_overview";
    openView("game_formation.formation_summary_equip_pop", makeParams(params));
  } else if (msg == "enter_4x2_pop") {
    // The sort checked is the slot number from the tap. The pop opens only if the player owns a
    // fitting piece; otherwise a tip says there is no equipment.
    if (f::ownsPieceOfSort(*ctx().game_data, engine::loose::wholeInt(num(field(data, "index"))))) {
      openView("game_formation.explain_info_node.equip_info_pop", makeParams(data));
    } else {
      f::tip(ctx(), "当前无装备!!!");
    }
  } else if (msg == "replace_overview") {
    openView("game_formation.explain_info_node.equip_info_pop", makeParams(data));
  } else if (msg == "equip_levelup_yijian") {
    oneKeyEnhance();
  } else if (msg == "quick_buy_callback") {
    v->refreshUI();
  } else if (msg == "equip_putOn_yijian") {
    auto url = urlForKey(ctx(), "equip_auto_put_on");
    if (!url) return;
    std::weak_ptr<controlBase> weak = weak_from_this();
    m_model->getNetData(
        *url, {{"pos", m->m_posIndex - 1}},
        [weak](TablePtr) {
          ControlPtr c = weak.lock();
          // The reply's content is not looked at; the screen sends itself a message instead, so
          // automatic equipping ends in the same redraw and chain check as putting one piece on or
          // off.
          if (c && !c->isDestroyed()) c->updateMsg("equip_auto_put_on_over");
        },
        true, true);
  } else if (msg == "equipPutOn" || msg == "equip_put_off" || msg == "equip_auto_put_on_over") {
    // The redraw comes first, so the tutorial rules and the chain pop work over a screen that
    // already shows the new equipment. The tutorial moves on only for a piece put on by hand.
    v->refreshUI();
    if (msg == "equipPutOn") v->checkGuide();
    chainRecheck();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_formation_formation_summary
