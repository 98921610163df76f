// `battle_common`: what the battle's result screens share. The victory animation ("anim_shengli":
// additive, 20 below the layer's middle, "impact", then the title "jisuan_win_text1.png" faded in
// over 0.3 s with "impact1", then "impact2" for as long as the screen lives), the defeat
// animation ("anim_shibai": "impact", then "impact2" looping), the one reward list of a reply's
// two bundles (the rules are game/battle/results), and the pieces every result pop builds the
// same way: its layout with the button callback bound, the reward cards that flip over, the
// sprite sheets the cards need.
//
// An animation that cannot be built leaves its layer empty and the screen works on; a layout
// that does not load leaves the pop empty (logged by the loader).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_message.h"

namespace host {
class LayoutNode;
class qxAnimNode;
}  // namespace host

namespace game {
class AppContext;
class controlBase;
}  // namespace game

namespace game::ui::battle_over {

using json = nlohmann::json;

// The sheets the reward cards and pops draw from.
inline constexpr const char* kPublicSheet = "public_res/public_res.plist";
inline constexpr const char* kItemSheet = "item/item.plist";
inline constexpr const char* kHeadSheet = "head_icon/head_icon.plist";
inline constexpr const char* kPublicSheet1 = "public_res_1/public_res_1.plist";

inline constexpr const char* kCardBackFrame = "frame1_1.png";
inline constexpr const char* kNamePlateFrame = "jisuan_bg_text.png";
inline constexpr const char* kWinTitleFrame = "jisuan_win_text1.png";
inline constexpr float kCardFlipSeconds = 0.5f;

// battle_common, with the context as its receiver.
class BattleCommon {
 public:
  explicit BattleCommon(AppContext& ctx) : ctx_(ctx) {}
  // The animation node is given back (nothing when it could not be built).
  std::shared_ptr<host::qxAnimNode> playVictoryAnim(const engine::NodePtr& layer) const;
  std::shared_ptr<host::qxAnimNode> playLoseAnim(const engine::NodePtr& layer) const;
  json mergeRewardData(const json& first, const json& second) const;

 private:
  AppContext& ctx_;
};

// Loads the sheets into the frame cache.
void loadSheets(AppContext& ctx, std::initializer_list<const char*> sheets);

// A reward card placed in a node: the icon (hidden until the flip), its back, and the row.
struct RewardCard {
  engine::NodePtr icon;
  engine::NodePtr back;
  json row;
};
// How the cards' name and count are drawn on the icon: the win and tower screens put a plate
// with the name and "X%d" on the icon; the world boss puts "%s x%d" under it.
enum class CardCaption { Plate, Below };
// The icon of a row, or nothing: (icon, name, count).
struct RowLook {
  engine::NodePtr icon;
  std::string name;
  long long count = 0;
};
std::optional<RowLook> rowLook(AppContext& ctx, const json& row);
// Puts the card of one row (its look built by rowLook) at `at` in `parent` and starts its flip.
RewardCard placeRewardCard(AppContext& ctx, engine::Node& parent, const json& row, RowLook look, engine::Vec2 at,
                           CardCaption caption);

// The base of every result pop: its layout and the button callback bound to a message maker
// (the tag itself, or a named message; nothing sends nothing).
class ResultPop : public popBase {
 public:
  using TagToMessage = std::function<std::optional<MsgKey>(int tag)>;
  std::shared_ptr<host::LayoutNode> m_layout;

 protected:
  // Loads the layout into the root and binds the callback; false when it did not load.
  bool loadLayout(std::string_view file, const std::string& callback, TagToMessage toMessage = {});
  // The screen's parameters (an empty object when none).
  const json& params() const;
  engine::NodePtr member(std::string_view name) const;
};

}  // namespace game::ui::battle_over
