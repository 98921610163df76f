/*
 * Prepares what follows a finished battle: it picks the result view for a battle type, merges the
 * server's reply into the cached player data and works out the rewards, positions and texts those
 * views show. The merge functions write through pointers straight into the cached JSON, and skip
 * with a log line when the target is absent. The rest build new values from their arguments and
 * tolerate missing or wrongly typed fields, since the replies are loosely typed.
 */
#include "game/battle/results/battle_results.h"

#include <fmt/format.h>

#include "engine/platform/log.h"
#include "engine/platform/loose.h"
#include "game/game_data.h"

namespace game::battle::results {

namespace loose = engine::loose;

namespace {

// Returns a reference into `bundle`, or to a shared empty array, so callers can loop without
// checks. The bundle must outlive the result.
const json& list(const json& bundle, std::string_view key) {
  static const json empty = json::array();
  const json* v = bundle.is_object() ? loose::find(bundle, key) : nullptr;
  return v && v->is_array() ? *v : empty;
}

double number(const json& v) { return loose::toNumber(v).value_or(0); }

// Replaces each field by the reply's value, removing those the reply lacks.
void copyFields(json& record, const json& data, const auto& fields) {
  // A null counts as missing. Erasing instead of skipping keeps an old value from outliving a
  // reply that no longer carries it.
  for (std::string_view f : fields) {
    const json* v = loose::find(data, f);
    if (v && !v->is_null()) {
      record[std::string(f)] = *v;
    } else {
      record.erase(std::string(f));
    }
  }
}

// Adds one row [type, config id, 1] per unit. An id that cannot be read or looked up still gets
// its row, with null as the config id.
void appendUnits(json& rows, int type, const json& bundle, std::string_view key, const ConfigIdOf& configId) {
  for (const json& id : list(bundle, key)) {
    std::optional<std::string> text = loose::idText(id);
    json cid = text && configId ? configId(*text) : json();
    rows.push_back(json::array({type, cid, 1}));
  }
}

void appendItems(json& rows, const json& bundle) {
  // A vector instead of a map keeps the order of first appearance: "5", "7", "5" become [3, "5",
  // 2] and [3, "7", 1]. Entries without a readable id are dropped.
  std::vector<std::pair<std::string, int>> counted;
  for (const json& id : list(bundle, "item")) {
    std::optional<std::string> text = loose::idText(id);
    if (!text) continue;
    auto it = std::find_if(counted.begin(), counted.end(), [&](const auto& c) { return c.first == *text; });
    if (it == counted.end()) {
      counted.emplace_back(*text, 1);
    } else {
      ++it->second;
    }
  }
  for (const auto& [id, count] : counted) rows.push_back(json::array({3, id, count}));
}

}  // namespace

// Only the number 1 is a win; true and the text "1" are not.
bool isWin(const json& data) {
  const json* v = loose::find(data, "is_win");
  return v && v->is_number() && v->get<double>() == 1.0;
}

// Arena battles use one view for both results. Lost stage, activity and tower battles share the
// lose view, which gets no params. An unknown type has no route.
std::optional<Route> routeResult(int battleType, bool won) {
  switch (battleType) {
    case kStage:
    case kActivity:
      return won ? Route{kWinView, RouteParams::Wrapped} : Route{kLoseView, RouteParams::None};
    case kArena:
      return Route{kPvpView, RouteParams::Data};
    case kWorldBoss:
      return Route{won ? kBossWinView : kBossLoseView, RouteParams::Data};
    case kTower:
      return won ? Route{kTowerWinView, RouteParams::Data} : Route{kLoseView, RouteParams::None};
    case kRob:
      return Route{won ? kRobWinView : kRobLoseView, RouteParams::Data};
    default:
      return std::nullopt;
  }
}

bool mergeStage(json* mapinfo, const json& data) {
  const json* chapters = loose::find(data, "map_info");
  if (!isWin(data) || !chapters || !chapters->is_object()) return false;
  if (!mapinfo || !mapinfo->is_object()) {
    engine::logLine("[battle_over] no mapinfo cached: the stage's progress is not merged");
    return false;
  }
  json& cached = (*mapinfo)["map_info"];
  if (!cached.is_object()) cached = json::object();
  // Merged chapter by chapter, so cached chapters the reply does not mention are kept.
  for (const auto& [id, entry] : chapters->items()) cached[id] = entry;
  copyFields(*mapinfo, data, kStageFields);
  return true;
}

bool mergeActivity(json* activity, const json& data, const json& chapter, const json& tag) {
  std::optional<std::string> key = loose::idText(chapter);
  json* entry = nullptr;
  if (activity && activity->is_object() && key) {
    // Presence is tested first because `[]` on a mutable JSON object would insert the missing key
    // and leave a null entry in the cache.
    json* index = activity->contains("index") ? &(*activity)["index"] : nullptr;
    if (index && index->is_object() && index->contains(*key)) entry = &(*index)[*key];
  }
  if (!entry || !entry->is_object()) {
    engine::logLine(fmt::format("[battle_over] no activity_data entry for chapter {}: nothing merged", key.value_or("?")));
    return false;
  }
  (*entry)["cur_times"] = loose::field(data, "times");
  (*entry)["tag"] = tag;
  return true;
}

bool mergeTower(json* tower, const json& data) {
  if (!tower || !tower->is_object()) {
    engine::logLine("[battle_over] no qiancengta cached: the tower's progress is not merged");
    return false;
  }
  // Applies to won and lost battles alike; `isWin` is not consulted here.
  copyFields(*tower, data, kTowerFields);
  return true;
}

bool mergeTowerWin(json* tower, const json& data) {
  if (!tower || !tower->is_object()) {
    engine::logLine("[qiancengta_win] no qiancengta cached: show_attrs and show_buff are not kept");
    return false;
  }
  copyFields(*tower, data, std::array<std::string_view, 2>{"show_attrs", "show_buff"});
  return true;
}

void mergeReplyIntoCache(GameData& store, int battleType, const json& data, const json& chapter, const json& tag) {
  auto cached = [&](std::string_view key) { return store.getCacheNetData(std::string(key)); };
  // Types not listed leave the cache untouched. Only the stage merge depends on a win.
  switch (battleType) {
    case kStage:
      if (isWin(data) && loose::find(data, "map_info")) mergeStage(cached(kMapInfoKey).get(), data);
      break;
    case kActivity:
      mergeActivity(cached(kActivityKey).get(), data, chapter, tag);
      break;
    case kTower:
      mergeTower(cached(kTowerKey).get(), data);
      break;
    default:
      break;
  }
}

// Rows come out grouped: cards, equipment, items, then money and exp, with `first` ahead of
// `second` in each of the first three groups. Money and exp are read from `second` alone, and
// amounts of 0 or below add no row. Items are counted per bundle, so an item in both gets two
// rows.
json mergeRewardData(const json& first, const json& second, const ConfigIdOf& cardConfigId,
                     const ConfigIdOf& equipConfigId) {
  json rows = json::array();
  appendUnits(rows, 1, first, "cards", cardConfigId);
  appendUnits(rows, 1, second, "cards", cardConfigId);
  appendUnits(rows, 2, first, "equip", equipConfigId);
  appendUnits(rows, 2, second, "equip", equipConfigId);
  appendItems(rows, first);
  appendItems(rows, second);
  if (second.is_object()) {
    const double money = number(loose::field(second, "money"));
    const double exp = number(loose::field(second, "exp"));
    if (money > 0) rows.push_back(json::array({4, 0, loose::wholeNumber(money)}));
    if (exp > 0) rows.push_back(json::array({7, 0, loose::wholeNumber(exp)}));
  }
  return rows;
}

json mergeRewardData(const GameData& store, const json& first, const json& second) {
  auto lookup = [](JsonPtr table) {
    // The table is captured by value because the parameter is gone once the outer lambda returns.
    // A missing table or record gives null.
    return [table](const std::string& id) -> json {
      if (!table || !table->is_object()) return nullptr;
      const json* rec = loose::find(*table, id);
      return rec ? loose::field(*rec, "c_id") : json();
    };
  };
  return mergeRewardData(first, second, lookup(store.getTableCardsData()), lookup(store.getEquipData()));
}

// Reads [gained, start, rows]. For [150, 30, [[5, 100], [6, 200]]] the total is 180 and the first
// row is shown with value 30. Malformed rows are skipped; if none is left there is no chain.
std::optional<ExpChain> ExpChain::from(const json& record) {
  if (!record.is_array() || record.size() < 3 || !record[2].is_array()) return std::nullopt;
  ExpChain chain;
  for (const json& row : record[2]) {
    if (!row.is_array() || row.size() < 2) continue;
    chain.rows_.push_back({loose::wholeInt(number(row[0])), number(row[1]), 0});
  }
  if (chain.rows_.empty()) return std::nullopt;
  chain.t_ = number(record[0]) + number(record[1]);
  chain.first_ = chain.rows_.front();
  chain.first_.value = number(record[1]);
  return chain;
}

// Call it after a level has been shown, with that level's maximum. Continuing the example, 180 -
// 100 leaves 80, so row 6 is shown with 80; then 80 - 200 is below 0 and the chain ends. It also
// ends at exactly 0 or on the last row, and stays ended.
std::optional<LevelShow> ExpChain::onShown(double maximum) {
  if (finished_) return std::nullopt;
  t_ -= maximum;
  if (t_ > 0 && i_ + 1 < rows_.size()) {
    ++i_;
    LevelShow next = rows_[i_];
    next.value = t_;
    return next;
  }
  finished_ = true;
  return std::nullopt;
}

std::vector<std::optional<float>> cardXs(float width, const std::vector<bool>& shown, float pitch, float offset) {
  std::vector<std::optional<float>> xs;
  xs.reserve(shown.size());
  // The start counts hidden cards too, but only shown ones take a place. With width 640, pitch
  // 100, offset 50 and the second of four hidden, x is 170, none, 270, 370.
  float x = (width - static_cast<float>(shown.size()) * pitch) / 2 + offset;
  for (bool s : shown) {
    if (!s) {
      xs.push_back(std::nullopt);
      continue;
    }
    xs.push_back(x);
    x += pitch;
  }
  return xs;
}

// Each icon takes 1.2 times its width, with its position in the middle. Widths 100, 0, 50 give 60,
// none, 150 and a row width of 180. The empty entry keeps the result parallel to the input.
RowPlacement bossRewardRow(const std::vector<float>& iconWidths) {
  RowPlacement row;
  float x = 0;
  for (float w : iconWidths) {
    if (w <= 0) {
      row.xs.push_back(std::nullopt);
      continue;
    }
    x += 0.6f * w;
    row.xs.push_back(x);
    x += 0.6f * w;
  }
  row.width = x;
  return row;
}

std::string buffPercent(double value) {
  const long long v = loose::wholeNumber(value);
  return v > 0 ? fmt::format("+{}%", v) : fmt::format("{}%", v);
}

std::vector<BuffLine> towerBuffLines(const json& buffRow) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"atk", "攻击强度"}, {"hp", "生命上限"}, {"mdef", "能量防御"}, {"pdef", "物理防御"}};
  std::vector<BuffLine> lines;
  if (!buffRow.is_object()) return lines;
  for (const auto& [field, name] : kNames) {
    const double v = number(loose::field(buffRow, field));
    // Tests the whole number, the same one `buffPercent` prints, so a fraction that ends up as 0
    // shows no line. At most two lines come out, in the order of `kNames`.
    if (loose::wholeNumber(v) == 0) continue;
    lines.push_back({std::string(name), buffPercent(v)});
    if (lines.size() == 2) break;
  }
  return lines;
}

