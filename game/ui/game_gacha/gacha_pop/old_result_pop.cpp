// The older summon scenes' result pop (see old_result_pop.h).
#include "game/ui/game_gacha/gacha_pop/old_result_pop.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_comm_ani.h"
#include "game/game_data.h"
#include "game/game_sound.h"
#include "game/like_oo/make_screen.h"
#include "game/old_screens/table_frames.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui::old_summon_result {

namespace loose = engine::loose;

namespace {

constexpr std::string_view kLayout = "ccb/ui_gacha_pop.ccbi";
constexpr std::string_view kSheet = "public_res_1/public_res_1.plist";
constexpr int kIdleTag = 11;
constexpr int kSlotTag = 12;

// A value with no id text becomes an empty string, which callers test with empty() before falling
// back.
std::string textOf(const json& v) { return loose::idText(v).value_or(""); }

}  // namespace

// ---- Model ---------------------------------------------------------------------------------

void PopModel::onEnter() {
  // Params that are missing or not an object leave the default {}, from which drawnCards() gives
  // an empty list and btntag() gives 300.
  if (m_params && m_params->data.is_object()) m_transform_data = m_params->data;
}

// Keeps the reply's order, which is the order the cells fly in. An entry without id text still
// adds an empty string, so the count that picks the reveal in onEnter stays equal to the length of
// the list.
std::vector<std::string> PopModel::drawnCards() const {
  std::vector<std::string> out;
  const json& list = loose::field(loose::field(m_transform_data, "data"), "new_card");
  if (!list.is_array()) return out;
  for (const json& id : list) out.push_back(textOf(id));
  return out;
}

int PopModel::btntag() const { return loose::wholeInt(loose::toNumber(loose::field(m_transform_data, "btntag")).value_or(300)); }

// ---- View ----------------------------------------------------------------------------------

void PopView::onCreate() {
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) {
    cclog("gacha pop: no layout");
    return;
  }
  getRootView()->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnFunc", *this);
  shop::setShown(*m_layout, "btn_ok", false);  // this pop closes through the buttons of its two nodes
}

void PopView::onEnter() {
  ctx().engine.frames.addSpriteFramesWithFile(std::string(kSheet));
  if (!m_layout) return;
  const PopModel& m = static_cast<const PopModel&>(*control()->m_model);
  // Kept in the view because the ten-card chain reads the list again at each arrival, long after
  // this call has returned.
  m_cards = m.drawnCards();
  if (m_cards.size() == 1) {
    startSingle(m_cards.front());
  } else if (m_cards.size() == 10) {
    startTen();
  }
}

// Gathers the sounds, colours and node makers as hooks and hands them to CardSingleReveal with the
// layout's four nodes; what happens later on screen runs through those hooks.
void PopView::startSingle(const std::string& cardId) {
  shop::setShown(*m_layout, "bg_sprite", true);
  shop::setShown(*m_layout, "once_node", true);
  shop::setShown(*m_layout, "cut_node", true);
  // The touch-to-close mark belongs to the ten-card stage, where a touch closes the pop.
  // startTen() shows it again.
  if (auto stage = m_layout->getMember("gacha_pop_layer")) {
    if (auto mark = stage->getChildByTag(kTouchCloseTag)) mark->setVisible(false);
  }
  AppContext& cx = ctx();
  // Without game data or a matching card, anim stays empty and record stays null; the complete
  // hook then adds no plate.
  CardEntry card = cx.game_data ? cx.game_data->getCardDataById(cardId) : CardEntry{};
  std::string anim;
  json record;
  if (card) {
    // Copied, because the complete hook reads it when the animation ends, after this function has
    // returned.
    record = *card.card;
    anim = textOf(loose::field(record, "animation"));
    // The card's own animation wins; the detail's is used only when that one is empty.
    if (anim.empty() && card.detail) anim = textOf(loose::field(*card.detail, "animation"));
  }
  // The hooks hold a bare pointer, so the context has to outlive the reveal.
  AppContext* cxp = &cx;
  gacha::CardSingleReveal::Hooks hooks;
  hooks.make = [cxp](const std::string& name, gacha::SectionEnd onEnd, gacha::AnchorEvent) -> std::shared_ptr<host::qxAnimNode> {
    if (!cxp->game_util) return nullptr;
    return cxp->game_util->createAnimEffect(name, name,
                                            [onEnd](host::qxAnimNode& n, int, const std::string& s) { if (onEnd) onEnd(n, s); });
  };
  hooks.robotName = anim;
  // Black tint turns the robot into a silhouette; the transform hook sets white again to bring its
  // colours back.
  hooks.robotStarted = [](host::qxAnimNode& robot) {
    robot.setScale(1.5f);
    robot.setColor({0, 0, 0});
  };
  hooks.blend = [](host::qxAnimNode* flare) { GameUtilAnim::belendAniNode(flare); };
  hooks.startSound = [cxp]() {
    // Looked up with find, so a missing sound name is skipped and the reveal goes on.
    const auto& effects = GameSound::effect();
    if (auto it = effects.find("gacha_effect"); it != effects.end()) cxp->game_sound.playSound(it->second);
  };
  hooks.turnSound = [cxp]() {
    const auto& effects = GameSound::effect();
    if (auto it = effects.find("Click_Transform"); it != effects.end()) cxp->game_sound.playSound(it->second);
  };
  hooks.transform = [cxp, anim](host::qxAnimNode& robot) {
    cxp->game_sound.playUiSound(anim);
    robot.setColor({255, 255, 255});
  };
  // Weak, so the hooks do not keep the layout alive after the pop has gone.
  std::weak_ptr<host::LayoutNode> layout = m_layout;
  hooks.complete = [cxp, layout, record](host::qxAnimNode* robot) {
    auto l = layout.lock();
    auto third = l ? l->getMember("third_node") : nullptr;
    if (!third || !robot || !record.is_object() || !cxp->game_util) return;
    if (auto plate = cxp->game_util->createCardInfoNode(record)) {
      // The robot's position is used unchanged inside third_node, so it must be in that node's
      // coordinates: a robot at (320, 200) puts the plate at (320, 290).
      plate->setPosition(robot->getPositionX(), robot->getPositionY() + kPlateAbove);
      third->addChild(plate, 10);
    }
  };
  // The view holds the reveal for as long as it runs, since the local handles end with this
  // function.
  m_single = gacha::CardSingleReveal::start({m_layout->getMember("first_node"), m_layout->getMember("second_node"),
                                             m_layout->getMember("third_node"), m_layout->getMember("four_node")},
                                            std::move(hooks));
}

