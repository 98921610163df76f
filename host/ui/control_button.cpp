/*
 * Keeps a button's title, background and size in step with its state and turns a press and release
 * into one call of the handler. Setters store into the look of one state and call needsLayout(),
 * which works out what to show from getState() and the stored looks. The touch handlers change
 * pushed_ and go through setHighlighted(), which starts the zoom and lays out again. Touches are
 * registered from onEnter() to onExit().
 */
#include "host/ui/control_button.h"

#include <algorithm>

#include "engine/core/actions.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "host/ui/scroll_view.h"

namespace host {
namespace {

constexpr const char* kDefaultFont = "Helvetica";
constexpr float kDefaultFontSize = 12;

}  // namespace

std::shared_ptr<ControlButton> ControlButton::create() {
  auto b = std::make_shared<ControlButton>();
  b->needsLayout();
  return b;
}

std::shared_ptr<ControlButton> ControlButton::create(const std::string& title, const std::string& fontName,
                                                     float fontSize) {
  return create(title, fontName, fontSize, nullptr);
}

std::shared_ptr<ControlButton> ControlButton::create(const std::string& title, const std::string& fontName,
                                                     float fontSize, engine::Scale9SpritePtr background) {
  auto b = std::make_shared<ControlButton>();
  // The look is filled directly rather than through the setters, so the layout runs once instead
  // of once for each field.
  b->look(ControlState::Normal).title = title;
  b->look(ControlState::Normal).ttfName = fontName;
  b->look(ControlState::Normal).ttfSize = fontSize;
  b->look(ControlState::Normal).background = std::move(background);
  b->needsLayout();
  return b;
}

std::shared_ptr<ControlButton> ControlButton::create(engine::Scale9SpritePtr background) {
  auto b = std::make_shared<ControlButton>();
  b->look(ControlState::Normal).background = std::move(background);
  b->needsLayout();
  return b;
}

ControlButton::ControlButton() {
  ignoreAnchorPointForPosition(false);
  setAnchorPoint({0.5f, 0.5f});
}

template <typename T>
T ControlButton::pick(ControlState s, std::optional<T> StateLook::*field, T fallback) const {
  // Each field falls back by itself: the state's own value, then the normal state's, then the
  // fallback. With size 20 set for Normal only, Highlighted reads 20; with none set, it reads 12.
  // A state can thus override its colour and still inherit the title.
  if (const auto& v = look(s).*field) return *v;
  if (const auto& v = look(ControlState::Normal).*field) return *v;
  return fallback;
}

// ---- Per-state looks ------------------------------------------------------------------------

void ControlButton::setTitleForState(const std::string& title, ControlState state) {
  look(state).title = title;
  needsLayout();
}

std::string ControlButton::getTitleForState(ControlState state) const {
  return pick<std::string>(state, &StateLook::title, "");
}

void ControlButton::setTitleColorForState(engine::Color3B color, ControlState state) {
  look(state).color = color;
  needsLayout();
}

engine::Color3B ControlButton::getTitleColorForState(ControlState state) const {
  return pick<engine::Color3B>(state, &StateLook::color, engine::colors::white);
}

void ControlButton::setTitleTTFForState(const std::string& fontName, ControlState state) {
  look(state).ttfName = fontName;
  // The bitmap font is looked up first, so one left here would hide the TrueType font just set.
  look(state).bmFont.reset();
  needsLayout();
}

std::string ControlButton::getTitleTTFForState(ControlState state) const {
  return pick<std::string>(state, &StateLook::ttfName, kDefaultFont);
}

void ControlButton::setTitleTTFSizeForState(float size, ControlState state) {
  look(state).ttfSize = size;
  needsLayout();
}

float ControlButton::getTitleTTFSizeForState(ControlState state) const {
  return pick<float>(state, &StateLook::ttfSize, kDefaultFontSize);
}

void ControlButton::setTitleBMFontForState(const std::string& fntFile, ControlState state) {
  look(state).bmFont = fntFile;
  needsLayout();
}

std::string ControlButton::getTitleBMFontForState(ControlState state) const {
  // A state with its own TrueType font does not take the normal state's bitmap font.
  if (look(state).bmFont) return *look(state).bmFont;
  // The empty name sends needsLayout() into its TrueType branch.
  if (look(state).ttfName && state != ControlState::Normal) return "";
  return look(ControlState::Normal).bmFont.value_or("");
}

void ControlButton::setBackgroundSpriteForState(engine::Scale9SpritePtr sprite, ControlState state) {
  auto& slot = look(state).background;
  // The replaced sprite leaves the tree while the slot still knows it. Setting the same sprite
  // again must not remove it.
  if (slot && slot != sprite && slot->getParent() == this) removeChild(slot, true);
  slot = std::move(sprite);
  needsLayout();
}

void ControlButton::setBackgroundSpriteFrameForState(engine::SpriteFramePtr frame, ControlState state) {
  setBackgroundSpriteForState(frame ? engine::Scale9Sprite::createWithSpriteFrame(std::move(frame)) : nullptr,
                              state);
}

engine::Scale9SpritePtr ControlButton::getBackgroundSpriteForState(ControlState state) const {
  // Null counts as unset, so a state without a background of its own shows the normal one.
  return look(state).background ? look(state).background : look(ControlState::Normal).background;
}

// ---- State ----------------------------------------------------------------------------------

ControlState ControlButton::getState() const {
  // The order is the priority: a selected button shows its highlighted look while pressed and its
  // selected look again after release, and a disabled one shows neither.
  if (!enabled_) return ControlState::Disabled;
  if (highlighted_) return ControlState::Highlighted;
  if (selected_) return ControlState::Selected;
  return ControlState::Normal;
}

void ControlButton::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!enabled_) {
    // Ends a press in progress: touchEnded() returns early without pushed_, so enabling the button
    // again before the finger lifts does not call the handler.
    pushed_ = false;
    highlighted_ = false;
    applyZoom();
  }
  needsLayout();
}

