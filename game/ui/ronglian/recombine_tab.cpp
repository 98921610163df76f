/*
 * Runs the recombination tabs for cards and for equipment, where the player fills the material
 * slots, pays money and gets one new card or piece back. A KindInfo tells the shared model, view
 * and control which layout, config table, request and messages to use, so one set of code serves
 * both kinds. The slots and their common quality live in the tab's model; auto-selection and the
 * picker (through message 100) change them, and the view redraws from them. A successful reply
 * stores the new id and empties the slots before the view plays the vanishing and the reveal,
 * because the reveal reads that state.
 */
#include "game/ui/ronglian/recombine_tab.h"

#include <algorithm>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/game_url_config.h"
#include "game/guide/guide_chain.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/screen_params.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"

namespace game::ui::ronglian_recombine {

namespace loose = engine::loose;
namespace sm = ::game::smelting;

namespace {

// Nodes added at run time carry a tag so that they can be found again and removed without touching
// the children the layout itself put in the same holder.
constexpr int kSlotDisplayTag = 50;
constexpr int kNewItemTag = 60;
constexpr int kCelebrationTag = 90;

// The strings that tell the two kinds apart: screen name, picker, layout, mix table, request key,
// the reply field with the new ids, the message sent when done and the `description` row of the
// rules. For equipment the mix table and the request key happen to be the same word.
const KindInfo kCardKind{Kind::Card, "ronglian.hero_split", "ronglian/hero_split_item", "ccb/ui_new_hero_merge",
                         "character_mix", "cards_merge", "cards", "card_split_over", "1"};
const KindInfo kEquipKind{Kind::Equip, "ronglian.equip_split", "ronglian/equip_split_item", "ccb/ui_new_equip_merge",
                          "equip_mix", "equip_mix", "equip", "equip_split_over", "2"};

// A missing or non-numeric field counts as 0, and text below turns one into an empty string. The
// checks in this file lean on that: a quality of 0 means that nothing is chosen, and an absent
// card_type gives no badge.
double num(const json& v) { return loose::toNumber(v).value_or(0); }
std::string text(const json& v) { return loose::idText(v).value_or(""); }

// The slot list as the picker's message carries it.
json slotsJson(const sm::SlotList& slots) {
  // An empty slot travels as the number 0 and a filled one as its id, so the slots "17" and "" go
  // out as ["17", 0]. The position in the array is the slot, which is why empty ones are sent
  // rather than left out.
  json out = json::array();
  for (const auto& s : slots) out.push_back(s.empty() ? json(0) : json(s));
  return out;
}

// The way back from slotsJson. Anything that is not an array gives an empty list, and either way
// the result passes through normalised, since refresh and the picker index the slots up to kSlots
// - 1 without checking the length.
sm::SlotList slotsFrom(const json& list) {
  sm::SlotList out;
  if (list.is_array()) {
    for (const json& v : list) out.push_back(text(v));
  }
  return sm::normalised(out);
}

}  // namespace

// Hands out a reference to a constant that lives as long as the program, so callers may keep it.
const KindInfo& kindInfo(Kind kind) { return kind == Kind::Card ? kCardKind : kEquipKind; }

// Collects the qualities that have a row in the mix table; picker and auto-selection are both
// limited by this set. The set is filled from each row's `quality` field while cost() finds the
// row by its key, so the two must agree in the config. The candidates are worked out last because
// they need the set.
void TabModel::onEnter() {
  AppContext& cx = ctx();
  exchange_cfg = cx.config.getConfigTable(m_kind.mixTable);
  des = cx.config.getConfigTable("description");
  if (exchange_cfg) {
    for (auto it = exchange_cfg->begin(); it != exchange_cfg->end(); ++it) qualityTable.insert(loose::wholeInt(num(loose::field(*it, "quality"))));
  }
  filterMaterialDataForEnter();
}

// Lists what may be used up, read afresh from the player's records at each call. Cards in the
// team, among the assistants or locked are left out, and so are pieces whose `pos` is not -1; a
// piece without `pos` reads as 0 and is left out too.
std::vector<sm::Material> TabModel::freeMaterials() const {
  AppContext& cx = ctx();
  std::vector<sm::Material> out;
  if (!cx.game_data) return out;
  if (m_kind.kind == Kind::Card) {
    for (const json& id : *cx.game_data->getCardsIdTable()) {
      const std::string cid = text(id);
      CardEntry card = cx.game_data->getCardDataById(cid);
      if (!card || !card.detail) continue;
      if (cx.game_data->heroInTeamById(cid) || cx.game_data->heroInAssistantById(cid) || GameUtilIcons::getCardLockFlag(*card.card)) continue;
      out.push_back({cid, loose::wholeInt(num(loose::field(*card.detail, "quality"))), 0, 0});
    }
    return out;
  }
  for (const json& id : *cx.game_data->getEquipIdTable()) {
    const std::string eid = text(id);
    EquipEntry piece = cx.game_data->getEquipDataById(eid);
    if (!piece || !piece.config || num(loose::field(*piece.equip, "pos")) != -1) continue;
    const double sort = piece.info ? num(loose::field(*piece.info, "sort")) : 0;
    // The step outweighs the rarity as long as `rare` stays below 1000: step 2 with rare 30 gives
    // 2030, ahead of step 1 with rare 999 at 1999. Auto-selection sorts pieces by this value;
    // cards carry 0 and keep their order.
    const double rank = num(loose::field(*piece.config, "step")) * 1000 + (piece.info ? num(loose::field(*piece.info, "rare")) : 0);
    out.push_back({eid, loose::wholeInt(num(loose::field(*piece.config, "quality"))), sort == 5 || sort == 6 ? 2 : 1, rank});
  }
  return out;
}

// Takes the quality from the first filled slot whose record can be found and then rebuilds the
// picker's candidates for it. With no such slot the quality stays as it was, so whoever empties
// the slots must also set it to 0. Despite the name it runs after each redraw and at the end of
// the animation as well.
void TabModel::filterMaterialDataForEnter() {
  AppContext& cx = ctx();
  for (const std::string& s : m_material_id_table) {
    if (sm::slotEmpty(s) || !cx.game_data) continue;
    if (m_kind.kind == Kind::Card) {
      CardEntry card = cx.game_data->getCardDataById(s);
      if (!card || !card.detail) continue;
      quality = loose::wholeInt(num(loose::field(*card.detail, "quality")));
    } else {
      EquipEntry piece = cx.game_data->getEquipDataById(s);
      if (!piece || !piece.config) continue;
      quality = loose::wholeInt(num(loose::field(*piece.config, "quality")));
    }
    break;
  }
  m_showHeroTableForSend = sm::pickerCandidates(freeMaterials(), m_material_id_table, quality, qualityTable);
}

// The price depends on the quality alone, not on the materials: quality 4 reads `need_money` of
// row "4". It is 0 while nothing is chosen or when the mix table could not be loaded.
double TabModel::cost() const {
  if (quality == 0 || !exchange_cfg) return 0;
  return num(loose::field(loose::field(*exchange_cfg, std::to_string(quality)), "need_money"));
}

// Null when the control is gone or its model is of another type, so callers test the result before
// use.
TabModel* TabView::model() const {
  auto c = control();
  return c ? dynamic_cast<TabModel*>(c->m_model.get()) : nullptr;
}

void TabView::onCreate() {
  AppContext& cx = ctx();
  // The sprite sheets are loaded first because the plates, glows and badges drawn later are
  // created by frame name alone.
  cx.engine.frames.addSpriteFramesWithFile("ronglian/ronglian.plist");
  if (m_kind.kind == Kind::Card) cx.engine.frames.addSpriteFramesWithFile("card_scene/hero_info_scene.plist");
  m_layout = host::LayoutNode::create(m_kind.layout);
  consumeTouch(false);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The pedestals beneath the transparent slot buttons, bobbing for ever.
  for (int i = 0; i < static_cast<int>(sm::kSlots); ++i) {
    // Slot 0 belongs to btn5, slot 1 to btn6 and so on; the same slots open the picker through
    // messages 11 and up.
    auto button = m_layout->getControlButton("btn" + std::to_string(i + 5));
    if (!button || !cx.game_util) continue;
    // The handler plays the section that has just ended once more, which is what makes either idle
    // section loop.
    auto pedestal = cx.game_util->createAnimEffect("222", "222", [](host::qxAnimNode& n, int, const std::string& s) {
      if (s == "daiji1" || s == "daiji2") n.playSection(s);
    });
    if (!pedestal) continue;
    const engine::Vec2 at = button->getPosition();
    const engine::Size size = button->getContentSize();
    // The width terms cancel out, so x is the button's own. In height the pedestal ends up 0.3 of
    // the button's height plus 5 below the button's position: for a button 100 high, 35 below.
    pedestal->setPosition({at.x - size.width / 2 + size.width / 2, at.y - size.height / 2 + size.height * 0.2f - 5});
    pedestal->playSection("daiji1");
    pedestal->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(2.5f, {0, -20}), engine::MoveBy::create(2.5f, {0, 20})})));
    m_layout->addChild(pedestal, -1);
    m_pedestals[static_cast<std::size_t>(i)] = pedestal;
  }
  if (auto holder = m_layout->getMember("backb2"); holder && cx.game_util) {
    // Drives the reveal: the end of "jieduan2" shows the new item and starts "jieduan3", whose end
    // goes to rest(), and any other section falls back to the looping "daiji". The handler holds
    // the view weakly because the view owns this node and the node owns the handler; a strong
    // pointer would keep both alive for ever.
    m_main = cx.game_util->createAnimEffect("111", "111", [weak](host::qxAnimNode& n, int, const std::string& s) {
      auto self = std::dynamic_pointer_cast<TabView>(weak.lock());
      if (!self) return;
      if (s == "jieduan2") {
        TabModel* m = self->model();
        if (m) m->isTouched.jieduan2Ended();
        if (auto l = self->m_layout) shop::setShown(*l, "hide_node", true);
        self->drawMoney();
        n.playSection("jieduan3");
        self->flash();
        self->showNew();
      } else if (s == "jieduan3") {
        self->rest();
      } else {
        n.playSection("daiji");
      }
    });
    if (m_main) {
      const engine::Size win = cx.engine.director.winSize();
      m_main->setPosition({win.width / 2, win.height / 2});
      holder->addChild(m_main);
    }
  }
  shop::setShown(*m_layout, "m_scroll_info", false);
}

