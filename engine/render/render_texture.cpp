/*
 * Redirects a renderer's output into a texture, shows that texture through a child sprite and
 * saves surfaces as PNG. Drawing is a bracket: beginWithClear pushes the target and end pops it,
 * with renderNode and clear wrapping the pair. The capture functions build on renderNode.
 */
#include "engine/render/render_texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/null_renderer.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, PixelFormat format)
    : texture_(std::make_shared<Texture>(width, height, format)) {
  setContentSize({float(width), float(height)});
  sprite_ = Sprite::createWithTexture(texture_);
  addChild(sprite_);
}

RenderTexturePtr RenderTexture::create(int width, int height, PixelFormat format) {
  return std::make_shared<RenderTexture>(width, height, format);
}

void RenderTexture::begin(Renderer& renderer) { beginWithClear(renderer, {0, 0, 0, 0}); }

void RenderTexture::beginWithClear(Renderer& renderer, Color4B clear) {
  // A second begin closes the open pass first, keeping pushes and pops paired.
  if (active_) end();
  // Held without ownership, so the renderer must outlive the pass.
  active_ = &renderer;
  if (!renderer.drawsPixels()) {
    // Nothing will be drawn, but the texture still takes the clear colour.
    SDL_Surface* s = texture_->surface();
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, clear.r, clear.g, clear.b, clear.a));
    texture_->markDirty();
  }
  renderer.pushRenderTarget(*texture_, clear);
}

void RenderTexture::end() {
  if (!active_) return;
  active_->popRenderTarget();
  active_ = nullptr;
}

void RenderTexture::renderNode(Renderer& renderer, Node& node, Color4B clear) {
  beginWithClear(renderer, clear);
  // A fresh DrawState keeps out whatever the node would inherit from its parents.
  node.visit(renderer, DrawState{});
  end();
}

void RenderTexture::clear(Renderer& renderer, Color4B color) {
  beginWithClear(renderer, color);
  end();
}

bool RenderTexture::saveToFile(const std::string& path) const {
  return saveSurfacePng(texture_->surface(), path);
}

RenderTexturePtr captureNode(Renderer& renderer, Node& scene, PixelFormat format) {
  Size d = renderer.designSize();
  // Adding 0.5 rounds to the nearest pixel: 639.6 gives 640, where a bare cast gives 639.
  auto rt = RenderTexture::create(int(d.width + 0.5f), int(d.height + 0.5f), format);
  rt->renderNode(renderer, scene, {0, 0, 0, 255});
  return rt;
}

RenderTexturePtr screenshotRunningScene(Director& director, PixelFormat format) {
  Scene* scene = director.getRunningScene();
  if (!scene) return nullptr;
  if (Renderer* r = director.getRenderer()) return captureNode(*r, *scene, format);
  // The scene is still visited, but the result is just the opaque black clear colour. The local
  // renderer can go afterwards because renderNode has ended the pass.
  NullRenderer none;
  none.setDesignSize(director.winSize());
  return captureNode(none, *scene, format);
}

bool saveSurfacePng(SDL_Surface* surface, const std::string& path) {
  if (!surface) return false;
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  // The error code overload reports failure without throwing; a folder that could not be made
  // shows up as a failed save below.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  return IMG_SavePNG(surface, path.c_str()) == 0;
}

}  // namespace engine
