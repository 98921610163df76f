// The campaign's rules, free of screens: what the chapter map, the stage map, the stage pop and
// the sweep pops decide from the campaign record and the config rows.
//
// The record ("mapinfo", kept in the net-data cache of `game_data` and shared by every campaign
// screen and the battle) is the decoded data of "chapter_info": `map_info` (chapter id as text
// -> chapter entry {stage, cur_star, reward, clear_sweep_log}), `next_chapter`,
// `next_stage_id`, `max_chapter`, `max_stage_id`, `cur_star_count`, `config_star_count`,
// `world_reward`, `chapter_reward`. A stage's difficulty dictionary holds "0", "1", "2" (the
// difficulty minus one): missing is locked, -1 open and never won, 0 or more won (the value
// counts the attempts used on it).
//
// Rules read loosely: ids and counts may come as numbers or texts, a missing field is 0 or
// empty, and nothing here throws on a malformed row. Every merge replaces whole chapter
// entries, since a reply's entry carries all of its fields.
//
// Mends kept here: the world progress with `config_star_count` 0 is the floor of 6, not a
// division by zero; the experience bar's level walk stops when the level list is used up or a
// level's maximum is 0 or less, so a short or broken list can neither index past its end nor
// loop without end.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::campaign {

using json = nlohmann::json;

// The lowest world progress the chapter map shows.
inline constexpr int kWorldProgressFloor = 6;
// Chapter statuses.
inline constexpr int kChapterCleared = 1;
inline constexpr int kChapterLocked = 2;
inline constexpr int kChapterCurrent = 3;
// Stage statuses (the same numbers).
inline constexpr int kStageOpen = 1;
inline constexpr int kStageLocked = 2;
inline constexpr int kStageCurrent = 3;
// Chest statuses of the stage map.
inline constexpr int kChestAhead = 0;
inline constexpr int kChestClaimable = 1;
inline constexpr int kChestClaimed = 2;
// A finger that moves more than this from where it went down drags instead of tapping.
inline constexpr float kDragSlop = 8;
// The sweep ticket and the largest sweep of one request.
inline constexpr int kSweepTicket = 33;
inline constexpr int kMaxSweeps = 10;
// The reset price when the pay row gives none.
inline constexpr int kDefaultResetPrice = 100;

// Loose reads.
double num(const json& object, std::string_view key, double fallback = 0);
double numOf(const json& value, double fallback = 0);
std::string idOf(const json& value);
bool listHas(const json& list, double id);

// The chapter entry of the record, or null.
const json& chapterEntry(const json& record, const std::string& chapterId);

// 3 current (= next_chapter), 1 reached and below next_chapter, 2 reached above it or missing.
int chapterStatus(const json& record, const std::string& chapterId);

struct WorldProgress {
  int stars = 0;
  int percent = kWorldProgressFloor;
  json claimed = json::array();
};
WorldProgress worldProgress(const json& record);

// The `chapter` keys of the faction (role; 1 when absent), ascending by numeric value.
std::vector<std::string> factionChapters(const json& chapterTable, const json& role);

// Any `integration_world` row reached and unclaimed.
bool worldRewardClaimable(const json& worldTable, const json& record);

// The chapter that `doAction` enters: the action's chapter, held to next_chapter.
std::string actionChapter(const json& action, const json& record);
// The stage the stage map focuses for an action on the chapter `chapterId`: the record's
// next_stage_id when this chapter is below the action's (the chapter map replaced a later
// chapter), else the action's stage lowered to next_stage_id.
std::string actionStage(const json& action, const json& record, const std::string& chapterId);

// Stage status on the stage map: 1 for every stage of an earlier chapter; 3 next_stage_id; 1
// reached below it, 2 reached above it or missing from the chapter entry.
int stageStatus(const json& record, const std::string& chapterId, const std::string& stageId);

// Chest status of an `integration_chapter` row against the record.
int chestStatus(const json& record, const std::string& chapterId, const std::string& rewardId, const json& rewardRow);

// The ids of the chapter's `integration_chapter` rows, ascending by `top`.
std::vector<std::string> chapterRewardIds(const json& rewardTable, const std::string& chapterId);

// The count of won difficulties over the chapter entry's stages (values other than -1).
int wonDifficulties(const json& entry);

