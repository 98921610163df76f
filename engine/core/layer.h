// Layers: full-screen containers placed by their origin, optionally taking touches, and the
// flat colour layer.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/node.h"
#include "engine/core/touch.h"

namespace engine {

// A container spanning the design size by default, placed by its origin (its anchor only
// pivots scale and rotation). With touch enabled it holds a targeted handler in the director's
// dispatcher while it runs, tied to its own presence and visibility.
class Layer : public Node {
 public:
  // The game's handler form: (event, x, y) in design space; the result of Began claims.
  using ScriptTouchHandler = std::function<bool(TouchEvent, float x, float y)>;

  static std::shared_ptr<Layer> create() { return std::make_shared<Layer>(); }
  Layer();
  ~Layer() override;

  // Sets the handler with its priority and swallowing (multi-touch is not supported: the
  // handler gets the single-touch events). Takes effect at once when touch is enabled.
  void registerScriptTouchHandler(ScriptTouchHandler handler, bool multiTouches = false,
                                  int priority = 0, bool swallows = false);
  void unregisterScriptTouchHandler();
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setTouchPriority(int priority);
  int getTouchPriority() const { return priority_; }
  void setSwallowsTouches(bool swallows);
  bool isSwallowsTouches() const { return swallows_; }
  // A covering layer (a pop-up's own layer, a touch lock) is served before every handler drawn
  // beneath it, whatever their priorities (the dispatcher's covers).
  void setCoversBeneath(bool covers);
  bool isCoversBeneath() const { return covers_; }

  // The layer's touch callback; the default passes the event to the script handler (no
  // handler: the touch is not claimed).
  virtual bool onTouch(TouchEvent event, const Touch& touch);

  void onEnter() override;
  void onExit() override;

 private:
  void registerTouch();
  void unregisterTouch();

  ScriptTouchHandler script_;
  TouchDispatcher* dispatcher_ = nullptr;
  TouchHandlerId handlerId_ = 0;
  int priority_ = 0;
  bool swallows_ = true;
  bool covers_ = false;
  bool touchEnabled_ = false;
};

// A layer filled with one colour (its colour and opacity are the node's).
class LayerColor : public Layer {
 public:
  // The design size.
  static std::shared_ptr<LayerColor> create(Color4B color = {0, 0, 0, 0});
  static std::shared_ptr<LayerColor> create(Color4B color, float width, float height);
  LayerColor(Color4B color, Size size);

  void draw(Renderer& renderer, const DrawState& state) override;
};

}  // namespace engine
