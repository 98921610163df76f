// Scrollbar: the thumb's length and position for the content size and offset.
#include <gtest/gtest.h>

#include "engine/render/sprite_frame_cache.h"
#include "game/widget/scrollbar.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

class ScrollbarTest : public GameFixture {
 protected:
  // Both frames are 12 x 40, unlike the view, so the sizes checked later must come from the view
  // and the content and not from the images.
  std::shared_ptr<game::Scrollbar> make(engine::Size view) {
    for (const char* name : {"track.png", "thumb.png"})
      eng.frames.addSpriteFrame(engine::SpriteFrame::create(nullptr, {0, 0, 12, 40}), name);
    return game::Scrollbar::create(eng.frames, view, "track.png", "thumb.png");
  }
};

TEST_F(ScrollbarTest, ThumbFollowsTheOffset) {
  auto bar = make({20, 400});
  EXPECT_EQ(bar->getContentSize(), (engine::Size{20, 400}));
  EXPECT_EQ(bar->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
  ASSERT_TRUE(bar->_bar && bar->_track);
  // The member names are easily swapped: _bar is the fixed background with the track tag, while
  // _track is the thumb that moves.
  EXPECT_EQ(bar->getChildByTag(game::Scrollbar::kTrackTag), bar->_bar);
  EXPECT_EQ(bar->getChildByTag(game::Scrollbar::kThumbTag), bar->_track);
  EXPECT_EQ(bar->_bar->getContentSize(), (engine::Size{20, 400}));

  bar->updateContentSize({20, 1600});
  // The thumb's share of the view equals the view's share of the content: 400 x 400 / 1600 = 100.
  // That leaves 400 - 100 = 300 to travel.
  EXPECT_FLOAT_EQ(bar->_trackLength, 100);
  EXPECT_FLOAT_EQ(bar->_maxLength, 300);
  EXPECT_EQ(bar->_track->getContentSize(), (engine::Size{20, 100}));
  struct Case {
    float offsetY, thumbY;
  };
  // thumbY is the thumb's centre, so it runs from 50 to 350. The offset goes from 0 at the bottom
  // to -1200 (400 - 1600) at the top; -600 is half of that, 50 + 150 = 200.
  const Case cases[] = {
      {0, 50},        // bottom
      {-1200, 350},   // top
      {-600, 200},    // half way
      {160, 35},      // pulled up past the bottom: 50 - 0.1 x 0.5 x 300
      {-1360, 380},   // pulled down past the top: 350 + 160 x 300 / 1600
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offsetY);
    bar->updateBar({0, c.offsetY});
    EXPECT_FLOAT_EQ(bar->_track->getPositionY(), c.thumbY);
    EXPECT_FLOAT_EQ(bar->_track->getPositionX(), 10);
  }
}

TEST_F(ScrollbarTest, ShortContentFillsTheView) {
  auto bar = make({20, 400});
  // Shorter than the view, exactly as long, and empty. The last two are the edges: no distance
  // left to scroll, and a content height of 0 that must not be divided by.
  for (float height : {300.f, 400.f, 0.f}) {
    SCOPED_TRACE(height);
    bar->updateContentSize({20, height});
    EXPECT_FLOAT_EQ(bar->_trackLength, 400);
    EXPECT_EQ(bar->_track->getContentSize(), (engine::Size{20, 400}));
    // With a full-length thumb there is no travel, so no offset may move it.
    for (float y : {0.f, -50.f, 30.f}) {
      bar->updateBar({0, y});
      EXPECT_FLOAT_EQ(bar->_track->getPositionY(), 200) << "centred";
    }
  }
}

}  // namespace
}  // namespace game_test
