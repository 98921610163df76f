// The frame fields the older screens read from the display tables by quality or type, which the
// live tables (HERO_QUALITY_COLOR_TABLE, EQUIP_QUALITY_COLOR_TABLE) do not carry:
// - by card quality 1 to 6: `img1` (the quality badge), `anim_bg_quality` (the quality icon of
//   the card pops), `card_img` (the card slot of the summon results, "bg_card_slot_<q>.png");
// - by equipment quality 1 to 7: `quality_bg` ("zhuangbei_bg_pinzhi_<q>.png");
// - by the piece's `sort` (equipment type 1 to 6), read from the same rows: `equip_style`
//   ("zhuangbeileixing_<sort>.png", the public type marks); row 7 has none.
// The quality frames are in kQualityFrameSheet. showTableFrame puts a frame on a layout sprite
// only when it exists, so a screen that gets no frame keeps the frame its layout has.
#pragma once
#include <string_view>

#include "game/game_display_tables.h"

namespace engine {
class Sprite;
}

namespace game {

class AppContext;

namespace game_config {

struct HeroQualityFrameRow {
  std::string_view img1;
  std::string_view anim_bg_quality;
  std::string_view card_img;
};
extern const RowTable<HeroQualityFrameRow> HERO_QUALITY_FRAME_TABLE;

struct EquipQualityFrameRow {
  std::string_view quality_bg;
  std::string_view equip_style;  // read by sort
};
extern const RowTable<EquipQualityFrameRow> EQUIP_QUALITY_FRAME_TABLE;

inline constexpr std::string_view kQualityFrameSheet = "public_res/quality_frames.plist";

}  // namespace game_config

namespace old_screens {

enum class HeroFrame { img1, anim_bg_quality, card_img };
enum class EquipFrame { quality_bg, equip_style };

// The frame name of the card quality's row, "" outside rows 1 to 6.
std::string_view heroQualityFrame(long long quality, HeroFrame which);
// The frame name of the row: the quality for quality_bg, the sort for equip_style; "" when the
// row has none.
std::string_view equipFrame(long long row, EquipFrame which);

// Shows the frame on the sprite, after loading the quality frame sheet once; gives whether it
// shows. A null sprite, an empty name or a frame that no sheet holds leaves the sprite as it is.
bool showTableFrame(AppContext& ctx, engine::Sprite* sprite, std::string_view frameName);

}  // namespace old_screens
}  // namespace game
