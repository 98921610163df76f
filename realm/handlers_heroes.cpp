// The hero growth methods of the game server: a card's level-up with the experience items 7 to
// 10 (`cards.strengthen` with the counts used, `cards.auto_level_up` with whatever is owned), or
// with owned cards as food (`cards.level_up` {master, materials}, the older form), and
// its step-up into the next form (`cards.step_up` with material cards and money), and its
// cultivation (`strengthen.index`, `strengthen.strengthen` rolls, `strengthen.confirm`).
//
// Every method checks first and changes nothing when it refuses: a refusal is an error status
// with the message the client shows. A change goes through the player state and its reply
// carries the `_client_cache_update` delta of exactly that change.
//
// Levelling follows the client's preview: a level's requirement is the level_up row's
// "need_exp_type" + `base_type` column when the kind's `base_type` is above 0, else
// "need_exp_quality_" + `quality`; experience above the requirement passes the level (equal
// experience does not), never beyond the player's level, and the rest is kept.
//
// A step-up takes exactly `material` + `same_name_card` materials of the step_up row (the first
// of the master's character when `same_name_card` is 1), each of the master's quality at star 0
// and step 0, in no team or assistant position, not the master, no id twice; the card must have
// `need_level` and the player `need_money`. The materials' levels come back as experience items
// (item 7, one per level), in the reply's reward and the item delta.
//
// Cultivation: a roll of `count` (1, 5 or 10) in mode `strengthen_id` 1, 2 or 3 (both read by
// the request number rule) costs `count` times the mode's
// character_strengthen_new `need_material` (item 35, then money for mode 1 or coin for 2 and 3)
// and draws pending changes for atk, pdef, mdef and hp from the world's seeded generator, so
// kept + pending stays within 0 and the character_strengthen_top cap of the card's level. The
// pending changes stay with the server (per card) until the next roll replaces them or a
// confirm adds them to the card's `strengthen_attrs`. Every reply is {strengthen_attrs,
// strengthen_temp}.
#include <algorithm>
#include <array>
#include <random>
#include <optional>
#include <string>

#include <set>
#include <vector>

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

constexpr std::array<int, 4> kExpItems{7, 8, 9, 10};
// One count of item_count at most, so a request cannot overflow the sums.
constexpr long long kMaxCount = 999999;
// The most cards one older level-up feeds.
constexpr std::size_t kMaxFedCards = 64;

std::string whole_text(double d) { return std::to_string(static_cast<long long>(d)); }

// A card record's id; "" when the record holds none as text (a broken record refuses nothing
// by throwing).
std::string card_id(const json& card) {
  const auto it = card.find("id");
  return it != card.end() && it->is_string() ? it->get<std::string>() : "";
}

const json& row_of(const json& t, const std::string& key) {
  static const json empty = json::object();
  if (!t.is_object()) return empty;
  auto it = t.find(key);
  return it == t.end() ? empty : *it;
}

Reply with_state(Reply reply, Player& player, const CacheDelta& delta) {
  if (!delta.empty()) reply.client_cache_update = delta.value();
  if (auto it = player.data.find("user_status"); it != player.data.end()) reply.user_status = *it;
  return reply;
}

// The card kept under `id`; a record that does not name itself by that id is no card (the
// methods write it back by its id).
json* card_of(json& state, const std::string& id) {
  if (id.empty() || !state.contains("cards") || !state["cards"].is_object()) return nullptr;
  auto it = state["cards"].find(id);
  if (it == state["cards"].end() || !it->is_object()) return nullptr;
  const auto own = it->find("id");
  return own != it->end() && own->is_string() && own->get_ref<const std::string&>() == id ? &*it : nullptr;
}

double owned_count(json& state, int item) {
  if (!state.contains("items") || !state["items"].is_object()) return 0;
  auto it = state["items"].find(std::to_string(item));
  if (it == state["items"].end() || !it->is_array()) return 0;
  double n = 0;
  for (const json& stack : *it) n += number(stack);
  return n;
}

double item_exp(const Request& request, int item) {
  const json& effect = row_of(config_table(request, "item"), std::to_string(item)).value("use_effect", json::array());
  return effect.is_array() && !effect.empty() ? number(effect[0]) : 0;
}