// The battle parameters of a stage and difficulty (1..3), all texts: chapter, stage_step (the
// stage's position in stage_team minus one), diffculty_step (difficulty minus one), page "0".
// Null when the stage is not in the chapter's stage list.
json battleParams(const json& chapterRow, const std::string& chapterId, const std::string& stageId, int difficulty);

// Whether a finger at `now` has left the tap from `down` (more than 8 on either axis).
bool isDrag(float downX, float downY, float nowX, float nowY);

// Each chapter entry of the reply's map_info replaces the record's entry of that chapter.
void mergeChapterEntries(json& record, const json& replyMapInfo);

// The stage pop's difficulty rows.
struct DifficultyRow {
  int level = 0;          // 1..3
  std::string battleId;   // the chapter_battle id
  json battleCfg;         // that row (null when missing)
  std::string status;     // "close", "open", "pass"
};
std::vector<DifficultyRow> difficultyRows(const json& stageRow, const json& difficulties, const json& battleTable);
// max_sweep minus the won values of the dictionary.
int attemptsLeft(const json& stageRow, const json& difficulties);
// Resets bought for the stage (0 without a log entry).
int resetsBought(const json& entry, const std::string& stageId);
// The `coin` list of pay row "11" (empty when missing).
json resetPrices(const json& payTable);
bool resetPossible(const json& payTable, int bought);

// The buttons a difficulty row shows, in position order: "raid", "reset", "fight".
struct RowButton {
  std::string name;
  float position = 0;  // fraction of the button node's width
  int tag = 0;         // k x 1000 + row (k: 1 raid, 2 reset, 3 fight)
};
std::vector<RowButton> rowButtons(const std::string& status, int row, int attempts, bool canReset);

// The first refusal of a fight, in order: "挑战次数不足", "难度没有解锁", "体力不足" (the last
// opens the energy quick buy without a tip); empty when the fight may go.
std::string fightRefusal(int attempts, const std::string& status, double energy, double needEnergy);

// The sweep count pop.
int sweepEnergyBound(double energy, double needEnergy);
int sweepOpeningCount(int tickets, int lastTimes, int energyBound);
// The refusal of one more: empty when it passes; `shown` false for the limit of 10.
struct Refusal {
  std::string text;
  bool shown = false;
};
Refusal sweepOneMore(int count, int tickets, int lastTimes, int energyBound);

// The price of the next reset: element min(clear_time + 1, length) of the list, else 100.
int resetPrice(const json& prices, int clearTime);

// One sweep result row's texts.
struct SweepRowMoney {
  double money = 0;
  double exp = 0;
};
SweepRowMoney sweepRowMoney(const json& bundle, const json& battleRow);
// The row's rewards: [1, card cid, 1] per new card, [2, equip cid, 1] per new piece, then
// [3, item, n] per distinct item (ascending id). `cardCid` and `equipCid` map record ids to
// config ids (empty text: skipped).
json sweepRowRewards(const json& bundle, const std::function<std::string(const std::string&)>& cardCid,
                     const std::function<std::string(const std::string&)>& equipCid);

// One fill of the experience bar: the level shown, its maximum, where it starts and ends.
struct ExpFill {
  int level = 0;
  double maximum = 0;
  double from = 0;
  double to = 0;
};
// The fills of reward_exp_player [gained, start, [[level, max], ...]].
std::vector<ExpFill> expFills(const json& rewardExpPlayer);

}  // namespace game::campaign

namespace game::campaign {

// The chapter marker's touch test: inside the picture and, when the row has `touch_area`
// rectangles [x, y, width, height] (y measured down from the top of a 640-high chart), inside
// at least one of them. `picture` is {x, y, width, height} in chart coordinates (y up).
bool chapterBlockHit(const json& picture, const json& touchAreas, float x, float y);

}  // namespace game::campaign

namespace game::campaign {

// The earlier stage pop's current difficulty (1..3) of a dictionary over `count` difficulties:
// the highest open and never won (-1), else the highest with a value; 1 when none has one.
int profileDifficulty(const json& difficulties, int count);
// Its attempts left of difficulty d: sweep[d] minus the difficulty's value (a missing or
// negative value counts 0).
int profileAttemptsLeft(const json& sweep, const json& difficulties, int d);

// The earlier sweep result pop's bar: each report takes the reported maximum off the rest; the
// walk goes on to the next level while the rest stays above 0, and stops at the end of the
// level list or at a level without room. Gives the values shown per level.
std::vector<ExpFill> olderExpFills(const json& rewardExpPlayer);

}  // namespace game::campaign
