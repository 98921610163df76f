// The game server (the realm the player chose: every feature): method name -> handler.
#include "realm/handlers.h"

namespace realm {

HandlerTable game_handlers() {
  return {
      {"ping", ping},
  };
}

}  // namespace realm
