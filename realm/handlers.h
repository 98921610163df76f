// The methods each server answers. A new method is one function and one line in the table of
// its server (handlers_master.cpp, handlers_game.cpp, handlers_nation.cpp).
#pragma once
#include "realm/types.h"

namespace realm {

HandlerTable master_handlers();
HandlerTable game_handlers();
HandlerTable nation_handlers();
// The shops and the bag (handlers_shop.cpp, handlers_bag.cpp), merged into game_handlers().
HandlerTable shop_handlers();
// The formation methods (line-up, assistants, leader, a position's equipment), merged into
// game_handlers().
HandlerTable formation_handlers();
// The town's methods (handlers_town.cpp), part of the game server's table.
HandlerTable town_handlers();
// The battles' start and end methods (handlers_battle.cpp), merged into game_handlers().
HandlerTable battle_handlers();
// The player's portraits (handlers_account.cpp), part of the game server's table.
HandlerTable account_handlers();

// "ping", on every server: proves the routing. data = {"server", "user_token", "name"}, the
// name being the player's "name" ("" when the player has none).
Reply ping(const Request& request, Player& player);

}  // namespace realm
