/*
 * Chooses which player a handler works on and runs the handler, or gives a refusal without running
 * it.
 */
#include "realm/rules/tokens.h"

#include <string>

#include "realm/request/params.h"

namespace realm {

Reply answer_for_token(const Handler& handler, const Request& request, World& world, bool installed) {
  const std::string& token = request.param("user_token");
  // An installed handler skips the lookup: world.player below finds or makes its player anyway.
  const auto held = installed ? world.players.end() : world.players.find(token);
  const bool tokenless = request.server == Server::master || request.method == "ping";
  // An unknown token is told so first, whatever else the request holds.
  if (!installed && held == world.players.end() && !tokenless)
    return Reply::error(std::string(kUnknownTokenStatus), std::string(kUnknownTokenMsg));
  if (auto refused = request_params::twice_refusal(request)) return *refused;
  if (installed) return handler(request, world.player(token));
  // A known token gets its real record here, on the master server and for ping too.
  if (held != world.players.end()) return handler(request, held->second);
  Player passing;
  passing.token = token;
  return handler(request, passing);
}

}  // namespace realm
