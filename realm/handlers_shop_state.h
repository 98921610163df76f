// Shared by the realm's shop and bag handlers: loose reads of config rows and parameters, the
// player's purchase counts, item stacks and record, and `Grant`, which gathers what one reply
// gives the player (the RewardBundle the client shows and the state delta it applies).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "realm/player_state.h"
#include "realm/record/config_tables.h"
#include "realm/record/numbers.h"
#include "realm/types.h"

namespace realm {

// The bag's methods (cards.sell, equip.sell, item.view, item.exchange), merged into the
// shop's table.
HandlerTable bag_handlers();
// The honour and mysterious shops (handlers_slot_shop.cpp).
HandlerTable slot_shop_handlers();

namespace shop_state {

using nlohmann::json;

// The config table of that name (realm/record/config_tables.h).
inline const json& config(const Request& request, std::string_view table) { return config_table(request, table); }
const json& field(const json& object, std::string_view key);
// A record's or config row's number (0 when it holds none): realm/record/numbers.h.
using record_numbers::number;
std::string text(const json& value);

// The player's purchase counts (the main page's shop_record), made when absent.
json& shop_record(Player& player);
json& user_status(Player& player);

// One purchase's price after a discount in percent: price x off / 100 rounded down to a whole
// number (85 % of 150 is 127), the price the client's cells show (game/shop/shop_price.h).
double discounted(double price, double off);
// The charge of `count` purchases of a goods row after `bought`: each purchase discounted on
// its own.
double goods_charge(const json& row, double bought, double count);

double owned_count(Player& player, const std::string& item);
// Adds to the item's first stack (a new stack when it has none).
CacheDelta add_items(Player& player, const std::string& item, double count);
// Takes from the stacks in order; an emptied stack goes.
CacheDelta take_items(Player& player, const std::string& item, double count);

struct Grant {
  json bundle = json::object();
  CacheDelta delta;
  bool statusChanged = false;
  // The experience bar's walk of the experience granted (reward_exp_player [gain, exp before,
  // [[level, span], ...]], every gain of the grant joined into one walk); null when none was.
  json expPlayer;

  // Adds to a field of the player record and to the bundle.
  void amount(Player& player, const std::string& key, double value);
  void money(Player& player, double value) { amount(player, "money", value); }
  // Sends the player record and the delta with the reply.
  Reply& finish(Player& player, Reply& reply);
};

// Grants a RewardTuple [type, id, count] `times` over: 1 cards and 2 equipment pieces as new
// level-1 records, 3 items, 4 money, 5 diamonds, 6 energy, 7 experience, 8 honour. A count that
// is no whole number of 0..2^63 grants nothing; cards and pieces fill at most the free places
// of their bag (`card_max`, `equip_max`), amounts and stacks saturate below 2^63.
void grant_tuple(const Request& request, Player& player, const json& tuple, double times, Grant& grant);
// Grants each RewardTuple of a config row's list once (a list that is no list grants nothing);
// gives the bundle.
const json& grant_list(const Request& request, Player& player, const json& tuples, Grant& grant);
// Why the tuples (a list of RewardTuples) cannot be granted whole `times` over, or nothing: a
// count that is no whole number of 0..2^63, or more cards or pieces than their bag has free
// places. A handler that consumes something for a grant (a mail, a code, money) asks first, so
// the grant either applies whole or nothing changes.
std::optional<Reply> grant_refusal(Player& player, const json& tuples, double times = 1);
// The record of a new level-1 card of a character_detail id, with every field the client reads
// from a card, filled from its config rows (the character and its name, the quality, the base
// attributes, a usable skill slot for each skill the kind names).
json card_record(const Request& request, const std::string& id, const std::string& cid);
// The record of a new level-1 piece of an `equip` id: its equip_id and the attributes of its
// kind at level 1 (config_attr_abilitys).
json equip_record(const Request& request, const std::string& id, const std::string& cid);
// A new level-1 card / piece of that config id given to the player (record, delta and bundle);
// gives its record id.
std::string new_card(const Request& request, Player& player, const std::string& cid, Grant& grant);
std::string new_equip(const Request& request, Player& player, const std::string& cid, Grant& grant);
// `count` new cards of that id at once (one delta for all): gives their record ids.
std::vector<std::string> new_cards(const Request& request, Player& player, const std::string& cid, long long count,
                                   Grant& grant);

// Applies the use of `count` pieces of a usable item (its config row's realm field
// "use_reward": amounts by player field, or "box", a list of bundles of which each piece draws
// one with the world's seeded generator). False when the item cannot be used.
bool usable(const Request& request, const std::string& item);
bool use_item(const Request& request, Player& player, const std::string& item, double count, Grant& grant);

}  // namespace shop_state
}  // namespace realm
