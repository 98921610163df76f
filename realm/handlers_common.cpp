// Methods that every server answers the same way.
#include "realm/handlers.h"

namespace realm {

Reply ping(const Request& request, Player& player) {
  return Reply::ok({{"server", server_name(request.server)},
                    {"user_token", player.token},
                    {"name", player.data.value("name", "")}});
}

}  // namespace realm