// A missing role counts as role 1; any other value, unreadable ones included, gives the second
// name.
std::string leaderName(const json& role) {
  if (role.is_null()) return "hadrune";
  std::optional<double> r = loose::toNumber(role);
  return r && *r == 1 ? "hadrune" : "kruskad";
}

std::string hurtText(const json& data) {
  return std::to_string(loose::wholeNumber(number(loose::field(data, "hurt"))));
}

std::vector<Fragment> robFragments(const json& reward) {
  std::vector<Fragment> out;
  for (const json& e : list(reward, "item")) {
    Fragment f;
    f.entry = e;
    // An array entry is kept whole and marked as a tuple, with no id set; anything else is read as
    // a bare item id. Unreadable ids stay as empty text, so the result matches the reward list
    // place by place.
    if (e.is_array()) {
      f.tuple = true;
    } else {
      f.itemId = loose::idText(e).value_or("");
    }
    out.push_back(std::move(f));
  }
  return out;
}

// Gives the picked place entry 0 and the following places entries 1 and 2, wrapping after place 3.
// Picking 2 gives {2, 0, 1}; a pick outside 1..3 leaves the plain order.
std::array<int, 3> pickEntries(int picked) {
  std::array<int, 3> entries{0, 1, 2};
  if (picked < 1 || picked > 3) return entries;
  for (int k = 0; k < 3; ++k) {
    int p = picked + k;
    if (p > 3) p -= 3;
    entries[p - 1] = k;
  }
  return entries;
}

// Moves the entry at `index` (from 0) to the place `touchedCard` (from 1) and fills the other
// places with the rest in order. For [a, b, c], card 3 and index 0 the result is [b, c, a].
// Arguments out of range return the box unchanged.
json getBoxDataBySelectIndex(const json& box, int touchedCard, int index) {
  if (!box.is_array() || box.empty()) return json::array();
  const int n = static_cast<int>(box.size());
  if (index < 0 || index >= n || touchedCard < 1 || touchedCard > n) return box;
  json rest = json::array();
  for (int i = 0; i < n; ++i) {
    if (i != index) rest.push_back(box[i]);
  }
  json out = json::array();
  size_t next = 0;
  // `rest` has n - 1 entries and exactly n - 1 places read from it, so `next` cannot run past its
  // end.
  for (int place = 1; place <= n; ++place) out.push_back(place == touchedCard ? box[index] : rest[next++]);
  return out;
}

}  // namespace game::battle::results