// The rules text comes from the table that TabModel::onEnter loads, so the model has to enter
// before the view; otherwise the panel is filled with an empty text. The guide is checked last,
// once the slots are drawn.
void TabView::onEnter() {
  setPriority(-3);
  if (m_main) m_main->playSection("daiji");
  TabModel* m = model();
  AppContext& cx = ctx();
  if (m && m_layout && cx.game_util) {
    if (auto panel = m_layout->getMember("m_scroll_info")) {
      LabelParams p;
      p.text = m->des ? text(loose::field(loose::field(*m->des, m_kind.description), "description")) : "";
      p.fontName = std::string(game_config::TYPE_FACE_TABLE.Arial_BoldMT);
      p.fontSize = 20;
      if (auto l = cx.game_util->createLabelTTF(p)) {
        l->setDimensions(panel->getContentSize());
        l->setHorizontalAlignment(engine::TextHAlignment::Left);
        l->setPosition({panel->getContentSize().width / 2, panel->getContentSize().height / 2});
        panel->addChild(l);
      }
    }
  }
  drawMoney();
  refresh();
  checkGuide();
}

void TabView::drawMoney() {
  if (!m_layout || !ctx().game_data) return;
  shop::setText(*m_layout, "m_own_money_label",
                GameUtilNumbers::formatValueToString(ctx().game_data->getUserStatusDataByKey("money"), true).text);
}

