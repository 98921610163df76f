// The combiner methods of the game server: synthesis from the five member pieces
// (`combiner.synthesis_combiner`), a member's advance (`combiner.leaguer_step_up`), the quality
// advance (`combiner.quality_up`), the fielded line-up (`combiner.set_combiner` {combiner_ids},
// or the older {combiner_id} fielding that one alone) and the feeding
// with material items (`combiner.engulf`).
//
// Every method runs the client's own check in the client's order and refuses with the check's
// text, changing nothing; nothing here is random. A change goes through the player state and its
// reply carries the `_client_cache_update` delta of exactly that change (the combiner record,
// the fielded list, the item stacks) and the new `user_status`.
//
// A record's `attrs` follow the client's preview rule at the record's quality: each attribute's
// base plus its growth per player level above 1, then the `nature` pairs of the members'
// `combiner_leaguer` rows at their levels and of the `combiner_advanced` row at the quality,
// summed per attribute group and rule (percentages multiply first, flat amounts add after),
// and last the engulf percents of every level from 2 up to the record's engulf level,
// compounded. The realm links no game code, so the attribute table is a copy here.
//
// Engulf takes "row_count_row_count..." of `combiner_engulf_item` rows: each row must feed the
// combiner, be an item (type 3), have a count above 0 that the player owns; the money of all of
// them must be held. The levels follow the client's preview, unit by unit in the order of the
// list: each unit adds its experience and raises at most one level, when the gathered
// experience reaches the current level's `exp` and a row for the next level exists (the
// experience above that need carries on to the next unit); the remainder is not kept (the
// record has no experience field). Lists in parameters are bounded (kMaxMaterialPairs).
#include <cmath>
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

constexpr std::size_t kMaxMaterialPairs = 64;
constexpr std::size_t kMaxFielded = 2;
constexpr int kSynthesisQuality = 3;
// Combiner, member and feeding row ids, and unit counts.
constexpr long long kMaxId = 999999999;

std::string id_text(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number()) {
    const double d = v.get<double>();
    if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    return v.dump();
  }
  return "";
}

std::string whole(double d) { return std::to_string(static_cast<long long>(std::floor(d))); }

const json* row_of(const json& t, const std::string& key) {
  if (!t.is_object()) return nullptr;
  auto it = t.find(key);
  return it == t.end() || !it->is_object() ? nullptr : &*it;
}

double field(const json* row, const char* name) { return row && row->contains(name) ? number((*row)[name]) : 0; }

json& status_of(Player& player) {
  json& s = player.data["user_status"];
  if (!s.is_object()) s = json::object();
  return s;
}
double money_of(Player& player) { return number(status_of(player).value("money", json(0))); }
double level_of(Player& player) { return number(status_of(player).value("level", json(0))); }

double owned(json& state, const std::string& item) {
  if (!state.contains("items") || !state["items"].is_object()) return 0;
  auto it = state["items"].find(item);
  if (it == state["items"].end() || !it->is_array()) return 0;
  double n = 0;
  for (const json& s : *it) n += number(s);
  return n;
}

json* record_of(json& state, const std::string& id) {
  if (id.empty() || !state.contains("combiner") || !state["combiner"].is_object()) return nullptr;
  auto it = state["combiner"].find(id);
  return it == state["combiner"].end() || !it->is_object() ? nullptr : &*it;
}

// Takes `count` of each item (ids to counts) and gives the item delta.
CacheDelta take_items(Player& player, const std::map<std::string, double>& counts) {
  json& state = player_state(player);
  json stacks = json::object();
  for (const auto& [item, count] : counts) {
    const double left = owned(state, item) - count;
    stacks[item] = left > 0 ? json::array({static_cast<long long>(left)}) : json::array();
  }
  return stacks.empty() ? CacheDelta{} : set_items(player, stacks);
}

void take_money(Player& player, double amount) {
  if (amount > 0) status_of(player)["money"] = static_cast<long long>(money_of(player) - amount);
}

// The attribute table of the client: by attribute number, the affected keys and the rule
// (0 flat, 1 percentage).
struct Property {
  std::vector<std::string> attrs;
  int rule;
};
const Property* property(long long id) {
  static const std::map<long long, Property> kTable = {
      {1, {{"atk"}, 0}},  {2, {{"pdef"}, 0}}, {3, {{"mdef"}, 0}},  {4, {{"hp"}, 0}},
      {5, {{"speed"}, 0}}, {6, {{"accuracy"}, 0}}, {7, {{"dodge"}, 0}}, {8, {{"parry"}, 0}},
      {9, {{"parp"}, 0}}, {10, {{"marp"}, 0}}, {11, {{"crit"}, 0}}, {12, {{"anti_crit"}, 0}},
      {13, {{"crit_extra"}, 0}}, {14, {{"anti_hurt"}, 0}}, {15, {{"hp_recovery"}, 0}},
      {16, {{"atk"}, 1}}, {17, {{"pdef"}, 1}}, {18, {{"mdef"}, 1}}, {19, {{"hp"}, 1}},
      {20, {{"atk", "pdef", "mdef", "hp"}, 1}}, {21, {{"atk", "pdef", "mdef", "hp"}, 1}}};
  auto it = kTable.find(id);
  return it == kTable.end() ? nullptr : &it->second;
}