double requirement(const Request& request, const json& detail, double level) {
  const double base_type = number(detail.value("base_type", json(0)));
  const std::string column = base_type > 0 ? "need_exp_type" + whole_text(base_type)
                                           : "need_exp_quality_" + whole_text(number(detail.value("quality", json(0))));
  return number(row_of(config_table(request, "level_up"), whole_text(level)).value(column, json(0)));
}

// Adds experience to the card and passes every level it now exceeds, up to the ceiling.
void add_experience(const Request& request, json& card, double gained, double ceiling) {
  const json& detail = row_of(config_table(request, "character_detail"), whole_text(number(card["c_id"])));
  double level = number(card["level"]);
  double exp = number(card["exp"]) + gained;
  while (level < ceiling) {
    const double need = requirement(request, detail, level);
    if (!(need < exp)) break;
    exp -= need;
    level += 1;
  }
  card["level"] = static_cast<long long>(level);
  card["exp"] = static_cast<long long>(exp);
}

// The four counts of "n7_n8_n9_n10", each a whole number 0 to 999999 by the request number rule.
std::optional<std::array<double, 4>> parse_counts(const std::string& text) {
  std::array<double, 4> out{};
  std::size_t part = 0, from = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '_') continue;
    if (part >= out.size()) return std::nullopt;
    const std::optional<long long> count = request_params::whole_text(text.substr(from, i - from), 0, kMaxCount);
    if (!count) return std::nullopt;
    out[part++] = static_cast<double>(*count);
    from = i + 1;
  }
  if (part != out.size()) return std::nullopt;
  return out;
}

// Takes the counts from the items and gives the card their experience; the reply of both
// level-up methods.
Reply level_up_reply(const Request& request, Player& player, json& card, const std::array<double, 4>& used,
                     double ceiling) {
  json& state = player_state(player);
  json stacks = json::object();
  double gained = 0;
  for (std::size_t i = 0; i < kExpItems.size(); ++i) {
    if (used[i] <= 0) continue;
    gained += used[i] * item_exp(request, kExpItems[i]);
    // Taken from the stacks in order; an emptied stack goes, the others keep their counts.
    double take = used[i];
    json left = json::array();
    for (const json& stack : state["items"][std::to_string(kExpItems[i])]) {
      const double n = number(stack);
      const double use = std::min(n, take);
      take -= use;
      if (n - use > 0) left.push_back(static_cast<long long>(n - use));
    }
    stacks[std::to_string(kExpItems[i])] = left;
  }
  add_experience(request, card, gained, ceiling);
  const std::string id = card_id(card);
  CacheDelta delta = set_items(player, stacks);
  delta.merge(add_or_update_cards(player, json::array({card})));
  delta.merge(leader_card_levelled(player, id));
  return with_state(Reply::ok({{id, *card_of(state, id)}}), player, delta);
}

Reply strengthen(const Request& request, Player& player) {
  json& state = player_state(player);
  json* card = card_of(state, request.param("master"));
  if (!card) return Reply::error("error_card", "卡牌不存在");
  const std::optional<std::array<double, 4>> counts = parse_counts(request.param("item_count"));
  if (!counts) return Reply::error("error_item", "材料数量错误");
  bool any = false;
  for (std::size_t i = 0; i < kExpItems.size(); ++i) {
    if ((*counts)[i] > owned_count(state, kExpItems[i])) return Reply::error("error_item", "材料不足");
    any = any || (*counts)[i] > 0;
  }
  if (!any) return Reply::error("error_item", "请选择升级材料");
  const double ceiling = number(player.data["user_status"]["level"]);
  if (number((*card)["level"]) >= ceiling) return Reply::error("error_level", "等级不能超过玩家的等级！");
  json updated = *card;
  return level_up_reply(request, player, updated, *counts, ceiling);
}

