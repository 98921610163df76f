#include "engine/render/scale9_sprite.h"

#include <cmath>

#include "engine/platform/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"

namespace engine {

namespace {

// Two triangles per cell of the 3 x 3 grid over the 4 x 4 points.
struct GridIndices {
  int v[54];
  constexpr GridIndices() : v() {
    int n = 0;
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        int bl = row * 4 + col, br = bl + 1, tl = bl + 4, tr = tl + 1;
        v[n++] = bl; v[n++] = br; v[n++] = tl;
        v[n++] = tl; v[n++] = br; v[n++] = tr;
      }
  }
};
constexpr GridIndices kGrid;

}  // namespace

Scale9Sprite::Scale9Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Scale9SpritePtr Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
  TexturePtr t = TextureCache::shared().addImage(file);
  if (!t) return nullptr;
  return createWithSpriteFrame(SpriteFrame::create(std::move(t)), capInsets);
}

Scale9SpritePtr Scale9Sprite::createWithSpriteFrameName(const std::string& name,
                                                       const Rect& capInsets) {
  SpriteFramePtr f = SpriteFrameCache::shared().spriteFrameByName(name);
  if (!f) {
    logFmt("Scale9Sprite: no sprite frame named {}", name);
    return nullptr;
  }
  return createWithSpriteFrame(std::move(f), capInsets);
}

Scale9SpritePtr Scale9Sprite::createWithSpriteFrame(SpriteFramePtr frame, const Rect& capInsets) {
  if (!frame) return nullptr;
  auto s = std::make_shared<Scale9Sprite>();
  s->insets_ = capInsets;
  s->setSpriteFrame(std::move(frame));
  return s;
}

void Scale9Sprite::setSpriteFrame(SpriteFramePtr frame) {
  if (!frame) return;
  frame_ = std::move(frame);
  // A new image shows at its own size until a preferred size is set.
  Node::setContentSize(frame_->rect.size);
  dirty_ = true;
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
  insets_ = insets;
  dirty_ = true;
}

void Scale9Sprite::setContentSize(Size size) {
  Node::setContentSize(size);
  dirty_ = true;
}

void Scale9Sprite::rebuild() {
  dirty_ = false;
  if (!frame_) return;
  Size img = frame_->rect.size;
  Rect in = insets_;
  if (in.size.width <= 0 && in.size.height <= 0 && in.origin.x <= 0 && in.origin.y <= 0)
    in = {img.width / 3, img.height / 3, img.width / 3, img.height / 3};
  // Cap sizes in image pixels: left, right, bottom, top.
  float left = in.minX(), right = img.width - in.maxX();
  float top = in.minY(), bottom = img.height - in.maxY();
  Size size = getContentSize();
  float cl = left, cr = right, cb = bottom, ct = top;
  if (cl + cr > size.width && cl + cr > 0) {
    float k = size.width / (cl + cr);
    cl *= k;
    cr *= k;
  }
  if (cb + ct > size.height && cb + ct > 0) {
    float k = size.height / (cb + ct);
    cb *= k;
    ct *= k;
  }
  float xs[4] = {0, cl, size.width - cr, size.width};
  float ys[4] = {0, cb, size.height - ct, size.height};
  float us[4] = {0, img.width > 0 ? left / img.width : 0,
                 img.width > 0 ? 1 - right / img.width : 1, 1};
  float vs[4] = {0, img.height > 0 ? bottom / img.height : 0,
                 img.height > 0 ? 1 - top / img.height : 1, 1};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      pos_[row * 4 + col] = {xs[col], ys[row]};
      uv_[row * 4 + col] = frame_->uvAt(us[col], vs[row]);
    }
}

void Scale9Sprite::draw(Renderer& renderer, const DrawState& state) {
  if (!frame_ || !frame_->texture || state.opacity == 0) return;
  if (dirty_) rebuild();
  Size size = getContentSize();
  if (size.width <= 0 || size.height <= 0) return;
  Color4B c = vertexColor(state);
  Vertex v[16];
  for (int i = 0; i < 16; ++i) v[i] = {state.transform.apply(pos_[i]), uv_[i], c};
  // Unturned, each cell is a rectangle that a software renderer copies with its place and its
  // size each cut to whole pixels: cells meeting between pixels would leave a pixel line between
  // them, where what lies beneath shows. The grid's lines are put on whole units of the design
  // (the pixels of a screen at the design size), so the cells meet whatever the caps, the place
  // and the scale.
  const AffineTransform& t = state.transform;
  if (t.b == 0 && t.c == 0)
    for (Vertex& p : v) p.pos = {std::round(p.pos.x), std::round(p.pos.y)};
  renderer.drawTriangles(frame_->texture.get(), v, 16, kGrid.v, 54, getBlendFunc(), state.grey);
}

}  // namespace engine
