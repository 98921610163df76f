// Internal: the token an SDL backend shares with the textures it uploaded. Textures hold it
// weakly; the backend drops it before destroying its SDL_Renderer (which frees every texture
// made on it), so a texture never frees a backend copy twice.
#pragma once
#include <SDL.h>

#include <functional>

namespace engine::detail {

struct SdlContext {
  SDL_Renderer* renderer = nullptr;
  // Called before a texture destroys one of its copies on this renderer (the renderer draws
  // what it batched with it first).
  std::function<void(SDL_Texture*)> beforeDestroy;
};

}  // namespace engine::detail
