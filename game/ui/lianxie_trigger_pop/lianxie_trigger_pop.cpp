/*
 * Announces newly opened chains with an effect, icons and names, then closes by itself. Entering
 * the view starts a timed sequence on touch_node and right afterwards fills the nodes from the
 * parameters, so the contents are ready while their groups are still hidden. Filling looks up
 * names and pictures in the config tables, with the model translating a character or equipment
 * family into the config id of a piece the player has in use. The sequence ends by sending "back",
 * on which the control calls endFunc and closes the view.
 */
#include "game/ui/lianxie_trigger_pop/lianxie_trigger_pop.h"

#include "engine/core/actions.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/formation/formation_screen_support.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/game_util_lookup.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui::lianxie_trigger_pop {

namespace f = game::formation;
using engine::loose::field;
using engine::loose::idText;

// The row is centred as a whole: with W 500, w 100 and n 3 the icons stand at 150, 250 and 350,
// and a single icon stands at W / 2.
float iconX(float W, float w, int n, int i) { return W / 2 - (n - 1) * w / 2 + (i - 1) * w; }

std::string Model::getTeamCardCidByCharacterId(const std::string& characterId) const {
  GameData& store = *ctx().game_data;
  std::string out;
  auto scan = [&](const json& list) {
    for (const json& v : list) {
      CardEntry c = store.getCardDataById(v);
      if (c && idText(field(*c.card, "character_id")).value_or("") == characterId) {
        // The scan goes on after a match, so a later card replaces an earlier one. As the
        // assistants are scanned second, their card wins over one in the line-up.
        out = idText(field(*c.card, "c_id")).value_or("");
      }
    }
  };
  // game_data and both lists are dereferenced unchecked, so they must exist before a chain is
  // filled.
  scan(*store.getTeamData());
  scan(*store.getAssistant());
  return out;
}

std::string Model::getTeamEquipCidByEquipId(const std::string& equipId) const {
  GameData& store = *ctx().game_data;
  std::string out;
  const json& rows = *store.getEquipPosData();
  if (!rows.is_object()) return out;
  for (auto it = rows.begin(); it != rows.end(); ++it) {
    // Each position holds an array of equipment ids; a position with any other value is skipped.
    if (!it->is_array()) continue;
    for (const json& id : *it) {
      EquipEntry e = store.getEquipDataById(id);
      if (e && idText(field(*e.equip, "equip_id")).value_or("") == equipId) {
        out = idText(field(*e.equip, "c_id")).value_or("");
      }
    }
  }
  return out;
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_lianxie_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  if (auto layer = m_layout->getLayer("m_root_layer")) {
    // Returning true claims the touch as it begins, so it does nothing else.
    layer->registerScriptTouchHandler([](engine::TouchEvent, float, float) { return true; }, false, 1, true);
    layer->setTouchEnabled(true);
  }
  // The icons and names stay hidden until the timed step in onEnter shows them.
  hideGroups();
}

void View::hideGroups() {
  for (const char* name : {"node_icon_parent", "node_wenzi_parent"}) {
    if (auto n = m_layout->getMember(name)) n->setVisible(false);
  }
}

void View::onEnter() {
  if (!m_layout) return;
  AppContext& cx = ctx();
  cx.engine.frames.addSpriteFramesWithFile("captain_res/captain_res.plist");
  // The whole timeline runs on this node, so the layout must have it for the groups to appear and
  // for "back" to be sent.
  auto touch = m_layout->getMember("touch_node");
  if (touch) {
    // Entering again would otherwise put a second effect on top of the first.
    touch->removeAllChildren();
    if (cx.game_util) {
      // The callback is empty because the end of the effect decides nothing; the delays below
      // control the pop.
      if (auto effect = cx.game_util->createAnimEffect("lianxie", "lianxie", [](host::qxAnimNode&, int, const std::string&) {})) {
        const engine::Size s = touch->getContentSize();
        effect->setPosition(s.width / 2, s.height / 2);
        effect->setRhythm(1);
        GameUtilAnim::belendAniNode(effect.get());
        touch->addChild(effect);
        effect->playSection("impact");
      }
    }
    // The steps run later, when the view may be gone, so each one locks a weak pointer and does
    // nothing if that fails.
    std::weak_ptr<viewBase> weak = weak_from_this();
    // The delays add up: the groups show 0.25 s after the start and "back" follows at 3.25 s.
    touch->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kShowDelay), engine::CallFunc::create(guarded("chain pop show", [weak] {
           auto self = std::dynamic_pointer_cast<View>(weak.lock());
           if (!self || !self->m_layout) return;
           for (const char* name : {"node_icon_parent", "node_wenzi_parent"}) {
             if (auto n = self->m_layout->getMember(name)) n->setVisible(true);
           }
           self->m_layout->runAnimations("anim_enter");
         })),
         engine::DelayTime::create(kCloseDelay), engine::CallFunc::create(guarded("chain pop end", [weak] {
           if (auto self = weak.lock()) self->updateMsg("back");
         }))}));
  }
  // Filling hides both groups again, so it has to happen before the delayed step that shows them.
  fillChains();
}

