/*
 * Draws one chapter as a picture and a dot placed straight on the parent, then answers touches and
 * highlights on that picture. onEnter must run first: it stores the picture and row that
 * onTouchBegan reads, and until then a touch misses and a highlight does nothing.
 */
#include "game/ui/chapter/chapter_block.h"

#include <fmt/format.h>

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "game/campaign/campaign_rules.h"
#include "game/game_comm_ani.h"

namespace game::ui::chapter {

namespace cp = game::campaign;

namespace {
engine::Vec2 chartPoint(const nlohmann::json& pair) {
  if (!pair.is_array() || pair.size() < 2) return {};
  // Flips y from top-down to the engine's bottom-up: [100, 200] becomes (100, 440). A pair that is
  // no array or is too short gives the origin.
  return {static_cast<float>(cp::numOf(pair[0])), ChapterBlock::kChartHeight - static_cast<float>(cp::numOf(pair[1]))};
}
}  // namespace

void ChapterBlock::onEnter(const engine::NodePtr& parent, const nlohmann::json& row, int status) {
  if (!parent) return;
  m_row = row;
  m_status = status;
  const std::string resource = cp::idOf(engine::loose::field(row, "resource"));
  auto picture = engine::Sprite::create(fmt::format("chapter_scene/{}_{}.png", resource, status == cp::kChapterLocked ? 1 : status));
  if (!picture) picture = std::make_shared<engine::Sprite>();
  picture->setPosition(chartPoint(engine::loose::field(row, "position")));
  parent->addChild(picture);
  m_picture = picture;
  const char* dot = status == cp::kChapterLocked ? "chapter_scene/dot_locked.png"
                    : status == cp::kChapterCleared ? "chapter_scene/dot_lit.png"
                                                    : "chapter_scene/dot_current.png";
  auto marker = engine::Sprite::create(dot);
  if (!marker) marker = std::make_shared<engine::Sprite>();
  marker->setPosition(chartPoint(engine::loose::field(row, "icon_pos")));
  parent->addChild(marker);
  m_dot = marker;
  if (status == cp::kChapterCurrent) {
    game_comm_ani::doflashAction(marker.get(), 0.5f);
    auto plate = engine::LabelTTF::create(cp::idOf(engine::loose::field(row, "chapter_name")), "Helvetica", 18);
    plate->setName("name_plate");
    plate->setPosition(marker->getPosition() + engine::Vec2{0, 30});
    parent->addChild(plate);
  }
}

bool ChapterBlock::onTouchBegan(float x, float y) const {
  if (!m_picture) return false;
  // The picture hangs directly on the parent, so its bounding box is already in the coordinates x
  // and y come in.
  const engine::Rect box = m_picture->boundingBox();
  return cp::chapterBlockHit({box.origin.x, box.origin.y, box.size.width, box.size.height},
                             engine::loose::field(m_row, "touch_area"), x, y);
}

void ChapterBlock::setHighlight(bool on) {
  if (!m_picture) return;
  // Stops a scale still running, so a quick off after on can't fight it; the dot's flash runs on
  // its own node and goes on.
  m_picture->stopAllActions();
  m_picture->runAction(engine::ScaleTo::create(0.1f, on ? 1.05f : 1.0f));
}

}  // namespace game::ui::chapter
