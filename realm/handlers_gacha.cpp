// The summon methods of the game server, for cards (`gacha.*`, config `gacha`, box `gacha_box`)
// and equipment (`equip_gacha.*`, config `equip_gacha`, box `equip_gacha_box`).
//
// `get_all_gacha` offers every draw type of the table but the tutorial ones, and the role's
// tutorial draw (999 for role 1, 9099 for role 2) while its card tutorial stands before step
// 210 and the draw has not been made; `gacha_freetimes` holds the seconds left to the free diamond single by the realm's clock,
// `energy_slot` the progress towards the guaranteed draw.
//
// `get_gacha` {gacha_type} checks the price first and changes nothing when it refuses: an
// energy type takes the row's count of its item; a diamond type takes the row's count of coin;
// the diamond single is free once its countdown is out (the free draw restarts it at 86,400 s);
// a diamond ten is paid with one ticket (item 5 or 6) when the coin is short. The tutorial draw
// is free and drawn only as offered: the player role's own card draw, before step 210, once
// (`tutorial_drawn` of the card record); any other tutorial type is refused. Each draw picks from the row's pool with the world's seeded generator (so draws
// repeat under a seed) and raises `energy_slot` by 10; the draw that brings it to 100 is of the
// guaranteed quality (an orange card, a purple piece) and sets it back to 0. New records are
// level 1 with fresh ids; the reply's delta carries them, the items and `user_status`. The
// reply's `continue` names the type drawn again: the same, or after a tutorial draw the ordinary
// energy single.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "realm/player_state.h"
#include "realm/request/params.h"

