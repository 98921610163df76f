// The rules of the activity gallery and of the Tazzarin hub, headless.
//
// Gallery: one card per kind of activity (`is_active` of config `active`: 3 the combiner
// activities, 4 the world boss, any other value an ordinary kind). A kind shared by several
// activities shows the one of smallest numeric id, so the card does not depend on the order
// the table is walked in. The cards are sorted by numeric id; the grid is the card count
// rounded up to whole pages of four, at least one page. Routes: a combiner card walks the hero
// to town building 5 (the hub), the world boss opens its screen, "1001" building 7, "1002"
// building 6, any other ordinary card the town alone.
//
// Hub: the combiner activities' ids (kept under "heti_activity_data") sorted by numeric id
// give slots 1 to 4; a slot opens when an owned combiner id equals the activity's `condition`
// as numbers.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::activity {

using json = nlohmann::json;

inline constexpr int kCombinerKind = 3;
inline constexpr int kWorldBossKind = 4;
inline constexpr int kHubSlots = 4;
inline constexpr std::string_view kHubCacheKey = "heti_activity_data";

// The activity id of each card, by numeric id.
std::vector<std::string> galleryCards(const json& activeTable);
// Cells of the gallery: the card count rounded up to a multiple of 4, at least 4.
int gallerySize(int cards);
// The ids of every combiner activity, by numeric id.
std::vector<std::string> combinerActivities(const json& activeTable);
// The kind of an activity row (its `is_active` as a whole number; -1 when absent).
int activityKind(const json& row);

struct GalleryRoute {
  std::string message;      // "selActivity", "selActivityHeti" or "selActivityUniverse"
  std::string view;         // the screen opened after the level gate
  std::optional<int> building;  // the town building walked to, for game_main_scene
};
GalleryRoute galleryRoute(const std::string& id, int kind);

// Ids sorted by numeric value (text that is no number goes last, in text order).
void sortByNumber(std::vector<std::string>& ids);
// Whether the activity's combiner (its `condition`) is among the owned ids, as numbers.
bool slotOpen(const json& activeRow, const std::vector<std::string>& ownedCombiners);

}  // namespace game::activity
