// The smelting's older merge result pops (see merge_reward_pops.h).
#include "game/ui/ronglian/merge_reward_pops.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/old_screens/table_frames.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"

namespace game::ui::merge_reward {

namespace loose = engine::loose;

namespace {

constexpr std::string_view kLayout = "ccb/ui_merge_pop.ccbi";
constexpr std::string_view kSheet = "public_res_1/public_res_1.plist";
constexpr std::string_view kEffect = "anim_ronglian";
constexpr int kIdleTag = 11;
constexpr int kSlotTag = 12;
// The extra card's slot and icon share this scale and the same position, so the icon stays centred
// on its slot. Change it for both together.
constexpr float kRewardScale = 0.5f;
constexpr float kPieceScale = 0.8f;

std::string textOf(const json& v) { return loose::idText(v).value_or(""); }

// Keeps one entry per element, an unreadable one as "", so the size of the list still equals the
// number of ids received; showExtraCards prints that size as the count. Anything that is not an
// array gives an empty list.
std::vector<std::string> idsOf(const json& list) {
  std::vector<std::string> out;
  if (!list.is_array()) return out;
  for (const json& id : list) out.push_back(textOf(id));
  return out;
}

std::shared_ptr<host::ControlButton> cancelButton(const host::LayoutNode& layout) {
  return layout.getMember<host::ControlButton>("m_cancel_btn");
}

}  // namespace

// ---- Model ---------------------------------------------------------------------------------

void PopModel::onEnter() {
  // Without parameters both lists come out empty, and the pop still opens with an empty m_newId
  // and no reward.
  const json params = m_params ? m_params->data : json::object();
  const std::vector<std::string> own = idsOf(loose::field(params, m_piece == Piece::Equip ? "equip" : "cards"));
  // Just the first id is used: ["17", "18"] shows piece 17.
  m_newId = own.empty() ? "" : own.front();
  m_extraCards = idsOf(loose::field(loose::field(params, "reward"), "cards"));
  // showExtraCards tests this flag before it calls front() on m_extraCards, so the flag must be 0
  // whenever the list is empty.
  m_rewardCount = m_extraCards.empty() ? 0 : 1;
}

// ---- View ----------------------------------------------------------------------------------

void PopView::onCreate() {
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) {
    cclog("merge pop: no layout");
    return;
  }
  getRootView()->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this, {{2, "pop_ok"}, {3, "pop_cancel"}, {1, "pop_info"}});
  // Disabled before the effect starts, because a cancel during "kaishi" would empty `m_hero_node`
  // before showResult has filled it.
  if (auto cancel = cancelButton(*m_layout)) cancel->setEnabled(false);
}

void PopView::onEnter() {
  setPriority(0);
  ctx().engine.frames.addSpriteFramesWithFile(std::string(kSheet));
  if (!m_layout || !ctx().game_util) return;
  engine::NodePtr holder = m_layout->getMember("m_touch_layer");
  const std::string name(kEffect);
  m_effect = ctx().game_util->createSortNode(name + ".swf.sam", 0, name + ".plist");
  if (!holder || !m_effect) {
    cclog("merge pop: no effect");
    return;
  }
  m_effect->setRhythm(kEffectRhythm);
  const engine::Size s = holder->getContentSize();
  m_effect->setPosition(s.width / 2, s.height / 2);
  holder->addChild(m_effect, 1, kEffectTag);
  // The view holds the effect and the effect holds this handler, so a shared pointer captured here
  // would close a cycle and the view would never be freed.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_effect->registerScriptTapHandler(guarded("merge pop effect", [weak](host::qxAnimNode& node, int, const std::string& section) {
    auto self = std::static_pointer_cast<PopView>(weak.lock());
    if (!self) return;
    // The handler runs when a section ends and decides what follows. The end of "kaishi" unlocks
    // cancelling, starts the idle section and reveals the result.
    if (section == "kaishi") {
      if (self->m_layout) {
        if (auto cancel = cancelButton(*self->m_layout)) cancel->setEnabled(true);
      }
      node.playSection("daiji");
      self->showResult();
    } else if (section == "jieshu") {
      // The close waits for this moment, so the closing section plays to its end before the view
      // goes away.
      if (auto c = self->control()) c->closeView();
    } else {
      // Other sections replay themselves; this is what keeps "daiji" looping until playClosing
      // replaces it.
      node.playSection(section);
    }
  }));
  // Started last, once the handler is registered and the node attached, since the result appears
  // only through the end of this section.
  m_effect->playSection("kaishi");
}

