// One rule call over the client's player store and config store (game/rules/call.h).
#pragma once
#include "game/rules/call.h"

namespace game {
class AppContext;
class ConfigStore;
}  // namespace game

namespace game::rules {

// The tables of the config store (its getConfigTable).
TableSource configSource(ConfigStore& store);

// A call over ctx.config and the records of ctx.game_data (none while there is no player state).
Call playerCall(AppContext& ctx);

}  // namespace game::rules
