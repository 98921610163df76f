/*
 * Picks the activity ids the gallery and the hub show and maps a card to its route. numericLess
 * both chooses the id that stands for a kind and, through sortByNumber, orders the finished lists,
 * so choice and display follow one rule. A table that is not an object gives an empty list.
 */
#include "game/activity/activity_gallery.h"

#include <algorithm>
#include <map>

#include "engine/platform/loose.h"

namespace game::activity {

namespace loose = engine::loose;

namespace {

std::optional<double> idNumber(const std::string& id) { return loose::toNumber(std::string_view(id)); }

bool numericLess(const std::string& a, const std::string& b) {
  const std::optional<double> x = idNumber(a), y = idNumber(b);
  if (x && y) return *x < *y || (*x == *y && a < b);
  // At least one id is no number here, so unequal optionals mean exactly one is, and that one goes
  // first.
  if (x != y) return x.has_value();
  return a < b;
}

}  // namespace

int activityKind(const json& row) {
  std::optional<double> kind = loose::toNumber(loose::field(row, "is_active"));
  return kind ? loose::wholeInt(*kind) : -1;
}

void sortByNumber(std::vector<std::string>& ids) { std::stable_sort(ids.begin(), ids.end(), numericLess); }

std::vector<std::string> galleryCards(const json& activeTable) {
  std::map<int, std::string> byKind;
  if (activeTable.is_object()) {
    for (auto it = activeTable.begin(); it != activeTable.end(); ++it) {
      const int kind = activityKind(*it);
      auto found = byKind.find(kind);
      // Keys come in text order, "10" before "9", so a later key can still replace the one held.
      // Rows without a readable kind share -1 and yield one card.
      if (found == byKind.end() || numericLess(it.key(), found->second)) byKind[kind] = it.key();
    }
  }
  std::vector<std::string> cards;
  cards.reserve(byKind.size());
  for (auto& [kind, id] : byKind) cards.push_back(id);
  // The map yields ids in order of kind, not of id.
  sortByNumber(cards);
  return cards;
}

// 5 cards give (5 + 3) / 4 * 4 = 8 cells; 0 cards give 0, raised to 4.
int gallerySize(int cards) { return std::max(4, (cards + 3) / 4 * 4); }

std::vector<std::string> combinerActivities(const json& activeTable) {
  std::vector<std::string> ids;
  if (activeTable.is_object())
    for (auto it = activeTable.begin(); it != activeTable.end(); ++it)
      if (activityKind(*it) == kCombinerKind) ids.push_back(it.key());
  sortByNumber(ids);
  return ids;
}

GalleryRoute galleryRoute(const std::string& id, int kind) {
  // Kind is tested before id, so "1001" of kind 3 still goes to building 5.
  if (kind == kCombinerKind) return {"selActivityHeti", "game_main_scene", 5};
  if (kind == kWorldBossKind) return {"selActivityUniverse", "game_activity.game_activity_world_boss", std::nullopt};
  if (id == "1001") return {"selActivity", "game_main_scene", 7};
  if (id == "1002") return {"selActivity", "game_main_scene", 6};
  return {"selActivity", "game_main_scene", std::nullopt};
}

bool slotOpen(const json& activeRow, const std::vector<std::string>& ownedCombiners) {
  const std::optional<double> wanted = loose::toNumber(loose::field(activeRow, "condition"));
  if (!wanted) return false;
  return std::any_of(ownedCombiners.begin(), ownedCombiners.end(), [&](const std::string& id) {
    std::optional<double> owned = idNumber(id);
    return owned && *owned == *wanted;
  });
}

}  // namespace game::activity
