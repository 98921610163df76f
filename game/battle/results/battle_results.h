// The rules of the battle's result screens, kept apart from the screens so that each can be
// checked on its own: which result screen an end reply opens, how the reply is merged into the
// screen data other screens keep in the player state's cache, the one reward list built from the
// reply's two reward bundles, the experience bar's walk through the levels gained, where the
// reward cards stand, the tower's stage-buff lines, the world boss's leader, the rob fragments
// and the placement of the three-card pick.
//
// Rules:
// - The verdict is the server's: won means the reply's `is_win` is the number 1; 0, 2, text and
//   absence all count as lost.
// - Merges patch the cached tables in place, so screens holding the same tables see them. A merge
//   whose cached record is missing (or, for an activity, has no entry for the battle's chapter)
//   is skipped with a log line: a partial record would mislead the screen that later rebuilds
//   itself from the cache.
// - Reward rows are RewardTuples [type, id, count]: 1 card, 2 equipment, 3 item, 4 money, 7
//   experience. Cards and equipment are never grouped; items are counted per bundle, in the order
//   an id first appears; money and experience come from the second bundle only.
//
// Failures: none are raised; malformed reply parts (a list that is no list, a level row that is
// no pair) are read as empty.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {
class GameData;
}

namespace game::battle::results {

using json = nlohmann::json;

// The battle kinds as the end reply's routing knows them.
inline constexpr int kStage = 0;
inline constexpr int kScripted = 1;
inline constexpr int kActivity = 2;
inline constexpr int kArena = 3;
inline constexpr int kWorldBoss = 4;
inline constexpr int kTower = 5;
inline constexpr int kRob = 6;

// The view names of the result screens (exact: pop-ups message the win screen by its name).
inline constexpr std::string_view kWinView = "battle_over.battle_win";
inline constexpr std::string_view kLoseView = "battle_over.battle_lose";
inline constexpr std::string_view kPvpView = "battle_over.pvp_result";
inline constexpr std::string_view kTowerWinView = "battle_over.qiancengta_win";
inline constexpr std::string_view kRobWinView = "battle_over.rob_result.battle_win";
inline constexpr std::string_view kRobLoseView = "battle_over.rob_result.battle_lose";
inline constexpr std::string_view kBossWinView = "battle_over.world_boss_result.battle_win";
inline constexpr std::string_view kBossLoseView = "battle_over.world_boss_result.battle_lose";

// The cache keys the merges write.
inline constexpr std::string_view kMapInfoKey = "mapinfo";
inline constexpr std::string_view kActivityKey = "activity_data";
inline constexpr std::string_view kTowerKey = "qiancengta";

// The reply's verdict.
bool isWin(const json& data);

// What the routing opens: the view and how its parameters are made.
enum class RouteParams {
  None,     // no parameters
  Wrapped,  // {data = the reply data}
  Data,     // the reply data itself
};
struct Route {
  std::string_view view;
  RouteParams params = RouteParams::None;
};
// Nothing for the scripted battle and unknown kinds.
std::optional<Route> routeResult(int battleType, bool won);

// ---- Cache merges ---------------------------------------------------------------------------
// The campaign progress fields a won stage writes into "mapinfo".
inline constexpr std::array<std::string_view, 7> kStageFields = {
    "next_stage_id", "max_stage_id", "next_chapter", "max_chapter", "world_reward", "cur_star_count", "chapter_reward"};
// The tower fields every tower result writes into "qiancengta".
inline constexpr std::array<std::string_view, 3> kTowerFields = {"compelete_stages", "enemy_count", "reward_all"};

// Each gives whether it wrote anything; a null record means nothing is cached.
// A won stage with `map_info`: the chapters of the reply replace theirs whole, the seven fields
// take the reply's values (absent: removed).
bool mergeStage(json* mapinfo, const json& data);
// An activity, won or lost: the chapter's entry of `index` gets cur_times = times and the tag.
bool mergeActivity(json* activity, const json& data, const json& chapter, const json& tag);
// A tower result, won or lost: the three fields (absent: removed).
bool mergeTower(json* tower, const json& data);
// The tower win's two fields show_attrs and show_buff (absent: removed).
bool mergeTowerWin(json* tower, const json& data);

// The merge of one end reply by battle kind, on the store's cache (the routing screen's model).
void mergeReplyIntoCache(GameData& store, int battleType, const json& data, const json& chapter, const json& tag);

// ---- Rewards --------------------------------------------------------------------------------
// The config id of an owned card or equipment piece, by its id; null when it is not owned.
using ConfigIdOf = std::function<json(const std::string& id)>;
json mergeRewardData(const json& first, const json& second, const ConfigIdOf& cardConfigId,
                     const ConfigIdOf& equipConfigId);
// The same over the player state's cards and equipment.
json mergeRewardData(const GameData& store, const json& first, const json& second);

// ---- The experience bar ---------------------------------------------------------------------
// One level row shown on the bar: its maximum (the span), the value it moves to, the level.
struct LevelShow {
  int level = 0;
  double span = 0;
  double value = 0;
};
// The bar's walk through reward_exp_player [a, b, levels]: T = a + b; row 1 shows b; each time
// the bar reports a value shown, T drops by the bar's maximum and, while T stays above 0, the next
// row shows T. When T is still above 0 after the last row, the walk stops there: no row is read
// past the list.
class ExpChain {
 public:
  // Nothing when the record is no list of three with at least one level row.
  static std::optional<ExpChain> from(const json& rewardExpPlayer);
  const LevelShow& first() const { return first_; }
  // The bar reported a value with that maximum: the next row to show, or nothing (the handler is
  // removed then).
  std::optional<LevelShow> onShown(double maximum);
  bool finished() const { return finished_; }
  // Levels at the first and the last row (the level-up pop's startlv and endlv).
  int startLevel() const { return rows_.front().level; }
  int endLevel() const { return rows_.back().level; }
  size_t rowCount() const { return rows_.size(); }