struct Group {
  std::vector<std::string> attrs;
  int rule = 0;
  double sum = 0;
};

void collect(const json& nature, std::map<std::string, Group>& groups) {
  if (!nature.is_array()) return;
  if (!nature.empty() && nature[0].is_array()) {
    for (const json& e : nature) collect(e, groups);
    return;
  }
  if (nature.size() < 2) return;
  const Property* p = property(record_numbers::whole(nature[0]));
  if (!p) return;
  std::string key;
  for (const auto& a : p->attrs) key += a + ",";
  key += "|" + std::to_string(p->rule);
  Group& g = groups[key];
  g.attrs = p->attrs;
  g.rule = p->rule;
  g.sum += number(nature[1]);
}

const json* first_pair(const json* row) {
  if (!row || !row->contains("nature")) return nullptr;
  const json& n = (*row)["nature"];
  if (!n.is_array() || n.empty()) return nullptr;
  if (n[0].is_array()) return n[0].size() >= 2 ? &n[0] : nullptr;
  return n.size() >= 2 ? &n : nullptr;
}

json combiner_attrs(const Request& request, Player& player, const std::string& id, const json& record) {
  static const char* kAttrs[] = {"atk", "parp", "marp", "crit", "speed"};
  const json* row = row_of(config_table(request, "combiner"), id);
  const double steps = std::max(level_of(player) - 1, 0.0);
  json values = json::object();
  for (const char* a : kAttrs) {
    values[a] = field(row, (std::string("base_") + a).c_str()) + field(row, (std::string("growth_") + a).c_str()) * steps;
  }
  std::map<std::string, Group> groups;
  if (record.contains("leaguer") && record["leaguer"].is_object()) {
    for (auto it = record["leaguer"].begin(); it != record["leaguer"].end(); ++it) {
      if (const json* l = row_of(config_table(request, "combiner_leaguer"), it.key() + "-" + whole(number(*it)))) {
        collect(l->value("nature", json()), groups);
      }
    }
  }
  if (const json* a = row_of(config_table(request, "combiner_advanced"), id + "-" + whole(number(record.value("quality", json(0)))))) {
    if (a->contains("nature") && (*a)["nature"].is_array()) {
      for (const json& e : (*a)["nature"]) collect(e, groups);
    }
  }
  auto apply = [&values](const Group& g) {
    for (const std::string& name : g.attrs) {
      if (!values.contains(name)) continue;
      const double v = values[name].get<double>();
      values[name] = g.rule == 1 ? v * (1 + g.sum) : v + g.sum;
    }
  };
  for (const auto& [k, g] : groups)
    if (g.rule == 1) apply(g);
  for (const auto& [k, g] : groups)
    if (g.rule == 0) apply(g);
  // The engulf percents of every level reached above 1.
  const double engulfLevel = number(record.value("level", json(1)));
  for (double l = 2; l <= engulfLevel; ++l) {
    const json* e = row_of(config_table(request, "combiner_engulf"), id + "-" + whole(l));
    const json* pair = first_pair(e);
    if (!pair) continue;
    const Property* p = property(record_numbers::whole((*pair)[0]));
    const std::string key = p && !p->attrs.empty() ? p->attrs.front() : "atk";
    if (!values.contains(key)) continue;
    const double v = values[key].get<double>();
    values[key] = v + v * number((*pair)[1]) / 100;
  }
  return values;
}

Reply with_state(Reply reply, Player& player, const CacheDelta& delta) {
  if (!delta.empty()) reply.client_cache_update = delta.value();
  reply.user_status = status_of(player);
  return reply;
}

// Stores the record with fresh attrs; the reply carries it and the other parts of the delta.
Reply store_record(const Request& request, Player& player, const std::string& id, json record, CacheDelta delta) {
  record["attrs"] = combiner_attrs(request, player, id, record);
  json& state = player_state(player);
  state["combiner"][id] = record;
  delta.merge(CacheDelta{}.combiner({{id, record}}));
  return with_state(Reply::ok({{"combiner", {{id, record}}}}), player, delta);
}

