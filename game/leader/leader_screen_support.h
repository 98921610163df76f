// What the captain screens share on screen: the record and the captain's rows as the store and
// the config tables give them, the captain list, the name plate, the looping animations, the
// captain's pictures and attributes, and the switch from one leader-mode screen to another.
//
// Pictures come from the atlas "captain_res/captain_res.plist"; a frame that the atlas lacks
// leaves its sprite as it was, and a captain whose name has no LEADER_LIST_ICON row keeps the
// layout's pictures. List cells and animations hold their view weakly, so a closed screen is
// never reached from a touch or a section end.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "game/game_display_tables.h"
#include "game/leader/leader_rules.h"
#include "game/shared/game_data_util.h"

namespace host {
class LayoutNode;
}
namespace engine {
class Sprite;
}
namespace game {
class AppContext;
class controlBase;
}  // namespace game

namespace game::leader {

inline constexpr const char* kCaptainAtlas = "captain_res/captain_res.plist";
inline constexpr const char* kSkillAtlas = "skill_icon/skill_icons.plist";
inline constexpr const char* kBgAnimation = "duizhangqianghuadaiji";
inline constexpr const char* kEnergyAnimation = "nengliangmokuai";

// The leader-mode screens by view name.
inline constexpr const char* kDetailView = "game_captain_new.captain_detail";
inline constexpr const char* kLevelUpView = "game_captain_new.captain_levelup";
inline constexpr const char* kStepUpView = "game_captain_new.captain_stepup";
inline constexpr const char* kSkinUpView = "game_captain_new.captain_skinup";
// Tab tags of every leader-mode screen.
inline constexpr int kTagDetail = 101, kTagLevelUp = 102, kTagStepUp = 103, kTagSkinUp = 104, kTagClose = 99999;

// The record (an empty object when the store has none).
const json& leaderInfo(AppContext& ctx);
// A config table held for as long as the pointer lives (an empty object when absent).
std::shared_ptr<json> configTable(AppContext& ctx, std::string_view name);

// A captain config id's rows.
struct CaptainRows {
  json cid;
  const json* detail = nullptr;
  const json* info = nullptr;
  std::string name() const;
  double quality() const;
};
CaptainRows captainRows(AppContext& ctx, const json& cid);
CaptainRows captainRowsOf(AppContext& ctx, std::string_view n);

// The LEADER_LIST_ICON row of a name whose `frameOf` frame exists, or of position n.
const game_config::LeaderIconRow* iconRowByName(AppContext& ctx, std::string_view name);
const game_config::LeaderIconRow* iconRowAt(std::string_view n);

// Shows the frame when it exists (loading the atlas first); false leaves the sprite as it was.
bool showFrame(AppContext& ctx, engine::Sprite* sprite, const std::string& frame, const char* atlas = kCaptainAtlas);

// The name plate's parts.
struct PlateOptions {
  bool level = true;         // "Lv." + leader_lv
  bool levelMax = false;     // ... "/" + level_max
  bool star = true;          // star_node / sprite_star
  bool profession = true;    // captain_profession_sprite hidden
};
void updateCaptainFlags(AppContext& ctx, host::LayoutNode& layout, const CaptainRows& rows, const PlateOptions& options);

// Replaces `holder`'s child `tag` by the section animation `name` playing `section`, replayed
// at every section end (or `then` after the first end when given), centred, at rhythm.
std::shared_ptr<engine::Node> playLooping(AppContext& ctx, const engine::NodePtr& holder, const std::string& name,
                                          const std::string& section, int tag, int z, float rhythm = 1,
                                          const std::string& then = {}, std::function<void()> onFirstEnd = {});

// The captain's preview at the leader-mode level, in-team by its character.
AttrTable captainAttrs(AppContext& ctx, const CaptainRows& rows, double level, const json& skinKey = json());

// The captain list: 4 rows, 1 column, priority 1, one cell per id of `ids()` at the time of
// building; `selected(p, n)` decides the selection mark; `onTap(p)` a touch on cell p.
std::shared_ptr<engine::Node> buildCaptainList(AppContext& ctx, const engine::NodePtr& holder,
                                               const std::vector<std::string>& ids,
                                               std::function<bool(int, const std::string&)> selected,
                                               std::function<void(int)> onTap);

// Closes the screen of `control` and opens `view` with no parameters.
void switchTo(controlBase& control, const char* view);

}  // namespace game::leader