 private:
  std::vector<LevelShow> rows_;
  LevelShow first_;
  double t_ = 0;
  size_t i_ = 0;
  bool finished_ = false;
};

// ---- Layout ---------------------------------------------------------------------------------
// The x of each card of a row of `n` entries in a node `width` wide: the first stands at
// (width - n * pitch) / 2 + offset and each shown card moves the next one `pitch` on; an entry
// without an icon (shown false) takes no place and gets nothing. n counts every entry.
std::vector<std::optional<float>> cardXs(float width, const std::vector<bool>& shown, float pitch, float offset);
inline constexpr float kCardPitch = 130;
inline constexpr float kWinCardOffset = 60;
inline constexpr float kTowerCardOffset = 40;
inline constexpr float kCardY = 70;

// The world boss's reward row: icon widths in order (0 for an entry without an icon, which takes
// no place); the x of each icon and the row's width.
struct RowPlacement {
  std::vector<std::optional<float>> xs;
  float width = 0;
};
RowPlacement bossRewardRow(const std::vector<float>& iconWidths);

// ---- Tower --------------------------------------------------------------------------------
// One attribute line of the stage buff: the name shown and the number text.
struct BuffLine {
  std::string name;
  std::string number;
};
// The row's non-zero attributes in the fixed order atk, hp, mdef, pdef (the tower's stage pop
// uses the same order), at most two; "%+d%%" above 0, "%d%%" otherwise.
std::vector<BuffLine> towerBuffLines(const json& buffRow);
// "+10%" / "-5%".
std::string buffPercent(double value);

// ---- World boss ---------------------------------------------------------------------------
// "hadrune" for role 1 or none, "kruskad" for any other.
std::string leaderName(const json& role);
// The damage text: `hurt` as a whole number, "0" when absent.
std::string hurtText(const json& data);

// ---- Rob ----------------------------------------------------------------------------------
// A fragment entry of the rob's reward: a RewardTuple, or a bare item id.
struct Fragment {
  bool tuple = false;
  json entry;           // the tuple (tuple) or the id as it came
  std::string itemId;   // the id as text (bare ids only)
};
std::vector<Fragment> robFragments(const json& reward);

// ---- The three-card pick ------------------------------------------------------------------
// The box entry (0-based) each card (0-based) shows when card `picked` (1..3) is touched: entry
// 1 under the touched card, then the next cards to its right, wrapping.
std::array<int, 3> pickEntries(int picked);
// The box rearranged so that entry index + 1 stands at the touched card's place and the others
// keep their order (no screen uses it).
json getBoxDataBySelectIndex(const json& box, int touchedCard, int index);

}  // namespace game::battle::results