// Cards 1 to 5 take the row at a quarter of the height, 6 to 10 the one at three quarters. Card 7
// gives (7 - 1) % 5 = 1, the second x, in the upper-numbered row. Cards count from 1; an i of 0
// would give a negative column.
engine::Vec2 PopView::slotOf(engine::Size stage, int i) {
  std::vector<float> xs = GameUtilNumbers::getSplitPoint(stage, 5, 188, 10).value_or(std::vector<float>{});
  // Always leaves five entries, so the column index is in range even when the split gives none;
  // missing columns fall on the middle of the stage.
  xs.resize(5, stage.width / 2);
  const int column = (i - 1) % 5;
  return {xs[static_cast<size_t>(column)], i <= 5 ? stage.height / 4 : stage.height * 3 / 4};
}

void PopView::startTen() {
  shop::setShown(*m_layout, "bg_sprite", false);
  shop::setShown(*m_layout, "once_node", false);
  shop::setShown(*m_layout, "cut_node", false);
  auto stage = m_layout->getMember("gacha_pop_layer");
  if (!stage) return;
  if (auto mark = stage->getChildByTag(kTouchCloseTag)) mark->setVisible(true);
  // Only the first cell is started here; arrived() starts each following one.
  sendToCentre(1);
}

// The cell joins the parent before it is filled, so a missing card, animation or quality frame
// still returns a cell that can fly. Null comes back only without a parent, the helper or the cell
// itself.
engine::NodePtr PopView::createOneCard(const engine::NodePtr& parent, engine::Vec2 position, const std::string& cardId, int tag) {
  AppContext& cx = ctx();
  if (!parent || !cx.game_util) return nullptr;
  CellPtr cell = cx.game_util->createGachaListItemByCCB();
  if (!cell) return nullptr;
  cell->setAnchorPoint({0.5f, 0.5f});
  cell->setPosition(position);
  cell->setScale(kCellScale);
  // Clears an earlier cell under the same tag, so that arrived() finds this one when it looks the
  // tag up.
  parent->removeChildByTag(tag);
  parent->addChild(cell, 0, tag);
  CardEntry card = cx.game_data ? cx.game_data->getCardDataById(cardId) : CardEntry{};
  if (!card) return cell;
  const json& record = *card.card;
  // A card without detail reads as an empty object, so its quality and step fall back to 0 and the
  // step label shows "+0".
  const json detail = card.detail ? *card.detail : json::object();
  std::string anim = textOf(loose::field(record, "animation"));
  if (anim.empty()) anim = textOf(loose::field(detail, "animation"));
  UniversalAnimParams p;
  p.animFile = anim;
  p.actionName = "daiji";
  p.loopFlag = true;
  // With no animation name in either record, the cell gets no idle figure and keeps the rest of
  // its contents.
  if (auto idle = anim.empty() ? nullptr : cx.game_util->createUniversalAnim(p)) {
    const engine::Size s = cell->getContentSize();
    idle->setPosition(s.width / 2, s.height / 3);
    idle->setAnchorPoint({0.5f, 0.3f});
    idle->setScale(1.4f);
    cell->addChild(idle, 1, kIdleTag);
  }
  if (engine::NodePtr holder = cell->getMember("gacha_item")) {
    // The card slot of the card's quality; without a frame the cell keeps its own.
    auto slot = engine::Sprite::create();
    const long long quality = engine::loose::wholeNumber(loose::toNumber(loose::field(detail, "quality")).value_or(0));
    if (old_screens::showTableFrame(cx, slot.get(), old_screens::heroQualityFrame(quality, old_screens::HeroFrame::card_img))) {
      const engine::Size hs = holder->getContentSize();
      slot->setPosition(hs.width / 2, hs.height / 2);
      // A z of -1 draws the slot behind the holder's children at 0 and above.
      holder->addChild(slot, -1, kSlotTag);
    }
  }
  shop::setText(*cell, "gacha_name", textOf(loose::field(record, "name")));
  shop::setText(*cell, "gacha_level", "Lv. " + loose::numberText(loose::toNumber(loose::field(record, "level")).value_or(0)));
  shop::setText(*cell, "gacha_step", "+" + loose::numberText(loose::toNumber(loose::field(detail, "step")).value_or(0)));
  return cell;
}

