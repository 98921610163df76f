// The smelting methods of the game server: recombination of five cards (`cards.merge`) or five
// equipment pieces (`equip.mix`) into one new record of the next quality, and the reborn of a
// card (`cards.reborn`) or a piece (`equip.reborn`).
//
// A recombination {quality (a whole number 1 to 99), materials = five ids joined with "_"} takes five distinct owned
// materials of that quality that are free (a card in no team position, no assistant slot and not
// locked; a piece worn by no position) and the `need_money` of the character_mix / equip_mix row
// of the quality; anything else is refused and changes nothing. The materials go, and one new
// record of the next quality (a card kind, or a piece of the same group: equipment or soldier)
// is drawn with the world's seeded generator. Reply: `cards` [id] or `equip` [id], `reward`.
//
// A reborn {card} / {equip} refuses a record not owned, a card in a team position or a worn
// piece, a record at level 1 of a step-0 kind, and a player short of the `reborn` row's coin;
// otherwise it takes the coin, resets the record (level 1, exp 0, histories empty) and gives
// back the fed cards or pieces as new records, the experience as items 10, 9, 8 and 7 (whole
// items by their `use_effect`), and the money. Reply: `reward` of exactly that.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "realm/player_state.h"
#include "realm/request/params.h"

namespace realm {
namespace {

using nlohmann::json;
using namespace shop_state;

constexpr std::size_t kMaterials = 5;

json& state_part(Player& player, const char* part) {
  json& s = player_state(player);
  if (!s[part].is_object() && !s[part].is_array()) s[part] = json::object();
  return s[part];
}

bool listed(const json& list, const std::string& id) {
  if (!list.is_array()) return false;
  for (const json& v : list) {
    if (text(v) == id) return true;
  }
  return false;
}

bool card_in_team(Player& player, const std::string& id) { return listed(player_state(player)["alignment"], id); }

bool card_free(Player& player, const std::string& id, const json& card) {
  const json& lock = field(card, "remove_avail");
  return !card_in_team(player, id) && !listed(player_state(player)["assistant"], id) &&
         !(lock.is_array() && !lock.empty());
}

bool piece_worn(Player& player, const std::string& id) {
  const json& rows = player_state(player)["equip_pos"];
  if (!rows.is_object()) return false;
  for (auto it = rows.begin(); it != rows.end(); ++it) {
    if (listed(*it, id)) return true;
  }
  return false;
}

std::vector<std::string> split_ids(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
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

int piece_group(const Request& request, const json& row) {
  const double sort = number(field(field(config(request, "equip_info"), text(field(row, "equip_id"))), "sort"));
  return sort == 5 || sort == 6 ? 2 : 1;
}

std::string pick(const Request& request, const std::vector<std::string>& ids) {
  std::uniform_int_distribution<std::size_t> dist(0, ids.size() - 1);
  return ids[dist(request.world->rng)];
}

std::string new_piece(const Request& request, Player& player, const std::string& cid, Grant& grant) {
  return new_equip(request, player, cid, grant);
}

Reply recombine(const Request& request, Player& player, bool cards) {
  request_params::Numbers n(request);
  const long long q = n.whole("quality", 1, 99);
  if (auto refused = n.refusal()) return *refused;
  const json& mix = field(config(request, cards ? "character_mix" : "equip_mix"), request_params::key_text(q));
  if (!mix.is_object() || !request.world) return Reply::error("error_mix", "该品质不能重组");
  const double quality = static_cast<double>(q);
  const std::vector<std::string> ids = split_ids(request.param("materials"));
  if (ids.size() != kMaterials || std::set<std::string>(ids.begin(), ids.end()).size() != kMaterials) {
    return Reply::error("error_mix", "当前材料不足！");
  }
  json& owned = state_part(player, cards ? "cards" : "equip");
  const json& kinds = config(request, cards ? "character_detail" : "equip");
  int group = 0;
  for (const std::string& id : ids) {
    if (!owned.is_object() || !owned.contains(id)) return Reply::error("error_mix", "当前材料不足！");
    const json& record = owned[id];
    const json& kind = field(kinds, text(field(record, "c_id")));
    if (number(field(kind, "quality")) != quality) return Reply::error("error_mix", "材料品质不一致");
    if (cards ? !card_free(player, id, record) : piece_worn(player, id)) return Reply::error("error_mix", "材料不可用");
    if (!cards && group == 0) group = piece_group(request, kind);
  }
  const double cost = number(field(mix, "need_money"));
  if (number(field(user_status(player), "money")) < cost) return Reply::error("error_mix", "金币不足");

  std::vector<std::string> next;
  for (auto it = kinds.begin(); it != kinds.end(); ++it) {
    if (number(field(*it, "quality")) != quality + 1) continue;
    if (!cards && piece_group(request, *it) != group) continue;
    next.push_back(it.key());
  }
  if (next.empty()) return Reply::error("error_mix", "该品质不能重组");

  Grant grant;
  grant.amount(player, "money", -cost);
  json removed = json::array();
  for (const std::string& id : ids) removed.push_back(id);
  grant.delta.merge(cards ? remove_cards(player, removed) : remove_equips(player, removed));
  const std::string made = cards ? new_card(request, player, pick(request, next), grant)
                                 : new_piece(request, player, pick(request, next), grant);
  Reply reply = Reply::ok({{cards ? "cards" : "equip", json::array({made})}, {"reward", grant.bundle}});
  return grant.finish(player, reply);
}

// Whole experience items 10, 9, 8, 7 for the experience, the rest lost.
void give_experience(const Request& request, Player& player, double exp, Grant& grant) {
  for (int id : {10, 9, 8, 7}) {
    const json& effect = field(field(config(request, "item"), std::to_string(id)), "use_effect");
    const double each = effect.is_array() && !effect.empty() ? number(effect[0]) : 0;
    if (exp <= 0) break;
    if (each <= 0) continue;
    const double count = std::floor(exp / each);
    if (count <= 0) continue;
    grant.delta.merge(add_items(player, std::to_string(id), count));
    for (int i = 0; i < static_cast<int>(std::min(count, 99.0)); ++i) grant.bundle["item"].push_back(std::to_string(id));
    exp -= count * each;
  }
}

std::string reborn_key(int sort, const json& kind) {
  auto part = [&](const char* key) { return std::to_string(static_cast<long long>(number(field(kind, key)))); };
  return std::to_string(sort) + "-" + part("quality") + "-" + part("star") + "-" + part("step");
}

Reply reborn(const Request& request, Player& player, bool cards) {
  const std::string id = request.param(cards ? "card" : "equip");
  json& owned = state_part(player, cards ? "cards" : "equip");
  if (id.empty() || !owned.is_object() || !owned.contains(id)) return Reply::error("error_reborn", "请添加材料");
  json record = owned[id];
  const json& kind = field(config(request, cards ? "character_detail" : "equip"), text(field(record, "c_id")));
  if (cards && card_in_team(player, id)) return Reply::error("error_reborn", "请先下阵后再重生");
  if (!cards && piece_worn(player, id)) return Reply::error("error_reborn", "已装备，请先卸下再重生");
  if (number(field(record, "level")) == 1 && number(field(kind, "step")) == 0) {
    return Reply::error("error_reborn", "1级0阶不能重生，请重新选择或退出");
  }
  const int sort = cards ? 1 : piece_group(request, kind) == 2 ? 3 : 2;
  const json& consume = field(field(config(request, "reborn"), reborn_key(sort, kind)), "consume");
  const double cost = consume.is_array() && !consume.empty() && consume[0].is_array() && consume[0].size() > 2
                          ? number(consume[0][2])
                          : 0;
  if (number(field(user_status(player), "coin")) < cost) return Reply::error("error_reborn", "钻石不足！");

  Grant grant;
  if (cost > 0) grant.amount(player, "coin", -cost);
  const json hist = field(record, cards ? "cards_hist" : "equips_hist");
  const double exp = number(field(record, "exp_hist"));
  const double money = number(field(record, "money_hist"));
  if (hist.is_array()) {
    for (const json& h : hist) {
      if (cards) {
        new_card(request, player, text(h), grant);
      } else {
        new_piece(request, player, text(h), grant);
      }
    }
  }
  give_experience(request, player, exp, grant);
  if (money > 0) grant.amount(player, "money", money);
  record["level"] = 1;
  record["exp"] = 0;
  record[cards ? "cards_hist" : "equips_hist"] = json::array();
  record["exp_hist"] = 0;
  record["money_hist"] = 0;
  // One delta of the records: the reset one and the returned ones (a later leaf replaces an
  // earlier one, so they go together).
  if (cards) {
    json records = json::array({record});
    for (const json& made : grant.bundle.value("cards", json::array())) records.push_back(owned[text(made)]);
    grant.delta.merge(add_or_update_cards(player, records));
  } else {
    json records = {{id, record}};
    for (const json& made : grant.bundle.value("equip", json::array())) records[text(made)] = owned[text(made)];
    grant.delta.merge(add_or_update_equips(player, records));
  }
  json reward = grant.bundle;
  reward.erase("coin");
  Reply reply = Reply::ok({{"reward", reward}});
  return grant.finish(player, reply);
}

}  // namespace

HandlerTable smelting_handlers() {
  return {
      {"cards.merge", [](const Request& r, Player& p) { return recombine(r, p, true); }},
      {"equip.mix", [](const Request& r, Player& p) { return recombine(r, p, false); }},
      {"cards.reborn", [](const Request& r, Player& p) { return reborn(r, p, true); }},
      {"equip.reborn", [](const Request& r, Player& p) { return reborn(r, p, false); }},
  };
}

}  // namespace realm