// Only starts the section; the handler set in onEnter closes the pop when "jieshu" ends.
bool PopView::playClosing() {
  if (!m_effect) return false;
  m_effect->playSection("jieshu");
  return true;
}

void PopView::showResult() {
  if (!m_layout || m_resultShown) return;
  // Set before anything is added, so a second end of "kaishi" can't put another cell and label on
  // top of the first.
  m_resultShown = true;
  // The cast holds because both screen factories below pair a PopView with a model derived from
  // PopModel.
  const PopModel& m = static_cast<const PopModel&>(*control()->m_model);
  showExtraCards(m);
  if (engine::NodePtr hero = m_layout->getMember("m_hero_node")) {
    // A null cell leaves the node empty, but the node is still moved to the centre and the
    // material node still hidden.
    engine::NodePtr cell = m.m_piece == Piece::Equip ? equipCell(m.m_newId) : cardCell(m.m_newId);
    if (cell) {
      cell->setAnchorPoint({0.5f, 0.5f});
      cell->setScale(kPieceScale);
      const engine::Size s = hero->getContentSize();
      // A little above the middle: in a 200 x 100 node the cell's centre lands at (100, 58).
      cell->setPosition(s.width / 2, s.height * 0.58f);
      hero->addChild(cell);
    }
    const engine::Size win = ctx().engine.director.winSize();
    hero->setPosition(win.width / 2, win.height / 2);
  }
  shop::setShown(*m_layout, "m_material_node", false);
}

// Draws one card for the whole list: the picture and name come from the first id, the count from
// all of them. ["12", "12", "15"] shows card 12 with "x3".
void PopView::showExtraCards(const PopModel& m) {
  engine::NodePtr reward = m_layout->getMember("m_reward_node");
  AppContext& cx = ctx();
  if (!reward || m.m_rewardCount == 0 || !cx.game_util || !cx.game_data) return;
  const engine::Size s = reward->getContentSize();
  CardEntry first = cx.game_data->getCardDataById(m.m_extraCards.front());
  if (auto slot = engine::Sprite::createWithSpriteFrameName("icon_slot_80px.png")) {
    slot->setScale(kRewardScale);
    slot->setPosition(s.width / 2, s.height * 0.6f);
    reward->addChild(slot);
  }
  // Without a detail row the icon is left out, while the slot and the count label still appear.
  if (first && first.detail) {
    if (auto icon = cx.game_util->createCardIconByCfg(*first.detail)) {
      icon->setScale(kRewardScale);
      icon->setPosition(s.width / 2, s.height * 0.6f);
      reward->addChild(icon);
    }
  }
  const std::string name = first && first.info ? textOf(loose::field(*first.info, "name")) : "";
  auto label = engine::LabelTTF::create(name + " x" + std::to_string(m.m_extraCards.size()),
                                        std::string(game_config::TYPE_FACE_TABLE.Arial_BoldMT), 10);
  // Below the icon: in a node 100 high the icon's centre is at 60 and the label's at 20.
  label->setPosition(s.width / 2, s.height * 0.2f);
  reward->addChild(label);
}

// Gives null for an unknown piece, unlike cardCell, which hands back the bare cell for an unknown
// card.
engine::NodePtr PopView::equipCell(const std::string& id) {
  AppContext& cx = ctx();
  EquipEntry piece = cx.game_data ? cx.game_data->getEquipDataById(id) : EquipEntry{};
  if (!piece || !cx.game_util) return nullptr;
  CellPtr cell = cx.game_util->createEquipItemByCCB();
  if (cell) cx.game_util->setEquipItemInfoByTable(cell.get(), *piece.equip);
  return cell;
}

