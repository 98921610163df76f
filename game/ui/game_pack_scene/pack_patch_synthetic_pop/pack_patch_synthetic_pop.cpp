/*
 * Plays a reveal in which several animation nodes and the product run side by side, driven by the
 * ends of their sections. The view's onCreate builds the animation nodes with one shared end
 * callback, which does the side effects of the section that ended and then starts the one
 * nextSection names. The fourth node is kept as a member because the end of the first node's
 * section sets it going.
 */
#include "game/ui/game_pack_scene/pack_patch_synthetic_pop/pack_patch_synthetic_pop.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_sound.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui::game_pack_scene_pack_patch_synthetic_pop {

namespace {

namespace loose = engine::loose;
using loose::field;

constexpr const char* kChouka = "anim_chouka";
// Serves as both z order and tag of the product in third_node; the name plate goes in at z order
// 10, below it.
constexpr int kProductTag = 20;

}  // namespace

// Starting from "impact" a node runs "impact2", "impact3", then "daiji". "daiji" is followed by
// itself, so each chain ends in a repeating section.
std::string View::nextSection(const std::string& ended) {
  if (ended == "impact") return "impact2";
  if (ended == "impact2") return "impact3";
  if (ended == "zaiju") return "bianxing";
  return "daiji";
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_gacha_pop.ccbi");
  ControlPtr c = control();
  if (!m_layout || !c || !c->m_model || !ctx().game_util) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnFunc", *this);
  shop::setShown(*m_layout, "once_node", false);
  if (auto cut = m_layout->getMember("cut_node"); cut && m_layout->getMember("gacha_pop_layer"))
    cut->setPositionX(m_layout->getMember("gacha_pop_layer")->getContentSize().width / 2);
  const ScreenParams* params = c->m_model->m_params.get();
  const std::string kind = params ? loose::idText(params->get("openType")).value_or("") : "";
  const json record = params ? params->get("syntheticed_data") : json();

  // The view holds the nodes through its layout and the nodes hold the callback, so the callback
  // must not own the view.
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The one rule every node of the pop follows when a section ends.
  auto onEnd = [weak, record](host::qxAnimNode& node, int, const std::string& ended) {
    auto self = std::dynamic_pointer_cast<View>(weak.lock());
    if (!self) return;
    AppContext& cx = self->ctx();
    // Only the first node reaches "impact2", since it alone starts with "impact"; this is what
    // starts the waiting fourth node.
    if (ended == "impact2") {
      cx.game_sound.playSound("sound/effect/Click_Transform");
      if (self->four_animi_node) {
        self->four_animi_node->playSection("impact4");
        GameUtilAnim::belendAniNode(self->four_animi_node.get());
      }
    } else if (ended == "zaiju") {
      cx.game_sound.playUiSound(node.getName());
      // White removes the black tint given to the hero below, so its own colours appear.
      node.setColor({255, 255, 255});
    } else if (ended == "bianxing") {
      auto third = self->m_layout ? self->m_layout->getMember("third_node") : nullptr;
      if (third && cx.game_util)
        if (auto plate = cx.game_util->createCardInfoNode(record)) {
          plate->setPosition(node.getPositionX(), node.getPositionY() + 90);
          third->addChild(plate, 10);
        }
    }
    node.playSection(nextSection(ended));
  };
  // Creates a node with the shared callback attached; an empty section leaves it silent and still,
  // and it is started later. References are captured here because make runs only inside onCreate,
  // while onEnd outlives it and holds its own copy of record.
  auto make = [&](const std::string& name, const std::string& section) -> std::shared_ptr<host::qxAnimNode> {
    auto node = ctx().game_util->createAnimEffect(name, name, onEnd);
    if (!node) return nullptr;
    node->setName(name);
    if (section.empty()) return node;
    if (section == "impact") GameUtilAnim::belendAniNode(node.get());
    ctx().game_sound.playSound("sound/effect/Gacha");
    node->playSection(section);
    return node;
  };
  if (auto first = m_layout->getMember("first_node"))
    if (auto n = make(kChouka, "impact")) first->addChild(n);
  if (auto second = m_layout->getMember("second_node"))
    if (auto n = make(kChouka, "impact5")) second->addChild(n);
  if (auto four = m_layout->getMember("four_node"))
    if ((four_animi_node = make(kChouka, ""))) four->addChild(four_animi_node);
  auto third = m_layout->getMember("third_node");
  if (!third) return;
  third->removeAllChildren();
  if (kind == "card_patch") {
    const json* row = nullptr;
    TablePtr details = ctx().config.getConfigTable("character_detail");
    // A missing table, row or animation name leaves anim empty, and the reveal then plays without
    // a hero or a name plate.
    if (details) row = loose::find(*details, loose::idText(field(record, "c_id")).value_or(""));
    const std::string anim = row ? loose::idText(field(*row, "animation")).value_or("") : "";
    if (auto hero = anim.empty() ? nullptr : make(anim, "zaiju")) {
      hero->setScale(1.5f);
      hero->setColor({0, 0, 0});
      third->addChild(hero, kProductTag, kProductTag);
    }
  } else if (kind == "equip_patch") {
    if (auto cell = ctx().game_util->createEquipItemByCCB(record)) third->addChild(cell, kProductTag, kProductTag);
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == 99999 || msg == 12) closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_pack_scene_pack_patch_synthetic_pop
