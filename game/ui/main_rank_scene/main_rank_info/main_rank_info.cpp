/*
 * Draws another player's card positions from the reply data handed over in the screen's
 * parameters, one page of nine at a time. A button tap goes through updateMsg to
 * Control::onHandle, which turns its tag into showPage or choosePosition. showPage stores m_page
 * before anything else is looked up, because pageList, and through it choosePosition, picks its
 * list by that field. Both methods find a card in two steps, from position to id in the page's
 * list and from id to card in the shared table.
 */
#include "game/ui/main_rank_scene/main_rank_info/main_rank_info.h"

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/arena/arena_rules.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/extern.h"
#include "game/shared/trackback.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::main_rank_scene_main_rank_info {

namespace loose = engine::loose;
namespace arena = game::arena;

namespace {

constexpr const char* kHeadSheet = "head_icon/head_icon.plist";

std::string textOf(const json& v) { return loose::idText(v).value_or(""); }

}  // namespace

// Callers keep references into the result, so the fallback is a static object that outlives the
// call. Lookups in it find nothing, and a pop without parameters shows nine empty positions.
const json& View::playerData() const {
  static const json none = json::object();
  ControlPtr c = control();
  if (!c || !c->m_model->m_params) return none;
  return loose::field(c->m_model->m_params->data, "data");
}

const json& View::pageList() const { return loose::field(playerData(), m_page == 1 ? "alignment" : "assistant"); }