void ControlButton::setSelected(bool selected) {
  selected_ = selected;
  needsLayout();
}

void ControlButton::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  applyZoom();
  needsLayout();
}

void ControlButton::applyZoom() {
  // Stops the zoom still running, so that a quick press and release do not leave two actions
  // pulling the scale in opposite directions.
  stopActionByTag(kZoomActionTag);
  if (!zoomOnTouchDown_) return;
  // Both targets are absolute scales, so letting go leads to 1, not to a scale remembered from
  // before the press.
  float to = highlighted_ ? kZoomScale : 1.0f;
  if (getScaleX() == to && getScaleY() == to) return;
  auto zoom = engine::ScaleTo::create(kZoomDuration, to);
  zoom->setTag(kZoomActionTag);
  runAction(zoom);
}

void ControlButton::setPreferredSize(engine::Size size) {
  preferredSize_ = size;
  needsLayout();
}

// ---- Layout ---------------------------------------------------------------------------------

void ControlButton::needsLayout() {
  // Read once, so that title, font, colour and background all come from the same state.
  ControlState s = getState();

  // Title: a label of the state's font kind, remade when the kind or font changes.
  std::string bm = getTitleBMFontForState(s);
  std::string text = getTitleForState(s);
  engine::Color3B color = getTitleColorForState(s);
  if (!bm.empty()) {
    if (!titleLabel_ || !titleIsBMFont_ || titleFont_ != bm) {
      auto label = engine::LabelBMFont::create(text, bm, engine::TextHAlignment::Center);
      // The old label goes even when create gave null; titleLabel_ is then null, and the next
      // layout tries again.
      if (titleLabel_) removeChild(titleLabel_, true);
      titleLabel_ = label;
      titleIsBMFont_ = true;
      titleFont_ = bm;
      if (titleLabel_) addChild(titleLabel_, 1);
    }
    if (auto* l = dynamic_cast<engine::LabelBMFont*>(titleLabel_.get())) l->setString(text);
  } else {
    std::string font = getTitleTTFForState(s);
    float size = getTitleTTFSizeForState(s);
    // Only a missing label or a change from bitmap to TrueType makes a new one; a different font
    // or size is applied to the label in place.
    if (!titleLabel_ || titleIsBMFont_) {
      if (titleLabel_) removeChild(titleLabel_, true);
      titleLabel_ = engine::LabelTTF::create(text, font, size);
      titleIsBMFont_ = false;
      titleFont_ = font;
      titleSize_ = size;
      addChild(titleLabel_, 1);
    } else if (auto* l = dynamic_cast<engine::LabelTTF*>(titleLabel_.get())) {
      if (titleFont_ != font) l->setFontName(font);
      if (titleSize_ != size) l->setFontSize(size);
      titleFont_ = font;
      titleSize_ = size;
      l->setString(text);
    }
  }
  if (titleLabel_) {
    titleLabel_->setColor(color);
    titleLabel_->setAnchorPoint({0.5f, 0.5f});
  }

  // Background of the state; the others leave the tree.
  engine::Scale9SpritePtr bg = getBackgroundSpriteForState(s);
  // Removed without cleanup, because the sprite still belongs to a state's look and may be shown
  // again. The setter that replaces a sprite does clean up.
  if (shownBackground_ && shownBackground_ != bg && shownBackground_->getParent() == this)
    removeChild(shownBackground_, false);
  shownBackground_ = bg;
  if (bg && bg->getParent() != this) {
    // A node has one parent at a time, so a sprite held elsewhere is detached first.
    if (bg->getParent()) bg->removeFromParentAndCleanup(false);
    addChild(bg, 0);
  }

  engine::Size title = titleLabel_ ? titleLabel_->getContentSize() : engine::Size{};
  title.width *= titleLabel_ ? titleLabel_->getScaleX() : 1;
  title.height *= titleLabel_ ? titleLabel_->getScaleY() : 1;
  // Wrapping around the title needs both dimensions unset; one positive dimension is enough to use
  // preferredSize_ as it stands.
  bool wrap = preferredSize_.width <= 0 && preferredSize_.height <= 0;
  engine::Size bgSize = wrap ? engine::Size{title.width + 2 * kMarginH, title.height + 2 * kMarginV} : preferredSize_;
  for (auto& lk : looks_) {
    if (lk.background) lk.background->setPreferredSize(bgSize);
  }
  // The larger extent wins on each axis: a title of 150 x 20 on a background of 120 x 40 makes the
  // button 150 x 40, with both centred at (75, 20).
  engine::Size size{std::max(title.width, bg ? bgSize.width : 0.f), std::max(title.height, bg ? bgSize.height : 0.f)};
  // Without a background the preferred size still counts, which enlarges the area isTouchInside()
  // accepts.
  if (!bg && !wrap) size = {std::max(size.width, preferredSize_.width), std::max(size.height, preferredSize_.height)};
  setContentSize(size);
  engine::Vec2 centre{size.width / 2, size.height / 2};
  if (titleLabel_) titleLabel_->setPosition(centre);
  if (bg) {
    bg->setAnchorPoint({0.5f, 0.5f});
    bg->setPosition(centre);
  }
}

