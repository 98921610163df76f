// What the read-only unit pops share on screen: the close-on-touch layers, a layout whose
// buttons send their tags, one side of a skill pop, and the card kind's idle figure.
//
// The close layers claim a touch as it begins (priority 1, swallowed, so nothing below sees
// it): a touch that begins outside the panel, or any touch when there is no panel, closes the
// pop through its control at once; one inside the panel is claimed and does nothing. The
// handlers hold the view weakly, so a closed pop is never reached.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "game/like_oo/screen_message.h"
#include "game/previews/preview_rules.h"

namespace engine {
class Layer;
}
namespace host {
class LayoutNode;
}
namespace game {
class AppContext;
class popBase;
class viewBase;
}  // namespace game

namespace game::previews {

inline constexpr int kCloseTouchPriority = 1;

// The layer (the layout's `layerName`, or a new full-size one added to the layout) closes the
// pop on a touch that begins outside `panelName` (any touch when the name is empty) by sending
// `message` to the view's control; an empty message closes the view directly.
std::shared_ptr<engine::Layer> installCloseLayer(viewBase& view, host::LayoutNode& layout, std::string_view layerName,
                                                 std::string_view panelName, const std::string& message = {});

// Fills one side of a skill pop from a skill_detail row: the icon frame (when cached), the
// name, the story as an 18-point rich label 308 x 67.5 in (204, 247, 252) — below the name
// when `storyBelowName`, else in "skill_text_label" — the rate with "%" and the cool-down
// with "回合". Names carry `suffix` ("" for the single pop, "_1" and "_2" for the double).
void fillSkillSide(AppContext& ctx, host::LayoutNode& layout, const std::string& suffix, const json& row, bool storyBelowName);
// Sets one side's open rows ("open_type_label", "open_label", "open_condition_label").
void applyOpenRows(host::LayoutNode& layout, const std::string& suffix, OpenRows rows, const json& skillRow, bool doublePop);

// Loads a skill pop's layout onto the pop's root, closed by any touch on "m_root_layer".
std::shared_ptr<host::LayoutNode> loadSkillPop(popBase& view, const std::string& file);
// The skill_detail row named by a parameter of the view's model (null when none).
json skillRowOf(const viewBase& view, const char* param);
// The model's `skill_open_type`, -1 when absent.
int openTypeOf(const viewBase& view);

// Replaces the figure under `tag` in `holder` by the kind's idle animation: "daiji" replayed
// at every section end, rhythm 1, scale 1.5, centred at the holder's bottom. Nothing for a row
// without an animation or one that does not load.
void rebuildKindFigure(AppContext& ctx, const engine::NodePtr& holder, const json& detailRow, int tag);

}  // namespace game::previews