// First leg of a card's flight: the cell is made at the right edge at half height and moved to the
// centre, and the end of that move calls arrived(i). Card i is m_cards[i - 1], so anything outside
// 1 to the size ends the chain here.
void PopView::sendToCentre(int i) {
  auto stage = m_layout ? m_layout->getMember("gacha_pop_layer") : nullptr;
  if (!stage || i < 1 || i > static_cast<int>(m_cards.size())) return;
  const engine::Size s = stage->getContentSize();
  engine::NodePtr cell = createOneCard(stage, {s.width, s.height / 2}, m_cards[static_cast<size_t>(i - 1)], kCellTagBase + i);
  if (!cell) {
    arrived(i);  // a cell that cannot be made is skipped, so the chain still ends
    return;
  }
  // The move can finish after the pop has closed, so its callback must not assume that the view
  // still exists.
  std::weak_ptr<viewBase> weak = weak_from_this();
  game_comm_ani::doMoveAndRotate(cell.get(), {s.width / 2, s.height / 2}, true, [weak, i](engine::Node*) {
    if (auto self = std::static_pointer_cast<PopView>(weak.lock())) self->arrived(i);
  });
}

// Second leg: sends cell i from the centre to its slot and, without waiting for that move, starts
// the next one. A cell that was never made is not found by its tag, and the chain simply goes on.
void PopView::arrived(int i) {
  m_arrived = i;
  auto stage = m_layout ? m_layout->getMember("gacha_pop_layer") : nullptr;
  if (!stage) return;
  if (engine::NodePtr cell = stage->getChildByTag(kCellTagBase + i)) {
    game_comm_ani::doMoveAndRotate(cell.get(), slotOf(stage->getContentSize(), i), false);
  }
  // The 10 matches the size checked in onEnter; the two have to change together, or touch closing
  // starts at the wrong card.
  if (i < 10) {
    sendToCentre(i + 1);
  } else {
    getTouchEvent();
  }
}

void PopView::getTouchEvent() {
  // Asks for the stage as a Layer, since the touch handler below is registered on that type.
  auto stage = m_layout ? m_layout->getMember<engine::Layer>("gacha_pop_layer") : nullptr;
  // The flag keeps a second call from registering another handler.
  if (!stage || m_touchClosing) return;
  m_touchClosing = true;
  std::weak_ptr<viewBase> weak = weak_from_this();
  stage->registerScriptTouchHandler(guarded("gacha pop touch",
                                            [weak](engine::TouchEvent e, float, float) {
                                              auto self = weak.lock();
                                              if (!self) return false;
                                              // Acts when the finger lifts, not on contact; true
                                              // is returned for the other phases as well, so the
                                              // layer keeps the touch until it ends.
                                              if (e == engine::TouchEvent::Ended) self->updateMsg(kTouchCloseTag);
                                              return true;
                                            }),
                                    false, 0, true);
  stage->setTouchEnabled(true);
}

// ---- Control -------------------------------------------------------------------------------

void PopControl::onHandle(const MsgKey& msg, const json&) {
  // The parent hears of the new draw first, with the tag of the button to repeat; the pop then
  // sends itself the close message and leaves by the same branch as the close button.
  if (msg == kAgainTag) {
    const int btntag = m_model ? static_cast<const PopModel&>(*m_model).btntag() : 300;
    updateMsg("gacha_again", {{"btnIndex", btntag}}, "parent");
    updateMsg(kCloseTag);
  } else if (msg == kCloseTag || msg == kTouchCloseTag) {
    // Sent before closing, because the scene brings its hidden nodes back on this message.
    updateMsg("close_view", json::object(), "parent");
    closeView();
  }
}

}  // namespace game::ui::old_summon_result

namespace game::ui::game_gacha_gacha_pop {
ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }
}  // namespace game::ui::game_gacha_gacha_pop

namespace game::ui::equip_gacha_equip_gacha_pop {
// Same behaviour as the screen above; the two sets of classes differ only in their registered
// names.
ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }
}  // namespace game::ui::equip_gacha_equip_gacha_pop