namespace realm {
namespace {

using nlohmann::json;
using namespace shop_state;

constexpr double kFreeRestart = 86400;
constexpr double kSlotStep = 10;
constexpr double kSlotFull = 100;
constexpr int kCardGuaranteedQuality = 5;   // orange
constexpr int kEquipGuaranteedQuality = 4;  // purple
constexpr int kTutorialEndStep = 210;

struct Kind {
  const char* name;  // "card" / "equip"
  const char* table;
  const char* box;
  const char* kindTable;  // character_detail / equip
  int ticket;
  int guaranteed;
};
constexpr Kind kCard{"card", "gacha", "gacha_box", "character_detail", 5, kCardGuaranteedQuality};
constexpr Kind kEquip{"equip", "equip_gacha", "equip_gacha_box", "equip", 6, kEquipGuaranteedQuality};

// Summon types are the whole-number keys of the gacha tables.
constexpr long long kMaxGachaType = 99999999;

bool tutorial_type(const std::string& id) { return id == "999" || id == "9099"; }

double now_seconds() {
  return static_cast<double>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// The player's summon record of a kind: {free_at, energy_slot}.
json& gacha_record(Player& player, const Kind& kind) {
  json& all = player.data["gacha"];
  if (!all.is_object()) all = json::object();
  json& r = all[kind.name];
  if (!r.is_object()) r = json::object();
  if (!r.contains("free_at")) r["free_at"] = 0;
  if (!r.contains("energy_slot")) r["energy_slot"] = 0;
  return r;
}

// The diamond single of the table (the first id starting with "2").
std::string diamond_single(const json& table) {
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (!it.key().empty() && it.key()[0] == '2') return it.key();
  }
  return "";
}

json freetimes(const Request& request, Player& player, const Kind& kind) {
  const std::string single = diamond_single(config(request, kind.table));
  json out = json::object();
  if (single.empty()) return out;
  out[single] = std::max(0.0, number(gacha_record(player, kind)["free_at"]) - now_seconds());
  return out;
}

// The tutorial draw the player may make now: the role's own, while the card tutorial stands
// before its end step and the draw is not made yet; "" when none.
std::string tutorial_offered(const Request& request, Player& player, const Kind& kind) {
  if (&kind != &kCard) return "";
  const json& us = user_status(player);
  if (number(field(field(us, "guide"), "1")) >= kTutorialEndStep) return "";
  if (field(field(field(player.data, "gacha"), kind.name), "tutorial_drawn") == true) return "";
  const std::string tutorial = number(field(us, "role")) == 2 ? "9099" : "999";
  return config(request, kind.table).contains(tutorial) ? tutorial : "";
}

json offer(const Request& request, Player& player, const Kind& kind) {
  const json& table = config(request, kind.table);
  json all = json::object();
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (!tutorial_type(it.key())) all[it.key()] = 1;
  }
  if (const std::string tutorial = tutorial_offered(request, player, kind); !tutorial.empty()) all[tutorial] = 1;
  return {{"gacha_all", all},
          {"gacha_freetimes", freetimes(request, player, kind)},
          {"energy_slot", number(gacha_record(player, kind)["energy_slot"])}};
}

// The ids of the row's pool, in listed order, each once.
std::vector<std::string> pool_of(const Request& request, const Kind& kind, const json& row) {
  std::vector<std::string> ids;
  auto take = [&](const json& list) {
    if (!list.is_array()) return;
    for (const json& e : list) {
      const std::string id = text(e.is_array() && !e.empty() ? e[0] : e);
      if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
  };
  const json& bad = field(row, "bad_item");
  if (number(field(row, "is_box")) == 1) {
    if (bad.is_array() && !bad.empty()) take(field(config(request, kind.box), text(bad[0])));
  } else {
    take(bad);
    take(field(row, "good_item"));
  }
  return ids;
}

// The type the result pop's "再来一次" draws: the same one, but after the tutorial's free draw
// (made in the energy draw pop) the ordinary energy single of the table, with its own price.
std::string again_type(const Request& request, const Kind& kind, const std::string& type) {
  if (!tutorial_type(type)) return type;
  const json& table = config(request, kind.table);
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (!it.key().empty() && it.key()[0] == '1') return it.key();
  }
  return type;
}

std::string pick(const Request& request, const std::vector<std::string>& ids) {
  if (ids.empty()) return "";
  std::uniform_int_distribution<std::size_t> dist(0, ids.size() - 1);
  return ids[dist(request.world->rng)];
}

Reply draw(const Request& request, Player& player, const Kind& kind) {
  request_params::Numbers n(request);
  const std::string type = request_params::key_text(n.whole("gacha_type", 1, kMaxGachaType));
  if (auto refused = n.refusal()) return *refused;
  const json& row = field(config(request, kind.table), type);
  if (!row.is_object()) return Reply::error("error_gacha", "召唤类型不存在");
  const std::vector<std::string> pool = pool_of(request, kind, row);
  if (pool.empty()) return Reply::error("error_gacha", "召唤类型不存在");
  if (!request.world) return Reply::error("error_gacha", "召唤暂不可用");
  if (tutorial_type(type) && type != tutorial_offered(request, player, kind))
    return Reply::error("error_gacha", "召唤类型不存在");

  json& record = gacha_record(player, kind);
  json& us = user_status(player);
  const json& consume = field(row, "consume");
  const json price = consume.is_array() && !consume.empty() ? consume[0] : json::array();
  const std::string payItem = price.is_array() && price.size() > 1 ? text(price[1]) : "";
  const double count = price.is_array() && price.size() > 2 ? number(price[2]) : 0;
  const char lead = type[0];
  Grant grant;
  bool restartFree = false;
  if (tutorial_type(type)) {
    record["tutorial_drawn"] = true;  // free, and once
  } else if (lead == '1' || lead == '4') {
    if (owned_count(player, payItem) < count) return Reply::error("error_gacha_item", "能量不足");
    grant.delta.merge(take_items(player, payItem, count));
  } else if (lead == '2' && number(record["free_at"]) <= now_seconds()) {
    restartFree = true;
  } else if (lead == '2') {
    if (number(field(us, "coin")) < count) return Reply::error("error_gacha_coin", "钻石不足，请充值!");
    grant.amount(player, "coin", -count);
  } else if (lead == '3') {
    const std::string ticket = std::to_string(kind.ticket);
    if (number(field(us, "coin")) >= count) {
      grant.amount(player, "coin", -count);
    } else if (owned_count(player, ticket) >= 1) {
      grant.delta.merge(take_items(player, ticket, 1));
    } else {
      return Reply::error("error_gacha_coin", "钻石不足，请充值!");
    }
  } else {
    return Reply::error("error_gacha", "召唤类型不存在");
  }
  if (restartFree) record["free_at"] = now_seconds() + kFreeRestart;

  const int draws = (lead == '3' || lead == '4') ? 10 : 1;
  const json& kinds = config(request, kind.kindTable);
  std::vector<std::string> guaranteed;
  for (const std::string& id : pool) {
    if (number(field(field(kinds, id), "quality")) == kind.guaranteed) guaranteed.push_back(id);
  }
  json drawn = json::array();
  for (int i = 0; i < draws; ++i) {
    double slot = number(record["energy_slot"]) + kSlotStep;
    std::string cid;
    if (slot >= kSlotFull) {
      slot = 0;
      cid = pick(request, guaranteed.empty() ? pool : guaranteed);
    } else {
      cid = pick(request, pool);
    }
    record["energy_slot"] = slot;
    if (&kind == &kCard) {
      drawn.push_back(new_card(request, player, cid, grant));
    } else {
      const std::string eid = new_equip(request, player, cid, grant);
      drawn.push_back(json::array({number(json(cid)), eid}));
    }
  }
  json data = {{kind.name == std::string("card") ? "new_card" : "new_equip", drawn},
               {"continue", again_type(request, kind, type)},
               {"gacha_freetimes", freetimes(request, player, kind)},
               {"energy_slot", number(record["energy_slot"])},
               {"gacha_all", offer(request, player, kind)["gacha_all"]}};
  Reply reply = Reply::ok(std::move(data));
  grant.statusChanged = true;
  return grant.finish(player, reply);
}

}  // namespace

HandlerTable gacha_handlers() {
  return {
      {"gacha.get_all_gacha", [](const Request& r, Player& p) { return Reply::ok(offer(r, p, kCard)); }},
      {"equip_gacha.get_all_gacha", [](const Request& r, Player& p) { return Reply::ok(offer(r, p, kEquip)); }},
      {"gacha.get_gacha", [](const Request& r, Player& p) { return draw(r, p, kCard); }},
      {"equip_gacha.get_gacha", [](const Request& r, Player& p) { return draw(r, p, kEquip); }},
  };
}

}  // namespace realm
