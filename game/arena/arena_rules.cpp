/*
 * Holds the rules of the arena, its paged ranking, the leaderboards and the line-up pop. RankPager
 * lets one request be open at a time: requestNext marks a page, then apply or failed with that
 * page closes it. Boards keeps rows per sort key and derives the next page from how many it holds,
 * so apply accepts only a page that continues them. Cells, boards and line-up positions count from
 * 1, whereas pages and liked rows count from 0.
 */
#include "game/arena/arena_rules.h"

#include "engine/platform/loose.h"

namespace game::arena {

namespace loose = engine::loose;

namespace {

double num(const json& object, std::string_view key) {
  return loose::toNumber(loose::field(object, key)).value_or(0);
}

std::string numberText(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  return loose::numberText(loose::toNumber(value).value_or(0));
}

}  // namespace

// ---- The arena ----

const json* rewardRow(const json& awardTable, double rank) {
  if (!awardTable.is_object()) return nullptr;
  for (const auto& row : awardTable) {
    if (!row.is_object()) continue;
    // Both ends belong to the bracket, and the first match in table order wins. The pointer
    // returned leads into awardTable, so the table must outlive it.
    if (num(row, "start_rank") <= rank && rank <= num(row, "end_rank")) return &row;
  }
  return nullptr;
}

RewardTexts rewardTexts(const json& awardTable, double rank) {
  const json* row = rewardRow(awardTable, rank);
  if (!row) return {kNoReward, kNoReward};
  RewardTexts texts;
  texts.shortText = numberText(loose::field(*row, "per_point"));
  const json& rewards = loose::field(*row, "per_reward");
  const json first = rewards.is_array() && !rewards.empty() ? rewards[0] : json();
  // The amount is the third element of the first reward: [[1, 2, 200]] gives "200", and a shorter
  // or missing reward gives "0".
  texts.longText = numberText(first.is_array() && first.size() >= 3 ? first[2] : json(0));
  return texts;
}

ChallengeGate challengeGate(double canBattleTimes, double fuel) {
  // Attempts are tested before fuel, so a player short of both is told of the attempts. Fuel equal
  // to the cost is enough.
  if (canBattleTimes <= 0) return ChallengeGate::NoChallengesLeft;
  if (fuel < kFuelPerChallenge) return ChallengeGate::NeedFuel;
  return ChallengeGate::Fight;
}

std::optional<json> battleParams(const json& arenaData, int cellIndex) {
  const json& opponents = loose::field(arenaData, "front_user");
  // Cells count from 1, so cell 1 is opponents[0], and 0 or a cell past the list gives nothing.
  if (!opponents.is_array() || cellIndex < 1 || cellIndex > static_cast<int>(opponents.size())) return std::nullopt;
  const json& opponent = opponents[static_cast<size_t>(cellIndex - 1)];
  return json{{"battle_type", 3},
              {"stage_name", "竞技场"},
              {"attacker", loose::field(arenaData, "attacker")},
              {"defender", loose::field(opponent, "attacker")},
              {"rank", loose::field(opponent, "rank")}};
}

bool mergePointsReply(json& arenaData, const json& reply) {
  if (!reply.is_object() || !arenaData.is_object()) return false;
  for (const char* key : {"point", "award_expire"}) {
    // Only fields present in the reply are replaced; the rest of the arena data, opponents
    // included, stays as it was.
    if (const json* v = loose::find(reply, key)) arenaData[key] = *v;
  }
  return true;
}

std::string challengesText(const json& arenaData) {
  return numberText(loose::field(arenaData, "can_battle_times")) + "/10";
}

// 5 new rows of height 100 give -(5 - 2) * 100 = -300.
float appendedOffset(int newRows, float rowHeight) { return -static_cast<float>(newRows - 2) * rowHeight; }

// ---- The arena ranking ----

std::optional<int> RankPager::requestNext() {
  if (pending_) return std::nullopt;
  // next_ moves only in apply, so a failed page is asked for again.
  pending_ = next_;
  return next_;
}

void RankPager::setFirst(const json& top) {
  rows_ = top.is_array() ? top : json::array();
  next_ = 1;
  // Forgets an open request, so its late reply is refused by apply unless the same page has been
  // requested anew.
  pending_.reset();
}

std::optional<int> RankPager::apply(int page, const json& top) {
  // Guards against late or repeated replies, which would add rows twice or out of order.
  if (!pending_ || *pending_ != page || page != next_) return std::nullopt;
  pending_.reset();
  int added = 0;
  if (top.is_array()) {
    for (const json& row : top) {
      rows_.push_back(row);
      ++added;
    }
  }
  // Advances even when the page was empty; the caller sees that as 0 rows added.
  ++next_;
  return added;
}

void RankPager::failed(int page) {
  if (pending_ && *pending_ == page) pending_.reset();
}

// ---- The leaderboards ----

const std::array<Board, 8> kBoards = {{
    {"战斗力", "combat"},
    {"等  级", "level"},
    {"Vorrakai", "world_boss_hurt"},
    {"合体Torvane", "combiner"},
    {"副本进度", "stage_star"},
    {"财富榜", "money"},
    {"最强传奇", "legend_card"},
    {"最强精英", "elite_card"},
}};

const Board* boardAt(int index) {
  if (index < 1 || index > static_cast<int>(kBoards.size())) return nullptr;
  return &kBoards[static_cast<size_t>(index - 1)];
}

const json& Boards::rows(std::string_view sort) const {
  // Static, so the reference returned for an unknown sort stays valid after the call.
  static const json none = json::array();
  auto it = rows_.find(sort);
  return it == rows_.end() ? none : it->second;
}

bool Boards::canRefresh(std::string_view sort) const {
  const int n = count(sort);
  // A count that is a whole number of pages means the last one was full and more may follow; a
  // partly filled page ends the board. At exactly the maximum this still holds, and refreshPage
  // then gives nothing.
  return n > 0 && n % kPageRows == 0 && n <= kPageRows * kBoardMaxPages;
}

std::optional<int> Boards::refreshPage(std::string_view sort) const {
  // Pages count from 0, so the number of full pages held is the number of the next: two held give
  // page 2.
  const int page = count(sort) / kPageRows;
  if (page >= kBoardMaxPages) return std::nullopt;
  return page;
}

std::optional<int> Boards::apply(std::string_view sort, int page, const json& top) {
  json& rows = rows_[std::string(sort)];
  if (!rows.is_array()) rows = json::array();
  const json fresh = top.is_array() ? top : json::array();
  if (page == 0) {
    // Page 0 starts the board afresh, dropping all later pages.
    rows = fresh;
    return static_cast<int>(fresh.size());
  }
  // A repeated reply for page 1 finds two pages held instead of one and is refused rather than
  // appended twice.
  if (page < 0 || static_cast<int>(rows.size()) != page * kPageRows) return std::nullopt;
  for (const json& row : fresh) rows.push_back(row);
  return static_cast<int>(fresh.size());
}

bool Boards::markLiked(std::string_view sort, int index) {
  auto it = rows_.find(sort);
  if (it == rows_.end() || index < 0 || index >= static_cast<int>(it->second.size())) return false;
  json& row = it->second[static_cast<size_t>(index)];
  if (!row.is_object()) return false;
  row["parise_flag"] = true;
  return true;
}

int likesLeft(const json& likeTimes) {
  // A missing count reads as 0 likes used, leaving the full daily number.
  return kDailyLikes - loose::wholeInt(loose::toNumber(likeTimes).value_or(0), 0, 0, loose::kIntMax);
}

std::string likesText(int left) { return std::to_string(left) + "/10"; }

bool spendLike(int& left) {
  // left changes only when true is returned, so it cannot be driven below zero here.
  if (left <= 0) return false;
  --left;
  return true;
}

// ---- The line-up pop ----

bool holdsCard(const json& entry) {
  const std::optional<std::string> id = loose::idText(entry);
  // An empty text, "-1" and "0" all stand for an empty place.
  return id && !id->empty() && *id != "-1" && *id != "0";
}

std::optional<int> firstFilled(const json& list) {
  if (!list.is_array()) return std::nullopt;
  // Looks at nine places at most and answers from 1, as cardAt expects: ["0", "-1", "1203"] gives
  // 3.
  for (size_t i = 0; i < list.size() && i < 9; ++i)
    if (holdsCard(list[i])) return static_cast<int>(i) + 1;
  return std::nullopt;
}

std::optional<std::string> cardAt(const json& list, int position) {
  if (!list.is_array() || position < 1 || position > static_cast<int>(list.size())) return std::nullopt;
  const json& entry = list[static_cast<size_t>(position - 1)];
  // An empty place gives nothing, just like a position outside the list, so callers never receive
  // "0" or "-1" as a card id.
  if (!holdsCard(entry)) return std::nullopt;
  return loose::idText(entry);
}

}  // namespace game::arena