// Slots count from 0 here while the layout's members count from 1, so slot 0 is "m_material_1".
void TabView::clearSlot(int slot) {
  if (auto holder = m_layout ? m_layout->getMember("m_material_" + std::to_string(slot + 1)) : nullptr) {
    holder->removeChildByTag(kSlotDisplayTag);
  }
}

// Builds the picture of one material and adds it to the slot's holder. It neither checks m_layout
// nor removes an earlier picture: refresh does both beforehand, and another caller must too, or
// pictures pile up. When the record or its config is missing the slot stays blank.
void TabView::drawSlot(int slot, const std::string& id) {
  AppContext& cx = ctx();
  auto holder = m_layout->getMember("m_material_" + std::to_string(slot + 1));
  if (!holder || !cx.game_data || !cx.game_util) return;
  auto display = engine::Node::create();
  std::string name;
  int quality = 0, type = 0;
  double step = 0, level = 0;
  if (m_kind.kind == Kind::Card) {
    CardEntry card = cx.game_data->getCardDataById(id);
    if (!card || !card.detail) return;
    quality = loose::wholeInt(num(loose::field(*card.detail, "quality")));
    type = loose::wholeInt(num(loose::field(*card.detail, "card_type")));
    step = num(loose::field(*card.detail, "step"));
    level = num(loose::field(*card.card, "level"));
    name = card.info ? text(loose::field(*card.info, "name")) : "";
    const std::string anim = text(loose::field(*card.detail, "animation"));
    if (auto fx = anim.empty() ? nullptr : cx.game_util->createAnimEffect(anim, anim, [](host::qxAnimNode& n, int, const std::string&) { n.playSection("daiji"); })) {
      fx->setPosition({0, 105});
      fx->playSection("daiji");
      display->addChild(fx, 1);
    }
  } else {
    EquipEntry piece = cx.game_data->getEquipDataById(id);
    if (!piece || !piece.config) return;
    quality = loose::wholeInt(num(loose::field(*piece.config, "quality")));
    step = num(loose::field(*piece.config, "step"));
    level = num(loose::field(*piece.equip, "level"));
    name = piece.info ? text(loose::field(*piece.info, "name")) : "";
    if (auto icon = cx.game_util->createEquipIcon(*piece.config)) {
      icon->setScale(0.6f);
      icon->setPosition({0, 70});
      display->addChild(icon, 1);
    }
  }
  const auto* colour = game_config::RONGLIAN_QUALITY_COLOR_TABLE.find(quality);
  if (colour) {
    if (auto glow = engine::Sprite::createWithSpriteFrameName(std::string(colour->rongheBg))) display->addChild(glow, 0);
  }
  if (auto plate = engine::Sprite::createWithSpriteFrameName("ronglian_bg_name.png")) {
    plate->setPosition({0, -20});
    display->addChild(plate, 2);
  }
  LabelParams p;
  // The step is shown as a suffix, so a step of 2 reads "name +2" and a step of 0 leaves the bare
  // name.
  p.text = step > 0 ? name + " +" + loose::numberText(step) : name;
  p.fontName = "customTTF/FZZongYi-M05S";
  p.fontSize = 32;
  p.scale = 0.7f;
  if (colour) p.color = colour->color;
  if (auto l = cx.game_util->createLabelTTF(p)) {
    l->setPosition({0, -20});
    display->addChild(l, 3);
  }
  LabelParams lv;
  lv.text = "lv" + loose::numberText(level);
  lv.fontName = "customTTF/FZZongYi-M05S";
  lv.fontSize = 32;
  lv.scale = 0.7f;
  if (auto l = cx.game_util->createLabelTTF(lv)) {
    l->setPosition({0, -45});
    display->addChild(l, 3);
  }
  // These are the card_type values that recombine() counts as elite (1) and legendary (3). For
  // equipment the type stays 0, so no piece gets a badge.
  if (type == 1 || type == 3) {
    if (auto badge = engine::Sprite::createWithSpriteFrameName(type == 1 ? "card_icon_jingying.png" : "card_icon_chuanqi.png")) {
      badge->setScale(0.6f);
      badge->setPosition({40, 150});
      display->addChild(badge, 4);
    }
  }
  // The children are placed around the display's origin, which sits at 62 percent of the holder's
  // height: 124 in a holder 200 high. Moving this point moves picture, name and level together.
  display->setPosition({holder->getContentSize().width / 2, holder->getContentSize().height * 0.62f});
  holder->addChild(display, 1, kSlotDisplayTag);
  if (auto& pedestal = m_pedestals[static_cast<std::size_t>(slot)]) pedestal->playSection("daiji2");
}

