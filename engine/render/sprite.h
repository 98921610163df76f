// Sprites: a textured quad showing a sprite frame (a rectangle of a texture, possibly rotated
// in its atlas and trimmed), with the node's full transform, flip, colour, opacity, blend
// function and grey look. SpriteBatchNode is a plain container kept for the game's structure.
#pragma once
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/render/sprite_frame.h"

namespace engine {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite : public Node {
 public:
  // An empty sprite (draws nothing until given a texture or frame).
  static SpritePtr create();
  // From an image file through the texture cache (optionally a rectangle of it); null when the
  // file is missing.
  static SpritePtr create(const std::string& file);
  static SpritePtr create(const std::string& file, const Rect& rect);
  // From a cached sprite frame; null when the cache has no such frame.
  static SpritePtr createWithSpriteFrameName(const std::string& name);
  static SpritePtr createWithSpriteFrame(SpriteFramePtr frame);
  // From a texture; an empty rect means the whole texture.
  static SpritePtr createWithTexture(TexturePtr texture, const Rect& rect = {});

  Sprite();

  // Shows the whole of a texture (null: nothing).
  void setTexture(TexturePtr texture);
  const TexturePtr& getTexture() const { return frame_->texture; }
  // Shows a rectangle (pixels, top-left origin) of the current texture.
  void setTextureRect(const Rect& rect, bool rotated = false, Size untrimmedSize = {});
  Rect getTextureRect() const { return frame_->rect; }
  bool isTextureRectRotated() const { return frame_->rotated; }
  // Shows a frame; the content size becomes the frame's original size.
  void setDisplayFrame(SpriteFramePtr frame);
  // Shows a frame of the shared frame cache; false (nothing changes) when there is none.
  bool setDisplayFrameWithName(const std::string& name);
  const SpriteFramePtr& displayFrame() const { return frame_; }
  bool isFrameDisplayed(const SpriteFramePtr& frame) const;

  void draw(Renderer& renderer, const DrawState& state) override;

  // The quad in node space (x0, y0, x1, y1) and texture coordinates of its corners, for nodes
  // that draw a sprite's image themselves (progress timers).
  Rect quadRect() const { return {quad_[0], quad_[1], quad_[2] - quad_[0], quad_[3] - quad_[1]}; }

 private:
  void updateQuad();

  SpriteFramePtr frame_;
  float quad_[4] = {0, 0, 0, 0};
  Vec2 uv_[4];  // bottom-left, bottom-right, top-left, top-right
};

// A container of sprites sharing one texture; it draws nothing itself.
class SpriteBatchNode : public Node {
 public:
  static std::shared_ptr<SpriteBatchNode> create(const std::string& file);
  static std::shared_ptr<SpriteBatchNode> createWithTexture(TexturePtr texture);
  const TexturePtr& getTexture() const { return texture_; }

 private:
  TexturePtr texture_;
};

// Shared by the nodes that draw quads: colour of a draw state as a vertex colour.
inline Color4B vertexColor(const DrawState& s) {
  return {s.color.r, s.color.g, s.color.b, s.opacity};
}

}  // namespace engine
