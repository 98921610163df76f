/*
 * Names the sprite frames that go with a card or equipment quality and puts one on a sprite. Two
 * constant tables are keyed by row position, a lookup turns a row number and a field choice into a
 * frame name, and showTableFrame resolves that name through the frame cache. An empty name stands
 * for "no frame" all along this path, so a lookup result can be handed on unchecked.
 */
#include "game/old_screens/table_frames.h"

#include <string>

#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"

namespace game::game_config {

namespace {

constexpr HeroQualityFrameRow kHeroFrames[] = {
    {"icon_card_quality_1.png", "bg_anim_quality_1.png", "bg_card_slot_1.png"},
    {"icon_card_quality_2.png", "bg_anim_quality_2.png", "bg_card_slot_2.png"},
    {"icon_card_quality_3.png", "bg_anim_quality_3.png", "bg_card_slot_3.png"},
    {"icon_card_quality_4.png", "bg_anim_quality_4.png", "bg_card_slot_4.png"},
    {"icon_card_quality_5.png", "bg_anim_quality_5.png", "bg_card_slot_5.png"},
    {"icon_card_quality_6.png", "bg_anim_quality_6.png", "bg_card_slot_6.png"},
};

// One row serves two keys: quality for the first column, sort for the second. equipFrame(7,
// EquipFrame::equip_style) therefore gives "".
constexpr EquipQualityFrameRow kEquipFrames[] = {
    {"zhuangbei_bg_pinzhi_1.png", "zhuangbeileixing_1.png"}, {"zhuangbei_bg_pinzhi_2.png", "zhuangbeileixing_2.png"},
    {"zhuangbei_bg_pinzhi_3.png", "zhuangbeileixing_3.png"}, {"zhuangbei_bg_pinzhi_4.png", "zhuangbeileixing_4.png"},
    {"zhuangbei_bg_pinzhi_5.png", "zhuangbeileixing_5.png"}, {"zhuangbei_bg_pinzhi_6.png", "zhuangbeileixing_6.png"},
    {"zhuangbei_bg_pinzhi_7.png", ""},
};

}  // namespace

const RowTable<HeroQualityFrameRow> HERO_QUALITY_FRAME_TABLE{kHeroFrames};
const RowTable<EquipQualityFrameRow> EQUIP_QUALITY_FRAME_TABLE{kEquipFrames};

}  // namespace game::game_config

namespace game::old_screens {

std::string_view heroQualityFrame(long long quality, HeroFrame which) {
  const auto* row = game_config::HERO_QUALITY_FRAME_TABLE.find(quality);
  if (!row) return {};
  switch (which) {
    case HeroFrame::img1: return row->img1;
    case HeroFrame::anim_bg_quality: return row->anim_bg_quality;
    case HeroFrame::card_img: return row->card_img;
  }
  // Reached only by a value that is none of the enumerators.
  return {};
}

std::string_view equipFrame(long long row, EquipFrame which) {
  const auto* r = game_config::EQUIP_QUALITY_FRAME_TABLE.find(row);
  if (!r) return {};
  return which == EquipFrame::quality_bg ? r->quality_bg : r->equip_style;
}

bool showTableFrame(AppContext& ctx, engine::Sprite* sprite, std::string_view frameName) {
  if (!sprite || frameName.empty()) return false;
  engine::SpriteFrameCache& frames = ctx.engine.frames;
  const std::string sheet(game_config::kQualityFrameSheet);
  // The sheet has to be in the cache before the lookup by name below; the test avoids loading it
  // again on later calls.
  if (!frames.isFileLoaded(sheet)) frames.addSpriteFramesWithFile(sheet);
  auto frame = frames.spriteFrameByName(std::string(frameName));
  // The sprite is touched only after the frame is found, so a failed lookup keeps its present
  // picture.
  if (!frame) return false;
  sprite->setDisplayFrame(frame);
  return true;
}

}  // namespace game::old_screens
