// The soldier refine pop's feeding, free of screens: the batch a feed tick takes, the check that
// stops feeding at the player's level and at the soldier's top level, the preview of the levels
// a feed passes, and the `materials` parameter of the refine request.
//
// Pace: a tick takes floor(min(20, ceil(0.1 x f), left)) units, the speed factor f starting at
// 0.2 until the pop's first claimed touch ends and at 1 for every later hold, growing by 25 %
// per tick that fed (ticks wait while the bar animates, and then f does not grow).
//
// Check: units are taken one at a time; before each unit and once after the last, a player
// level at most L gives type -1 "高于基地等级", a top level at most L type 0
// "选中的材料足够进阶到最高级了" (in that order, so both caps at once give the first); with
// `rowEnd` (the upgrade scene's refine panel) a level whose need is below 1 then gives type 0
// "达到最高级" (the table's end). A unit adds
// its exp; a level rises only while the exp is strictly above its need (a need of 0 never
// passes), at most top + 1 times per unit, past the caps (the next test meets them).
//
// Preview: the exp of the fed units passes levels while the need is below it and the level is
// below both caps; what is left stays in the level.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/soldier/soldier_rules.h"

namespace game::soldier {

// The refine items in slot order; the fourth slot is always closed.
inline constexpr std::array<int, 3> kRefineItems{29, 31, 32};
inline constexpr float kFeedInterval = 0.05f;
inline constexpr double kFirstHoldFactor = 0.2;
inline constexpr double kHoldFactor = 1;
inline constexpr double kFactorGrowth = 1.25;
inline constexpr int kMaxBatch = 20;
inline constexpr float kFeedMoveLimit = 20.0f;

inline constexpr std::string_view kTipPlayerLevel = "高于基地等级";
inline constexpr std::string_view kTipTopByFeeding = "选中的材料足够进阶到最高级了";
inline constexpr std::string_view kTipTopReached = "精炼到最高级了！";
inline constexpr std::string_view kTipCanFeed = "可以进阶";
inline constexpr std::string_view kTipNoItem = "道具缺失！";
inline constexpr std::string_view kTipRowEnd = "达到最高级";

// The experience a level needs (`strongthen_1_exp` of equip_level_up; 0 when missing).
using NeedOf = std::function<double(double level)>;

struct FeedCaps {
  double playerLevel = 0;
  double topLevel = 0;  // `lv_limit`, 0 when the row has none
};

// The rises one unit may make: top + 1, the top read as a level (a top of 2147483647 or 1e300
// is past every level: kLevelMax + 1, where the table's end stops the rises first).
int risesPerUnit(const FeedCaps& caps);

// The units one tick takes with speed factor `factor` and `left` units left.
int batchSize(double factor, double left);
// The batch sizes of `ticks` consecutive ticks from a starting factor, nothing left bounding.
std::vector<int> batchSequence(double startFactor, int ticks);

struct FeedCheck {
  int taken = 0;
  int type = 1;  // 1 more may follow, 0 top level reached, -1 player level reached
  std::string_view text;
};
FeedCheck checkFeed(double perUnit, int units, double level, double exp, const FeedCaps& caps, const NeedOf& need,
                    bool rowEnd = false);

struct GainPreview {
  double level = 0;
  double exp = 0;  // exp held inside `level`
  int levelsGained = 0;
};
GainPreview gainExp(double level, double exp, double perUnit, double units, const FeedCaps& caps, const NeedOf& need);

// "a_b_c": the used counts of items 29, 31, 32, zeros included.
std::string materialsParam(const std::array<double, 3>& used);

}  // namespace game::soldier