// Redraws the tab from the model and takes away the last result with its celebration. The cost
// label is written before the quality is derived again at the end, so whoever changes the slots
// has to set the model's quality as well before calling this, as auto-selection and message 100
// do.
void TabView::refresh() {
  TabModel* m = model();
  if (!m || !m_layout) return;
  shop::setText(*m_layout, "m_cost_money_label", loose::numberText(m->cost()));
  if (auto holder = m_layout->getMember("m_anime_node")) holder->removeAllChildren();
  if (auto layer = m_layout->getMember("chuanqi_card_layer")) {
    layer->removeChildByTag(kCelebrationTag);
    layer->setVisible(false);
  }
  for (int i = 0; i < static_cast<int>(sm::kSlots); ++i) {
    clearSlot(i);
    const std::string& id = m->m_material_id_table[static_cast<std::size_t>(i)];
    if (!sm::slotEmpty(id)) drawSlot(i, id);
  }
  m->filterMaterialDataForEnter();
}

// Covers btn1 to btn9, the slot buttons from btn5 up among them, so the slots cannot be changed
// while the animation runs. Each way of ending the sequence has to call this with true again,
// which rest() and skip() do.
void TabView::setButtonsEnabled(bool on) {
  if (!m_layout) return;
  for (int i = 1; i <= 9; ++i) {
    if (auto b = m_layout->getControlButton("btn" + std::to_string(i))) b->setEnabled(on);
  }
}

void TabView::toggleRules() {
  TabModel* m = model();
  if (!m || !m_layout) return;
  m->visFlag = !m->visFlag;
  // The flag is true while the panel is hidden. It has to start as true to match the panel that
  // onCreate hides, or the first press would change nothing visible.
  shop::setShown(*m_layout, "m_scroll_info", !m->visFlag);
}

// Starts the animation after a successful reply. Each slot gets an effect that plays "texiao" and
// then "xiaoshi"; the last slot's end starts "jieduan2" on the main animation, whose handler
// reveals the result. The reply's callback must have stored the new id and emptied the slots
// already, because the fallback below may finish the whole sequence inside this call.
void TabView::startSequence() {
  AppContext& cx = ctx();
  TabModel* m = model();
  if (!m || !m_layout) return;
  m_running = true;
  m->isTouched.reset();
  setButtonsEnabled(false);
  shop::setShown(*m_layout, "hide_node", false);
  std::weak_ptr<viewBase> weak = weak_from_this();
  for (int i = 0; i < static_cast<int>(sm::kSlots); ++i) {
    std::shared_ptr<host::qxAnimNode> fx;
    if (cx.game_util) {
      fx = cx.game_util->createAnimEffect("222", "222", [weak, i](host::qxAnimNode& n, int, const std::string& s) {
        if (auto self = std::dynamic_pointer_cast<TabView>(weak.lock())) self->pedestalEnded(i, n, s);
      });
    }
    auto& pedestal = m_pedestals[static_cast<std::size_t>(i)];
    if (!fx || !pedestal) {
      // Counts as ended: the vanish of this slot is over at once.
      m->isTouched.texiaoEnded();
      clearSlot(i);
      // Only the last slot leads on, so the next stage starts once and not once per slot. Without
      // a main animation no handler would ever finish the sequence, so its steps are carried out
      // here; otherwise the buttons would stay disabled and hide_node hidden.
      if (i == static_cast<int>(sm::kSlots) - 1) {
        if (m_main) {
          m_main->playSection("jieduan2");
        } else {
          m->isTouched.jieduan2Ended();
          shop::setShown(*m_layout, "hide_node", true);
          drawMoney();
          flash();
          showNew();
          rest();
        }
      }
      continue;
    }
    // Taken from where the bobbing pedestal stands at this moment, 40 higher, and in front of it.
    fx->setPosition({pedestal->getPosition().x, pedestal->getPosition().y + 40});
    m_layout->addChild(fx, 5);
    fx->playSection("texiao");
    m_effects[static_cast<std::size_t>(i)] = fx;
  }
}

// Moves one slot's effect along. Once skip() or rest() has cleared m_running, a late end is
// ignored, so it cannot start the reveal a second time. A piece disappears from its slot when
// "texiao" ends, a card not until "xiaoshi" has ended.
void TabView::pedestalEnded(int slot, host::qxAnimNode& node, const std::string& section) {
  TabModel* m = model();
  if (!m || !m_running) return;
  if (section == "texiao") {
    m->isTouched.texiaoEnded();
    if (m_kind.kind == Kind::Equip) clearSlot(slot);
    node.playSection("xiaoshi");
  } else if (section == "xiaoshi") {
    if (m_kind.kind == Kind::Card) {
      clearSlot(slot);
      // The view gives up its own reference right after the node leaves its parent, so the node
      // must not be used past this point.
      node.removeFromParent();
      m_effects[static_cast<std::size_t>(slot)].reset();
    }
    if (slot == static_cast<int>(sm::kSlots) - 1) {
      if (m_main) {
        m_main->playSection("jieduan2");
      } else {
        m->isTouched.jieduan2Ended();
        showNew();
        rest();
      }
    }
  }
}

