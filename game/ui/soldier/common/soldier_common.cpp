/*
 * Creates and fills layout nodes, reaching their parts by member name; the lookups are checked, so
 * a layout without a given part simply shows less. A create function loads the layout and wires
 * its button, and the matching update function writes texts, frames and pictures into it and can
 * run again on the same node. The attribute row is filled as soon as it is created, while the
 * other two elements wait for their owner to call the update. placeChangeRows builds on the
 * attribute row to fill a whole holder. No state is kept here between calls.
 */
#include "game/ui/soldier/common/soldier_common.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/shared/trackback.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::soldier_common {

namespace loose = engine::loose;
namespace gc = game::game_config;

namespace {

// Tries the name as both label kinds, so callers need not know which font type a layout uses. A
// name that is neither leaves the layout as it was.
void setText(host::LayoutNode& layout, std::string_view name, const std::string& text) {
  if (auto l = layout.getLabelTTF(name)) l->setString(text);
  if (auto l = layout.getLabelBMFont(name)) l->setString(text);
}

void show(host::LayoutNode& layout, std::string_view name, bool visible) {
  if (engine::NodePtr n = layout.getMember(name)) n->setVisible(visible);
}

// Gives null when the texture does not load, so callers test the result before adding it as a
// child.
engine::SpritePtr imageSprite(AppContext& ctx, const std::string& file) {
  auto texture = ctx.engine.textures.addImage(file);
  return texture ? engine::Sprite::createWithTexture(std::move(texture)) : nullptr;
}

// Builds the frame name from the quality number: 3 gives "frame1_3.png". A quality that does not
// read as a number leaves the frame the node already shows.
void setQualityFrame(AppContext& ctx, host::LayoutNode& layout, const json& quality) {
  auto sprite = layout.getSprite("sprite_quality");
  const std::optional<double> q = loose::toNumber(quality);
  if (!sprite || !q || !ctx.game_util) return;
  ctx.game_util->setSpriteDisplayFrameBySpriteName(sprite.get(), fmt::format("frame1_{}.png", loose::wholeInt(*q)));
}

}  // namespace

std::string valueText(double value, std::string_view unit) { return loose::numberText(value) + std::string(unit); }

std::shared_ptr<host::LayoutNode> createOneChangeAttrNode(AppContext& ctx, const AttrChange& change, int row) {
  auto node = host::LayoutNode::create(kChangeAttrLayout);
  if (!node) return nullptr;
  node->bindCallback("onMainBtnClick", [](host::ControlButton&) {});
  if (auto button = node->getControlButton("btn_click")) button->setOpacity(0);
  updateChangeAttrNode(ctx, node.get(), change, row);
  return node;
}

void updateChangeAttrNode(AppContext& ctx, host::LayoutNode* node, const AttrChange& change, int) {
  if (!node) return;
  show(*node, "blabel_no", false);
  // The unit and the shown name come from two different tables. A key missing from one still gets
  // what the other has, for example a unit without a name.
  const gc::PropertyRow* property = gc::COMM_PROPERTY_TABLE.find(change.key);
  const std::string unit = property ? std::string(property->unit) : "";
  const gc::RowTable<gc::AttrLabelRow>* labels = gc::ATTTRI_CONFIG.find(1);
  const gc::AttrLabelRow* display = labels ? labels->find(change.key) : nullptr;
  setText(*node, "blabel_att_name", (display ? std::string(display->name) : "") + unit);
  if (display && ctx.game_util) {
    if (auto sign = node->getSprite("sprite_sign")) ctx.game_util->setSpriteDisplayFrameBySpriteName(sign.get(), std::string(display->img));
  }
  // The replaced "0" carries no unit: with no earlier value, 15 after and the unit "%", the row
  // reads "0" and "15%".
  setText(*node, "blabel_per_value", change.per ? valueText(*change.per, unit) : "0");
  show(*node, "sprite_new_att_sign", !change.per);
  setText(*node, "blabel_next_value", valueText(change.after, unit));
}

std::shared_ptr<host::LayoutNode> createOneMaterialNode(std::function<void(int tag)> onPress) {
  auto node = host::LayoutNode::create(kMaterialLayout);
  if (!node) return nullptr;
  // The callback keeps its own copy of onPress, and an empty function makes a press do nothing.
  node->bindCallback("onMainBtnClick", guarded("soldier material slot", [onPress](host::ControlButton& sender) {
                       if (onPress) onPress(sender.getTag());
                     }));
  if (auto button = node->getControlButton("btn_click")) button->setOpacity(0);
  return node;
}

