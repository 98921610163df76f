// The SDL event pump of window and offscreen runs: polls SDL's events and turns them into what
// the engine understands. The left mouse button and fingers become touches in design space on
// the director's touch dispatcher (mouse: touch id 0; finger: its SDL id + 1), SDL_QUIT stops
// the director, and text input and key presses go to the registered text-input listener (the
// edit box that has the focus).
#pragma once
#include <SDL.h>

#include <functional>
#include <string>

#include "engine/core/math.h"

namespace engine {

class Director;
class SdlRendererBase;
class SdlWindowRenderer;

struct TextInputEvent {
  enum class Kind { Text, Key };
  Kind kind = Kind::Text;
  std::string text;  // UTF-8, for Text
  int keycode = 0;   // SDL_Keycode, for Key (SDLK_BACKSPACE, SDLK_RETURN, ...)
};

class SdlEventPump {
 public:
  using TextListener = std::function<void(const TextInputEvent&)>;

  // `renderer` maps event coordinates to design space (window coordinates for a window
  // renderer, output pixels otherwise); null maps 1:1 with y flipped over the design height.
  SdlEventPump(Director& director, SdlRendererBase* renderer);

  // Handles every pending SDL event.
  void pump();
  // Handles one event.
  void handle(const SDL_Event& event);

  // One listener at a time; an empty function removes it. Registering starts SDL text input,
  // removing stops it.
  void setTextInputListener(TextListener listener);
  bool hasTextInputListener() const { return bool(textListener_); }

  // Installs pump() as the director's event pump. The pump must outlive the director's loop.
  void install();

 private:
  Vec2 toDesign(float x, float y) const;
  Vec2 fingerToDesign(float nx, float ny) const;

  Director& director_;
  SdlRendererBase* renderer_;
  SdlWindowRenderer* window_;
  TextListener textListener_;
  bool mouseDown_ = false;
};

}  // namespace engine