Reply synthesis(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string id = request_params::key_text(n.whole("combiner_id", 1, kMaxId));
  if (auto refused = n.refusal()) return *refused;
  json& state = player_state(player);
  if (record_of(state, id)) return Reply::error("error_combiner", "已经合成");
  const json* row = row_of(config_table(request, "combiner"), id);
  if (!row) return Reply::error("error_combiner", "合体Torvane不存在");
  if (field(row, "is_see") != 1) return Reply::error("error_combiner", "合体Torvane不可见");
  const double cost = field(row, "need_money");
  if (cost > money_of(player)) return Reply::error("error_money", "金币不足");
  std::map<std::string, double> pieces;
  json leaguer = json::object();
  if (row->contains("num_id") && (*row)["num_id"].is_array()) {
    for (const json& t : (*row)["num_id"]) {
      if (!t.is_array() || t.size() < 3) continue;
      const std::string piece = id_text(t[1]);
      if (owned(state, piece) < number(t[2])) return Reply::error("error_item", "小弟不足");
      pieces[piece] += number(t[2]);
      leaguer[piece] = 1;
    }
  }
  take_money(player, cost);
  CacheDelta delta = take_items(player, pieces);
  return store_record(request, player, id, {{"quality", kSynthesisQuality}, {"level", 1}, {"leaguer", leaguer}}, delta);
}

Reply leaguer_step_up(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string id = request_params::key_text(n.whole("combiner_id", 1, kMaxId));
  const std::string member = request_params::key_text(n.whole("leaguer_id", 1, kMaxId));
  if (auto refused = n.refusal()) return *refused;
  json& state = player_state(player);
  json* record = record_of(state, id);
  if (!record || !record->contains("leaguer") || !(*record)["leaguer"].contains(member)) {
    return Reply::error("error_combiner", "没有合成");
  }
  const double level = number((*record)["leaguer"][member]);
  const json& leaguer = config_table(request, "combiner_leaguer");
  const json* current = row_of(leaguer, member + "-" + whole(level));
  if (!current || !row_of(leaguer, member + "-" + whole(level + 1))) return Reply::error("error_level", "进阶到最高阶");
  const double cost = field(current, "need_money");
  if (cost > money_of(player)) return Reply::error("error_money", "金币不足");
  if (level_of(player) < field(current, "level")) return Reply::error("error_level", "基地等级不足");
  std::map<std::string, double> materials;
  if (current->contains("adcanced") && (*current)["adcanced"].is_array()) {
    for (const json& t : (*current)["adcanced"]) {
      if (!t.is_array() || t.size() < 3) continue;
      // Only items are consumed here; money and the rest are counted by their own fields.
      if (number(t[0]) != 3 || owned(state, id_text(t[1])) < number(t[2])) return Reply::error("error_item", "材料不足");
      materials[id_text(t[1])] += number(t[2]);
    }
  }
  take_money(player, cost);
  CacheDelta delta = take_items(player, materials);
  json updated = *record;
  updated["leaguer"][member] = static_cast<long long>(level + 1);
  return store_record(request, player, id, updated, delta);
}

Reply quality_up(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string id = request_params::key_text(n.whole("combiner_id", 1, kMaxId));
  if (auto refused = n.refusal()) return *refused;
  json& state = player_state(player);
  json* record = record_of(state, id);
  if (!record) return Reply::error("error_combiner", "没有合成");
  const double quality = number(record->value("quality", json(0)));
  const json& advanced = config_table(request, "combiner_advanced");
  if (!row_of(advanced, id + "-" + whole(quality + 1))) return Reply::error("error_quality", "没有可以进阶的等级了");
  const json* current = row_of(advanced, id + "-" + whole(quality));
  const double cost = field(current, "need_money");
  if (cost > money_of(player)) return Reply::error("error_money", "金币不足");
  const double need = field(current, "need_quality");
  if (record->contains("leaguer") && (*record)["leaguer"].is_object()) {
    for (auto it = (*record)["leaguer"].begin(); it != (*record)["leaguer"].end(); ++it) {
      const json* l = row_of(config_table(request, "combiner_leaguer"), it.key() + "-" + whole(number(*it)));
      if (field(l, "quality") < need) return Reply::error("error_quality", "小弟进阶等级不足");
    }
  }
  take_money(player, cost);
  json updated = *record;
  updated["quality"] = static_cast<long long>(quality + 1);
  return store_record(request, player, id, updated, CacheDelta{});
}

