// The rules of a card's level-up with the four experience items (ids 7 to 10): the experience a
// level requires, the preview of feeding items (levels gained, the bar's fills), the press and
// hold that feeds items at a growing pace, and the item counts sent on confirm.
//
// Requirement of a level: the level_up row of that level (its key is the level as text), in the
// column "need_exp_type" + `base_type` when the card kind's `base_type` is above 0, else
// "need_exp_quality_" + `quality`. The hero hub and the level-up pop both use it, so they agree
// on every card.
//
// Preview: experience above the requirement passes the level (strictly: equal experience stays),
// never beyond the player's level, which is read again on every pass; at that level the rest
// stays whole, even above the requirement.
//
// Hold: a press starts a 0.1 s feed timer. Each tick first decides whether it is the last (the
// finger moved or let go, fewer than 2 x min(10, 0.1 x speed) items shown, or the preview at the
// player's level), then speeds up by 25 %, lowers the working count by min(cap, rate x speed)
// down to 0, and feeds the items the whole part passed. Releasing floors the counts; the pending
// last tick still takes its step, so a tap feeds exactly one item. All four slots reach their cap
// on the 24th tick.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::heroes {

using json = nlohmann::json;

struct FeedSlotSpec {
  int itemId;
  double rate;  // items per tick per unit of speed
  double cap;   // items per tick at most
};
inline constexpr std::array<FeedSlotSpec, 4> kFeedSlots{{{7, 0.1, 20}, {8, 0.075, 15}, {9, 0.05, 10}, {10, 0.025, 5}}};
inline constexpr float kFeedInterval = 0.1f;
// A finger further than this from its press point ends the hold.
inline constexpr float kHoldMoveLimit = 20.0f;

// The experience `level` requires of a card kind (`detail`: its character_detail row); 0 when the
// table has no such row or column.
double levelRequirement(const json& levelUpTable, const json& detail, double level);

// One animated fill of the experience bar: from `from` to `to` against the maximum `max`.
struct BarFill {
  double from = 0;
  double to = 0;
  double max = 0;
  bool operator==(const BarFill&) const = default;
};

struct ExpFeed {
  double level = 0;  // preview level after the feed
  double exp = 0;    // preview experience after the feed
  // One fill per level passed and the last partial one; a single fill when no level was passed.
  std::vector<BarFill> fills;
  int levelsPassed() const { return fills.empty() ? 0 : static_cast<int>(fills.size()) - 1; }
};

// Adds `gained` experience to the preview (level, exp). `requirement` gives a level's need and
// `playerLevel` the ceiling, read on every pass.
ExpFeed feedExperience(double level, double exp, double gained, const std::function<double(double)>& requirement,
                       const std::function<double()>& playerLevel);

// The `item_count` parameter: for each slot owned minus shown, 0 when not above 0, joined with
// "_" ("3_0_0_1").
std::string itemCountParam(const std::array<double, 4>& owned, const std::array<double, 4>& shown);
// Whether any slot's used count (owned minus shown) is above 0.
bool anyUsed(const std::array<double, 4>& owned, const std::array<double, 4>& shown);

// The press-and-hold state of the four slots.
class FeedHold {
 public:
  // Resets every slot to its owned count (a refresh).
  void reset(const std::array<double, 4>& owned);
  // A press on slot 0..3 with items shown: speed 1, the working count from the shown one.
  void press(int slot);
  // The finger left the press area (or the touch ended): the next tick is the last.
  void setMoved() { moved_ = true; }
  bool moved() const { return moved_; }

  struct Step {
    bool last = false;    // the timer ends after this step
    double fed = 0;       // items fed into the preview by this step
    double label = 0;     // the count the slot's label shows
  };
  // One timer tick of the pressed slot; `atPlayerLevel`: the preview has reached the ceiling.
  Step tick(bool atPlayerLevel);
  // The release: moved, speed 1, the pressed slot's counts floored (0 when not above 0).
  void release();

  int pressed() const { return pressed_; }
  double speed() const { return speed_; }
  double shown(int slot) const { return shown_[slot]; }
  double working(int slot) const { return working_[slot]; }
  const std::array<double, 4>& shownCounts() const { return shown_; }

 private:
  std::array<double, 4> shown_{};
  std::array<double, 4> working_{};
  double speed_ = 1;
  int pressed_ = -1;
  bool moved_ = false;
};

}  // namespace game::heroes
