// The equipment growth methods of the game server: a piece's enhancement for money
// (`equip.level_up`) and its step-up into the next kind of its line (`equip.step_up`).
//
// Enhancement: the price of raising a piece from level n to n + 1 is the equip_level_up row of
// level n, field "strongthen_quality_<q>_money" for the piece's quality q (the price the client
// shows). A piece never rises above the player's level, past its kind's `lv_limit` nor past the
// table's last row; a soldier (sort 5 or 6) is refused: it is refined with items. to_max "0"
// buys one level; "1" buys levels one after another while the money, the player's level and the
// table allow. The first level must be affordable, else the request is refused.
//
// Step-up: the equip_step_up row of the piece's kind names the kind it becomes
// (`end_equip_id`), the player level it needs and its money. The material is another owned
// piece of the same equip_info sort and the same quality, of step 0, worn at no position. The
// piece keeps its id and level; the material is removed. Nothing here is random.
//
// Both methods keep the piece's `attr_abilitys` by the config: for each ability [index, base,
// growth] of its (new) kind, base + (level - 1) x growth at that index, as the older screens
// show them.
//
// Every method checks first and changes nothing when it refuses (an error status with the text
// the client shows); a change comes back as its `_client_cache_update` delta with the player
// record.
#include <optional>
#include <set>
#include <string>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "realm/player_state.h"
#include "realm/record/config_tables.h"
#include "realm/record/numbers.h"
#include "realm/request/params.h"

