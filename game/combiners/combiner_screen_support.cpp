/*
 * Gives the combiner screens their shared building blocks: layouts whose buttons report to the
 * view, config and record lookups, looping figures and label setters. Lookups go through the
 * context and fall back to an empty object, null, 0 or empty text, so callers can read a result
 * without testing each step. The setters likewise return quietly when the layout, node or toolkit
 * is null.
 */
#include "game/combiners/combiner_screen_support.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"

namespace game::combiners {

std::shared_ptr<host::LayoutNode> loadLayout(viewBase& view, std::string_view file, const std::string& callbackName) {
  auto layout = host::LayoutNode::create(file);
  if (!layout) return nullptr;
  // Held weakly because a view may own this layout, as SubView does through m_layout, and a strong
  // capture would then keep both alive. A tap after the view is gone does nothing.
  std::weak_ptr<viewBase> weak = view.weak_from_this();
  layout->bindCallback(callbackName, guarded("combiner button", [weak](host::ControlButton& sender) {
                         if (auto self = weak.lock()) self->updateMsg(sender.getTag());
                       }));
  return layout;
}

const json& table(AppContext& ctx, std::string_view name) {
  // Static, so the returned reference outlives the call.
  static const json kEmpty = json::object();
  TablePtr t = ctx.config.getConfigTable(name);
  return t && t->is_object() ? *t : kEmpty;
}

const json& combinerRow(AppContext& ctx, const std::string& id) {
  static const json kEmpty = json::object();
  const json& t = table(ctx, "combiner");
  auto it = t.find(id);
  // A row that is present but not an object counts as missing, so callers can look up fields on
  // the result.
  return it == t.end() || !it->is_object() ? kEmpty : *it;
}

const json* combinerRecord(AppContext& ctx, const std::string& id) {
  return ctx.game_data && !id.empty() ? ctx.game_data->getCombinersDataById(id).first : nullptr;
}

double playerMoney(AppContext& ctx) {
  if (!ctx.game_data) return 0;
  return engine::loose::toNumber(ctx.game_data->getUserStatusDataByKey("money")).value_or(0);
}

std::string paramText(const ScreenParamsPtr& params, std::string_view key) {
  return params ? engine::loose::idText(params->get(key)).value_or("") : "";
}

std::shared_ptr<host::SortNode> makeFigure(AppContext& ctx, const std::string& animation, const std::string& section) {
  // The name is checked before it is joined into the two file names below.
  if (animation.empty() || !ctx.game_util || !GameUtilAnim::isSafeResourceName(animation)) return nullptr;
  auto figure = ctx.game_util->createSortNode(animation + ".swf.sam", 0, animation + ".plist");
  if (!figure) return nullptr;
  // The section is captured by value, since the handler runs long after the argument is gone. The
  // node arrives as a parameter, so the figure never holds a reference to itself.
  figure->registerScriptTapHandler([section](host::qxAnimNode& n, int, const std::string&) { n.playSection(section); });
  figure->playSection(section);
  return figure;
}

void placeAtBottom(const engine::NodePtr& holder, const engine::NodePtr& node) {
  if (!holder || !node) return;
  node->setAnchorPoint({0.5f, 0});
  // A holder 200 wide puts the node at x 100, y 0.
  node->setPosition({holder->getContentSize().width / 2, 0});
  holder->addChild(node);
}

void setText(const std::shared_ptr<host::LayoutNode>& layout, std::string_view member, const std::string& text) {
  if (!layout) return;
  if (auto l = layout->getLabelTTF(member)) l->setString(text);
}

void setTextColour(const std::shared_ptr<host::LayoutNode>& layout, std::string_view member, engine::Color3B colour) {
  if (!layout) return;
  if (auto l = layout->getLabelTTF(member)) l->setColor(colour);
}

void setFrame(AppContext& ctx, const engine::NodePtr& sprite, const std::string& frame) {
  if (sprite && ctx.game_util) ctx.game_util->setSpriteDisplayFrameBySpriteName(sprite.get(), frame);
}

void setButtonOn(AppContext& ctx, const std::shared_ptr<host::ControlButton>& button, bool on) {
  if (button && ctx.game_util) ctx.game_util->setCCControlButtonEnabled(button, on);
}

// Leaves m_layout null; until it is set, setText and setTextColour on it do nothing.
engine::NodePtr SubView::create() {
  engine::NodePtr root = popBase::create();
  consumeTouch(false);
  return root;
}

}  // namespace game::combiners
