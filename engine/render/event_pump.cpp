/*
 * Drains SDL's event queue each time the director calls the installed hook and turns the events
 * into touches, a stop request or text-input callbacks. Pointer positions go through one
 * conversion to design space, whose branch depends on the kind of renderer given at construction.
 * The held-button flag ties mouse moves and releases to an accepted press.
 */
#include "engine/render/event_pump.h"

#include "engine/core/director.h"
#include "engine/render/sdl_renderer.h"

namespace engine {

// window_ is the same renderer seen through dynamic_cast: null when there is no renderer or it is
// not a window renderer.
SdlEventPump::SdlEventPump(Director& director, SdlRendererBase* renderer)
    : director_(director),
      renderer_(renderer),
      window_(dynamic_cast<SdlWindowRenderer*>(renderer)) {}

void SdlEventPump::install() {
  director_.setEventPump([this] { pump(); });
}

void SdlEventPump::pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

Vec2 SdlEventPump::toDesign(float x, float y) const {
  if (window_) return window_->windowToDesign(int(x), int(y));
  if (renderer_) return renderer_->pixelToDesign({x, y});
  return {x, director_.winSize().height - y};
}

// SDL gives finger positions as fractions of the window, so they are first scaled to the units
// toDesign() takes: 0.5 on a window 800 wide becomes 400.
Vec2 SdlEventPump::fingerToDesign(float nx, float ny) const {
  if (window_) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_->window(), &w, &h);
    return toDesign(nx * float(w), ny * float(h));
  }
  Size out = renderer_ ? renderer_->outputSize() : director_.winSize();
  return toDesign(nx * out.width, ny * out.height);
}

void SdlEventPump::handle(const SDL_Event& e) {
  TouchDispatcher& touches = director_.getTouchDispatcher();
  switch (e.type) {
    case SDL_QUIT:
      director_.stop();
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also makes mouse events out of touches; skipping those keeps one finger from arriving
      // twice, as touch 0 and as its own id.
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
        mouseDown_ = true;
        touches.touchBegan(0, toDesign(float(e.button.x), float(e.button.y)));
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
        touches.touchMoved(0, toDesign(float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (mouseDown_ && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
        mouseDown_ = false;
        touches.touchEnded(0, toDesign(float(e.button.x), float(e.button.y)));
      }
      break;
    case SDL_FINGERDOWN:
      // The mask makes the 64-bit id fit an int. Move and end must use the same formula to match
      // this touch.
      touches.touchBegan(int(e.tfinger.fingerId & 0x3fffffff) + 1,
                         fingerToDesign(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      touches.touchMoved(int(e.tfinger.fingerId & 0x3fffffff) + 1,
                         fingerToDesign(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      touches.touchEnded(int(e.tfinger.fingerId & 0x3fffffff) + 1,
                         fingerToDesign(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_TEXTINPUT:
      if (textListener_) {
        TextInputEvent t;
        t.kind = TextInputEvent::Kind::Text;
        t.text = e.text.text;
        textListener_(t);
      }
      break;
    case SDL_KEYDOWN:
      if (textListener_) {
        TextInputEvent t;
        t.kind = TextInputEvent::Kind::Key;
        t.keycode = e.key.keysym.sym;
        textListener_(t);
      }
      break;
    default:
      break;
  }
}

void SdlEventPump::setTextInputListener(TextListener listener) {
  // Swapping one listener for another leaves SDL text input running; only a change between none
  // and some toggles it.
  bool had = bool(textListener_);
  textListener_ = std::move(listener);
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (textListener_ && !had) SDL_StartTextInput();
    if (!textListener_ && had) SDL_StopTextInput();
  }
}

}  // namespace engine
