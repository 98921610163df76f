// A sprite frame: a rectangle of a texture, as TexturePacker atlases describe them.
#pragma once
#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

struct SpriteFrame {
  TexturePtr texture;
  // The image's place in the texture, in pixels from the texture's top-left corner. Its size
  // is the (trimmed) image's upright size; a rotated image occupies size.height x size.width
  // pixels of the texture, turned 90 degrees clockwise.
  Rect rect;
  bool rotated = false;
  // Centre of the trimmed image minus centre of the original, in pixels, y up.
  Vec2 offset;
  // The untrimmed image size (the content size of a sprite showing the frame).
  Size originalSize;

  // A frame covering `rect` of the texture (the whole texture when rect is empty).
  static std::shared_ptr<SpriteFrame> create(TexturePtr texture, Rect rect = {});

  // Texture coordinates (0..1, y down) of the point (u, v) of the image, u to the right and v
  // up, both 0..1 over the trimmed image.
  Vec2 uvAt(float u, float v) const {
    float tw = texture ? float(texture->pixelsWide()) : 1.f;
    float th = texture ? float(texture->pixelsHigh()) : 1.f;
    if (tw <= 0) tw = 1;
    if (th <= 0) th = 1;
    if (!rotated)
      return {(rect.origin.x + u * rect.size.width) / tw,
              (rect.origin.y + (1 - v) * rect.size.height) / th};
    return {(rect.origin.x + v * rect.size.height) / tw, (rect.origin.y + u * rect.size.width) / th};
  }
};

using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

inline SpriteFramePtr SpriteFrame::create(TexturePtr texture, Rect rect) {
  auto f = std::make_shared<SpriteFrame>();
  if (rect.size.width <= 0 && rect.size.height <= 0 && texture) rect = Rect({0, 0}, texture->contentSize());
  f->texture = std::move(texture);
  f->rect = rect;
  f->originalSize = rect.size;
  return f;
}

}  // namespace engine
