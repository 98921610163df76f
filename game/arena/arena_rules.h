// The arena's and the rankings' decisions, free of screens: the reward row of a rank, the
// challenge gate, the battle's parameters, the points refresh merge, the paging of the arena
// ranking and of the leaderboards, the boards' table, the likes, and the line-up pop's slots.
//
// Rules:
//  - Reward row: the first `arena_award` row (in the table's key order) with start_rank <= rank
//    <= end_rank; the short text is its `per_point`, the long one the count of its first
//    `per_reward` tuple; without a row both texts are "999".
//  - Challenge: no challenges left refuses first, then fuel below 2 asks for the quick buy;
//    otherwise the battle gets the chosen opponent's own `rank` and `attacker` team.
//  - Points refresh: only `point` and `award_expire` are taken from the reply.
//  - Arena ranking: pages of 20 with no end; a pull may load more while the rows are a multiple
//    of 20 (0 included). One page is asked at a time and a reply is applied only to the page it
//    asked for while that page is the next one, so no page is appended twice.
//  - Leaderboards: a board under 20 rows is asked for page 0 again whenever it is chosen (the
//    reply replaces its rows); pulls load page rows / 20 while the rows are a multiple of 20 above
//    0 and the page is below 4 (at most 80 rows); a later page is appended only when the board
//    holds exactly the rows before it, so a stale or repeated reply changes nothing.
//  - Likes: a successful like with likes left above 0 spends one and marks the row; with none
//    left the screen changes nothing (the server's answer is still asked for).
//  - Line-up: an entry is a card when it is neither "-1" (locked) nor "0" (empty) nor blank.
//
// Failures: every reader is lenient (missing fields read as 0 or empty); nothing throws.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game::arena {

using json = nlohmann::json;

inline constexpr const char* kNoReward = "999";
inline constexpr int kDailyChallenges = 10;
inline constexpr double kFuelPerChallenge = 2;
inline constexpr double kLongPeriod = 86400;
inline constexpr double kShortPeriod = 7200;
inline constexpr int kPageRows = 20;
inline constexpr int kBoardMaxPages = 4;
inline constexpr float kArenaRowHeight = 140;
inline constexpr float kBoardRowHeight = 100;
inline constexpr int kDailyLikes = 10;

// ---- The arena ----

struct RewardTexts {
  std::string shortText;
  std::string longText;
};
// The first `arena_award` row covering the rank, or nothing.
const json* rewardRow(const json& awardTable, double rank);
RewardTexts rewardTexts(const json& awardTable, double rank);

enum class ChallengeGate { NoChallengesLeft, NeedFuel, Fight };
ChallengeGate challengeGate(double canBattleTimes, double fuel);

// The `battle` parameters of a challenge of the opponent at 1-based `cellIndex` of
// `front_user`; nothing when there is no such opponent.
std::optional<json> battleParams(const json& arenaData, int cellIndex);

// Takes `point` and `award_expire` of a points-countdown reply into the arena data; false (and
// nothing changed) when the reply is not an object.
bool mergePointsReply(json& arenaData, const json& reply);

// The "/10" label of challenges left.
std::string challengesText(const json& arenaData);

// The list's vertical offset after a page came in: the first new rows come into view at the
// bottom, −(new rows − 2) × row height from the end of the list (y 0 shows the end).
float appendedOffset(int newRows, float rowHeight);

// ---- The arena ranking ----

class RankPager {
 public:
  int rows() const { return static_cast<int>(rows_.size()); }
  const json& row(int index) const { return rows_[static_cast<size_t>(index)]; }
  const json& all() const { return rows_; }
  int nextPage() const { return next_; }
  bool pending() const { return pending_.has_value(); }

  // A pull may load more: the rows are a multiple of 20, 0 included.
  bool canRefresh() const { return rows() % kPageRows == 0; }
  // The page a pull asks for, marked pending; nothing while a page is pending.
  std::optional<int> requestNext();
  // The first page arrived (the pop-up opened).
  void setFirst(const json& top);
  // A reply for `page`: appended when it is the pending next page; the rows it added, or
  // nothing when it was dropped.
  std::optional<int> apply(int page, const json& top);
  // The pending page failed: the next pull asks it again.
  void failed(int page);

 private:
  json rows_ = json::array();
  int next_ = 0;
  std::optional<int> pending_;
};

// ---- The leaderboards ----

struct Board {
  const char* title;
  const char* sort;
};
// The eight boards by index 1 to 8 (index 0 of the array is board 1).
extern const std::array<Board, 8> kBoards;
// The board of an index 1 to 8, or nothing.
const Board* boardAt(int index);

class Boards {
 public:
  // The rows a board holds (an empty list for one never loaded).
  const json& rows(std::string_view sort) const;
  int count(std::string_view sort) const { return static_cast<int>(rows(sort).size()); }
  // Choosing a board asks page 0 while it holds fewer than 20 rows.
  bool chooseNeedsPage(std::string_view sort) const { return count(sort) < kPageRows; }
  // A pull may load more: a multiple of 20 rows, not 0, at most 80.
  bool canRefresh(std::string_view sort) const;
  // The page a pull asks for (rows / 20 below 4), or nothing.
  std::optional<int> refreshPage(std::string_view sort) const;
  // A `top_rank` reply for the board and page it asked for: page 0 replaces the rows, a later
  // page is appended only when the board holds exactly the rows before it. The rows added or
  // nothing when dropped.
  std::optional<int> apply(std::string_view sort, int page, const json& top);
  // Marks the row liked; false when there is no such row.
  bool markLiked(std::string_view sort, int index);

 private:
  std::map<std::string, json, std::less<>> rows_;
};

// Likes left from a reply's `like_times`.
int likesLeft(const json& likeTimes);
std::string likesText(int left);
// A like's success: true (and one spent) when likes were left; false when none were.
bool spendLike(int& left);

// ---- The line-up pop ----

bool holdsCard(const json& entry);
// The first 1-based position of the list holding a card, or nothing.
std::optional<int> firstFilled(const json& list);
// The card id at a 1-based position when it holds one.
std::optional<std::string> cardAt(const json& list, int position);

}  // namespace game::arena
