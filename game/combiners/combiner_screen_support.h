// What the combiner screens share: their layouts with tag buttons, the sub-view pop that lets
// touches through, the config rows and the owned record of a combiner, the layered figures, and
// small label and frame setters that do nothing when a member is missing.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_params.h"

namespace host {
class ControlButton;
class LayoutNode;
class SortNode;
}  // namespace host

namespace game {
class AppContext;
}

namespace game::combiners {

using json = nlohmann::json;

// Loads the layout and binds `callbackName` of its buttons to send the button's tag to the
// view's control; nothing when the file does not load.
std::shared_ptr<host::LayoutNode> loadLayout(viewBase& view, std::string_view file, const std::string& callbackName);

// A config table by name (an empty object when there is none).
const json& table(AppContext& ctx, std::string_view name);
// The combiner's `combiner` row (an empty object without one).
const json& combinerRow(AppContext& ctx, const std::string& id);
// The owned record, or nullptr.
const json* combinerRecord(AppContext& ctx, const std::string& id);
// The player's money.
double playerMoney(AppContext& ctx);
// The value of a parameter as id text ("" when absent).
std::string paramText(const ScreenParamsPtr& params, std::string_view key);

// The layered figure of an animation name (".swf.sam" and ".plist"), playing `section` and
// replaying it at every section end; nothing when the name is empty or unsafe or the files
// are missing.
std::shared_ptr<host::SortNode> makeFigure(AppContext& ctx, const std::string& animation, const std::string& section = "loading");
// Puts a node at the horizontal middle, bottom, of a holder, anchored at its bottom centre.
void placeAtBottom(const engine::NodePtr& holder, const engine::NodePtr& node);

void setText(const std::shared_ptr<host::LayoutNode>& layout, std::string_view member, const std::string& text);
void setTextColour(const std::shared_ptr<host::LayoutNode>& layout, std::string_view member, engine::Color3B colour);
// A frame on a layout sprite (left as it is when the frame is not loaded).
void setFrame(AppContext& ctx, const engine::NodePtr& sprite, const std::string& frame);
// Enables and ungreys, or greys and disables.
void setButtonOn(AppContext& ctx, const std::shared_ptr<host::ControlButton>& button, bool on);

// A sub-view of the combiner screen: a pop whose touch layer is off, so the list, the panels
// and the bottom bar stay usable together.
class SubView : public popBase {
 public:
  RC_CLASS_NAME(combiner_sub_view);
  engine::NodePtr create() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

}  // namespace game::combiners
