// `Scrollbar` (module `widget/Scrollbar`): a vertical scroll indicator for a scrolling view. A
// clipping node of the view's size, anchored at its centre, holding a track the height of the
// view and a thumb whose length is the visible share of the content and whose position
// follows the view's content offset; pulled past either end, the thumb slides partly out of
// the clipped area. No screen creates one yet.
#pragma once
#include <memory>
#include <string>

#include "engine/render/clipping_rect_node.h"
#include "engine/render/scale9_sprite.h"

namespace engine {
class SpriteFrameCache;
}

namespace game {

class Scrollbar : public engine::ClippingRectNode {
 public:
  static constexpr int kTrackTag = 10;
  static constexpr int kThumbTag = 100;

  // The track and thumb are nine-patches of the two frames of `frames` (a missing frame leaves
  // that part out).
  static std::shared_ptr<Scrollbar> create(engine::SpriteFrameCache& frames, engine::Size viewSize,
                                           const std::string& trackFrame, const std::string& thumbFrame);

  // Sizes the thumb for new content: the view's share of it, resting at the bottom; content no
  // taller than the view makes the thumb fill the view.
  void updateContentSize(engine::Size size);
  // Moves the thumb for the view's content offset (y 0: the content's bottom at the view's
  // bottom; negative: scrolled toward the top).
  void updateBar(engine::Vec2 offset);

  engine::Size _viewsize;
  engine::Scale9SpritePtr _bar;    // the track (tag 10, z 0)
  engine::Scale9SpritePtr _track;  // the thumb (tag 100, z 1)
  engine::Size _contentsize{0, 1};
  float _trackLength = 0;
  float _maxLength = 0;  // how far the thumb's centre can travel
};

}  // namespace game