engine::NodePtr PopView::cardCell(const std::string& id) {
  AppContext& cx = ctx();
  CardEntry card = cx.game_data ? cx.game_data->getCardDataById(id) : CardEntry{};
  if (!cx.game_util) return nullptr;
  CellPtr cell = cx.game_util->createGachaListItemByCCB();
  // An unknown card returns here with the cell unfilled; past this line `card` is valid, so
  // `*card.card` can be read for the level.
  if (!cell || !card) return cell;
  const json detail = card.detail ? *card.detail : json::object();
  std::string anim = textOf(loose::field(detail, "animation"));
  if (anim.empty()) {
    // The row's own kind (`c_id`) where it names one with an animation.
    TablePtr details = cx.config.getConfigTable("character_detail");
    const json* base = details ? loose::find(*details, textOf(loose::field(detail, "c_id"))) : nullptr;
    if (base) anim = textOf(loose::field(*base, "animation"));
  }
  UniversalAnimParams p;
  p.animFile = anim;
  p.actionName = "daiji";
  p.loopFlag = true;
  // With no animation on either row the cell simply goes without the idle figure; slot, name and
  // level are still filled.
  if (auto idle = anim.empty() ? nullptr : cx.game_util->createUniversalAnim(p)) {
    const engine::Size s = cell->getContentSize();
    // The figure's anchor, 30% up its own height, sits a third of the way up the cell: at 30 in a
    // cell 90 high.
    idle->setPosition(s.width / 2, s.height / 3);
    idle->setAnchorPoint({0.5f, 0.3f});
    idle->setScale(1.4f);
    cell->addChild(idle, 1, kIdleTag);
  }
  if (engine::NodePtr holder = cell->getMember("gacha_item")) {
    // A missing quality counts as 1, and the clamp keeps the frame name within 1 to 6: quality 0
    // gives "bg_card_slot_1.png", 9 gives "bg_card_slot_6.png".
    const long long quality = loose::wholeNumber(loose::toNumber(loose::field(detail, "quality")).value_or(1));
    auto slot = engine::Sprite::create();
    if (old_screens::showTableFrame(cx, slot.get(), "bg_card_slot_" + std::to_string(std::clamp<long long>(quality, 1, 6)) + ".png")) {
      slot->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
      // The negative z puts the slot behind the holder's own content; it is added only when its
      // frame could be set.
      holder->addChild(slot, -1, kSlotTag);
    }
  }
  shop::setText(*cell, "gacha_name", card.info ? textOf(loose::field(*card.info, "name")) : "");
  shop::setText(*cell, "gacha_level", "Lv. " + loose::numberText(loose::toNumber(loose::field(*card.card, "level")).value_or(0)));
  return cell;
}

// ---- Control -------------------------------------------------------------------------------

void PopControl::onHandle(const MsgKey& msg, const json&) {
  auto view = std::dynamic_pointer_cast<PopView>(m_view);
  if (msg == "pop_ok") {
    // Leaves at once, without the closing section and without the message to the parent that a
    // cancel sends.
    closeView();
  } else if (msg == "pop_cancel") {
    if (!view || !view->m_layout) return;
    if (auto hero = view->m_layout->getMember("m_hero_node")) hero->removeAllChildren();
    // Hidden before the closing section plays, so that no second cancel is offered and the parent
    // hears of it once.
    shop::setShown(*view->m_layout, "m_cancel_btn", false);
    // The parent is told while "jieshu" has yet to play, so its handling must not assume that this
    // pop is already gone.
    updateMsg(kParentMessage, nullptr, "parent");
    view->playClosing();  // without the effect the pop stays open
  }
}

}  // namespace game::ui::merge_reward

namespace game::ui::ronglian_equip_merge_reward_pop {
ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }
}  // namespace game::ui::ronglian_equip_merge_reward_pop

namespace game::ui::ronglian_hero_merge_reward_pop {
ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }
}  // namespace game::ui::ronglian_hero_merge_reward_pop
