// `chapter_block`: a chapter drawn as a marker on a map-style chart (the chapter strip of the
// chapter map does not use it). Entering it with a parent, a chapter row and a status draws the
// picture "chapter_scene/<resource>_<n>.png" (n = 1 for a locked chapter, else the status) at
// the row's `position` and a dot at `icon_pos` (locked, lit, or for the current chapter a
// flashing dot with a name plate), both with y measured down from the top of a 640-high chart.
// Its touch test is campaign::chapterBlockHit over the picture and the row's `touch_area`.
#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"

namespace game::ui::chapter {

class ChapterBlock {
 public:
  inline static constexpr float kChartHeight = 640;

  void onEnter(const engine::NodePtr& parent, const nlohmann::json& row, int status);
  // The point in the parent's coordinates.
  bool onTouchBegan(float x, float y) const;
  void setHighlight(bool on);

  engine::NodePtr m_picture;
  engine::NodePtr m_dot;
  nlohmann::json m_row;
  int m_status = 0;
};

}  // namespace game::ui::chapter
