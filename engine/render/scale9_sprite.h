// A nine-patch sprite: the image of a file or frame cut by cap insets into corners (kept at
// their size), edges (stretched along one axis) and a middle (stretched both ways) to fill the
// content size. Cap insets are a rectangle of the image in pixels from its top-left corner; an
// empty one takes the middle third each way. When the content is smaller than two caps, the
// caps shrink in proportion.
#pragma once
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/render/sprite_frame.h"

namespace engine {

class Scale9Sprite;
using Scale9SpritePtr = std::shared_ptr<Scale9Sprite>;

class Scale9Sprite : public Node {
 public:
  // Null when the file or frame is missing.
  static Scale9SpritePtr create(const std::string& file, const Rect& capInsets = {});
  static Scale9SpritePtr createWithSpriteFrameName(const std::string& name,
                                                   const Rect& capInsets = {});
  static Scale9SpritePtr createWithSpriteFrame(SpriteFramePtr frame, const Rect& capInsets = {});

  Scale9Sprite();

  void setSpriteFrame(SpriteFramePtr frame);
  const SpriteFramePtr& getSpriteFrame() const { return frame_; }
  void setCapInsets(const Rect& insets);
  Rect getCapInsets() const { return insets_; }
  // The image's own size.
  Size getOriginalSize() const { return frame_ ? frame_->rect.size : Size{}; }
  // The preferred size is the content size.
  void setPreferredSize(Size size) { setContentSize(size); }
  Size getPreferredSize() const { return getContentSize(); }
  void setContentSize(Size size) override;

  void draw(Renderer& renderer, const DrawState& state) override;

 private:
  void rebuild();

  SpriteFramePtr frame_;
  Rect insets_;
  bool dirty_ = true;
  // 4 x 4 grid of points in node space and their texture coordinates, row by row from the
  // bottom.
  Vec2 pos_[16];
  Vec2 uv_[16];
};

}  // namespace engine