// Cuts the animation short and sets up by hand the state it would have led to. Nothing happens
// unless isTouched accepts the press. The main animation goes back to "daiji" so that its later
// stages do not reveal the result again.
void TabView::skip() {
  TabModel* m = model();
  if (!m || !m->isTouched.press()) return;
  for (int i = 0; i < static_cast<int>(sm::kSlots); ++i) {
    clearSlot(i);
    if (auto& fx = m_effects[static_cast<std::size_t>(i)]) fx->removeFromParent();
    m_effects[static_cast<std::size_t>(i)].reset();
  }
  if (m_main) m_main->playSection("daiji");
  setButtonsEnabled(true);
  if (m_layout) {
    // The reply has already emptied the slots and set the quality to 0, so the price is known to
    // be 0 here.
    shop::setText(*m_layout, "m_cost_money_label", "0");
    shop::setShown(*m_layout, "hide_node", true);
  }
  drawMoney();
  flash();
  showNew();
  m->filterMaterialDataForEnter();
  m_running = false;
}

// The regular end of the sequence. It enables the buttons, shows the price of the slots as they
// are now and rebuilds the picker's candidates from the player's current records.
void TabView::rest() {
  TabModel* m = model();
  m_running = false;
  setButtonsEnabled(true);
  if (m_main) m_main->playSection("daiji");
  if (m_layout && m) shop::setText(*m_layout, "m_cost_money_label", loose::numberText(m->cost()));
  if (m) m->filterMaterialDataForEnter();
}

void TabView::flash() {
  AppContext& cx = ctx();
  auto holder = m_layout ? m_layout->getMember("backg") : nullptr;
  if (!holder || !cx.game_util) return;
  // The effect becomes a child of this holder and owns the handler, so a strong pointer to the
  // holder would close a cycle.
  std::weak_ptr<engine::Node> weakHolder = holder;
  auto fx = cx.game_util->createAnimEffect("111", "111", [weakHolder](host::qxAnimNode&, int, const std::string& s) {
    if (s != "beijing") return;
    if (auto h = weakHolder.lock()) h->removeAllChildren();
  });
  if (!fx) return;
  const engine::Size win = cx.engine.director.winSize();
  fx->setPosition({win.width / 2, win.height / 2});
  holder->addChild(fx);
  fx->playSection("beijing");
}

// Draws the new card or piece from the id the reply left in the model. The details are looked up
// in game_data, so the new record must be there by now; if it is not, the holder is left empty. An
// empty id changes nothing.
void TabView::showNew() {
  AppContext& cx = ctx();
  TabModel* m = model();
  auto holder = m_layout ? m_layout->getMember("m_anime_node") : nullptr;
  if (!m || !holder || !cx.game_data || !cx.game_util || m->newhero.empty()) return;
  holder->removeAllChildren();
  auto item = engine::Node::create();
  std::string name;
  int quality = 0, type = 0;
  double step = 0, level = 0;
  if (m_kind.kind == Kind::Card) {
    CardEntry card = cx.game_data->getCardDataById(m->newhero);
    if (!card || !card.detail) return;
    quality = loose::wholeInt(num(loose::field(*card.detail, "quality")));
    type = loose::wholeInt(num(loose::field(*card.detail, "card_type")));
    step = num(loose::field(*card.detail, "step"));
    level = num(loose::field(*card.card, "level"));
    name = card.info ? text(loose::field(*card.info, "name")) : "";
    const std::string anim = text(loose::field(*card.detail, "animation"));
    if (!anim.empty()) {
      if (auto robot = cx.game_util->createSortNode(anim + ".swf.sam", 0, anim + ".plist")) {
        robot->setScale(1.3f);
        AppContext* cxp = &cx;
        // A card with a "zaiju" section plays that first, then "bianxing" with the transform
        // sound, then "daiji" with its own sound, and from there "daiji" repeats. The handler
        // keeps a plain pointer to the context, which therefore has to outlive the node.
        robot->registerScriptTapHandler(guarded("recombined card", [cxp, anim](host::qxAnimNode& n, int, const std::string& s) {
          if (s == "zaiju") {
            const auto& effects = GameSound::effect();
            if (auto it = effects.find("Click_Transform"); it != effects.end()) cxp->game_sound.playSound(it->second);
            n.playSection("bianxing");
          } else if (s == "bianxing") {
            n.playSection("daiji");
            cxp->game_sound.playUiSound(anim);
          } else {
            n.playSection("daiji");
          }
        }));
        robot->playSection(robot->hasSection("zaiju") ? "zaiju" : "daiji");
        item->addChild(robot, 1);
      }
    }
  } else {
    EquipEntry piece = cx.game_data->getEquipDataById(m->newhero);
    if (!piece || !piece.config) return;
    quality = loose::wholeInt(num(loose::field(*piece.config, "quality")));
    step = num(loose::field(*piece.config, "step"));
    level = num(loose::field(*piece.equip, "level"));
    name = piece.info ? text(loose::field(*piece.info, "name")) : "";
    if (auto icon = cx.game_util->createEquipIcon(*piece.config)) {
      icon->setScale(0.9f);
      icon->setPosition({0, -150});
      item->addChild(icon, 1);
    }
  }
  if (auto plate = engine::Sprite::createWithSpriteFrameName("ronglian_bg_name.png")) {
    plate->setPosition({0, -190});
    item->addChild(plate, 2);
  }
  const auto* colour = game_config::RONGLIAN_QUALITY_COLOR_TABLE.find(quality);
  LabelParams p;
  p.text = name;
  p.fontName = "customTTF/FZZongYi-M05S";
  p.fontSize = 32;
  p.scale = 0.7f;
  if (colour) p.color = colour->color;
  if (auto l = cx.game_util->createLabelTTF(p)) {
    l->setPosition({0, -190});
    item->addChild(l, 3);
  }
  if (step > 0) {
    if (auto plus = engine::LabelBMFont::create("+" + loose::numberText(step), "font/magic_num_yellow.fnt")) {
      plus->setScale(0.7f);
      plus->setPosition({70, -190});
      item->addChild(plus, 3);
    }
  }
  LabelParams lv;
  lv.text = "lv" + loose::numberText(level);
  lv.fontName = "customTTF/FZZongYi-M05S";
  lv.fontSize = 32;
  lv.scale = 0.7f;
  if (auto l = cx.game_util->createLabelTTF(lv)) {
    l->setPosition({0, -215});
    item->addChild(l, 3);
  }
  if (type == 1 || type == 3) {
    if (auto badge = engine::Sprite::createWithSpriteFrameName(type == 1 ? "card_icon_jingying.png" : "card_icon_chuanqi.png")) {
      badge->setPosition({90, 60});
      item->addChild(badge, 4);
      if (type == 1) {
        badge->setScale(0.6f);
      } else {
        // The legendary badge starts at five times its final size, waits 0.05 seconds and shrinks
        // to 0.6 within 0.2, so it rests at the elite badge's size after a quarter of a second.
        badge->setScale(3);
        badge->runAction(engine::Sequence::create({engine::DelayTime::create(0.05f), engine::ScaleTo::create(0.2f, 0.6f)}));
      }
    }
  }
  holder->addChild(item, 0, kNewItemTag);
  if (m_kind.kind == Kind::Equip) {
    // The holder stays from one recombination to the next, so the earlier bobbing is stopped
    // first; two loops at once would add up and double the movement.
    holder->stopAllActions();
    holder->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(1.5f, {0, 15}), engine::MoveBy::create(1.5f, {0, -15})})));
  }
  // The layer is shown for a legendary card and hidden for anything else. The old celebration is
  // removed by its tag before a new one is added, so two never overlap.
  if (auto layer = std::dynamic_pointer_cast<engine::Node>(m_layout->getMember("chuanqi_card_layer"))) {
    layer->setVisible(type == 3);
    if (type == 3) {
      layer->removeChildByTag(kCelebrationTag);
      if (auto fx = cx.game_util->playAnimGetChuanQiCard()) {
        fx->setPosition({layer->getContentSize().width / 2, 315});
        layer->addChild(fx, 100, kCelebrationTag);
      }
    }
  }
}