void View::onCreate() {
  canClose(false);
  consumeTouch(true);
  // showPage asks for head icons by frame name, so the sheet has to be in the frame cache before
  // the first page is drawn.
  ctx().engine.frames.addSpriteFramesWithFile(kHeadSheet);
  m_layout = host::LayoutNode::create("ccb/ui_main_rank_info.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The view owns the layout and the layout keeps the callback, so a strong pointer here would
  // keep the view alive for ever.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("line-up button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
}

void View::onEnter() { showPage(1); }

void View::showPage(int page) {
  if (!m_layout) return;
  AppContext& cx = ctx();
  // Cleared so that the loop can pick the first card of this page; a choice made on the other page
  // does not carry over.
  m_current.reset();
  m_page = page;
  const json& data = playerData();
  const json& cards = loose::field(data, "cards");
  const json& list = pageList();
  for (int i = 1; i <= 9; ++i) {
    engine::NodePtr icon = m_layout->getMember(fmt::format("hero_icon_{}", i));
    // Icon and labels are emptied before the lookup, otherwise a position with no card would keep
    // the card of the page shown before.
    if (icon) icon->removeAllChildren();
    shop::setText(*m_layout, fmt::format("node_level_{}", i), "");
    shop::setText(*m_layout, fmt::format("node_name_{}", i), "");
    const std::optional<std::string> id = arena::cardAt(list, i);
    const json* card = id ? loose::find(cards, *id) : nullptr;
    if (!card || !card->is_object()) continue;
    if (icon) {
      engine::SpriteFramePtr frame = cx.engine.frames.spriteFrameByName("head_icon_" + textOf(loose::field(*card, "img")) + ".png");
      // A card without a frame still gets its level and name below and can still be chosen.
      if (frame && cx.game_util) {
        engine::NodePtr head = engine::Sprite::createWithSpriteFrame(std::move(frame));
        if (engine::SpritePtr framed = cx.game_util->setQualityIcon(head, loose::toNumber(loose::field(*card, "quality")), true)) {
          const engine::Size s = icon->getContentSize();
          framed->setPosition(s.width / 2, s.height / 2);
          icon->addChild(framed);
        }
      }
    }
    shop::setText(*m_layout, fmt::format("node_level_{}", i), "Lv." + textOf(loose::field(*card, "level")));
    shop::setText(*m_layout, fmt::format("node_name_{}", i), textOf(loose::field(*card, "name")));
    // Only the first card found is kept: with cards at positions 3 and 5, m_current becomes 3 and
    // the pass for 5 leaves it alone.
    if (!m_current) m_current = i;
  }
  if (engine::NodePtr hero = m_layout->getMember("hero_node")) {
    // showPage runs on each page change, so the old portrait goes first or portraits would pile
    // up.
    hero->removeAllChildren();
    if (engine::SpritePtr portrait = cx.game_util ? cx.game_util->getProfileIcon(loose::field(loose::field(data, "user"), "head_icon")) : nullptr) {
      portrait->setScale(0.3f);
      const engine::Size s = hero->getContentSize();
      portrait->setPosition(s.width / 2, s.height / 2);
      hero->addChild(portrait);
    }
  }
  shop::setText(*m_layout, "name_label", textOf(loose::field(loose::field(data, "user"), "name")));
  if (m_current) {
    choosePosition(*m_current);
  } else {
    // choosePosition returns early when there is no card, which would leave the other page's
    // selection frame visible, so the frames are hidden here.
    for (int i = 1; i <= 9; ++i) shop::setShown(*m_layout, fmt::format("choose_spr_{}", i), false);
  }
  shop::setShown(*m_layout, "title_node", page == 1);
  auto shown = m_layout->getControlButton(page == 1 ? "zhenxing_button" : "zhuwei_button");
  auto other = m_layout->getControlButton(page == 1 ? "zhuwei_button" : "zhenxing_button");
  if (shown) {
    shown->setHighlighted(true);
    // The disabled button cannot ask for the page already shown. The other one is enabled again
    // because an earlier call may have disabled it.
    shown->setEnabled(false);
    shown->setZOrder(2);
  }
  if (other) {
    other->setHighlighted(false);
    other->setEnabled(true);
    other->setZOrder(1);
  }
}

void View::choosePosition(int position) {
  if (!m_layout) return;
  const std::optional<std::string> id = arena::cardAt(pageList(), position);
  const json* card = id ? loose::find(loose::field(playerData(), "cards"), *id) : nullptr;
  // A locked or empty position (or a card the data lack) leaves the previous choice on screen.
  if (!card || !card->is_object()) return;
  // Set only once the card is found, so m_current stays in step with the frame and attributes on
  // screen.
  m_current = position;
  for (int i = 1; i <= 9; ++i) shop::setShown(*m_layout, fmt::format("choose_spr_{}", i), i == position);
  const json& attrs = loose::field(*card, "attrs");
  const std::pair<const char*, const char*> labels[] = {
      {"hp_bmlabel", "hp"}, {"patk_bmlabel", "atk"}, {"pdef_bmlabel", "pdef"}, {"mdef_bmlabel", "mdef"}, {"speed_bmlabel", "speed"}};
  // An attribute that is missing or not a number shows as 0, so no value of the card chosen before
  // is left behind.
  for (const auto& [label, key] : labels)
    shop::setText(*m_layout, label, loose::numberText(loose::toNumber(loose::field(attrs, key)).value_or(0)));
}

void Control::onHandle(const MsgKey& msg, const json&) {
  auto* v = dynamic_cast<View*>(m_view.get());
  // Closing is handled before the view is checked, so it works even when the cast gave null.
  if (msg == kClose || msg == "closeClick") {
    closeView();
    return;
  }
  if (!v || !msg.number()) return;
  const int64_t tag = *msg.number();
  if (tag == kLineupPage) {
    v->showPage(1);
  } else if (tag == kAssistantPage) {
    // Tag 101 gives position 1 and 109 gives 9, while 110 is already outside. The range is tested
    // on the 64-bit tag, so the cast to int loses nothing.
    v->showPage(2);
  } else if (tag >= kFirstPosition && tag < kFirstPosition + 9) {
    v->choosePosition(static_cast<int>(tag) - kFirstPosition + 1);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::main_rank_scene_main_rank_info
