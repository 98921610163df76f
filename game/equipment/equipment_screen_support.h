// What the equipment pops share: the piece's values read afresh from the player state, label
// and picture helpers, the bobbing halo, and a section effect whose end a pop waits for.
//
// `playEffect` makes the effect, places it and starts its first section; when the effect
// cannot be built (a missing animation file) it runs `whenMissing` at once instead, so a pop
// that waits for the effect's end to enable its buttons or to redraw never stays stuck.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "game/game_data.h"
#include "game/shared/game_util_anim.h"

namespace host {
class LayoutNode;
class qxAnimNode;
}  // namespace host

namespace game {
class AppContext;
}

namespace game::equipment {

using json = nlohmann::json;

// A piece as the pops read it: the store's entry, its kind and the player's level and money.
struct PieceNow {
  EquipEntry entry;
  std::string cid;      // the kind (`c_id`)
  double level = 0;     // L
  double quality = 0;   // of the kind's `equip` row
  double step = 0;
  double playerLevel = 0;  // P
  double money = 0;        // M (0 when absent)
  explicit operator bool() const { return static_cast<bool>(entry); }
};
PieceNow pieceNow(AppContext& ctx, const std::string& id);

// Adds the atlases the pops' layouts and cells draw from (buttons, frames, attribute icons).
void loadSheets(AppContext& ctx);

// Entry i of a JSON list, a null value when absent.
const json& listItem(const json& list, size_t i);

// The text of a TrueType or bitmap-font member.
void setText(host::LayoutNode& layout, const std::string& name, const std::string& text);
// Shows or hides a member.
void setShown(host::LayoutNode& layout, const std::string& name, bool shown);
// Colours a member label with the EQUIP_QUALITY_COLOR_TABLE colour of the quality.
void colourByQuality(host::LayoutNode& layout, const std::string& name, double quality);
// The picture "equip/equip_<image>.png" of an `equip` row at a scale; nothing for no row.
engine::NodePtr equipPicture(AppContext& ctx, const json& equipRow, float scale);
// Empties the holder and puts the picture of the kind at its centre.
void showPicture(AppContext& ctx, const engine::NodePtr& holder, const json& equipRow, float scale);
// The halo: up 40 points over 5 s and back, for ever.
void bob(const engine::NodePtr& node);

// A section effect of that name (its own atlas) in `holder` at its centre moved by `offset`,
// additive, playing "impact"; nothing (and `whenMissing` run) when it cannot be built.
std::shared_ptr<host::qxAnimNode> playEffect(AppContext& ctx, const std::string& name, const engine::NodePtr& holder,
                                             int z, int tag, engine::Vec2 offset, AnimSectionCallback onEnd,
                                             const std::function<void()>& whenMissing);

}  // namespace game::equipment
