/*
 * Prices shop rows, counts and changes item stacks, and pays out rewards for the shop and bag
 * handlers. Config and player data are read through lookups that turn a missing or misshapen value
 * into null, so a bad row doesn't throw there. A reward is a tuple of type, id and count:
 * grant_refusal checks a list for bag room first, then grant_tuple changes the player at once and
 * gathers what to report in a Grant. Nothing here rolls back, so refusals must come before the
 * first grant. Grant::finish goes last, when it puts the player's status and the merged delta on
 * the reply.
 */
#include "realm/handlers_shop_state.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <fmt/format.h>

#include "realm/handlers.h"
#include "realm/rules/player_level.h"

namespace realm::shop_state {

// A non-object, a missing key and a stored null all give the same shared null, which is what lets
// lookups be chained without checks. The result refers into the object passed in, so that object
// must outlive it.
const json& field(const json& object, std::string_view key) {
  static const json kNone;
  if (!object.is_object()) return kNone;
  auto it = object.find(key);
  return it == object.end() ? kNone : *it;
}

// Makes ids comparable whether the data holds them as text or as numbers: "3", 3 and 3.0 all give
// "3". Null, booleans, arrays and objects give empty text.
std::string text(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  if (value.is_number()) {
    const double d = value.get<double>();
    // Below 1e15 a whole double fits a long long exactly, so the cast neither overflows nor loses
    // digits.
    if (d == std::floor(d) && std::abs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    return fmt::format("{}", d);
  }
  return "";
}

// Replaces a missing or non-object value at either level with an empty object, so callers can
// write through the reference straight into the player's data.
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

// Rounds down after the discount: 15 at 85 gives 12.75, charged as 12. At exactly 100 the price
// passes through without rounding.
double discounted(double price, double off) { return off == 100 ? price : std::floor(price * off / 100); }

// Walks the purchases one by one, since each may have its own price. With a limit, prices 10, 20,
// 30, one already bought and three wanted, k runs 2, 3, 4 and the sum is 20 + 30 + 30 = 80. A row
// without prices costs 0.
double goods_charge(const json& row, double bought, double count) {
  const json& prices = field(row, "need_value");
  if (!prices.is_array() || prices.empty() || count <= 0) return 0;
  const bool limited = number(field(row, "sell_max")) > 0;
  const json& offField = field(row, "sell_off");
  const double off = offField.is_null() ? 100 : number(offField);
  double sum = 0;
  for (double k = bought + 1; k <= bought + count; ++k) {
    const size_t at = limited ? static_cast<size_t>(std::min<double>(k, static_cast<double>(prices.size()))) : 1;
    // The discount is rounded per purchase, not on the total: two pieces of 15 at 85 cost 12 + 12
    // = 24, while rounding the sum would give 25.
    sum += discounted(number(prices[at - 1]), off);
  }
  return sum;
}

namespace {

// The largest double below 2^63: an amount or a stack held at it still reads as a number.
constexpr double kMaxAmount = 9223372036854774784.0;

double saturated(double sum) { return std::clamp(sum, -kMaxAmount, kMaxAmount); }

// A held amount or stack as the base of a sum: a whole number past the doubles' exact range
// (a hand-edited 2^63 - 1) is read as the whole number it is, not as the loose rule's fallback
// 0, so a grant on top of it saturates instead of starting again from nothing.
double held(const json& v) {
  return v.is_number_integer() ? static_cast<double>(record_numbers::whole(v)) : number(v);
}

// Indexing inserts a null entry for an item the player has never held, so the callers test for an
// array first. They change a copy of the stacks and hand it to set_items, which yields the delta.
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

// The whole gain goes onto the first stack and the others stay as they are: 5 and 3 plus 4 become
// 9 and 3. No stack size limit is applied.
CacheDelta add_items(Player& player, const std::string& item, double count) {
  json stacks = stacks_of(player, item);
  if (!stacks.is_array() || stacks.empty()) {
    stacks = json::array({saturated(count)});
  } else {
    stacks[0] = saturated(held(stacks[0]) + count);
  }
  return set_items(player, {{item, stacks}});
}

// Empties stacks from the front and drops those that reach zero: taking 6 from 5 and 3 leaves a
// single stack of 2. Asking for more than is held takes what there is without an error, so callers
// compare with owned_count first.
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

// Adds to the player's balance and to the bundle under the same key, so the bundle holds the total
// gained over several calls while the status holds the new balance.
void Grant::amount(Player& player, const std::string& key, double value) {
  json& status = user_status(player);
  status[key] = saturated(held(field(status, key)) + value);
  bundle[key] = saturated(number(field(bundle, key)) + value);
  statusChanged = true;
}

// Call it after the last change to the player; shop_buy, for instance, subtracts its charge first
// so that the reply carries the final balance. An empty delta is left off the reply.
Reply& Grant::finish(Player& player, Reply& reply) {
  reply.user_status = user_status(player);
  if (!delta.empty()) reply.client_cache_update = delta.value();
  return reply;
}

namespace {

// Cards and equipment draw from one counter per player, so no number is used twice even across the
// two kinds. Kind 12 with counter 7 gives "12-realm-00007"; five digits is a minimum width, not a
// limit.
std::string next_record_id(Player& player, const std::string& cid) {
  json& counter = player.data["next_record"];
  const long long n = record_numbers::whole(counter, 1);
  counter = n + 1;
  return fmt::format("{}-realm-{:05d}", cid, n);
}

}  // namespace

// Builds a level 1 card from its kind's config row, which leads on to the character's row for the
// name. It only builds the record; new_cards stores it.
json card_record(const Request& request, const std::string& id, const std::string& cid) {
  const json& detail = field(config(request, "character_detail"), cid);
  const json& character = field(detail, "character_id");
  const json& info = field(config(request, "character_info"), text(character));
  // The character's name, or the kind's own when the character has none.
  const json& name = field(info, "name").is_string() ? field(info, "name") : field(detail, "name");
  auto base = [&](const char* attr, double fallback) {
    const json& v = field(detail, attr);
    // The fallback serves only an absent or null attribute; a configured 0 stays 0.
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
  return new_cards(request, player, cid, 1, grant).at(0);
}

std::string new_equip(const Request& request, Player& player, const std::string& cid, Grant& grant) {
  const std::string id = next_record_id(player, cid);
  grant.delta.merge(add_or_update_equips(player, {{id, equip_record(request, id, cid)}}));
  grant.bundle["equip"].push_back(id);
  return id;
}

// Builds all the records first so that the batch is stored and merged as one delta. Bag room isn't
// checked here: grant_tuple limits the count beforehand, and a direct caller has to do so itself.
std::vector<std::string> new_cards(const Request& request, Player& player, const std::string& cid, long long count,
                                   Grant& grant) {
  std::vector<std::string> ids;
  json records = json::array();
  for (long long i = 0; i < count; ++i) {
    ids.push_back(next_record_id(player, cid));
    records.push_back(card_record(request, ids.back(), cid));
  }
  grant.delta.merge(add_or_update_cards(player, records));
  for (const std::string& id : ids) grant.bundle["cards"].push_back(id);
  return ids;
}

namespace {

void new_equips(const Request& request, Player& player, const std::string& cid, long long count, Grant& grant) {
  json records = json::object();
  for (long long i = 0; i < count; ++i) {
    const std::string id = next_record_id(player, cid);
    records[id] = equip_record(request, id, cid);
    grant.bundle["equip"].push_back(id);
  }
  grant.delta.merge(add_or_update_equips(player, records));
}

// A tuple's count `times` over as a whole number of 0..2^63, or nothing (no number, below 0,
// past the 64-bit range).
std::optional<long long> tuple_count(const json& tuple, double times) {
  const std::optional<double> each = record_numbers::number_if(tuple[2]);
  if (!each || *each < 0 || times < 0) return std::nullopt;
  const std::optional<long long> count = record_numbers::whole_if(json(*each * times));
  return count && *count >= 0 ? count : std::nullopt;
}

// The free places of a bag: its size in user_status (`card_max` or `equip_max`, 0 when
// absent, as the client reads it) less the records it holds.
long long bag_room(Player& player, const char* size_field, const char* part) {
  const long long size = record_numbers::whole(field(user_status(player), size_field));
  const json& held = field(player_state(player), part);
  const long long count = held.is_object() ? static_cast<long long>(held.size()) : 0;
  // Taking the smaller of size and count keeps an overfull bag at 0 rather than below: size 50
  // with 60 held gives 50 - 50 = 0.
  return std::max(0LL, size - std::min(size, count));
}

}  // namespace

// Adds up cards and pieces over the whole list before comparing, because tuples that fit singly
// may not fit together: two of 3 cards each are refused with 5 places free. Malformed tuples are
// skipped, as grant_tuple skips them too.
std::optional<Reply> grant_refusal(Player& player, const json& tuples, double times) {
  if (!tuples.is_array()) return std::nullopt;
  long long cards = 0, pieces = 0;
  for (const json& tuple : tuples) {
    if (!tuple.is_array() || tuple.size() < 3) continue;
    const std::optional<long long> count = tuple_count(tuple, times);
    if (!count) return Reply::error("error_reward", "奖励数量错误");
    const int type = record_numbers::whole_int(tuple[0]);
    if (type == 1) cards = record_numbers::saturating_add(cards, *count);
    if (type == 2) pieces = record_numbers::saturating_add(pieces, *count);
  }
  if (cards > bag_room(player, "card_max", "cards")) return Reply::error("error_card_full", "卡牌背包已满");
  if (pieces > bag_room(player, "equip_max", "equip")) return Reply::error("error_equip_full", "装备背包已满");
  return std::nullopt;
}

void grant_tuple(const Request& request, Player& player, const json& tuple, double times, Grant& grant) {
  if (!tuple.is_array() || tuple.size() < 3 || times <= 0) return;
  const std::optional<long long> whole_count = tuple_count(tuple, times);
  if (!whole_count) return;
  const int type = record_numbers::whole_int(tuple[0]);
  const std::string id = text(tuple[1]);
  const double count = number(tuple[2]) * times;
  // Written as a negated test so that a count that is not a number is turned away as well.
  if (!(count > 0)) return;  // a row naming nothing, or less than nothing, pays nothing
  switch (type) {
    // Whatever exceeds the free room is dropped without an error, here and for equipment below, so
    // a caller that must not lose rewards runs grant_refusal first.
    case 1: new_cards(request, player, id, std::min(*whole_count, bag_room(player, "card_max", "cards")), grant); break;
    case 2: new_equips(request, player, id, std::min(*whole_count, bag_room(player, "equip_max", "equip")), grant); break;
    case 3:
      grant.delta.merge(add_items(player, id, count));
      // The bundle lists the id once per piece, capped at 99 to bound the reply; the stack above
      // still gets the full count, so 250 pieces add 250 but list 99.
      for (long long i = 0; i < std::min(*whole_count, 99LL); ++i) grant.bundle["item"].push_back(id);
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
        // Starts at 1 because a later walk's first entry is where the previous one ended, and
        // copying it would repeat that level.
        for (size_t i = 1; i < walk[2].size(); ++i) grant.expPlayer[2].push_back(walk[2][i]);
      }
      // Experience doesn't pass through Grant::amount, so the flag is set by hand.
      grant.statusChanged = true;
      break;
    }
    case 8: grant.amount(player, "honor_point", count); break;
    default: break;
  }
}

// Grants in list order, with bag room read anew for each tuple. The returned bundle belongs to the
// grant and lives only as long as it does.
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

// Pays the gains but doesn't remove the used pieces; the caller follows with take_items. It
// returns false before changing anything when the item isn't usable.
bool use_item(const Request& request, Player& player, const std::string& item, double count, Grant& grant) {
  if (!usable(request, item)) return false;
  const json& use = field(field(config(request, "item"), item), "use_reward");
  const json& box = field(use, "box");
  // A non-empty box replaces the fixed gains: the other keys of the row are then ignored. Each
  // piece used makes its own draw with equal chances per entry, so an entry listed twice comes up
  // twice as often.
  if (box.is_array() && !box.empty()) {
    const long long draws = record_numbers::whole(json(count));
    for (long long i = 0; i < draws; ++i) {
      std::uniform_int_distribution<size_t> pick(0, box.size() - 1);
      const json& drawn = box[pick(request.world->rng)];
      for (auto it = drawn.begin(); it != drawn.end(); ++it) grant.amount(player, it.key(), number(*it));
    }
    return true;
  }
  // Each key names a status field and its value is the gain per piece: money 100 with a count of 3
  // adds 300.
  for (auto it = use.begin(); it != use.end(); ++it) grant.amount(player, it.key(), number(*it) * count);
  return true;
}

}  // namespace realm::shop_state
