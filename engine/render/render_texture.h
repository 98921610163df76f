// Render textures: a texture that nodes are drawn into, shown by a sprite child centred on the
// render texture's position. Inside begin()/end() (or renderNode) design point (x, y) lands on
// texture pixel (x, height - y): a node visited there is placed by its own position as if its
// parent sat at the texture's bottom-left corner.
#pragma once
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/render/sprite.h"

namespace engine {

class RenderTexture;
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

class RenderTexture : public Node {
 public:
  // Width and height in design units (= texture pixels). The format is recorded on the texture.
  static RenderTexturePtr create(int width, int height,
                                 PixelFormat format = PixelFormat::RGBA8888);
  RenderTexture(int width, int height, PixelFormat format);

  // Starts drawing into the texture on `renderer`, clearing it to transparent (or `clear`).
  void begin(Renderer& renderer);
  void beginWithClear(Renderer& renderer, Color4B clear);
  // Ends drawing; the texture (and so the sprite) then shows what was drawn.
  void end();
  // begin, node.visit from the texture's origin, end.
  void renderNode(Renderer& renderer, Node& node, Color4B clear = {0, 0, 0, 0});
  // Clears the texture to a colour.
  void clear(Renderer& renderer, Color4B color);

  const SpritePtr& getSprite() const { return sprite_; }
  const TexturePtr& getTexture() const { return texture_; }
  // Writes the texture as PNG; false when it cannot be written.
  bool saveToFile(const std::string& path) const;

 private:
  TexturePtr texture_;
  SpritePtr sprite_;
  Renderer* active_ = nullptr;
};

// The screenshot of a scene: a render texture of the renderer's design size into which `scene`
// has been drawn once.
RenderTexturePtr captureNode(Renderer& renderer, Node& scene,
                             PixelFormat format = PixelFormat::RGBA8888);

class Director;
// The screenshot of the director's running scene through its renderer (null when no scene is
// running; a director without a renderer gives a blank texture of the design size).
RenderTexturePtr screenshotRunningScene(Director& director,
                                        PixelFormat format = PixelFormat::RGB565);

// Writes a surface as PNG, creating missing folders; false on failure.
bool saveSurfacePng(struct SDL_Surface* surface, const std::string& path);

}  // namespace engine