void updateOneMaterialNode(AppContext& ctx, host::LayoutNode* node, bool open, const std::optional<std::string>& equipId) {
  if (!node) return;
  // All three parts are hidden first, so a slot that is filled again shows at most one of them,
  // whatever it showed before.
  for (const char* name : {"node_item_board", "node_no_material", "sprite_close"}) show(*node, name, false);
  if (!open) {
    show(*node, "sprite_close", true);
    return;
  }
  if (!equipId) {
    show(*node, "node_no_material", true);
    return;
  }
  EquipEntry piece = ctx.game_data ? ctx.game_data->getEquipDataById(*equipId) : EquipEntry{};
  if (!piece || !piece.config) return;
  show(*node, "node_item_board", true);
  setQualityFrame(ctx, *node, loose::field(*piece.config, "quality"));
  if (engine::NodePtr holder = node->getMember("node_item")) {
    // The node may be filled many times; without this the new picture would be stacked on the old
    // one.
    holder->removeAllChildren();
    const std::string image = loose::idText(loose::field(*piece.config, "image")).value_or("");
    if (auto picture = imageSprite(ctx, "equip/equip_" + image + ".png")) {
      picture->setScale(0.4f);
      holder->addChild(picture, 10);
    }
  }
  setText(*node, "equip_material_level", "");
}

std::shared_ptr<host::LayoutNode> createSoldierRefineListItem(int) {
  auto node = host::LayoutNode::create(kRefineItemLayout);
  if (!node) return nullptr;
  node->bindCallback("onMainBtnClick", [](host::ControlButton&) {});
  if (auto button = node->getControlButton("btn_click")) button->removeFromParent();
  return node;
}

void updateSoldierRefineListItem(AppContext& ctx, host::LayoutNode* node, const RefineMaterialEntry* entry, double left, int) {
  if (!node) return;
  if (!entry) {
    show(*node, "node_item_board", false);
    show(*node, "sprite_close", true);
    return;
  }
  show(*node, "node_item_board", true);
  show(*node, "sprite_close", false);
  const json& effect = loose::field(entry->cfg, "use_effect");
  // Only the first element of use_effect counts: [50, 2] gives 50. A missing, empty or non-numeric
  // effect gives 0.
  const double perUnit = effect.is_array() && !effect.empty() ? loose::toNumber(effect[0]).value_or(0) : 0;
  setText(*node, "blable_exp_value", loose::numberText(perUnit));
  setText(*node, "blabel_num", loose::numberText(std::max(left, 0.0)));
  setQualityFrame(ctx, *node, loose::field(entry->cfg, "quality"));
  if (engine::NodePtr holder = node->getMember("node_item")) {
    holder->removeAllChildren();
    const std::string icon = loose::idText(loose::field(entry->cfg, "icon")).value_or("");
    if (auto picture = imageSprite(ctx, "item/item_" + icon + ".png")) holder->addChild(picture);
  }
}

void placeChangeRows(AppContext& ctx, const engine::NodePtr& holder, const AttrBuff& before, const AttrBuff& after) {
  if (!holder) return;
  holder->removeAllChildren();
  std::vector<std::string> keys;
  // Keys are turned into text before the sort, because the row order is text order, and are parsed
  // back to numbers in the loop below.
  after.forEach([&](int index, double) { keys.push_back(std::to_string(index)); });
  std::sort(keys.begin(), keys.end());
  static constexpr float kPlaces[] = {0.88f, 0.61f, 0.39f, 0.15f, 0.0f, 0.0f};
  const engine::Size size = holder->getContentSize();
  for (size_t i = 0; i < keys.size() && i < std::size(kPlaces); ++i) {
    const int key = std::stoi(keys[i]);
    // has() tells an absent attribute from one whose value is 0: the first becomes a new
    // attribute, the second keeps its 0 as an ordinary earlier value.
    AttrChange change{key, before.has(key) ? std::optional<double>(before.get(key)) : std::nullopt, after.get(key)};
    auto row = createOneChangeAttrNode(ctx, change, static_cast<int>(i) + 1);
    // A row that cannot be created leaves its place empty; the rows after it do not move up, since
    // the place depends on i.
    if (!row) continue;
    // With a holder 200 high the first row sits at 176 and the third at 78.
    row->setPosition(0, size.height * kPlaces[i]);
    holder->addChild(row);
  }
}

}  // namespace game::ui::soldier_common