Reply auto_level_up(const Request& request, Player& player) {
  json& state = player_state(player);
  json* card = card_of(state, request.param("card"));
  if (!card) return Reply::error("error_card", "卡牌不存在");
  const double ceiling = number(player.data["user_status"]["level"]);
  if (number((*card)["level"]) >= ceiling) return Reply::error("error_level", "等级不能超过玩家的等级！");
  // One item at a time, the smallest first, until the card reaches the player's level.
  json updated = *card;
  std::array<double, 4> used{};
  bool any = false;
  for (std::size_t i = 0; i < kExpItems.size(); ++i) {
    const double owned = owned_count(state, kExpItems[i]);
    const double each = item_exp(request, kExpItems[i]);
    while (used[i] < owned && number(updated["level"]) < ceiling && each > 0) {
      add_experience(request, updated, each, ceiling);
      used[i] += 1;
      any = true;
    }
  }
  if (!any) return Reply::error("error_item", "材料不足");
  // The experience was added item by item; apply the counts to a fresh copy in one pass, which
  // gives the same level and rest since levelling only ever subtracts requirements in order.
  json fresh = *card;
  return level_up_reply(request, player, fresh, used, ceiling);
}


bool listed(const json& state, const char* list, const std::string& id) {
  if (!state.contains(list) || !state[list].is_array()) return false;
  for (const json& v : state[list]) {
    if (v.is_string() && v.get<std::string>() == id) return true;
  }
  return false;
}