Reply set_combiner(const Request& request, Player& player) {
  json& state = player_state(player);
  // The older form {combiner_id} fields that one combiner alone.
  const bool single = !request.has("combiner_ids") && request.has("combiner_id");
  const std::string text = single ? request.param("combiner_id") : request.param("combiner_ids");
  if (single && (text.empty() || text.find('_') != std::string::npos)) return Reply::error("error_combiner", "合体Torvane不存在");
  json list = json::array();
  std::set<std::string> seen;
  std::size_t start = 0;
  while (!text.empty() && start <= text.size()) {
    const std::size_t end = text.find('_', start);
    const auto number = request_params::whole_text(
        std::string_view(text).substr(start, end == std::string::npos ? std::string_view::npos : end - start), 1, kMaxId);
    const std::string id = number ? request_params::key_text(*number) : "";
    if (!number || !record_of(state, id) || !seen.insert(id).second) return Reply::error("error_combiner", "合体Torvane不存在");
    list.push_back(id);
    if (list.size() > kMaxFielded) return Reply::error("error_combiner", "技能已经满了~~~");
    if (end == std::string::npos) break;
    start = end + 1;
  }
  state["combiner_in_use"] = list;
  return with_state(Reply::ok({{"combiner_in_use", list}}), player, CacheDelta{}.combiner_in_use(list));
}

// "row_count_row_count...": whole numbers by the request number rule, pairs complete, at most kMaxMaterialPairs.
std::optional<std::vector<std::pair<std::string, double>>> parse_materials(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('_', start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (parts.size() % 2 != 0 || parts.size() / 2 > kMaxMaterialPairs) return std::nullopt;
  std::vector<std::pair<std::string, double>> out;
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    const auto row = request_params::whole_text(parts[i], 0, kMaxId);
    const auto count = request_params::whole_text(parts[i + 1], 0, kMaxId);
    if (!row || !count) return std::nullopt;
    out.emplace_back(request_params::key_text(*row), static_cast<double>(*count));
  }
  return out;
}

Reply engulf(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string id = request_params::key_text(n.whole("combiner_id", 1, kMaxId));
  if (auto refused = n.refusal()) return *refused;
  json& state = player_state(player);
  json* record = record_of(state, id);
  if (!record) return Reply::error("error_combiner", "没有合成");
  const auto pairs = parse_materials(request.param("materials"));
  if (!pairs || pairs->empty()) return Reply::error("error_item", "请选择吞噬的材料!");
  const json& items = config_table(request, "combiner_engulf_item");
  std::map<std::string, double> taken;
  std::vector<std::pair<double, double>> units;  // (experience of one unit, units) in list order
  double money = 0;
  for (const auto& [rowId, count] : *pairs) {
    const json* row = row_of(items, rowId);
    bool feeds = false;
    if (row && row->contains("combiner_id") && (*row)["combiner_id"].is_array()) {
      for (const json& c : (*row)["combiner_id"]) feeds = feeds || number(c) == number(json(id));
    }
    const json tuple = row ? row->value("engulf_item", json()) : json();
    if (!feeds || !tuple.is_array() || tuple.size() < 2 || number(tuple[0]) != 3 || count <= 0) {
      return Reply::error("error_item", "材料不存在");
    }
    const std::string item = id_text(tuple[1]);
    taken[item] += count;
    if (owned(state, item) < taken[item]) return Reply::error("error_item", "材料不足");
    units.emplace_back(field(row, "engulf_exp"), count);
    money += count * field(row, "engulf_money");
  }
  if (money > money_of(player)) return Reply::error("error_money", "Quorath币不足，请充值!");
  const json& levels = config_table(request, "combiner_engulf");
  double level = number(record->value("level", json(1)));
  if (level <= 0) level = 1;
  double exp = 0;
  for (const auto& [unitExp, count] : units) {
    double left = count;
    while (left > 0) {
      const json* row = row_of(levels, id + "-" + whole(level));
      const double need = row ? field(row, "exp") : 0;
      if (need <= 0 || unitExp <= 0 || !row_of(levels, id + "-" + whole(level + 1))) break;  // no rise left
      if (exp + unitExp >= need) {  // this unit raises one level
        exp += unitExp - need;
        level += 1;
        left -= 1;
        continue;
      }
      // The units that only gather experience before the next rise, at once.
      const double gather = std::min(left, std::ceil((need - exp) / unitExp) - 1);
      exp += unitExp * gather;
      left -= gather;
      if (left <= 0) break;
    }
  }
  take_money(player, money);
  CacheDelta delta = take_items(player, taken);
  json updated = *record;
  updated["level"] = static_cast<long long>(level);
  return store_record(request, player, id, updated, delta);
}

}  // namespace

HandlerTable combiner_handlers() {
  return {
      {"combiner.synthesis_combiner", synthesis},
      {"combiner.leaguer_step_up", leaguer_step_up},
      {"combiner.quality_up", quality_up},
      {"combiner.set_combiner", set_combiner},
      {"combiner.engulf", engulf},
  };
}

}  // namespace realm
