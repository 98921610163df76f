#include "realm/handlers_shop_state.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <fmt/format.h>

#include "realm/handlers.h"
#include "realm/rules/player_level.h"

namespace realm::shop_state {

const json& field(const json& object, std::string_view key) {
  static const json kNone;
  if (!object.is_object()) return kNone;
  auto it = object.find(key);
  return it == object.end() ? kNone : *it;
}

std::string text(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  if (value.is_number()) {
    const double d = value.get<double>();
    if (d == std::floor(d) && std::abs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    return fmt::format("{}", d);
  }
  return "";
}

json& shop_record(Player& player) {
  json& page = player.data["main_page"];
  if (!page.is_object()) page = json::object();
  json& record = page["shop_record"];
  if (!record.is_object()) record = json::object();
  return record;
}

json& user_status(Player& player) {
  json& status = player.data["user_status"];
  if (!status.is_object()) status = json::object();
  return status;
}

double discounted(double price, double off) { return off == 100 ? price : std::floor(price * off / 100); }

double goods_charge(const json& row, double bought, double count) {
  const json& prices = field(row, "need_value");
  if (!prices.is_array() || prices.empty() || count <= 0) return 0;
  const bool limited = number(field(row, "sell_max")) > 0;
  const json& offField = field(row, "sell_off");
  const double off = offField.is_null() ? 100 : number(offField);
  double sum = 0;
  for (double k = bought + 1; k <= bought + count; ++k) {
    const size_t at = limited ? static_cast<size_t>(std::min<double>(k, static_cast<double>(prices.size()))) : 1;
    sum += discounted(number(prices[at - 1]), off);
  }
  return sum;
}

namespace {

json& stacks_of(Player& player, const std::string& item) {
  json& items = player_state(player)["items"];
  if (!items.is_object()) items = json::object();
  return items[item];
}

}  // namespace

double owned_count(Player& player, const std::string& item) {
  const json& items = player_state(player)["items"];
  const json& stacks = field(items, item);
  double sum = 0;
  if (stacks.is_array())
    for (const json& s : stacks) sum += number(s);
  return sum;
}

CacheDelta add_items(Player& player, const std::string& item, double count) {
  json stacks = stacks_of(player, item);
  if (!stacks.is_array() || stacks.empty()) {
    stacks = json::array({count});
  } else {
    stacks[0] = number(stacks[0]) + count;
  }
  return set_items(player, {{item, stacks}});
}

CacheDelta take_items(Player& player, const std::string& item, double count) {
  json stacks = stacks_of(player, item);
  json left = json::array();
  if (stacks.is_array()) {
    for (const json& s : stacks) {
      const double take = std::min(count, number(s));
      count -= take;
      if (number(s) - take > 0) left.push_back(number(s) - take);
    }
  }
  return set_items(player, {{item, left}});
}

void Grant::amount(Player& player, const std::string& key, double value) {
  json& status = user_status(player);
  status[key] = number(field(status, key)) + value;
  bundle[key] = number(field(bundle, key)) + value;
  statusChanged = true;
}

Reply& Grant::finish(Player& player, Reply& reply) {
  reply.user_status = user_status(player);
  if (!delta.empty()) reply.client_cache_update = delta.value();
  return reply;
}

namespace {

std::string next_record_id(Player& player, const std::string& cid) {
  json& counter = player.data["next_record"];
  const long long n = record_numbers::whole(counter, 1);
  counter = n + 1;
  return fmt::format("{}-realm-{:05d}", cid, n);
}

}  // namespace

json card_record(const Request& request, const std::string& id, const std::string& cid) {
  const json& detail = field(config(request, "character_detail"), cid);
  const json& character = field(detail, "character_id");
  const json& info = field(config(request, "character_info"), text(character));
  // The character's name, or the kind's own when the character has none.
  const json& name = field(info, "name").is_string() ? field(info, "name") : field(detail, "name");
  auto base = [&](const char* attr, double fallback) {
    const json& v = field(detail, attr);
    return v.is_null() ? fallback : number(v);
  };
  auto skill = [&](const char* slot) {
    // A slot the card kind names a skill for is usable from the start.
    const json& skills = field(detail, slot);
    return json{{"avail", skills.is_array() && !skills.empty() ? 2 : 1}, {"lv", 1}};
  };
  using record_numbers::whole;
  return {{"id", id},
          {"c_id", whole(json(cid))},
          {"character_id", whole(character)},
          {"name", name.is_string() ? name : json("")},
          {"level", 1},
          {"exp", 0},
          {"pos", "-1"},
          {"quality", whole(field(detail, "quality"))},
          {"is_chosen", 0},
          {"strengthen_attrs", {{"atk", 0}, {"pdef", 0}, {"mdef", 0}, {"hp", 0}}},
          {"attrs", {{"atk", base("base_atk", 300)}, {"hp", base("base_hp", 1500)}, {"pdef", base("base_pdef", 150)},
                     {"mdef", base("base_mdef", 150)}, {"speed", base("base_speed", 100)}}},
          {"s_1", skill("skill0")},
          {"s_2", skill("skill1")},
          {"cards_hist", json::array()},
          {"exp_hist", 0},
          {"money_hist", 0}};
}

json equip_record(const Request& request, const std::string& id, const std::string& cid) {
  const json& kind = field(config(request, "equip"), cid);
  using record_numbers::whole;
  return {{"id", id},
          {"c_id", whole(json(cid))},
          {"equip_id", whole(field(kind, "equip_id"))},
          {"level", 1},
          {"exp", 0},
          {"pos", -1},
          {"attr_abilitys", config_attr_abilitys(kind, 1)},
          {"equips_hist", json::array()},
          {"exp_hist", 0},
          {"money_hist", 0}};
}

std::string new_card(const Request& request, Player& player, const std::string& cid, Grant& grant) {
  const std::string id = next_record_id(player, cid);
  grant.delta.merge(add_or_update_cards(player, json::array({card_record(request, id, cid)})));
  grant.bundle["cards"].push_back(id);
  return id;
}

std::string new_equip(const Request& request, Player& player, const std::string& cid, Grant& grant) {
  const std::string id = next_record_id(player, cid);
  grant.delta.merge(add_or_update_equips(player, {{id, equip_record(request, id, cid)}}));
  grant.bundle["equip"].push_back(id);
  return id;
}

// The most cards or pieces one reward tuple makes.
constexpr int kMaxRecordsGranted = 100;

void grant_tuple(const Request& request, Player& player, const json& tuple, double times, Grant& grant) {
  if (!tuple.is_array() || tuple.size() < 3 || times <= 0) return;
  const int type = record_numbers::whole_int(tuple[0]);
  const std::string id = text(tuple[1]);
  const double count = number(tuple[2]) * times;
  if (!(count > 0)) return;  // a row naming nothing, or less than nothing, pays nothing
  // Cards and pieces are records, one each: a row's count is taken up to kMaxRecordsGranted.
  const int records = count >= kMaxRecordsGranted ? kMaxRecordsGranted : static_cast<int>(count);
  switch (type) {
    case 1:
      for (int i = 0; i < records; ++i) new_card(request, player, id, grant);
      break;
    case 2:
      for (int i = 0; i < records; ++i) new_equip(request, player, id, grant);
      break;
    case 3:
      grant.delta.merge(add_items(player, id, count));
      for (int i = 0; i < static_cast<int>(std::min(count, 99.0)); ++i) grant.bundle["item"].push_back(id);
      break;
    case 4: grant.amount(player, "money", count); break;
    case 5: grant.amount(player, "coin", count); break;
    case 6: grant.amount(player, "action_point", count); break;
    case 7: {
      // The level the experience brings, with what the rise grants (realm/rules/player_level.h).
      if (count <= 0) break;
      grant.bundle["exp"] = number(field(grant.bundle, "exp")) + count;
      json walk = gain_player_experience(request, player, count, grant.delta);
      if (grant.expPlayer.is_null()) {
        grant.expPlayer = std::move(walk);
      } else {
        // One walk: the gains add up, from the first gain's start through every level passed.
        grant.expPlayer[0] = number(grant.expPlayer[0]) + number(walk[0]);
        for (size_t i = 1; i < walk[2].size(); ++i) grant.expPlayer[2].push_back(walk[2][i]);
      }
      grant.statusChanged = true;
      break;
    }
    case 8: grant.amount(player, "honor_point", count); break;
    default: break;
  }
}

const json& grant_list(const Request& request, Player& player, const json& tuples, Grant& grant) {
  if (tuples.is_array())
    for (const json& t : tuples) grant_tuple(request, player, t, 1, grant);
  return grant.bundle;
}

bool usable(const Request& request, const std::string& item) {
  const json& row = field(config(request, "item"), item);
  const json& use = field(row, "use_reward");
  return row.is_object() && number(field(row, "is_use")) != 0 && use.is_object() && !use.empty();
}

bool use_item(const Request& request, Player& player, const std::string& item, double count, Grant& grant) {
  if (!usable(request, item)) return false;
  const json& use = field(field(config(request, "item"), item), "use_reward");
  const json& box = field(use, "box");
  if (box.is_array() && !box.empty()) {
    for (int i = 0; i < static_cast<int>(count); ++i) {
      std::uniform_int_distribution<size_t> pick(0, box.size() - 1);
      const json& drawn = box[pick(request.world->rng)];
      for (auto it = drawn.begin(); it != drawn.end(); ++it) grant.amount(player, it.key(), number(*it));
    }
    return true;
  }
  for (auto it = use.begin(); it != use.end(); ++it) grant.amount(player, it.key(), number(*it) * count);
  return true;
}

}  // namespace realm::shop_state