// Runs the guide rule of the card tab; equipment has none here. A guide action that is a message
// is passed on through the view to the target it names. It is called on entering, after
// auto-selection and after a reply, the points at which the guide may have a next step.
void TabView::checkGuide() {
  if (m_kind.kind != Kind::Card || !m_layout) return;
  std::weak_ptr<viewBase> weak = weak_from_this();
  auto stage = std::make_shared<heroes::LayoutGuideStage>(
      m_layout, std::map<std::string, std::string, std::less<>>{}, [weak](const guide::GuideAction& action) {
        auto self = weak.lock();
        if (self && action.op == guide::GuideOp::Message) self->updateMsg(std::string(action.text), json::object(), std::string(action.target));
      });
  guide::runGuideRule(ctx(), m_kind.view, stage);
}

// Fills the slots from a fresh list of free materials, not from the list kept for the picker.
// Pieces are put in order of falling rank first, cards are taken as listed. The slots and the
// quality are stored together before the redraw, which prints the price for that quality. Too few
// materials lead to a message to this same control, which shows the tip.
void TabControl::autoSelect() {
  auto model = shop::modelOf<TabModel>(this);
  auto view = std::dynamic_pointer_cast<TabView>(m_view);
  if (!model) return;
  std::vector<sm::Material> candidates = model->freeMaterials();
  const bool equip = m_kind.kind == Kind::Equip;
  if (equip) candidates = sm::byRankDescending(std::move(candidates));
  sm::AutoSelect r = sm::autoSelect(candidates, model->m_material_id_table, model->quality, model->qualityTable, equip, equip ? 1 : 0);
  model->m_material_id_table = r.slots;
  model->quality = r.quality;
  if (view) view->refresh();
  if (r.short_) updateMsg("no material", json::object());
  if (view) view->checkGuide();
}

// Counts the elite and legendary cards in the slots and lets recombineCheck choose between a
// warning, a tip, the quick purchase and the request. For equipment both counts stay 0.
void TabControl::recombine() {
  auto model = shop::modelOf<TabModel>(this);
  if (!model) return;
  AppContext& cx = ctx();
  int elite = 0, legendary = 0;
  if (m_kind.kind == Kind::Card && cx.game_data) {
    for (const std::string& s : model->m_material_id_table) {
      CardEntry card = cx.game_data->getCardDataById(s);
      const double type = card && card.detail ? num(loose::field(*card.detail, "card_type")) : 0;
      elite += type == 1;
      legendary += type == 3;
    }
  }
  const double money = cx.game_data ? num(cx.game_data->getUserStatusDataByKey("money")) : 0;
  switch (sm::recombineCheck(model->m_material_id_table, elite, legendary, model->warned, money, model->cost())) {
    case sm::Recombine::Warn: {
      ScreenParamsPtr params = makeParams(
          {{"title", json::array({"合成材料中有[size=22][color=ffff7200]" + sm::warningWord(legendary) + "[/color][/size]", true})},
           {"text", "是否要继续合成?"},
           {"ok_text", "继续"}});
      std::weak_ptr<controlBase> weak = weak_from_this();
      params->callbacks.emplace("onOkCall", [weak](const json&) {
        auto self = std::dynamic_pointer_cast<TabControl>(weak.lock());
        auto m = self ? shop::modelOf<TabModel>(self.get()) : nullptr;
        if (!m) return;
        // The consent holds for this one pass: all checks run again with the slots and money of
        // the moment, the warning is passed over, and the flag is cleared so that the next
        // recombination asks anew.
        m->warned = true;
        self->recombine();
        m->warned = false;
      });
      openView("global_pop", std::move(params));
      break;
    }
    case sm::Recombine::NoMaterial:
      if (cx.game_util) cx.game_util->addMoveTips("当前材料不足！");
      break;
    case sm::Recombine::QuickBuy:
      if (cx.game_util) cx.game_util->quick_to_buy_common_func({{"openType", m_kind.view}, {"buy_type", 6}, {"count", model->cost()}});
      break;
    case sm::Recombine::Send: send(); break;
  }
}

