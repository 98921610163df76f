/*
 * Builds a layout chosen by the number of parts in a recipe, puts a slot into each marked place,
 * and fills the slots from the item table and the player's counts. createNode copies the recipe
 * row and ends in updateContent, which can be called again to refresh pictures and counts. The
 * synthesis effect runs from section to section through its own handler and ends in finish, which
 * also serves as the direct way out when no effect can play.
 */
#include "game/ui/soldier/combin/soldier_modules_node.h"

#include <fmt/format.h>

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/soldier/workshop_rules.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"

namespace game::ui::soldier_combin {

namespace loose = engine::loose;

namespace {

// Tries both label kinds under the same name, so callers need not know which one a layout uses; a
// name with neither is ignored.
void setText(host::LayoutNode& layout, std::string_view name, const std::string& text) {
  if (auto l = layout.getLabelTTF(name)) l->setString(text);
  if (auto l = layout.getLabelBMFont(name)) l->setString(text);
}

// Gives null when the texture can't be loaded, and the caller then leaves the holder without a
// picture.
engine::SpritePtr imageSprite(AppContext& ctx, const std::string& file) {
  auto texture = ctx.engine.textures.addImage(file);
  return texture ? engine::Sprite::createWithTexture(std::move(texture)) : nullptr;
}

}  // namespace

soldier_modules_node::soldier_modules_node(AppContext& ctx, std::weak_ptr<controlBase> control)
    : ctx_(ctx), m_control(std::move(control)) {}

const json* soldier_modules_node::getSoldiersData(const std::string& key) const {
  TablePtr table = ctx_.config.getConfigTable("QZ_recipe");
  const json* row = table ? loose::find(*table, key) : nullptr;
  // Only an object counts as a row; any other value is treated like a missing key.
  return row && row->is_object() ? row : nullptr;
}

void soldier_modules_node::createNode(const engine::NodePtr& parent, const std::string& key) {
  m_soldier_id = key;
  const json* row = getSoldiersData(key);
  // A copy is kept, so later redraws don't look the recipe up again. An unknown key leaves an
  // empty object.
  m_soldier_cfg = row ? *row : json::object();
  const size_t n = game::soldier::recipeParts(m_soldier_cfg).size();
  // The id and row are already stored here, but without parts or a parent no layout is made and
  // isCreated stays false.
  if (n < 1 || !parent) return;
  // The part count is in the file name: three parts load ui_soldier_module_pos_node3, which is
  // searched for cnode_item1 to cnode_item3.
  m_ccb_node = host::LayoutNode::create(fmt::format("ccb/soldier/ui_soldier_module_pos_node{}", n));
  if (!m_ccb_node) return;
  std::weak_ptr<controlBase> control = m_control;
  m_ccb_node->bindCallback("onMainBtnClick", guarded("module slots button", [control](host::ControlButton& b) {
                             if (auto c = control.lock()) c->updateMsg(b.getTag());
                           }));
  for (size_t i = 1; i <= n; ++i) {
    engine::NodePtr place = m_ccb_node->getMember(fmt::format("cnode_item{}", i));
    if (!place || !place->getParent()) continue;
    auto slot = host::LayoutNode::create(kSlotLayout);
    if (!slot) continue;
    // The tag is the 1-based slot number, the same number as in the "itemN" key, and it travels
    // with "module_btnclick".
    const int tag = static_cast<int>(i);
    if (auto button = slot->getControlButton("btn_click")) {
      button->setOpacity(0);
      button->setTag(tag);
    }
    slot->bindCallback("onMainBtnClick", guarded("module slot", [control](host::ControlButton& b) {
                         if (auto c = control.lock()) c->updateMsg("module_btnclick", b.getTag());
                       }));
    slot->setPosition(place->getPosition());
    // The slot becomes a sibling of its marker at the same position, so only the marker's children
    // are cleared and the marker itself stays.
    place->getParent()->addChild(slot);
    place->removeAllChildren();
    m_modules[fmt::format("item{}", i)] = slot;
  }
  if (auto picture = m_ccb_node->getSprite("spr_soldier")) {
    picture->stopAllActions();
    auto up = engine::EaseOut::create(engine::MoveBy::create(1.5f, {0, 10}), 1);
    auto down = engine::EaseIn::create(engine::MoveBy::create(1.5f, {0, -10}), 1);
    // Up 10 and down 10 cancel out, so the endless repeat doesn't drift from the starting
    // position.
    picture->runAction(engine::RepeatForever::create(engine::Sequence::create({up, down})));
  }
  parent->addChild(m_ccb_node);
  updateContent();
}

void soldier_modules_node::updateContent() {
  if (!m_ccb_node) return;
  ctx_.engine.frames.addSpriteFramesWithFile("item/item.plist");
  TablePtr items = ctx_.config.getConfigTable("item");
  const std::vector<std::string> parts = game::soldier::recipeParts(m_soldier_cfg);
  for (size_t i = 0; i < parts.size(); ++i) {
    auto it = m_modules.find(fmt::format("item{}", i + 1));
    // A slot that could not be built has no entry; the others keep their numbers, so parts[2]
    // still belongs to "item3".
    if (it == m_modules.end()) continue;
    host::LayoutNode& slot = *it->second;
    setText(slot, "blabel_name", "");
    engine::NodePtr holder = slot.getMember("sprite_bub_node");
    const json* row = items ? loose::find(*items, parts[i]) : nullptr;
    if (holder && row) {
      // Emptying the holder first keeps repeated updates from stacking pictures. An item without a
      // row skips this block but still gets its count below.
      holder->removeAllChildren();
      const std::string icon = loose::idText(loose::field(*row, "icon")).value_or("");
      if (auto picture = imageSprite(ctx_, "item/item_" + icon + ".png")) {
        picture->setScale(0.8f);
        // The bare picture is the fallback when setQualityIcon gives no framed node.
        engine::NodePtr shown = picture;
        if (ctx_.game_util) {
          if (auto framed = ctx_.game_util->setQualityIcon(picture, loose::toNumber(loose::field(*row, "quality")))) shown = framed;
        }
        holder->addChild(shown);
      }
    }
    const double owned = ctx_.game_data ? ctx_.game_data->getItemCountByCid(parts[i]) : 0;
    setText(slot, "blabel_id", owned > 0 ? loose::numberText(owned) : "0");
    if (holder) holder->setGrey(owned <= 0);
  }
  if (auto picture = m_ccb_node->getSprite("spr_soldier")) {
    const std::string icon = loose::idText(loose::field(m_soldier_cfg, "icon")).value_or("");
    if (auto texture = ctx_.engine.textures.addImage(game::soldier::modulePicture(m_soldier_id, icon))) picture->setTexture(texture);
  }
}

// The object must be owned by a shared_ptr: otherwise `weak` is empty, the handler returns early
// and finish is never reached.
void soldier_modules_node::startShowLevelUpAnimation(const std::string& name, size_t partCount) {
  nameData = name;
  length = partCount;
  const auto sections = game::soldier::synthesisSections(partCount);
  engine::NodePtr holder = m_ccb_node ? m_ccb_node->getMember("anim_node_2") : nullptr;
  std::weak_ptr<soldier_modules_node> weak = weak_from_this();
  if (sections && holder && ctx_.game_util) {
    // The handler outlives this call, so it captures its own copies of the section names.
    const std::string opening(sections->opening), closing(sections->closing);
    m_effect = ctx_.game_util->createAnimEffect(
        kSynthesisAnim, kSynthesisAnim,
        guarded("synthesis animation", [weak, opening, closing](host::qxAnimNode& node, int, const std::string& section) {
          auto self = weak.lock();
          if (!self) return;
          // The handler runs at a section's end: the opening's end starts the closing, and the
          // closing's end calls finish. Other section names are ignored.
          if (section == opening) {
            node.playSection(closing);
          } else if (section == closing) {
            self->finish();
          }
        }));
  }
  if (!m_effect || !sections || !holder) {
    m_effect.reset();
    finish();
    return;
  }
  ctx_.game_util->belendAniNode(m_effect.get());
  m_effect->setPosition(0, 0);
  holder->addChild(m_effect);
  m_effect->playSection(sections->opening);
}

void soldier_modules_node::finish() {
  // The message goes out first, and the control may answer by destroying this node. m_effect is
  // therefore tested only afterwards, and the handler's locked `self` keeps the object alive
  // meanwhile.
  if (auto c = m_control.lock()) c->updateMsg("combine_anim_end");
  if (ctx_.game_util) ctx_.game_util->addMoveTips("获得" + nameData + "!");
  if (m_effect) {
    m_effect->removeFromParent();
    m_effect.reset();
  }
}

void soldier_modules_node::destroy() {
  if (!m_ccb_node) return;
  if (m_effect) {
    // The effect's handler holds the node only weakly; dropping it here ends the synthesis silently.
    m_effect->registerScriptTapHandler({});
    m_effect.reset();
  }
  // The effect is a child inside this layout, so removing the layout takes it off the screen too.
  m_ccb_node->removeFromParent();
  m_ccb_node.reset();
  m_modules.clear();
}

}  // namespace game::ui::soldier_combin
