// A push button with four states (normal, highlighted, selected, disabled). Each state may have
// its own title text, title colour, title font (TrueType name and size, or a bitmap font file)
// and nine-patch background; a state without its own value shows the normal state's.
//
// - State: disabled when not enabled; else highlighted while pressed; else selected when the
//   selected flag is on; else normal.
// - Size: with no preferred size the background wraps the title with margins; with one, every
//   background takes that size. The button's content size covers both; its anchor is its centre.
// - Touch: a touch that begins inside the button (visible, enabled, and inside the view of every
//   scroll view holding it, which hides what is scrolled out) is claimed and swallowed at the
//   button's touch priority. While the finger is inside the button it is highlighted (and
//   zoomed to 1.1 when zoom on touch down is on); lifting the finger inside calls the
//   touch-up-inside handler with the button (its tag tells buttons apart).
// - Grey look: setGrey(true) draws the button and its children in grey, whatever the state.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/node.h"
#include "engine/render/scale9_sprite.h"
#include "host/ui/touch_target.h"

namespace host {

enum class ControlState { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 3 };

class ControlButton : public engine::Node {
 public:
  static constexpr float kMarginH = 8.0f;
  static constexpr float kMarginV = 2.0f;
  static constexpr float kZoomScale = 1.1f;
  static constexpr float kZoomDuration = 0.05f;
  static constexpr int kZoomActionTag = 0xC0B7;

  using Handler = std::function<void(ControlButton& sender)>;

  static std::shared_ptr<ControlButton> create();
  // A button titled in a TrueType font.
  static std::shared_ptr<ControlButton> create(const std::string& title, const std::string& fontName,
                                               float fontSize);
  // A button with a TrueType title over a background (the normal state's).
  static std::shared_ptr<ControlButton> create(const std::string& title, const std::string& fontName,
                                               float fontSize, engine::Scale9SpritePtr background);
  // A button with only a background.
  static std::shared_ptr<ControlButton> create(engine::Scale9SpritePtr background);

  ControlButton();

  // ---- Per state ----
  void setTitleForState(const std::string& title, ControlState state);
  // The state's own title, else the normal state's.
  std::string getTitleForState(ControlState state) const;
  void setTitleColorForState(engine::Color3B color, ControlState state);
  engine::Color3B getTitleColorForState(ControlState state) const;
  void setTitleTTFForState(const std::string& fontName, ControlState state);
  std::string getTitleTTFForState(ControlState state) const;
  void setTitleTTFSizeForState(float size, ControlState state);
  float getTitleTTFSizeForState(ControlState state) const;
  // A bitmap font for the state's title (replaces its TrueType font).
  void setTitleBMFontForState(const std::string& fntFile, ControlState state);
  std::string getTitleBMFontForState(ControlState state) const;
  void setBackgroundSpriteForState(engine::Scale9SpritePtr sprite, ControlState state);
  // A nine-patch of a sprite frame.
  void setBackgroundSpriteFrameForState(engine::SpriteFramePtr frame, ControlState state);
  engine::Scale9SpritePtr getBackgroundSpriteForState(ControlState state) const;

  // The label and background shown now.
  const engine::NodePtr& getTitleLabel() const { return titleLabel_; }
  const engine::Scale9SpritePtr& getBackgroundSprite() const { return shownBackground_; }
  // The title text shown now.
  std::string getCurrentTitle() const { return getTitleForState(getState()); }

  // ---- Flags ----
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  void setHighlighted(bool highlighted);
  bool isHighlighted() const { return highlighted_; }
  ControlState getState() const;

  // (0, 0) lets the background wrap the title.
  void setPreferredSize(engine::Size size);
  engine::Size getPreferredSize() const { return preferredSize_; }
  void setZoomOnTouchDown(bool on) { zoomOnTouchDown_ = on; }
  bool getZoomOnTouchDown() const { return zoomOnTouchDown_; }

  void setTouchPriority(int priority);
  int getTouchPriority() const { return touchPriority_; }
  void setDefaultTouchPriority(int priority) { setTouchPriority(priority); }
  // A covering button is served before every handler drawn beneath it, whatever their
  // priorities, and a touch it takes reaches none of them (engine/core/touch.h, covers).
  void setCoversBeneath(bool covers) { touch_.setCovers(covers); }
  void setTouchEnabled(bool on) { touchEnabled_ = on; }
  bool isTouchEnabled() const { return touchEnabled_; }

  // Touch up inside: a press released inside the button.
  void setTouchUpInsideHandler(Handler handler) { upInside_ = std::move(handler); }

  // Whether a world point lies inside the button's bounds.
  bool isTouchInside(engine::Vec2 world) const;

  void onEnter() override;
  void onExit() override;

  // Touch entry points (the dispatcher calls them). Points are in world space.
  bool touchBegan(engine::Vec2 world);
  void touchMoved(engine::Vec2 world);
  void touchEnded(engine::Vec2 world);
  void touchCancelled(engine::Vec2 world);

 private:
  struct StateLook {
    std::optional<std::string> title;
    std::optional<engine::Color3B> color;
    std::optional<std::string> ttfName;
    std::optional<float> ttfSize;
    std::optional<std::string> bmFont;
    engine::Scale9SpritePtr background;
  };
  StateLook& look(ControlState s) { return looks_[static_cast<size_t>(s)]; }
  const StateLook& look(ControlState s) const { return looks_[static_cast<size_t>(s)]; }
  template <typename T>
  T pick(ControlState s, std::optional<T> StateLook::*field, T fallback) const;
  void needsLayout();
  void applyZoom();

  std::array<StateLook, 4> looks_;
  engine::NodePtr titleLabel_;
  bool titleIsBMFont_ = false;
  std::string titleFont_;  // the font (name or .fnt) the current label was made with
  float titleSize_ = 0;
  engine::Scale9SpritePtr shownBackground_;
  engine::Size preferredSize_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool zoomOnTouchDown_ = true;
  bool touchEnabled_ = true;
  bool pushed_ = false;
  int touchPriority_ = 0;
  TouchTarget touch_;
  Handler upInside_;
};

}  // namespace host
