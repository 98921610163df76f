// The level boundary, one table for both sides: the realm's level rule (realm/rules/player_level.h)
// and the client's experience bars (the win screen's walk and the sweep result's fills) read the
// same cases. Over the sample "role" table (spans 100, 400, 900 for levels 1 to 3), a player at
// `level` holding `exp` gains `gain`: the realm sends `walk` (reward_exp_player) and leaves the
// player at `levelAfter` holding `expAfter`, and the bars end on that level with that value.
// Experience exactly equal to a span fills the bar and stays in the level; only more raises it.
#pragma once

namespace rc_test {

struct LevelCase {
  const char* name;
  long long level, exp, gain;
  const char* walk;  // reward_exp_player as JSON
  long long levelAfter, expAfter;
};

inline constexpr LevelCase kLevelCases[] = {
    {"short of the span", 1, 0, 99, "[99, 0, [[1, 100]]]", 1, 99},
    {"exactly the span: a full bar in the same level", 1, 0, 100, "[100, 0, [[1, 100]]]", 1, 100},
    {"one past the span", 1, 0, 101, "[101, 0, [[1, 100], [2, 400]]]", 2, 1},
    {"from part-way exactly to the span", 2, 150, 250, "[250, 150, [[2, 400]]]", 2, 400},
    {"through a level exactly to the next span", 1, 0, 500, "[500, 0, [[1, 100], [2, 400]]]", 2, 400},
    {"through a level one past the next span", 1, 0, 501, "[501, 0, [[1, 100], [2, 400], [3, 900]]]", 3, 1},
    {"from part-way through two levels", 1, 60, 1000, "[1000, 60, [[1, 100], [2, 400], [3, 900]]]", 3, 560},
};

}  // namespace rc_test
