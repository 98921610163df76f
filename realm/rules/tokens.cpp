#include "realm/rules/tokens.h"

#include <string>

#include "realm/request/params.h"

namespace realm {

Reply answer_for_token(const Handler& handler, const Request& request, World& world, bool installed) {
  if (auto refused = request_params::twice_refusal(request)) return *refused;
  const std::string& token = request.param("user_token");
  if (installed) return handler(request, world.player(token));
  if (auto it = world.players.find(token); it != world.players.end()) return handler(request, it->second);
  if (request.server == Server::master || request.method == "ping") {
    Player passing;
    passing.token = token;
    return handler(request, passing);
  }
  return Reply::error(std::string(kUnknownTokenStatus), std::string(kUnknownTokenMsg));
}

}  // namespace realm
