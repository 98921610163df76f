/*
 * Builds and fills the on-screen parts shared by the unit pops. A skill pop is loaded with its
 * close layer, its parameters are read from the control's model, and each side is then filled from
 * a skill row and its open rows adjusted. Layout members are looked up by name and skipped when
 * absent, so layouts may lack some of them. Touch handlers outlive the call that registers them
 * and therefore hold weak references.
 */
#include "game/previews/preview_screen_support.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/formation/formation_screen_support.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/rich_label.h"

namespace game::previews {

namespace loose = engine::loose;

namespace {

constexpr engine::Color3B kStoryColour{204, 247, 252};
constexpr engine::Color3B kLockedGrey{125, 125, 125};
constexpr engine::Size kStoryBox{308, 67.5f};
constexpr float kStoryFont = 18;

std::string text(const json& v) { return loose::idText(v).value_or(""); }

void setLabel(host::LayoutNode& layout, const std::string& name, const std::string& value) {
  if (auto l = layout.getLabelTTF(name)) l->setString(value);
}

}  // namespace

// Both the view and the layout must already be owned by shared pointers: shared_from_this throws
// for an unowned layout, and an unowned view would leave a weak reference that never locks.
std::shared_ptr<engine::Layer> installCloseLayer(viewBase& view, host::LayoutNode& layout, std::string_view layerName,
                                                 std::string_view panelName, const std::string& message) {
  auto layer = layout.getLayer(layerName);
  if (!layer) {
    // The fallback layer takes the layout's content size, so that the whole layout area is
    // covered.
    layer = engine::Layer::create();
    layer->setContentSize(layout.getContentSize());
    layout.addChild(layer);
  }
  // The layer belongs to the layout and the layout to the pop; strong captures here would form a
  // cycle that keeps the closed pop alive.
  std::weak_ptr<viewBase> weak = view.weak_from_this();
  std::weak_ptr<host::LayoutNode> weakLayout = std::static_pointer_cast<host::LayoutNode>(layout.shared_from_this());
  const std::string panel(panelName);
  layer->registerScriptTouchHandler(guarded("unit pop close", [weak, weakLayout, panel, message](engine::TouchEvent e, float x, float y) {
                                      if (e != engine::TouchEvent::Began) return true;
                                      // Only the beginning of a touch decides anything; later
                                      // phases are just acknowledged.
                                      auto self = weak.lock();
                                      auto layout = weakLayout.lock();
                                      // With the view or layout gone there is nothing to close, so
                                      // the touch is not claimed.
                                      if (!self || !layout) return false;
                                      // An empty panel name skips this test, and then a touch
                                      // anywhere goes on to the closing step.
                                      if (!panel.empty() && formation::nodeHolds(layout->getMember(panel), {x, y})) return true;
                                      if (!message.empty()) {
                                        self->updateMsg(message);
                                      } else if (ControlPtr c = self->control()) {
                                        c->closeView();
                                      }
                                      return true;
                                    }),
                                    false, kCloseTouchPriority, true);
  layer->setTouchEnabled(true);
  return layer;
}

// A null row, as skillRowOf returns when nothing is found, leaves the side as laid out. Missing
// fields of a real row are still written, for example "0%" for an absent rate.
void fillSkillSide(AppContext& ctx, host::LayoutNode& layout, const std::string& suffix, const json& row, bool storyBelowName) {
  if (!row.is_object()) return;
  const std::string frame = text(loose::field(row, "skill_icon"));
  if (auto icon = layout.getSprite("skill_icon_sprite" + suffix); icon && !frame.empty()) {
    // The frame is only looked up, not loaded, so a sheet that is not cached yet leaves the
    // layout's icon in place.
    if (auto f = ctx.engine.frames.spriteFrameByName(frame)) icon->setDisplayFrame(f);
  }
  setLabel(layout, "skill_name_label" + suffix, text(loose::field(row, "skill_name")));
  setLabel(layout, "trigger_rate_label" + suffix, loose::numberText(loose::toNumber(loose::field(row, "rate")).value_or(0)) + "%");
  setLabel(layout, "cold_time_label" + suffix, loose::numberText(loose::toNumber(loose::field(row, "cd")).value_or(0)) + "回合");
  engine::NodePtr holder = layout.getMember(storyBelowName ? "skill_name_label" + suffix : "skill_text_label" + suffix);
  if (!holder || !ctx.game_util) return;
  // The story is a child of the holder, so filling the same side again would stack a second text
  // over the first without this. It removes other children of the holder too.
  holder->removeAllChildren();
  RichLabelParams p;
  p.text = text(loose::field(row, "skill_story"));
  p.fontSize = kStoryFont;
  p.color = kStoryColour;
  p.dimensions = kStoryBox;
  p.textAlignment = engine::TextHAlignment::Left;
  p.verticalTextAlignment = engine::TextVAlignment::Top;
  auto story = ctx.game_util->createRichLabelTTF(p);
  if (!story) return;
  // Anchored at its top left corner, the story hangs downward from the position set below: y 0 is
  // the lower edge of the name label, and the holder's height is the upper edge of the text label.
  story->setAnchorPoint({0, 1});
  // Below the name from its left edge, or at the top left of the text label's place.
  story->setPosition(0, storyBelowName ? 0 : holder->getContentSize().height);
  holder->addChild(story);
}

// Hidden switches off all three nodes. Locked writes the texts in both kinds of pop, but only the
// double pop also gets the grey colour and is made visible; a single pop keeps the layout's colour
// and visibility.
void applyOpenRows(host::LayoutNode& layout, const std::string& suffix, OpenRows rows, const json& skillRow, bool doublePop) {
  if (rows == OpenRows::AsLaidOut) return;
  auto typeLabel = layout.getLabelTTF("open_type_label" + suffix);
  auto openLabel = layout.getLabelTTF("open_label" + suffix);
  engine::NodePtr caption = layout.getMember("open_condition_label" + suffix);
  if (rows == OpenRows::Hidden) {
    for (const engine::NodePtr& n : {engine::NodePtr(typeLabel), engine::NodePtr(openLabel), caption}) {
      if (n) n->setVisible(false);
    }
    return;
  }
  if (typeLabel) typeLabel->setString("未开启");
  if (openLabel) {
    openLabel->setString(text(loose::field(skillRow, "open_condition")));
    if (doublePop) openLabel->setColor(kLockedGrey);
  }
  if (doublePop) {
    for (const engine::NodePtr& n : {engine::NodePtr(typeLabel), engine::NodePtr(openLabel), caption}) {
      if (n) n->setVisible(true);
    }
  }
}

// Gives null and adds nothing to the view when the layout cannot be created. With no panel name
// and no message, any touch that begins on the layer closes the pop through its control.
std::shared_ptr<host::LayoutNode> loadSkillPop(popBase& view, const std::string& file) {
  auto layout = host::LayoutNode::create(file);
  if (!layout) return nullptr;
  view.m_rootView->addChild(layout);
  view.consumeTouch(false);
  installCloseLayer(view, *layout, "m_root_layer", "");
  return layout;
}

namespace {
// The pointer is borrowed from the model, so use it at once and do not store it. It is null while
// the view has no control, model or parameters.
const ScreenParams* paramsOf(const viewBase& view) {
  ControlPtr c = view.control();
  return c && c->m_model ? c->m_model->m_params.get() : nullptr;
}
}  // namespace

json skillRowOf(const viewBase& view, const char* param) {
  const ScreenParams* p = paramsOf(view);
  auto table = view.ctx().config.getConfigTable("skill_detail");
  const std::string id = p ? text(p->get(param)) : "";
  // nullptr converts to a null json, the same answer as for an id that is not in the table.
  if (!table || id.empty()) return nullptr;
  const json* row = loose::find(*table, id);
  // Returns a copy of the row, so the caller does not depend on the config table afterwards.
  return row ? *row : json();
}

int openTypeOf(const viewBase& view) {
  const ScreenParams* p = paramsOf(view);
  const auto v = p ? loose::toNumber(p->get("skill_open_type")) : std::nullopt;
  // -1 matches no case of skillOpenRows, so a pop opened without the parameter shows its rows as
  // laid out.
  return v ? loose::wholeInt(*v) : -1;
}

void rebuildKindFigure(AppContext& ctx, const engine::NodePtr& holder, const json& detailRow, int tag) {
  if (!holder) return;
  // Removing comes before the checks, so a row without an animation clears the old figure instead
  // of leaving the previous card's on show.
  holder->removeChildByTag(tag);
  const auto [name, atlas] = previewAnimNames(detailRow);
  if (name.empty() || atlas.empty() || !ctx.game_util) return;
  auto anim = ctx.game_util->createSortNode(name + ".swf.sam", 0, atlas);
  if (!anim) return;
  // The handler restarts the section on the node it is given and captures nothing, so the
  // animation does not hold a reference to itself.
  anim->registerScriptTapHandler([](host::qxAnimNode& n, int, const std::string&) { n.playSection("daiji"); });
  anim->setRhythm(1);
  // The anchor at the middle of the lower edge makes the figure stand on the holder's bottom line
  // and grow upward when scaled.
  anim->setAnchorPoint({0.5f, 0.0f});
  anim->setScale(1.5f);
  anim->setPosition(holder->getContentSize().width / 2, 0);
  holder->addChild(anim, 0, tag);
  anim->playSection("daiji");
}

}  // namespace game::previews
