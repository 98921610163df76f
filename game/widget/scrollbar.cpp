#include "game/widget/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite_frame_cache.h"

namespace game {

std::shared_ptr<Scrollbar> Scrollbar::create(engine::SpriteFrameCache& frames, engine::Size viewSize,
                                             const std::string& trackFrame, const std::string& thumbFrame) {
  auto bar = std::make_shared<Scrollbar>();
  bar->setContentSize(viewSize);
  bar->ignoreAnchorPointForPosition(false);
  bar->setAnchorPoint({0.5f, 0.5f});
  bar->_viewsize = viewSize;
  bar->_trackLength = viewSize.height;
  const engine::Vec2 centre{viewSize.width / 2, viewSize.height / 2};
  if (engine::SpriteFramePtr frame = frames.spriteFrameByName(trackFrame)) {
    // Insets left 0, top 10, right 0, bottom 10.
    const engine::Size image = frame->rect.size;
    bar->_bar = engine::Scale9Sprite::createWithSpriteFrame(
        frame, engine::Rect(0, 10, image.width, std::max(0.f, image.height - 20)));
    bar->_bar->setPreferredSize(viewSize);
    bar->_bar->setPosition(centre);
    bar->addChild(bar->_bar, 0, kTrackTag);
  }
  if (engine::SpriteFramePtr frame = frames.spriteFrameByName(thumbFrame)) {
    bar->_track = engine::Scale9Sprite::createWithSpriteFrame(frame);
    bar->_track->setPreferredSize(viewSize);
    bar->_track->setPosition(centre);
    bar->addChild(bar->_track, 1, kThumbTag);
  }
  return bar;
}

void Scrollbar::updateContentSize(engine::Size size) {
  _contentsize = size;
  const float vh = _viewsize.height;
  if (size.height <= vh) {
    _trackLength = vh;
    if (_track) _track->setPreferredSize(_viewsize);
  } else {
    _trackLength = vh * vh / size.height;
    if (_track) {
      _track->setPreferredSize({_viewsize.width, _trackLength});
      _track->setPosition(_viewsize.width / 2, _trackLength / 2);
    }
  }
  _maxLength = vh - _trackLength;
}

void Scrollbar::updateBar(engine::Vec2 offset) {
  if (!_track) return;
  const float vh = _viewsize.height, ch = _contentsize.height, len = _trackLength;
  const float range = ch - vh;  // how far the content scrolls
  float y;
  if (_maxLength <= 0 || ch <= 0) {
    // Nothing to scroll: the thumb fills the view (and no division by an empty content).
    y = vh / 2;
  } else if (offset.y >= 0) {
    // Pulled up past the bottom end: below the bottom rest position.
    y = len / 2 - (offset.y / ch) * 0.5f * _maxLength;
  } else if (std::fabs(offset.y) >= range) {
    // Pulled down past the top end: above the top rest position.
    y = vh - len / 2 + (std::fabs(offset.y) - range) * _maxLength / ch;
  } else {
    y = len / 2 + _maxLength * std::fabs(offset.y / range);
  }
  _track->setPosition(_viewsize.width / 2, y);
}

}  // namespace game