void View::fillChains() {
  ControlPtr c = control();
  if (!c || !c->m_model || !c->m_model->m_params || !m_layout) return;
  const ScreenParams& p = *c->m_model->m_params;
  const json& cards = p.get("card_chain_table");
  if (cards.is_array()) {
    for (const json& id : cards) fillCardChain(idText(id).value_or(""));
  }
  const json& equips = p.get("equip_chain_table");
  if (equips.is_object()) {
    for (auto it = equips.begin(); it != equips.end(); ++it) {
      if (!it->is_array()) continue;
      // The key is the c_id of the card that wears the equipment, and the value lists the chains
      // opened for it.
      for (const json& id : *it) fillEquipChain(it.key(), idText(id).value_or(""));
    }
  }
}

void View::fillCardChain(const std::string& id) {
  AppContext& cx = ctx();
  hideGroups();
  auto* m = dynamic_cast<Model*>(control()->m_model.get());
  const json& row = field(*cx.config.getConfigTable("chain"), id);
  const json& data = field(row, "data");
  toolkit::setLabelText(m_layout->getMember("chain_name").get(), idText(field(row, "name")).value_or(""));
  // Data that is no array counts as no members, which hides all the icon holders.
  const int n = data.is_array() ? static_cast<int>(data.size()) : 0;
  for (int i = 1; i <= 5; ++i) {
    auto holder = m_layout->getMember("node_icon_" + std::to_string(i));
    if (!holder) continue;
    holder->setVisible(i <= n);
    // A holder past the last member is only hidden; its name and picture stay as they were.
    if (i > n) continue;
    const float W = holder->getParent() ? holder->getParent()->getContentSize().width : 0;
    holder->setPositionX(iconX(W, holder->getContentSize().width, n, i));
    const std::string character = idText(data[i - 1]).value_or("");
    if (auto label = m_layout->getLabelTTF("name_" + std::to_string(i))) {
      label->setString(idText(field(field(*cx.config.getConfigTable("character_info"), character), "name")).value_or(""));
    }
    // A chain lists characters, but pictures belong to cards. The character is therefore matched
    // to a card in use, whose character_detail row gives img: an img of 12 loads
    // card_portrait_12.png. The name needs no card and comes straight from character_info.
    const std::string cid = m ? m->getTeamCardCidByCharacterId(character) : "";
    const std::string img = idText(field(field(*cx.config.getConfigTable("character_detail"), cid), "img")).value_or("");
    cx.res_util.setTexture(m_layout->getSprite("icon_" + std::to_string(i)).get(), "card_portrait/card_portrait_" + img + ".png");
  }
  m_shownChain = id;
  m_shownKind = "c";
}

void View::fillEquipChain(const std::string& cid, const std::string& id) {
  AppContext& cx = ctx();
  hideGroups();
  auto* m = dynamic_cast<Model*>(control()->m_model.get());
  const json& row = field(*cx.config.getConfigTable("chain"), id);
  toolkit::setLabelText(m_layout->getMember("chain_name").get(), idText(field(row, "name")).value_or(""));
  for (int i = 1; i <= 5; ++i) {
    auto holder = m_layout->getMember("node_icon_" + std::to_string(i));
    if (!holder) continue;
    // An equipment chain shows exactly two icons, the wearer first and the equipment second,
    // whatever the length of its data.
    holder->setVisible(i <= 2);
    if (i > 2) continue;
    const float W = holder->getParent() ? holder->getParent()->getContentSize().width : 0;
    const float w = holder->getContentSize().width;
    // These are the positions iconX gives for n = 2: with W 500 and w 100 they are 200 and 300.
    holder->setPositionX(i == 1 ? W / 2 - w / 2 : W / 2 + w / 2);
  }
  const json& detail = field(*cx.config.getConfigTable("character_detail"), cid);
  const std::string character = idText(field(detail, "character_id")).value_or("");
  if (auto label = m_layout->getLabelTTF("name_1")) {
    label->setString(idText(field(field(*cx.config.getConfigTable("character_info"), character), "name")).value_or(""));
  }
  cx.res_util.setTexture(m_layout->getSprite("icon_1").get(),
                         "card_portrait/card_portrait_" + idText(field(detail, "img")).value_or("") + ".png");
  const json& data = field(row, "data");
  // The first entry of data is the equipment family. It gives the name through equip_info, while
  // the picture comes from the worn piece of that family.
  const std::string family = data.is_array() && !data.empty() ? idText(data[0]).value_or("") : "";
  if (auto label = m_layout->getLabelTTF("name_2")) {
    label->setString(idText(field(field(*cx.config.getConfigTable("equip_info"), family), "name")).value_or(""));
  }
  const std::string ecid = m ? m->getTeamEquipCidByEquipId(family) : "";
  const std::string image = idText(field(field(*cx.config.getConfigTable("equip"), ecid), "image")).value_or("");
  cx.res_util.setTexture(m_layout->getSprite("icon_2").get(), "equip/equip_" + image + ".png");
  m_shownChain = id;
  // The derived view reads this kind after filling to decide on the scale of the second icon.
  m_shownKind = "e";
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg != "back") return;
  // endFunc is called while the model and its parameters are still held, before the view closes.
  if (m_model && m_model->m_params) m_model->m_params->call("endFunc");
  closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::lianxie_trigger_pop
