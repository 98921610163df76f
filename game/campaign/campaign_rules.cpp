/*
 * Works out campaign decisions as free functions over loosely typed json, reading fields through a
 * few tolerant helpers that turn missing or malformed data into a fallback or a shared null.
 * Progress is judged by comparing numeric ids with the record's `next_chapter` and
 * `next_stage_id`. Results feed one another: the attempts left choose the row buttons and can
 * refuse a fight, and the energy bound limits both the opening sweep count and each step up. No
 * state is kept between calls, and only the merge of chapter entries writes to its argument.
 */
#include "game/campaign/campaign_rules.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/platform/loose.h"

namespace game::campaign {

namespace loose = engine::loose;

double numOf(const json& value, double fallback) { return loose::toNumber(value).value_or(fallback); }

// The fallback serves both a missing key and a value that cannot be read as a number.
double num(const json& object, std::string_view key, double fallback) {
  const json* v = object.is_object() ? loose::find(object, key) : nullptr;
  return v ? numOf(*v, fallback) : fallback;
}

std::string idOf(const json& value) { return loose::idText(value).value_or(""); }

bool listHas(const json& list, double id) {
  if (!list.is_array()) return false;
  // Entries are compared as numbers, so an id stored as text can match; an entry that is no number
  // is passed over.
  return std::any_of(list.begin(), list.end(), [id](const json& v) {
    std::optional<double> n = loose::toNumber(v);
    return n && *n == id;
  });
}

namespace {

// One lasting null to refer to, so that lookups can return references and be chained without a
// check at each level.
const json& nullJson() {
  static const json none;
  return none;
}

// The result refers into `object`, which must outlive it: do not pass a temporary and keep the
// reference.
const json& member(const json& object, std::string_view key) {
  if (!object.is_object()) return nullJson();
  const json* v = loose::find(object, key);
  return v ? *v : nullJson();
}

double idNumber(const std::string& id) { return loose::toNumber(std::string_view(id)).value_or(0); }

}  // namespace

const json& chapterEntry(const json& record, const std::string& chapterId) {
  return member(member(record, "map_info"), chapterId);
}

int chapterStatus(const json& record, const std::string& chapterId) {
  const double id = idNumber(chapterId);
  const double next = num(record, "next_chapter");
  // Tested before the entry lookup, so the current chapter needs no entry. With next_chapter 5,
  // chapter 3 is cleared if it has an entry and locked if not, and chapter 7 is locked either way.
  if (id == next) return kChapterCurrent;
  if (chapterEntry(record, chapterId).is_null()) return kChapterLocked;
  return id < next ? kChapterCleared : kChapterLocked;
}

WorldProgress worldProgress(const json& record) {
  WorldProgress p;
  const double stars = num(record, "cur_star_count");
  const double total = num(record, "config_star_count");
  p.stars = loose::wholeInt(stars);
  // A campaign offering no stars has no progress to divide: the floor stands.
  const double percent = total > 0 ? std::floor(stars * 100 / total) : 0;
  // The cap at 1e9 comes before the conversion to int, so a huge ratio cannot overflow it. 45 of
  // 120 stars give 37; 2 of 120 give 1, which the floor lifts to 6.
  p.percent = std::max(kWorldProgressFloor, loose::wholeInt(std::min(percent, 1e9)));
  const json& claimed = member(record, "world_reward");
  if (claimed.is_array()) p.claimed = claimed;
  return p;
}

std::vector<std::string> factionChapters(const json& chapterTable, const json& role) {
  const double faction = numOf(role, 1);
  std::vector<std::pair<double, std::string>> keyed;
  if (chapterTable.is_object()) {
    for (auto it = chapterTable.begin(); it != chapterTable.end(); ++it) {
      if (num(it.value(), "camp") == faction) keyed.emplace_back(idNumber(it.key()), it.key());
    }
  }
  // The json object walks its keys in text order, where "10" comes before "2"; the number leading
  // each pair restores numeric order.
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> out;
  out.reserve(keyed.size());
  for (auto& k : keyed) out.push_back(std::move(k.second));
  return out;
}

bool worldRewardClaimable(const json& worldTable, const json& record) {
  if (!worldTable.is_object()) return false;
  const double stars = num(record, "cur_star_count");
  const json& claimed = member(record, "world_reward");
  for (auto it = worldTable.begin(); it != worldTable.end(); ++it) {
    if (num(it.value(), "top") <= stars && !listHas(claimed, idNumber(it.key()))) return true;
  }
  return false;
}

std::string actionChapter(const json& action, const json& record) {
  // Element 1 is the chapter and element 2, read by `actionStage`, the stage; element 0 is not
  // looked at.
  if (!action.is_array() || action.size() < 2) return {};
  const double c = numOf(action[1]);
  const json& next = member(record, "next_chapter");
  return c <= numOf(next) ? idOf(action[1]) : idOf(next);
}

std::string actionStage(const json& action, const json& record, const std::string& chapterId) {
  if (!action.is_array() || action.size() < 3) return {};
  const json& next = member(record, "next_stage_id");
  // With action chapter 9 held back to chapter 6, the action's stage belongs to another chapter,
  // so the record's next stage is used instead.
  if (idNumber(chapterId) < numOf(action[1])) return idOf(next);
  return numOf(action[2]) > numOf(next) ? idOf(next) : idOf(action[2]);
}

int stageStatus(const json& record, const std::string& chapterId, const std::string& stageId) {
  // An earlier chapter is open as a whole, without a look at its entry; the checks below matter
  // from next_chapter onward.
  if (idNumber(chapterId) < num(record, "next_chapter")) return kStageOpen;
  const double id = idNumber(stageId);
  const double next = num(record, "next_stage_id");
  if (id == next) return kStageCurrent;
  if (member(member(chapterEntry(record, chapterId), "stage"), stageId).is_null()) return kStageLocked;
  return id < next ? kStageOpen : kStageLocked;
}

int chestStatus(const json& record, const std::string& chapterId, const std::string& rewardId, const json& rewardRow) {
  // Claimed is checked before the stars, otherwise a chest already taken would show as claimable
  // again.
  if (listHas(member(record, "chapter_reward"), idNumber(rewardId))) return kChestClaimed;
  if (num(rewardRow, "top") <= num(chapterEntry(record, chapterId), "cur_star")) return kChestClaimable;
  return kChestAhead;
}

std::vector<std::string> chapterRewardIds(const json& rewardTable, const std::string& chapterId) {
  std::vector<std::tuple<double, double, std::string>> keyed;
  const double chapter = idNumber(chapterId);
  if (rewardTable.is_object()) {
    for (auto it = rewardTable.begin(); it != rewardTable.end(); ++it) {
      if (num(it.value(), "chapter_id") == chapter)
        keyed.emplace_back(num(it.value(), "top"), idNumber(it.key()), it.key());
    }
  }
  // Sorts by `top`, then by numeric id, so rows with the same `top` keep a stable order.
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> out;
  for (auto& k : keyed) out.push_back(std::get<2>(k));
  return out;
}

int wonDifficulties(const json& entry) {
  int won = 0;
  const json& stages = member(entry, "stage");
  if (!stages.is_object()) return 0;
  for (const json& dict : stages) {
    if (!dict.is_object()) continue;
    for (const json& v : dict) {
      // A value that is no number falls back to -1 and counts as not won.
      if (numOf(v, -1) != -1) ++won;
    }
  }
  return won;
}

json battleParams(const json& chapterRow, const std::string& chapterId, const std::string& stageId, int difficulty) {
  const json& team = member(chapterRow, "stage_team");
  if (!team.is_array()) return nullptr;
  const double id = idNumber(stageId);
  for (size_t i = 0; i < team.size(); ++i) {
    if (numOf(team[i]) == id) {
      // Stage 12 in the list [11, 12, 13] at difficulty 3 gives stage_step "1" and diffculty_step
      // "2". Braced pairs that all start with a text build a json object, not an array.
      return {{"chapter", chapterId},
              {"stage_step", std::to_string(i)},
              {"diffculty_step", std::to_string(difficulty - 1)},
              {"page", "0"}};
    }
  }
  return nullptr;
}

bool isDrag(float downX, float downY, float nowX, float nowY) {
  // Each axis is judged alone and exactly 8 still taps, so a move of (8, 8) is no drag although it
  // is longer than 8.
  return std::fabs(nowX - downX) > kDragSlop || std::fabs(nowY - downY) > kDragSlop;
}

void mergeChapterEntries(json& record, const json& replyMapInfo) {
  if (!replyMapInfo.is_object()) return;
  // A record or map_info that is not an object yet is replaced by an empty one, since writing by
  // key into another json type would throw. Chapters the reply leaves out stay as they were.
  if (!record.is_object()) record = json::object();
  json& mapInfo = record["map_info"];
  if (!mapInfo.is_object()) mapInfo = json::object();
  for (auto it = replyMapInfo.begin(); it != replyMapInfo.end(); ++it) mapInfo[it.key()] = it.value();
}

std::vector<DifficultyRow> difficultyRows(const json& stageRow, const json& difficulties, const json& battleTable) {
  std::vector<DifficultyRow> rows;
  const json& team = member(stageRow, "battle_team");
  if (!team.is_array()) return rows;
  for (size_t i = 0; i < team.size() && i < 3; ++i) {
    DifficultyRow row;
    row.level = static_cast<int>(i) + 1;
    row.battleId = idOf(team[i]);
    row.battleCfg = member(battleTable, row.battleId);
    const json& value = member(difficulties, std::to_string(i));
    if (value.is_null()) {
      row.status = "close";
    } else {
      // The value is present here: -1 or an unreadable one is "open", 0 or more is "pass".
      row.status = numOf(value, -1) >= 0 ? "pass" : "open";
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

int attemptsLeft(const json& stageRow, const json& difficulties) {
  double used = 0;
  if (difficulties.is_object()) {
    for (const json& v : difficulties) {
      const double n = numOf(v, -1);
      // All difficulties share one allowance, and -1 must not be added or it would give an attempt
      // back. With max_sweep 10 and values 2, -1 and 0, 8 are left. The result can drop below 0,
      // so callers compare with 0 by order, not equality.
      if (n >= 0) used += n;
    }
  }
  return loose::wholeInt(num(stageRow, "max_sweep") - used);
}

int resetsBought(const json& entry, const std::string& stageId) {
  return loose::wholeInt(numOf(member(member(entry, "clear_sweep_log"), stageId)));
}

json resetPrices(const json& payTable) {
  const json& coin = member(member(payTable, "11"), "coin");
  return coin.is_array() ? coin : json::array();
}

bool resetPossible(const json& payTable, int bought) {
  // Each price pays for one reset: three prices allow another while 0, 1 or 2 are bought.
  return bought < static_cast<int>(resetPrices(payTable).size());
}

std::vector<RowButton> rowButtons(const std::string& status, int row, int attempts, bool canReset) {
  std::vector<std::string> names;
  // Any status other than "open" and "pass" leaves the row without buttons.
  if (status == "open") {
    names = {"fight"};
  } else if (status == "pass") {
    if (attempts > 0) {
      names = {"raid", "fight"};
    } else if (canReset) {
      names = {"reset", "fight"};
    } else {
      names = {"fight"};
    }
  }
  static const float one[] = {0.5f};
  static const float two[] = {0.25f, 0.7f};
  std::vector<RowButton> out;
  for (size_t i = 0; i < names.size(); ++i) {
    // The tag packs button and row together: "reset" on row 2 is 2002. Rows must stay below 1000
    // for the two to be told apart.
    const int k = names[i] == "raid" ? 1 : names[i] == "reset" ? 2 : 3;
    out.push_back({names[i], names.size() == 1 ? one[0] : two[i], k * 1000 + row});
  }
  return out;
}

std::string fightRefusal(int attempts, const std::string& status, double energy, double needEnergy) {
  // The order decides which text appears: a closed difficulty without attempts reports the
  // attempts. Energy equal to the need passes.
  if (attempts <= 0) return "挑战次数不足";
  if (status == "close") return "难度没有解锁";
  if (energy < needEnergy) return "体力不足";
  return {};
}

int sweepEnergyBound(double energy, double needEnergy) {
  // A need below 1 counts as 1, which also prevents a division by zero. Energy 47 at 6 per sweep
  // gives 7.
  return loose::wholeInt(std::floor(energy / std::max(needEnergy, 1.0)));
}

int sweepOpeningCount(int tickets, int lastTimes, int energyBound) {
  // The tightest limit wins, and a negative one gives 0: 15 tickets, 12 attempts and energy for 7
  // open at 7.
  return std::max(0, std::min({tickets, lastTimes, energyBound, kMaxSweeps}));
}

Refusal sweepOneMore(int count, int tickets, int lastTimes, int energyBound) {
  // The limits are tested against the count after the step, so 9 may still become 10. When several
  // fail, the first one here gives the text.
  const int next = count + 1;
  if (next > kMaxSweeps) return {"一次最多扫荡10次", false};
  if (tickets < next) return {"兑换券不足以扫荡更多次数", true};
  if (next > lastTimes) return {"挑战次数不足以扫荡更多次数", true};
  if (energyBound < next) return {"体力不足以扫荡更多次数", true};
  return {};
}

int resetPrice(const json& prices, int clearTime) {
  if (!prices.is_array() || prices.empty()) return kDefaultResetPrice;
  // With prices [50, 100, 200], one earlier reset costs 100 and seven cost 200, as the last price
  // repeats. A negative count is taken as 0.
  const size_t n = std::min<size_t>(static_cast<size_t>(std::max(clearTime, 0)) + 1, prices.size());
  return loose::wholeInt(numOf(prices[n - 1], kDefaultResetPrice));
}

SweepRowMoney sweepRowMoney(const json& bundle, const json& battleRow) {
  SweepRowMoney m;
  const json& money = member(bundle, "money");
  // The two sources rank in opposite order: money prefers the bundle, experience prefers the
  // battle row. Only null falls through, so a given 0 stands.
  m.money = !money.is_null() ? numOf(money) : num(battleRow, "reward_money");
  const json& exp = member(battleRow, "reward_role_exp");
  m.exp = !exp.is_null() ? numOf(exp) : num(bundle, "exp");
  return m;
}

json sweepRowRewards(const json& bundle, const std::function<std::string(const std::string&)>& cardCid,
                     const std::function<std::string(const std::string&)>& equipCid) {
  json out = json::array();
  auto each = [&](const char* key, int type, const std::function<std::string(const std::string&)>& cid) {
    const json& ids = member(bundle, key);
    if (!ids.is_array()) return;
    for (const json& id : ids) {
      // Without a mapping function the record id itself is used.
      const std::string c = cid ? cid(idOf(id)) : idOf(id);
      if (!c.empty()) out.push_back({type, c, 1});
    }
  };
  each("cards", 1, cardCid);
  each("equip", 2, equipCid);
  std::map<double, std::pair<std::string, int>> items;  // ascending id
  const json& list = member(bundle, "item");
  if (list.is_array()) {
    for (const json& id : list) {
      const std::string text = idOf(id);
      if (text.empty()) continue;
      // A new slot starts with count 0. Keying by number merges repeats and sorts: ["7", "12",
      // "7"] gives [3, "7", 2], then [3, "12", 1].
      auto& slot = items[idNumber(text)];
      slot.first = text;
      ++slot.second;
    }
  }
  for (const auto& [key, item] : items) out.push_back({3, item.first, item.second});
  return out;
}

std::vector<ExpFill> expFills(const json& rewardExpPlayer) {
  std::vector<ExpFill> fills;
  if (!rewardExpPlayer.is_array() || rewardExpPlayer.size() < 3) return fills;
  const double gained = numOf(rewardExpPlayer[0]);
  double start = numOf(rewardExpPlayer[1]);
  const json& levels = rewardExpPlayer[2];
  if (!levels.is_array()) return fills;
  // `rest` is measured from the bottom of the current level. A gain of 150 from 30 over levels [4,
  // 100] and [5, 120] starts at 180: level 4 fills from 30 to 100, then level 5 from 0 to 80.
  double rest = start + gained;
  // The walk ends with the list, or at a level whose bar has no room (it would never fill).
  for (size_t k = 0; k < levels.size(); ++k) {
    const json& level = levels[k];
    if (!level.is_array() || level.size() < 2) break;
    const double maximum = numOf(level[1]);
    if (maximum <= 0) break;
    fills.push_back({loose::wholeInt(numOf(level[0])), maximum, start, std::min(rest, maximum)});
    rest -= maximum;
    start = 0;
    // A gain that fills a level exactly ends on the full bar; the next level is not shown at 0.
    if (rest <= 0) break;
  }
  return fills;
}

}  // namespace game::campaign

namespace game::campaign {

bool chapterBlockHit(const json& picture, const json& touchAreas, float x, float y) {
  // The edges count as inside.
  auto inside = [x, y](double rx, double ry, double w, double h) { return x >= rx && x <= rx + w && y >= ry && y <= ry + h; };
  if (!picture.is_array() || picture.size() < 4) return false;
  if (!inside(numOf(picture[0]), numOf(picture[1]), numOf(picture[2]), numOf(picture[3]))) return false;
  // Without areas the whole picture is the target; with areas that are all malformed nothing is
  // hit.
  if (!touchAreas.is_array() || touchAreas.empty()) return true;
  for (const json& r : touchAreas) {
    if (!r.is_array() || r.size() < 4) continue;
    // The height is taken off too, because the row gives the top edge and the test needs the
    // bottom one: y 100 with height 40 covers 500 to 540.
    const double h = numOf(r[3]);
    // The row's y runs down from the top of the 640-high chart.
    if (inside(numOf(r[0]), 640 - numOf(r[1]) - h, numOf(r[2]), h)) return true;
  }
  return false;
}

}  // namespace game::campaign

namespace game::campaign {

int profileDifficulty(const json& difficulties, int count) {
  int open = 0, any = 0;
  for (int d = 1; d <= std::min(count, 3); ++d) {
    const json* v = difficulties.is_object() ? loose::find(difficulties, std::to_string(d - 1)) : nullptr;
    if (!v || v->is_null()) continue;
    any = d;
    // The walk goes upward, so the last match is the highest. Values 3 and -1 give difficulty 2 as
    // open; 3 and 1 also give 2, as the highest with a value.
    if (numOf(*v, 0) == -1) open = d;
  }
  return open ? open : any ? any : 1;
}

int profileAttemptsLeft(const json& sweep, const json& difficulties, int d) {
  // Each difficulty has its own allowance here, unlike in `attemptsLeft`. The range check on the
  // 1-based `d` must come before the index: allowances [5, 5, 3] with 2 used on difficulty 3 leave
  // 1.
  const double allowance = sweep.is_array() && d >= 1 && static_cast<size_t>(d) <= sweep.size() ? numOf(sweep[static_cast<size_t>(d - 1)]) : 0;
  const double used = std::max(0.0, num(difficulties, std::to_string(d - 1)));
  return loose::wholeInt(allowance - used);
}

std::vector<ExpFill> olderExpFills(const json& rewardExpPlayer) {
  std::vector<ExpFill> fills;
  if (!rewardExpPlayer.is_array() || rewardExpPlayer.size() < 3 || !rewardExpPlayer[2].is_array()) return fills;
  const json& levels = rewardExpPlayer[2];
  double rest = numOf(rewardExpPlayer[0]) + numOf(rewardExpPlayer[1]);
  // Unlike `expFills`, each bar starts at 0 and the first one shows only the starting value. A
  // gain of 150 from 30 over levels [4, 100] and [5, 120] gives 0 to 30, then 0 to 80.
  double value = numOf(rewardExpPlayer[1]);
  for (size_t k = 0; k < levels.size(); ++k) {
    const json& level = levels[k];
    if (!level.is_array() || level.size() < 2) break;
    const double maximum = numOf(level[1]);
    if (maximum <= 0) break;
    fills.push_back({loose::wholeInt(numOf(level[0])), maximum, 0, std::min(value, maximum)});
    rest -= maximum;
    if (rest <= 0) break;
    value = rest;
  }
  return fills;
}

}  // namespace game::campaign