// ---- Touch ----------------------------------------------------------------------------------

bool ControlButton::isTouchInside(engine::Vec2 world) const {
  // Tested in the button's own coordinates against its unscaled content size, edges included.
  engine::Vec2 local = convertToNodeSpace(world);
  engine::Size s = getContentSize();
  return local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height;
}

namespace {

// Whether the point shows through every scroll view holding the node: a scroll view draws only
// its view rectangle (its content size), so a button scrolled outside it is hidden there.
bool insideScrollViews(const engine::Node& node, engine::Vec2 world) {
  for (const engine::Node* p = node.getParent(); p; p = p->getParent()) {
    if (!dynamic_cast<const ScrollView*>(p)) continue;
    const engine::Vec2 local = p->convertToNodeSpace(world);
    const engine::Size s = p->getContentSize();
    if (local.x < 0 || local.y < 0 || local.x > s.width || local.y > s.height) return false;
  }
  return true;
}

}  // namespace

bool ControlButton::touchBegan(engine::Vec2 world) {
  if (!touchEnabled_ || !enabled_ || !isVisibleInTree() || !isTouchInside(world) || !insideScrollViews(*this, world))
    return false;
  // Marks the touch as taken; the move, end and cancel handlers do nothing without it.
  pushed_ = true;
  setHighlighted(true);
  return true;
}

void ControlButton::touchMoved(engine::Vec2 world) {
  if (!pushed_ || !enabled_) return;
  // Sliding off drops the highlight but keeps pushed_, so sliding back restores it and a release
  // inside still counts.
  setHighlighted(isTouchInside(world));
}

void ControlButton::touchEnded(engine::Vec2 world) {
  if (!pushed_) return;
  pushed_ = false;
  // Tested before the highlight is dropped, since that lays the button out again and the normal
  // look may have another size.
  bool inside = isTouchInside(world);
  setHighlighted(false);
  if (inside && enabled_ && upInside_) {
    auto keep = shared_from_this();  // the handler may remove the button
    // Calls a copy, so the handler can replace upInside_ without destroying the function that is
    // running.
    auto fn = upInside_;
    fn(*this);
  }
}

void ControlButton::touchCancelled(engine::Vec2 world) {
  if (!pushed_) return;
  pushed_ = false;
  setHighlighted(false);
}

void ControlButton::setTouchPriority(int priority) {
  // Kept as well as passed on, because onEnter() registers with the stored value each time.
  touchPriority_ = priority;
  touch_.setPriority(priority);
}

void ControlButton::onEnter() {
  engine::Node::onEnter();
  touch_.addForwarding(std::static_pointer_cast<ControlButton>(shared_from_this()), touchPriority_,
                       true);
}

void ControlButton::onExit() {
  // Unregisters first, so no touch reaches the button while it leaves the tree.
  touch_.remove();
  if (pushed_) {
    pushed_ = false;
    // Set directly, because setHighlighted() would start a zoom action on a node that is leaving.
    highlighted_ = false;
    needsLayout();
  }
  engine::Node::onExit();
}

}  // namespace host