// Sends the quality and the slot ids joined by underscores, such as "17_23_41". It does not look
// at the slots or the money itself, so it must be reached through recombine(), which has checked
// them.
void TabControl::send() {
  auto model = shop::modelOf<TabModel>(this);
  AppContext& cx = ctx();
  std::optional<std::string> url = urlForKey(cx, m_kind.request);
  if (!model || !url) return;
  std::string materials;
  for (const std::string& s : model->m_material_id_table) materials += (materials.empty() ? "" : "_") + s;
  std::weak_ptr<controlBase> weak = weak_from_this();
  const KindInfo* kind = &m_kind;
  model->getNetData(
      *url, {{"quality", model->quality}, {"materials", materials}},
      [weak, kind](TablePtr data) {
        auto self = std::dynamic_pointer_cast<TabControl>(weak.lock());
        auto m = self ? shop::modelOf<TabModel>(self.get()) : nullptr;
        // Without data the slots and the quality stay as they are, and no animation starts.
        if (!m || !data) return;
        const json& made = loose::field(*data, kind->replyField);
        // This order matters: startSequence may run the reveal and the final redraw at once when
        // an animation is missing, and those read the new id, the slots and the quality. The first
        // id in the reply's list is the one shown.
        m->newhero = made.is_array() && !made.empty() ? text(made[0]) : "";
        m->m_material_id_table = sm::normalised({});
        m->quality = 0;
        auto view = std::dynamic_pointer_cast<TabView>(self->m_view);
        if (view) view->startSequence();
        self->updateMsg(kind->doneMessage, json::object(), "parent");
        if (view) view->checkGuide();
      },
      true, true);
}

void TabControl::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto model = shop::modelOf<TabModel>(this);
  auto view = std::dynamic_pointer_cast<TabView>(m_view);
  if (!model) return;
  if (msg == 2) {
    autoSelect();
  } else if (msg == 3) {
    if (view) view->toggleRules();
  } else if (msg == 4) {
    recombine();
  } else if (auto n = msg.number(); n && *n >= 11 && *n <= 15) {
    // Message 11 opens the picker for slot 1 and 15 for slot 5. The picker gets the slots as they
    // stand and the candidates of the last filtering, so these have to be kept up to date whenever
    // the slots change.
    openView(m_kind.picker, makeParams({{"num", *n - 10},
                                        {"tab", slotsJson(model->m_material_id_table)},
                                        {"tab2", model->m_showHeroTableForSend}}));
  } else if (msg == 23) {
    openView("hero_split_shop/hero_merge_tip_pop");
  } else if (msg == 4444) {
    if (view) view->skip();
  } else if (msg == 100) {
    // The picker's answer replaces the whole slot list, not just the slot that was tapped. The
    // quality is set with it because refresh prints the price before it derives the quality again.
    model->m_material_id_table = slotsFrom(loose::field(data, "mat"));
    model->quality = loose::wholeInt(num(loose::field(data, "quality")));
    if (view) view->refresh();
  } else if (msg == "quick_buy_callback") {
    if (view) {
      view->refresh();
      view->drawMoney();
    }
  } else if (msg == "no material") {
    if (ctx().game_util) ctx().game_util->addMoveTips("材料不足！");
  }
}

// ---- Picker ---------------------------------------------------------------------------------

void PickerModel::onEnter() {
  // Reads the slot number, counted from 1 and 1 by default, the slots and the candidates. The
  // picker works on its own copy of the slots, so closing it without a pick leaves the tab
  // unchanged.
  if (!m_params) return;
  num = loose::wholeInt(loose::toNumber(m_params->get("num")).value_or(1), 1);
  m_material_id_table = slotsFrom(m_params->get("tab"));
  const json& list = m_params->get("tab2");
  if (list.is_array()) {
    for (const json& id : list) m_showHeroTable.push_back(text(id));
  }
}

void PickerView::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_formation_alignment_pop");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
}