std::vector<std::string> split_ids(const std::string& text) {
  std::vector<std::string> out;
  std::string part;
  for (char c : text) {
    if (c == '_') {
      out.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!text.empty()) out.push_back(part);
  return out;
}

// The older level-up form {master, materials}: owned cards fed to the master. Each material
// gives the feeding preview's experience, the level_up row of its own level at
// "eaten_exp_type" + `base_type` (above 0) or "eaten_exp_quality_" + `quality` (the record's
// fields first, else its character_detail row's), and costs that experience times the row's
// `cost_money_base`. The master then levels by the level rule above, up to the player's level.
// Materials stand in no team or assistant position, are not the master nor the leader card, and
// come once each; at most kMaxFedCards. The reply's data is {<master>: record}.
Reply level_up_by_cards(const Request& request, Player& player) {
  json& state = player_state(player);
  const std::string masterId = request.param("master");
  json* master = card_of(state, masterId);
  if (!master) return Reply::error("error_card", "卡牌不存在");
  const std::vector<std::string> ids = split_ids(request.param("materials"));
  if (ids.empty()) return Reply::error("error_material", "请添加材料!");
  if (ids.size() > kMaxFedCards) return Reply::error("error_material", "材料错误");
  const double ceiling = number(player.data["user_status"]["level"]);
  if (number((*master)["level"]) >= ceiling) return Reply::error("error_level", "等级不能超过玩家的等级！");
  const json& details = config_table(request, "character_detail");
  const json& levels = config_table(request, "level_up");
  // The leader-mode card is no food.
  const json& info = state.contains("leader_info") ? state["leader_info"] : json();
  const std::string leaderCard =
      info.is_object() && info.contains("leader_card_id") && info["leader_card_id"].is_string() ? info["leader_card_id"].get<std::string>() : "";
  std::set<std::string> seen;
  double gained = 0, money = 0;
  for (const std::string& id : ids) {
    json* m = card_of(state, id);
    if (!m || id == masterId || id == leaderCard || !seen.insert(id).second) return Reply::error("error_material", "材料错误");
    if (listed(state, "alignment", id) || listed(state, "assistant", id)) {
      return Reply::error("error_material", "已上阵的角色不能作为材料");
    }
    const json& md = row_of(details, whole_text(number((*m)["c_id"])));
    auto read = [&](const char* key) { return number(m->contains(key) ? (*m)[key] : md.value(key, json(0))); };
    const double baseType = read("base_type");
    const json& row = row_of(levels, whole_text(number((*m)["level"])));
    const std::string column = baseType > 0 ? "eaten_exp_type" + whole_text(baseType) : "eaten_exp_quality_" + whole_text(read("quality"));
    const double gain = number(row.value(column, json(0)));
    gained += gain;
    money += gain * number(row.value("cost_money_base", json(0)));
  }
  if (number(player.data["user_status"]["money"]) < money) return Reply::error("error_money", "金币不足");
  json updated = *master;
  add_experience(request, updated, gained, ceiling);
  // One card leaf with the levelled master and the eaten materials.
  remove_cards(player, json(ids));
  add_or_update_cards(player, json::array({updated}));
  shop_state::Grant grant;
  grant.delta.merge(CacheDelta().cards(json::array({updated}), json(ids)));
  grant.delta.merge(leader_card_levelled(player, masterId));
  grant.money(player, -money);
  Reply reply = Reply::ok({{masterId, *card_of(state, masterId)}});
  return grant.finish(player, reply);
}

Reply step_up(const Request& request, Player& player) {
  if (auto leader = leader_step_up(request, player)) return *leader;
  json& state = player_state(player);
  const std::string masterId = request.param("master");
  json* master = card_of(state, masterId);
  if (!master) return Reply::error("error_card", "卡牌不存在");
  const json& details = config_table(request, "character_detail");
  const std::string cId = whole_text(number((*master)["c_id"]));
  const json& detail = row_of(details, cId);
  const json& row = row_of(config_table(request, "step_up"), cId);
  if (number(detail.value("step_max", json(0))) != 1 || row.empty()) {
    return Reply::error("error_step", "卡牌已进阶到最高级别");
  }
  const double same = number(row.value("same_name_card", json(0)));
  const long long wanted = record_numbers::whole(json(number(row.value("material", json(0))) + same));
  const std::vector<std::string> ids = split_ids(request.param("materials"));
  if (static_cast<long long>(ids.size()) != wanted) return Reply::error("error_material", "材料不足，请添加材料!");
  std::set<std::string> seen;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    json* m = card_of(state, ids[i]);
    if (!m || ids[i] == masterId || !seen.insert(ids[i]).second) return Reply::error("error_material", "材料错误");
    if (listed(state, "alignment", ids[i]) || listed(state, "assistant", ids[i])) {
      return Reply::error("error_material", "已上阵的角色不能作为材料");
    }
    const json& md = row_of(details, whole_text(number((*m)["c_id"])));
    if (number(md.value("quality", json(-1))) != number(detail.value("quality", json(0))) ||
        number(md.value("star", json(1))) != 0 || number(md.value("step", json(1))) != 0) {
      return Reply::error("error_material", "材料错误");
    }
    if (i == 0 && same == 1 && number((*m)["character_id"]) != number((*master)["character_id"])) {
      return Reply::error("error_material", "进阶需要同品质和同名同品质卡牌");
    }
  }
  if (number((*master)["level"]) < number(row.value("need_level", json(0)))) {
    return Reply::error("error_level", "等级不够，无法进阶!");
  }
  json& status = player.data["user_status"];
  const double price = number(row.value("need_money", json(0)));
  if (number(status["money"]) < price) return Reply::error("error_money", "金币不足");

  shop_state::Grant grant;
  double levels = 0;
  for (const std::string& id : ids) levels += number((*card_of(state, id))["level"]);
  json updated = *master;
  updated["c_id"] = static_cast<long long>(number(row.value("end_character_id", json(0))));
  // One card leaf with both the removed materials and the stepped card (merging the two deltas
  // would keep only the later leaf).
  remove_cards(player, json(ids));
  add_or_update_cards(player, json::array({updated}));
  grant.delta.merge(CacheDelta().cards(json::array({updated}), json(ids)));
  grant.money(player, -price);
  grant.bundle = json::object();  // the money taken is a cost, not a reward
  if (levels > 0) shop_state::grant_tuple(request, player, json::array({3, kExpItems[0], levels}), 1, grant);
  Reply reply = Reply::ok({{"reward", grant.bundle}});
  return grant.finish(player, reply);
}

constexpr std::array<const char*, 4> kCultivated{"atk", "pdef", "mdef", "hp"};

std::mt19937& generator(const Request& request) {
  static std::mt19937 fallback{20261229u};
  return request.world ? request.world->rng : fallback;
}

json four(const json& from) {
  json out = json::object();
  for (const char* a : kCultivated) out[a] = static_cast<long long>(from.is_object() ? number(from.value(a, json(0))) : 0);
  return out;
}

json& pending_of(Player& player, const std::string& id) {
  json& all = player.data["strengthen_temp"];
  if (!all.is_object()) all = json::object();
  json& p = all[id];
  if (!p.is_object()) p = four(json());
  return p;
}

Reply cultivation_reply(Player& player, const json& card, CacheDelta delta = CacheDelta()) {
  Reply reply = Reply::ok({{"strengthen_attrs", four(card.value("strengthen_attrs", json::object()))},
                           {"strengthen_temp", pending_of(player, card_id(card))}});
  return with_state(std::move(reply), player, delta);
}

