// What the campaign's screens share: the cached campaign record, the player line (level,
// experience and energy bars), the "not open" alert, the quest tracker, and the loose reads of
// parameters and config rows the screens make.
//
// The record lives in the net-data cache of `game_data` under "mapinfo" as one shared table:
// every screen that changes it changes that table, so a screen rebuilt later (after a battle,
// a sweep or a claim) reads what the others wrote. Every reader tolerates its absence.
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"

namespace host {
class ExtProgressTime;
class LayoutNode;
}

namespace game {
class AppContext;
class controlBase;
class viewBase;
}

namespace game::campaign {

using json = nlohmann::json;

inline constexpr const char* kRecordKey = "mapinfo";
inline constexpr const char* kNotOpen = "当前章节尚未开启!";

// The cached record (nothing when absent).
std::shared_ptr<json> cachedRecord(AppContext& ctx);
// The record, or an empty object to read from.
const json& recordOrEmpty(AppContext& ctx);
// A config table (an empty object when missing).
const json& table(AppContext& ctx, std::string_view name);
// The rewards of one sweep bundle (`sweepRowRewards`), its new cards and pieces named by their
// config ids (`c_id` of the player's records; one no longer held is left out).
json sweepRowRewards(AppContext& ctx, const json& bundle);

// The player line of the maps: "level_lb" = "LV.%d"; the experience and energy bars made once in
// "info_node" and updated afterwards. The maps draw it a frame after they enter; `showLevel`
// writes the level at once when they build, so no frame shows the layout's own caption.
struct PlayerLine {
  std::shared_ptr<host::ExtProgressTime> exp;
  std::shared_ptr<host::ExtProgressTime> energy;
  void draw(AppContext& ctx, host::LayoutNode& layout);
  static void showLevel(AppContext& ctx, host::LayoutNode& layout);
};

// "global_pop" {title "提示", text, ok_text "确定", can_touch}.
void alertNotOpen(controlBase& control, const std::string& text = kNotOpen);

// Opens the quest tracker {location 0.7} unless open and sends it the quest's texts, when a
// quest is active.
void showTaskTracker(controlBase& control);

// Loads a pop's layout onto the view's root and binds its buttons' callback to send their tags
// to the control; nothing when the layout does not load.
std::shared_ptr<host::LayoutNode> loadPopLayout(viewBase& view, const char* file, const char* callback);
// The data of the view's screen params (an empty object without params).
const json& paramsData(viewBase& view);

// A quick floating tip.
void floatingTip(AppContext& ctx, const std::string& text);

}  // namespace game::campaign
