// The formation methods of the game server: the line-up and assistant lists, assistant
// activation, the leader, and the equipment of a line-up position.
//
// Every method checks first and changes nothing when it refuses: a refusal is an error status
// with the message the client shows. A change goes through the player state and its reply
// carries the `_client_cache_update` delta of exactly that change.
//
// Equipment belongs to a position: equip_pos holds one six-slot row per position ("0".."8"),
// slot k for equipment sort k. When the line-up changes, a card that moves takes its row along,
// a card new to the line-up takes the row of the position it enters, and a position left empty
// loses its row. A piece's record keeps the position it is worn at (`pos`, -1 when unworn).
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "realm/handlers.h"
#include "realm/player_state.h"
#include "realm/record/config_tables.h"
#include "realm/record/numbers.h"
#include "realm/request/params.h"

namespace realm {
namespace {

using nlohmann::json;
using record_numbers::number;

// Both the line-up and the assistant list have this length, and read_list refuses a wire list of
// any other size.
constexpr int kPositions = 9;
// A piece of sort k sits at array index k - 1, so sort 1 is at index 0 and sort 6 at index 5.
constexpr int kSlots = 6;
constexpr int kEnhancedSlots = 4;  // the equipment sorts; 5 and 6 are soldiers

// Ids may be stored as strings or as numbers, so they are compared as text. A whole double loses
// its fraction (3.0 gives "3"), a fractional one keeps it (2.5 gives "2.5"), and a value that is
// neither string nor number gives "", which is_card rejects.
std::string text_of(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number()) {
    const double d = v.get<double>();
    if (d == static_cast<double>(static_cast<long long>(d))) return std::to_string(static_cast<long long>(d));
    return v.dump();
  }
  return "";
}

// The bounds passed to whole_text fit an int, so the cast below can't lose anything. Callers must
// treat nullopt as a refusal.
std::optional<int> int_param(const Request& request, std::string_view name) {
  const std::optional<long long> v = request_params::whole_text(request.param(name), -99999, 999999);
  if (!v) return std::nullopt;
  return static_cast<int>(*v);
}

// A missing key gives a shared empty object rather than an error, so callers can chain another
// row_of or a value() with a default. The returned reference points into the table or at that
// static object.
const json& row_of(const json& t, const std::string& key) {
  static const json empty = json::object();
  auto it = t.find(key);
  return it == t.end() ? empty : *it;
}

// Returns a copy of the stored list as exactly nine strings. Entries beyond a short or absent list
// become "-1", so they count as locked positions, not as empty ones.
json nine(const json& state, const char* name) {
  json list = state.contains(name) && state[name].is_array() ? state[name] : json::array();
  json out = json::array();
  for (int i = 0; i < kPositions; ++i) out.push_back(i < static_cast<int>(list.size()) ? text_of(list[i]) : "-1");
  return out;
}

// Empty pieces are kept: "1__2" gives "1", "" and "2", and an empty wire gives one empty entry. A
// full list therefore needs exactly eight underscores.
std::vector<std::string> split(const std::string& wire) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : wire) {
    if (c == '_') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// Gives "" for a card the player doesn't own, and read_list uses that as its ownership check.
std::string character_of(const json& state, const std::string& card_id) {
  const json& cards = state["cards"];
  auto it = cards.find(card_id);
  return it == cards.end() ? "" : text_of((*it)["character_id"]);
}

// "0" is an open position with nobody on it and "-1" a locked one; neither holds a card.
bool is_card(const std::string& v) { return !v.empty() && v != "0" && v != "-1"; }

// Reads a wire list against the stored one: nine entries, "-1" on an open position stored as
// "0", cards owned, no character twice, none on a locked position and none whose character
// stands in `other`. An error reply on a refusal.
std::optional<Reply> read_list(const json& state, const json& stored, const json& other,
                               const std::string& wire, json& out, const char* other_msg) {
  // On a refusal `out` may be left partly filled, so callers use it only when nullopt comes back.
  std::vector<std::string> entries = split(wire);
  if (entries.size() != kPositions) return Reply::error("error_formation", "阵型数据错误");
  std::set<std::string> others, seen;
  // Characters are compared, not card ids, so a second card of the same character is refused as
  // well.
  for (const json& v : other) {
    if (is_card(text_of(v))) others.insert(character_of(state, text_of(v)));
  }
  out = json::array();
  for (int i = 0; i < kPositions; ++i) {
    const std::string& v = entries[i];
    const std::string before = text_of(stored[i]);
    if (v == "-1" || v == "0") {
      // The stored list decides whether a position is locked, not the client. A stored "-1" stays
      // "-1" even when the wire says "0", while a stored "12" cleared with "-1" becomes "0" and
      // remains open.
      out.push_back(before == "-1" ? "-1" : "0");
      continue;
    }
    if (before == "-1") return Reply::error("error_formation", "当前位置尚未开启!");
    const std::string c = character_of(state, v);
    if (c.empty()) return Reply::error("error_formation", "没有这张卡牌");
    if (!seen.insert(c).second) return Reply::error("error_formation", "阵型中已存在相同的角色!");
    if (others.count(c)) return Reply::error("error_formation", other_msg);
    out.push_back(v);
  }
  return std::nullopt;
}

// An empty slot is the number 0 and a worn piece is a string id. The code here tells them apart
// with is_string(), so an id must not be stored as a number.
json empty_row() { return json::array({0, 0, 0, 0, 0, 0}); }

// Fills in absent or malformed rows in the state itself, so callers can index "0" to "8" without
// checking. The result refers to the live state: writing through it changes the player.
json& equip_pos(json& state) {
  json& rows = state["equip_pos"];
  if (!rows.is_object()) rows = json::object();
  for (int p = 0; p < kPositions; ++p) {
    const std::string k = std::to_string(p);
    if (!rows.contains(k) || !rows[k].is_array()) rows[k] = empty_row();
  }
  return rows;
}

// The equipment records whose `pos` no longer matches where the rows wear them, set right.
json settle_equip_positions(json& state) {
  // Must run after the rows have reached their final shape, as the rows are the source and `pos`
  // only follows them. Comparing every record also catches a piece pushed out of its slot, which
  // no row names any more and which gets -1.
  json& rows = equip_pos(state);
  json& equips = state["equip"];
  std::map<std::string, int> worn;
  for (int p = 0; p < kPositions; ++p) {
    for (const json& id : rows[std::to_string(p)]) {
      if (id.is_string()) worn[id.get<std::string>()] = p;
    }
  }
  json changed = json::object();
  if (!equips.is_object()) return changed;
  for (auto it = equips.begin(); it != equips.end(); ++it) {
    auto w = worn.find(it.key());
    const int pos = w == worn.end() ? -1 : w->second;
    // Only records that differ are written and returned, which keeps untouched pieces out of the
    // delta.
    if (!it->contains("pos") || number((*it)["pos"]) != pos) {
      (*it)["pos"] = pos;
      changed[it.key()] = *it;
    }
  }
  return changed;
}

// Copies user_status as it stands now, so changes to money or level must be written before this
// call. An empty delta leaves the reply's cache update unset.
Reply with_state(Reply reply, Player& player, const CacheDelta& delta) {
  if (!delta.empty()) reply.client_cache_update = delta.value();
  if (auto it = player.data.find("user_status"); it != player.data.end()) reply.user_status = *it;
  return reply;
}

Reply set_alignment_method(const Request& request, Player& player) {
  json& state = player_state(player);
  // A copy taken before anything is stored; the row moves below need to know where each card
  // stood.
  const json old = nine(state, "alignment");
  json list;
  if (auto refusal = read_list(state, old, nine(state, "assistant"), request.param("align"), list,
                               "助威中已存在相同的角色!")) {
    return *refusal;
  }
  int cards = 0;
  for (const json& v : list) cards += is_card(text_of(v)) ? 1 : 0;
  if (cards == 0) return Reply::error("error_formation", "阵上至少有一名角色！");

  json& rows = equip_pos(state);
  // Rows are read from this copy and written to the live ones. When the cards of positions 0 and 1
  // swap, row 0 takes old row 1 and row 1 takes old row 0; reading live rows would give position 1
  // its own row back.
  const json oldRows = rows;
  json changedRows = json::object();
  json changedCards = json::array();
  for (int p = 0; p < kPositions; ++p) {
    const std::string now = text_of(list[p]);
    const std::string key = std::to_string(p);
    json row = oldRows[key];
    if (!is_card(now)) {
      // Only an open position is cleared; the row of a locked one is left as it was.
      if (text_of(old[p]) != "-1") row = empty_row();
    } else {
      for (int q = 0; q < kPositions; ++q) {
        // Looks for the position the card held before. If there is none, or it hasn't moved, the
        // row already at this position stays.
        if (q != p && text_of(old[q]) == now) row = oldRows[std::to_string(q)];
      }
    }
    if (row != oldRows[key]) {
      rows[key] = row;
      changedRows[key] = row;
    }
  }
  json& records = state["cards"];
  // Goes through all owned cards, not just the listed ones, so a card that left the line-up is set
  // back to "-1". A card's `pos` is written as text, unlike that of an equipment record, which is
  // an integer.
  for (auto it = records.begin(); it != records.end(); ++it) {
    std::string pos = "-1";
    for (int p = 0; p < kPositions; ++p) {
      if (text_of(list[p]) == it.key()) pos = std::to_string(p);
    }
    if (text_of((*it)["pos"]) != pos) {
      (*it)["pos"] = pos;
      changedCards.push_back(*it);
    }
  }
  CacheDelta delta = set_alignment(player, list);
  if (!changedCards.empty()) delta.merge(CacheDelta().cards(changedCards));
  json changedEquips = settle_equip_positions(state);
  if (!changedRows.empty() || !changedEquips.empty()) {
    // Rows and equipment records go into one delta before the merge, so that the two parts of the
    // equipment change travel together.
    CacheDelta e;
    if (!changedRows.empty()) e.equip_pos(changedRows);
    e.equip(changedEquips);
    delta.merge(e);
  }
  daily_missions_counted(request, player, 9);  // "布阵 调整1次阵容"
  return with_state(Reply::ok({{"alignment", list}}), player, delta);
}

// Mirrors the line-up check with the two lists exchanged: the assistants are the stored list and
// the line-up is the one whose characters are barred. No equipment row moves here.
Reply set_assistant_method(const Request& request, Player& player) {
  json& state = player_state(player);
  json list;
  if (auto refusal = read_list(state, nine(state, "assistant"), nine(state, "alignment"),
                               request.param("assistant"), list, "阵型中已存在相同的角色!")) {
    return *refusal;
  }
  return with_state(Reply::ok({{"assistant", list}}), player, set_assistant(player, list));
}

// The owned amount of an item and the stacks left after taking `count` from them.
double owned(const json& state, const std::string& id) {
  double sum = 0;
  if (auto it = state["items"].find(id); it != state["items"].end() && it->is_array()) {
    for (const json& s : *it) sum += number(s);
  }
  return sum;
}

// Takes from the first stacks first and drops those used up: 7 from [5, 3, 4] empties the 5, takes
// 2 of the 3 and gives [1, 4]. A shortfall isn't reported, so the caller checks owned()
// beforehand.
json take(const json& stacks, double count) {
  json out = json::array();
  for (const json& s : stacks) {
    double n = number(s);
    const double used = std::min(n, count);
    count -= used;
    n -= used;
    if (n > 0) out.push_back(static_cast<long long>(n));
  }
  return out;
}

Reply active_assistant(const Request& request, Player& player) {
  json& state = player_state(player);
  const std::optional<int> pos = int_param(request, "pos");
  // This position counts from 1 to 9, whereas the equipment methods count from 0 to 8 through
  // position_param; hence the - 1 at each index below.
  if (!pos || *pos < 1 || *pos > kPositions) return Reply::error("error_formation", "位置错误");
  const json list = nine(state, "assistant");
  if (text_of(list[*pos - 1]) == "-1") return Reply::error("error_formation", "解锁后才能激活!");
  // Works on a copy, padded with false to nine entries. The state gets it only after the level and
  // materials have passed.
  json active = state["assis_active"].is_array() ? state["assis_active"] : json::array();
  while (active.size() < kPositions) active.push_back(false);
  if (active[*pos - 1] == true) return Reply::error("error_formation", "该位置已激活");
  const json& row = row_of(config_table(request, "cheer_new"), std::to_string(*pos));
  const double level = number(player.data["user_status"]["level"]);
  if (level < number(row.value("activation_level", json(0)))) {
    return Reply::error("error_formation", "等级不足");
  }
  // The remaining stacks are gathered here and stored after the loop, so a shortage of a later
  // material refuses without having taken the earlier ones.
  json stacks = json::object();
  for (const json& m : row.value("material", json::array())) {
    if (!m.is_array() || m.size() < 3) continue;
    const std::string id = text_of(m[1]);
    const double count = number(m[2]);
    if (owned(state, id) < count) return Reply::error("error_formation", "材料不足");
    stacks[id] = take(state["items"][id], count);
  }
  active[*pos - 1] = true;
  state["assis_active"] = active;
  CacheDelta delta = set_items(player, stacks);
  delta.merge(CacheDelta().assis_active(active));
  return with_state(Reply::ok(), player, delta);
}

Reply change_leader(const Request& request, Player& player) {
  json& state = player_state(player);
  // This call goes first, and when it yields a reply that reply is the answer; the rest handles
  // requests for which it yields none.
  if (auto captain = leader_change_captain(request, player)) return *captain;
  const std::string leader = request.param("leader");
  const json list = nine(state, "alignment");
  bool inLineUp = false;
  // Without the is_card test, a request for leader "0" would match an empty open position.
  for (const json& v : list) inLineUp = inLineUp || (is_card(leader) && text_of(v) == leader);
  if (!inLineUp) return Reply::error("error_formation", "该位置没有角色！");
  if (text_of(state["leader_card_id"]) == leader) return Reply::error("error_formation", "请先更换队长！");
  state["leader_card_id"] = leader;
  return with_state(Reply::ok(), player, CacheDelta().leader_card_id(leader));
}

// The equip_info sort of an owned piece (0 when unknown).
long long sort_of(const Request& request, const json& state, const std::string& id) {
  auto it = state["equip"].find(id);
  if (it == state["equip"].end()) return 0;
  // The piece's own `equip_id` selects the equip_info row. An unowned piece and an unknown row
  // both come out as 0, which lies outside the slots 1 to 6 and so fails the callers' range
  // checks.
  return record_numbers::whole(row_of(config_table(request, "equip_info"), text_of((*it)["equip_id"])).value("sort", json(0)));
}

// Call it once the rows are changed. `rowKeys` names the positions whose whole rows are sent; the
// affected equipment records needn't be listed, since settle_equip_positions finds them.
Reply equip_change_reply(Player& player, json& state, const json& rowKeys) {
  json rows = json::object();
  for (const json& k : rowKeys) rows[k.get<std::string>()] = equip_pos(state)[k.get<std::string>()];
  CacheDelta delta;
  delta.equip_pos(rows);
  delta.equip(settle_equip_positions(state));
  return with_state(Reply::ok(), player, delta);
}

// An unreadable position and one outside 0 to 8 both become nullopt, so callers have a single case
// to refuse.
std::optional<int> position_param(const Request& request) {
  std::optional<int> pos = int_param(request, "pos");
  if (!pos || *pos < 0 || *pos >= kPositions) return std::nullopt;
  return pos;
}

Reply put_on(const Request& request, Player& player) {
  request_params::Numbers n(request);
  // "force": a piece worn by another position is taken off it (absent: refused instead).
  const bool force = n.whole_or("force", 0, 1, 0) == 1;
  if (auto refused = n.refusal()) return *refused;
  json& state = player_state(player);
  const std::string id = request.param("equip_id");
  const std::optional<int> pos = position_param(request);
  if (!pos) return Reply::error("error_equip", "位置错误");
  const long long sort = sort_of(request, state, id);
  // Also keeps sort - 1 a valid slot index for the code below.
  if (sort < 1 || sort > kSlots) return Reply::error("error_equip", "没有这件装备");
  if (!is_card(text_of(nine(state, "alignment")[*pos]))) return Reply::error("error_equip", "该位置没有角色！");
  json& rows = equip_pos(state);
  json keys = json::array({std::to_string(*pos)});
  for (int p = 0; p < kPositions; ++p) {
    json& slot = rows[std::to_string(p)][sort - 1];
    if (p == *pos || text_of(slot) != id) continue;
    // Without force the first match returns before any slot is written, so the refusal leaves the
    // rows as they were.
    if (!force) return Reply::error("error_equip", "该装备已被其他角色装备");
    slot = 0;
    // The position that lost the piece must be reported too, or the client would go on showing it
    // there.
    keys.push_back(std::to_string(p));
  }
  // Whatever the slot held is simply overwritten; the displaced piece gets `pos` -1 when the reply
  // is built.
  rows[std::to_string(*pos)][sort - 1] = id;
  return equip_change_reply(player, state, keys);
}

Reply put_off(const Request& request, Player& player) {
  json& state = player_state(player);
  const std::optional<int> pos = position_param(request);
  const std::optional<int> sort = int_param(request, "sort");
  if (!pos || !sort || *sort < 1 || *sort > kSlots) return Reply::error("error_equip", "位置错误");
  json& slot = equip_pos(state)[std::to_string(*pos)][*sort - 1];
  // An empty slot holds the number 0, so anything but a string means there is nothing to take off.
  if (!slot.is_string()) return Reply::error("error_equip", "没有可卸下的装备!");
  slot = 0;
  return equip_change_reply(player, state, json::array({std::to_string(*pos)}));
}

Reply auto_put_on(const Request& request, Player& player) {
  json& state = player_state(player);
  const std::optional<int> pos = position_param(request);
  if (!pos) return Reply::error("error_equip", "位置错误");
  if (!is_card(text_of(nine(state, "alignment")[*pos]))) return Reply::error("error_equip", "该位置没有角色！");
  json& rows = equip_pos(state);
  // Gathered over all nine positions, so a piece worn elsewhere is never taken from its wearer.
  std::set<std::string> worn;
  for (int p = 0; p < kPositions; ++p) {
    for (const json& v : rows[std::to_string(p)]) {
      if (v.is_string()) worn.insert(v.get<std::string>());
    }
  }
  json& row = rows[std::to_string(*pos)];
  bool changed = false;
  const json& config = config_table(request, "equip");
  for (int s = 1; s <= kSlots; ++s) {
    // Filled slots are skipped: this completes a row and doesn't swap in better pieces.
    if (row[s - 1].is_string()) continue;
    // The best unworn piece of the sort: highest quality, then level, then the lowest id.
    std::string best;
    // Starting below zero lets a piece of quality 0, or one whose kind has no config row, still be
    // chosen.
    double bestQuality = -1, bestLevel = -1;
    for (auto it = state["equip"].begin(); it != state["equip"].end(); ++it) {
      if (worn.count(it.key()) || sort_of(request, state, it.key()) != s) continue;
      const double q = number(row_of(config, text_of((*it)["c_id"])).value("quality", json(0)));
      const double l = number((*it)["level"]);
      // Quality 5 at level 1 beats quality 4 at level 30. On a full tie the first key met stays,
      // and keys run in text order, so "10" comes before "9".
      if (q > bestQuality || (q == bestQuality && l > bestLevel)) {
        best = it.key();
        bestQuality = q;
        bestLevel = l;
      }
    }
    if (best.empty()) continue;
    row[s - 1] = best;
    worn.insert(best);
    changed = true;
  }
  if (!changed) return Reply::error("error_equip", "没有可装备的装备");
  return equip_change_reply(player, state, json::array({std::to_string(*pos)}));
}

// Each round scans the position's row again, raises one piece by one level and stops when none
// qualifies. With levels 3 and 5 and enough money, the first goes to 4 and then 5 before the other
// moves. Every raise stays within the player's level, so the loop ends.
Reply auto_level_up(const Request& request, Player& player) {
  json& state = player_state(player);
  const std::optional<int> pos = position_param(request);
  if (!pos) return Reply::error("error_equip", "位置错误");
  json& status = player.data["user_status"];
  const double level = number(status["level"]);
  double money = number(status["money"]);
  const json& prices = config_table(request, "equip_level_up");
  const json& config = config_table(request, "equip");
  json changed = json::object();
  // The lowest piece rises first, one level at a time, while the money lasts. Only the four
  // equipment slots rise (a soldier is refined with items, never enhanced for money), and no
  // piece passes its kind's `lv_limit`.
  for (;;) {
    json* pick = nullptr;
    std::string pickId;
    double pickPrice = 0;
    for (const json& v : equip_pos(state)[std::to_string(*pos)]) {
      if (!v.is_string()) continue;
      auto it = state["equip"].find(v.get<std::string>());
      if (it == state["equip"].end()) continue;
      const long long sort = sort_of(request, state, it.key());
      if (sort < 1 || sort > kEnhancedSlots) continue;
      const double l = number((*it)["level"]);
      const double cap = number(row_of(config, text_of((*it)["c_id"])).value("lv_limit", json(0)));
      // A cap of 0 means the kind sets no limit of its own; the player's level still applies.
      if (l >= level || (cap > 0 && l >= cap)) continue;
      const std::string quality = text_of(row_of(config, text_of((*it)["c_id"])).value("quality", json(0)));
      const json& price = row_of(row_of(prices, text_of(json(l + 1))), "strongthen_quality_" + quality + "_money");
      // A missing price row or field arrives as an empty object, which is no number, so that piece
      // can't rise. An unaffordable piece is passed over, and a cheaper one may still be picked.
      if (!price.is_number() || number(price) > money) continue;
      // The strict comparison leaves a tie with the earlier slot.
      if (!pick || l < number((*pick)["level"])) {
        pick = &*it;
        pickId = it.key();
        pickPrice = number(price);
      }
    }
    if (!pick) break;
    money -= pickPrice;
    const double raised = number((*pick)["level"]) + 1;
    (*pick)["level"] = static_cast<long long>(raised);
    (*pick)["attr_abilitys"] = config_attr_abilitys(row_of(config, text_of((*pick)["c_id"])), raised);
    // Overwrites the earlier copy, so a piece raised several times is sent once, in its latest
    // state.
    changed[pickId] = *pick;
  }
  if (changed.empty()) return Reply::error("error_equip", "装备已达到当前最高等级!");
  // Money is only counted down locally until here. The client gets the new amount through the
  // reply's user_status, which with_state copies after this line; the delta carries just the
  // equipment.
  status["money"] = static_cast<long long>(money);
  return with_state(Reply::ok(), player, CacheDelta().equip(changed));
}

}  // namespace

HandlerTable formation_handlers() {
  return {
      {"cards.set_alignment", set_alignment_method},
      {"cards.set_assistant", set_assistant_method},
      {"cards.active_assistant", active_assistant},
      {"cards.change_leader", change_leader},
      {"equip.put_on", put_on},
      {"equip.put_off", put_off},
      {"equip.auto_put_on", auto_put_on},
      {"equip.auto_level_up", auto_level_up},
  };
}

}  // namespace realm