void PickerView::onEnter() {
  setPriority(3);
  auto model = shop::modelOf<PickerModel>(control().get());
  auto holder = m_layout ? m_layout->getMember("m_list_view") : nullptr;
  if (!model || !holder) return;
  const int n = static_cast<int>(model->m_showHeroTable.size());
  // Rounds up to full pages of eight with at least one page: 0 and 8 candidates give 8 cells, 9
  // give 16. The surplus cells have no candidate behind them, which is why fill hides their
  // content and onTap ignores them.
  const int count = std::max(8, (n + 7) / 8 * 8);
  const bool card = m_kind.kind == Kind::Card;
  std::weak_ptr<viewBase> weak = weak_from_this();
  shop::GridCells cells;
  // These callbacks are kept by the grid, which the view owns, so they hold the view weakly and do
  // nothing once it is gone.
  cells.make = [weak, card]() -> std::shared_ptr<host::LayoutNode> {
    auto self = weak.lock();
    if (!self || !self->ctx().game_util) return nullptr;
    auto cell = card ? self->ctx().game_util->createCardSalverByCCB() : self->ctx().game_util->createEquipItemByCCB();
    if (cell && card) shop::setShown(*cell, "sprite_remove_bg", false);
    return cell;
  };
  cells.fill = [weak, card](host::LayoutNode& cell, int index) {
    auto self = weak.lock();
    auto m = self ? shop::modelOf<PickerModel>(self->control().get()) : nullptr;
    if (!m) return;
    AppContext& cx = self->ctx();
    const bool present = index < static_cast<int>(m->m_showHeroTable.size());
    // Set both ways, so a cell that was blank before shows its content again when it is filled
    // with a candidate.
    shop::setShown(cell, "m_info_node", present);
    if (!present || !cx.game_data || !cx.game_util) return;
    const std::string& id = m->m_showHeroTable[static_cast<std::size_t>(index)];
    if (card) {
      CardEntry e = cx.game_data->getCardDataById(id);
      if (e) cx.game_util->setCardSalveDatarByCCB(&cell, *e.card);
    } else {
      EquipEntry e = cx.game_data->getEquipDataById(id);
      if (e) cx.game_util->setEquipItemInfoByTable(&cell, *e.equip);
    }
  };
  cells.onTap = [weak](int index) {
    auto self = weak.lock();
    auto m = self ? shop::modelOf<PickerModel>(self->control().get()) : nullptr;
    if (!m || index >= static_cast<int>(m->m_showHeroTable.size())) return;
    self->updateMsg("pick", {{"id", m->m_showHeroTable[static_cast<std::size_t>(index)]}});
  };
  m_grid.build(ctx(), *holder, count, -2, std::move(cells));
}

void PickerControl::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto model = shop::modelOf<PickerModel>(this);
  if (!model) return;
  if (msg == 1) {
    closeView();
  } else if (msg == "pick") {
    AppContext& cx = ctx();
    const std::string id = text(loose::field(data, "id"));
    // Clamped so that the index below stays within the slots whatever number the opener passed: 0
    // becomes slot 1.
    const int slot = std::clamp(model->num, 1, static_cast<int>(sm::kSlots));
    model->m_material_id_table[static_cast<std::size_t>(slot - 1)] = id;
    if (cx.game_data) {
      if (m_kind.kind == Kind::Card) {
        CardEntry e = cx.game_data->getCardDataById(id);
        if (e && e.detail) model->quality = loose::wholeInt(num(loose::field(*e.detail, "quality")));
      } else {
        EquipEntry e = cx.game_data->getEquipDataById(id);
        // The quality follows the picked record; if that cannot be found, the model's earlier
        // value goes back with the answer.
        if (e && e.config) model->quality = loose::wholeInt(num(loose::field(*e.config, "quality")));
      }
    }
    json answer = {{"mat", slotsJson(model->m_material_id_table)}, {"quality", model->quality}};
    if (m_kind.kind == Kind::Card) answer["num"] = model->num;
    // The answer goes to the tab by its screen name, and before the picker closes, so the tab is
    // already redrawn when it comes into view again.
    updateMsg(100, answer, m_kind.view);
    closeView();
  }
}

}  // namespace game::ui::ronglian_recombine

// Makes one screen in its own namespace from the shared base classes. makeScreen gets nothing but
// the types, so each class passes its kind to its base in a default constructor. The prefix goes
// into the class names alone. The kind is written with its full path at each use because it is
// expanded inside the new namespace, where the short name would not be found.
#define RC_RECOMBINE_SCREEN(ns, Base, kind, prefix)                                  \
  namespace game::ui::ns {                                                           \
  class Model : public ronglian_recombine::Base##Model {                             \
   public:                                                                           \
    RC_CLASS_NAME(prefix##Model);                                                    \
    Model() : Base##Model(kind) {}                                                   \
  };                                                                                 \
  class Control : public ronglian_recombine::Base##Control {                         \
   public:                                                                           \
    RC_CLASS_NAME(prefix##Control);                                                  \
    Control() : Base##Control(kind) {}                                               \
  };                                                                                 \
  class View : public ronglian_recombine::Base##View {                               \
   public:                                                                           \
    RC_CLASS_NAME(prefix##View);                                                     \
    View() : Base##View(kind) {}                                                     \
  };                                                                                 \
  ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }       \
  }

// The two tabs come first, then the picker of each; a tab and its picker must be given the same
// kind, since the picker's answer is addressed to the tab named in that kind.
RC_RECOMBINE_SCREEN(ronglian_hero_split, Tab, game::ui::ronglian_recombine::Kind::Card, heroSplit)
RC_RECOMBINE_SCREEN(ronglian_equip_split, Tab, game::ui::ronglian_recombine::Kind::Equip, equip_split_)
RC_RECOMBINE_SCREEN(ronglian_hero_split_item, Picker, game::ui::ronglian_recombine::Kind::Card, hero_split_item_)
RC_RECOMBINE_SCREEN(ronglian_equip_split_item, Picker, game::ui::ronglian_recombine::Kind::Equip, equip_split_item_)
