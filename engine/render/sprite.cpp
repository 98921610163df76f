/*
 * Shows a rectangle of a texture as two triangles in the node's space. Each change of image swaps
 * frame_, sets the content size and runs updateQuad, which caches the corners and texture
 * coordinates that draw later only transforms. frame_ is never null: the constructor installs an
 * empty frame and setDisplayFrame ignores null, so the other methods dereference it unchecked.
 */
#include "engine/render/sprite.h"

#include "engine/platform/log.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"

namespace engine {

namespace {
// Both triangles share the diagonal 1-2 and wind the same way; the indices rely on the corner
// order of uv_.
constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
}

Sprite::Sprite() : frame_(std::make_shared<SpriteFrame>()) { setAnchorPoint({0.5f, 0.5f}); }

SpritePtr Sprite::create() { return std::make_shared<Sprite>(); }

SpritePtr Sprite::create(const std::string& file) {
  TexturePtr t = TextureCache::shared().addImage(file);
  if (!t) return nullptr;
  return createWithTexture(std::move(t));
}

SpritePtr Sprite::create(const std::string& file, const Rect& rect) {
  TexturePtr t = TextureCache::shared().addImage(file);
  if (!t) return nullptr;
  return createWithTexture(std::move(t), rect);
}

SpritePtr Sprite::createWithSpriteFrameName(const std::string& name) {
  SpriteFramePtr f = SpriteFrameCache::shared().spriteFrameByName(name);
  if (!f) {
    logFmt("Sprite: no sprite frame named {}", name);
    return nullptr;
  }
  return createWithSpriteFrame(std::move(f));
}

SpritePtr Sprite::createWithSpriteFrame(SpriteFramePtr frame) {
  auto s = create();
  s->setDisplayFrame(std::move(frame));
  return s;
}

SpritePtr Sprite::createWithTexture(TexturePtr texture, const Rect& rect) {
  auto s = create();
  s->setDisplayFrame(SpriteFrame::create(std::move(texture), rect));
  return s;
}

void Sprite::setTexture(TexturePtr texture) {
  if (!texture) {
    frame_ = std::make_shared<SpriteFrame>();
    setContentSize({});
    updateQuad();
    return;
  }
  setDisplayFrame(SpriteFrame::create(std::move(texture)));
}

// Works on a copy because the frame may be shared with the frame cache or other sprites, whose
// image would otherwise change too. With the offset cleared, the rectangle sits centred in a
// larger untrimmedSize.
void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
  auto f = std::make_shared<SpriteFrame>(*frame_);
  f->rect = rect;
  f->rotated = rotated;
  f->offset = {};
  f->originalSize = untrimmedSize.width > 0 ? untrimmedSize : rect.size;
  frame_ = std::move(f);
  setContentSize(frame_->originalSize);
  updateQuad();
}

// Null keeps the current image, whereas setTexture(nullptr) clears it.
void Sprite::setDisplayFrame(SpriteFramePtr frame) {
  if (!frame) return;
  frame_ = std::move(frame);
  setContentSize(frame_->originalSize);
  updateQuad();
}

bool Sprite::setDisplayFrameWithName(const std::string& name) {
  SpriteFramePtr f = SpriteFrameCache::shared().spriteFrameByName(name);
  if (!f) return false;
  setDisplayFrame(std::move(f));
  return true;
}

bool Sprite::isFrameDisplayed(const SpriteFramePtr& frame) const {
  if (!frame) return false;
  // Equal content counts as the same frame even in separate objects; offset and original size are
  // not compared.
  return frame == frame_ || (frame->texture == frame_->texture && frame->rect == frame_->rect &&
                             frame->rotated == frame_->rotated);
}

// Must run after each change of frame_. For example, a 60x40 rect in a 100x80 original with offset
// (5, -10) starts at x = 20 + 5 = 25, y = 20 - 10 = 10 and ends at (85, 50).
void Sprite::updateQuad() {
  const SpriteFrame& f = *frame_;
  // The trimmed image sits inside the original size, moved by the frame's offset.
  float x0 = (f.originalSize.width - f.rect.size.width) / 2 + f.offset.x;
  float y0 = (f.originalSize.height - f.rect.size.height) / 2 + f.offset.y;
  quad_[0] = x0;
  quad_[1] = y0;
  quad_[2] = x0 + f.rect.size.width;
  quad_[3] = y0 + f.rect.size.height;
  uv_[0] = f.uvAt(0, 0);
  uv_[1] = f.uvAt(1, 0);
  uv_[2] = f.uvAt(0, 1);
  uv_[3] = f.uvAt(1, 1);
}

void Sprite::draw(Renderer& renderer, const DrawState& state) {
  const Texture* tex = frame_->texture.get();
  if (!tex || quad_[2] <= quad_[0] || quad_[3] <= quad_[1] || state.opacity == 0) return;
  const AffineTransform& t = state.transform;
  Color4B c = vertexColor(state);
  // The quad stays upright even for a rotated frame, since uvAt has already turned the texture
  // coordinates.
  Vertex v[4] = {{t.apply({quad_[0], quad_[1]}), uv_[0], c},
                 {t.apply({quad_[2], quad_[1]}), uv_[1], c},
                 {t.apply({quad_[0], quad_[3]}), uv_[2], c},
                 {t.apply({quad_[2], quad_[3]}), uv_[3], c}};
  renderer.drawTriangles(tex, v, 4, kQuadIndices, 6, getBlendFunc(), state.grey);
}

std::shared_ptr<SpriteBatchNode> SpriteBatchNode::create(const std::string& file) {
  // A null texture from the cache still yields a node here, unlike Sprite::create, which returns
  // null.
  return createWithTexture(TextureCache::shared().addImage(file));
}

std::shared_ptr<SpriteBatchNode> SpriteBatchNode::createWithTexture(TexturePtr texture) {
  auto b = std::make_shared<SpriteBatchNode>();
  b->texture_ = std::move(texture);
  return b;
}

}  // namespace engine