Reply strengthen_index(const Request& request, Player& player) {
  json* card = card_of(player_state(player), request.param("card_id"));
  if (!card) return Reply::error("error_card", "卡牌不存在");
  return cultivation_reply(player, *card);
}

Reply strengthen_roll(const Request& request, Player& player) {
  json& state = player_state(player);
  request_params::Numbers n(request);
  const long long countNumber = n.whole("count", 1, 10);
  const int mode = static_cast<int>(n.whole("strengthen_id", 1, 3));
  if (auto refused = n.refusal()) return *refused;
  json* card = card_of(state, request.param("card_id"));
  if (!card) return Reply::error("error_card", "卡牌不存在");
  if (countNumber != 1 && countNumber != 5 && countNumber != 10) return Reply::error("error_count", "次数错误");
  const double count = static_cast<double>(countNumber);
  const std::string modeText = request_params::key_text(mode);
  const json& cost = row_of(config_table(request, "character_strengthen_new"), modeText).value("need_material", json::array());
  double item = 0, currency = 0;
  for (const json& tuple : cost) {
    if (!tuple.is_array() || tuple.size() < 3) continue;
    (number(tuple[0]) == 3 ? item : currency) += number(tuple[2]) * count;
  }
  json& status = player.data["user_status"];
  const char* currencyKey = mode == 1 ? "money" : "coin";
  if (owned_count(state, 35) < item) return Reply::error("error_item", "精炼能量体数量不足!");
  if (number(status[currencyKey]) < currency) return Reply::error("error_money", mode == 1 ? "金币不足" : "钻石不足!");
  const json& caps = row_of(config_table(request, "character_strengthen_top"), whole_text(number((*card)["level"])));
  const json kept = four(card->value("strengthen_attrs", json::object()));
  // Each roll moves an attribute by a draw in the mode's range; hp moves five times as far.
  static constexpr std::array<std::pair<int, int>, 3> kRanges{{{-2, 5}, {-1, 8}, {0, 12}}};
  const auto [lo, hi] = kRanges[mode - 1];
  std::uniform_int_distribution<int> draw(lo, hi);
  json pending = json::object();
  for (const char* a : kCultivated) {
    const double weight = std::string(a) == "hp" ? 5 : 1;
    double change = 0;
    for (int i = 0; i < static_cast<int>(count); ++i) change += draw(generator(request)) * weight;
    const double top = number(caps.value(std::string(a) + "_top", json(0)));
    const double k = number(kept[a]);
    change = std::clamp(k + change, 0.0, std::max(top, k)) - k;
    pending[a] = static_cast<long long>(change);
  }
  pending_of(player, card_id(*card)) = pending;
  CacheDelta delta = set_items(player, {{"35", owned_count(state, 35) - item > 0
                                                    ? json::array({static_cast<long long>(owned_count(state, 35) - item)})
                                                    : json::array()}});
  status[currencyKey] = static_cast<long long>(number(status[currencyKey]) - currency);
  return cultivation_reply(player, *card, delta);
}

Reply strengthen_confirm(const Request& request, Player& player) {
  json* card = card_of(player_state(player), request.param("card_id"));
  if (!card) return Reply::error("error_card", "卡牌不存在");
  json& pending = pending_of(player, card_id(*card));
  json kept = four(card->value("strengthen_attrs", json::object()));
  for (const char* a : kCultivated) kept[a] = static_cast<long long>(number(kept[a]) + number(pending[a]));
  json updated = *card;
  updated["strengthen_attrs"] = kept;
  pending = four(json());
  CacheDelta delta = add_or_update_cards(player, json::array({updated}));
  return cultivation_reply(player, *card_of(player_state(player), card_id(updated)), delta);
}

}  // namespace

HandlerTable hero_handlers() {
  return {
      {"cards.strengthen", strengthen},
      {"cards.level_up", level_up_by_cards},
      {"cards.auto_level_up", auto_level_up},
      {"cards.step_up", step_up},
      {"strengthen.index", strengthen_index},
      {"strengthen.strengthen", strengthen_roll},
      {"strengthen.confirm", strengthen_confirm},
  };
}

}  // namespace realm