namespace realm {
namespace {

using nlohmann::json;
using record_numbers::number;

constexpr double kSoldierSort = 5;  // equip_info sorts 5 and 6 are soldiers

std::string text_of(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number()) {
    if (const std::optional<long long> n = record_numbers::whole_if(v)) return std::to_string(*n);
  }
  return "";
}

const json& row_of(const json& table, const std::string& key) {
  static const json empty = json::object();
  if (!table.is_object()) return empty;
  auto it = table.find(key);
  return it == table.end() ? empty : *it;
}

json* piece(json& state, const std::string& id) {
  json& equips = state["equip"];
  if (id.empty() || !equips.is_object()) return nullptr;
  auto it = equips.find(id);
  return it == equips.end() ? nullptr : &*it;
}

// The ids every position's equip_pos row wears.
std::set<std::string> worn_ids(json& state) {
  std::set<std::string> worn;
  const json& rows = state["equip_pos"];
  if (!rows.is_object()) return worn;
  for (const auto& [key, row] : rows.items()) {
    if (!row.is_array()) continue;
    for (const json& v : row) {
      if (v.is_string()) worn.insert(v.get<std::string>());
    }
  }
  return worn;
}

// The price of raising a piece of quality q from level n; nothing at the table's last row (no
// level n + 1 exists) or past it.
std::optional<double> price(const Request& request, double level, const std::string& quality) {
  const json& table = config_table(request, "equip_level_up");
  if (row_of(table, text_of(json(static_cast<long long>(level + 1)))).empty()) return std::nullopt;
  const json& row = row_of(table, text_of(json(static_cast<long long>(level))));
  auto it = row.find("strongthen_quality_" + quality + "_money");
  if (it == row.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

}  // namespace

json config_attr_abilitys(const json& kind, double level) {
  json out = json::object();
  const json& abilitys = kind.is_object() ? kind.value("abilitys", json::array()) : json::array();
  if (!abilitys.is_array()) return out;
  for (const json& a : abilitys) {
    if (!a.is_array() || a.size() < 3) continue;
    const std::string index = text_of(a[0]);
    const double value = number(a[1]) + (level - 1) * number(a[2]);
    out[index] = number(out.value(index, json(0))) + value;
  }
  return out;
}

namespace {

// The branch mission chain of the enhancements (4001, 4002, ...).
constexpr long long kEnhanceChain = 4;

Reply level_up(const Request& request, Player& player) {
  // A soldier is refined with items instead: the same method with its materials.
  if (request.has("materials")) return soldier_refine(request, player);
  request_params::Numbers n(request);
  const bool toMax = n.whole_or("to_max", 0, 1, 0) == 1;  // absent: one level
  if (auto refused = n.refusal()) return *refused;
  json& state = player_state(player);
  const std::string id = request.param("equip_id");
  json* record = piece(state, id);
  if (!record) return Reply::error("error_equip", "没有这件装备");
  const json& kind = row_of(config_table(request, "equip"), text_of((*record)["c_id"]));
  // A soldier (equipment sort 5 or 6) is refined with its items only.
  const double sort = number(row_of(config_table(request, "equip_info"), text_of(kind.value("equip_id", json(0)))).value("sort", json(0)));
  if (sort >= kSoldierSort) return Reply::error("1", "请选择升级材料");
  const std::string quality = text_of(kind.value("quality", json(0)));
  const json& status = player.data["user_status"];
  const double playerLevel = number(status.value("level", json(0)));
  double money = number(status.value("money", json(0)));
  double level = number((*record)["level"]);
  const double cap = number(kind.value("lv_limit", json(0)));  // 0: the table's last row
  if (level >= playerLevel) return Reply::error("error_equip", "已达到当前等级上限!");
  std::optional<double> first = price(request, level, quality);
  if (!first || (cap > 0 && level >= cap)) return Reply::error("error_equip", "已强化到最高等级");
  if (*first > money) return Reply::error("error_money", "金币不足");
  double spent = 0;
  do {
    std::optional<double> cost = price(request, level, quality);
    if (!cost || *cost > money || level >= playerLevel || (cap > 0 && level >= cap)) break;
    money -= *cost;
    spent += *cost;
    level += 1;
  } while (toMax);
  json updated = *record;
  updated["level"] = static_cast<long long>(level);
  updated["attr_abilitys"] = config_attr_abilitys(kind, level);
  shop_state::Grant grant;
  grant.delta.merge(add_or_update_equips(player, json{{id, updated}}));
  grant.money(player, -spent);
  grant.bundle = json::object();  // the money is a cost, not a reward
  branch_missions_counted(player, kEnhanceChain);  // "装备强化 强化任意装备一次"
  Reply reply = Reply::ok();
  return grant.finish(player, reply);
}

Reply step_up(const Request& request, Player& player) {
  json& state = player_state(player);
  const std::string masterId = request.param("master");
  const std::string materialId = request.param("material");
  json* master = piece(state, masterId);
  if (!master) return Reply::error("error_equip", "没有这件装备");
  const json& kinds = config_table(request, "equip");
  const json& infos = config_table(request, "equip_info");
  const json& kind = row_of(kinds, text_of((*master)["c_id"]));
  const json& row = row_of(config_table(request, "equip_step_up"), text_of((*master)["c_id"]));
  if (row.empty()) return Reply::error("error_equip", "已到达最高阶!");
  json& status = player.data["user_status"];
  if (number(status["level"]) < number(row.value("need_level", json(0)))) {
    return Reply::error("error_level", "当前等级不足!");
  }
  const double cost = number(row.value("need_money", json(0)));
  if (number(status["money"]) < cost) return Reply::error("error_money", "金币不足");
  json* material = piece(state, materialId);
  const std::set<std::string> worn = worn_ids(state);
  auto sortOf = [&](const json& k) { return number(row_of(infos, text_of(k.value("equip_id", json(0)))).value("sort", json(0))); };
  if (!material || materialId == masterId || worn.count(materialId)) {
    return Reply::error("error_equip", "当前没有同品质同类型的装备材料，无法进阶!");
  }
  const json& materialKind = row_of(kinds, text_of((*material)["c_id"]));
  if (number(materialKind.value("step", json(0))) != 0 || sortOf(materialKind) != sortOf(kind) ||
      number(materialKind.value("quality", json(0))) != number(kind.value("quality", json(0)))) {
    return Reply::error("error_equip", "当前没有同品质同类型的装备材料，无法进阶!");
  }
  const std::string next = text_of(row.value("end_equip_id", json(0)));
  if (row_of(kinds, next).empty()) return Reply::error("error_equip", "已到达最高阶!");
  json updated = *master;
  updated["c_id"] = static_cast<long long>(number(json(next)));
  updated["attr_abilitys"] = config_attr_abilitys(row_of(kinds, next), number((*master)["level"]));
  shop_state::Grant grant;
  // One equip leaf with both the stepped piece and the removed material (merging two deltas
  // would keep only the later leaf).
  remove_equips(player, json::array({materialId}));
  add_or_update_equips(player, json{{masterId, updated}});
  grant.delta.merge(CacheDelta().equip(json{{masterId, updated}}, json::array({materialId})));
  grant.money(player, -cost);
  grant.bundle = json::object();
  Reply reply = Reply::ok({{"reward", json::object()}});
  return grant.finish(player, reply);
}

}  // namespace

HandlerTable equip_handlers() {
  return {
      {"equip.level_up", level_up},
      {"equip.step_up", step_up},
  };
}

}  // namespace realm
