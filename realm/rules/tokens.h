// Whom a request acts for: the player its "user_token" names. A request that sends a field
// twice with two values (the token or any other) is refused before any handler, for every
// method (request_params::twice_refusal): no handler picks one of the two. Only an unknown
// token (its first value) is told before that, as below.
//
// Only a player the realm holds (a sample player, or one made by the master server's
// "new_user") is ever handed to a handler of the game or nation server; a token the realm does
// not know is refused there with kUnknownTokenStatus and leaves no trace in the world, so no
// request can grow the player table.
//
// The master server's methods work on accounts, not players, and "ping" on every server only
// proves the routing: for a token the realm does not know they get a passing, empty player that
// is dropped with the request. Handlers a test installs (Realm::set_handler) keep the older,
// lenient contract: any token gets a player, made on first use.
#pragma once
#include <string_view>

#include "realm/types.h"

namespace realm {

inline constexpr std::string_view kUnknownTokenStatus = "error_token";
inline constexpr std::string_view kUnknownTokenMsg = "登录已失效，请重新登录";

// Answers `request` with `handler` for the player of its token, by the rules above
// (`installed`: a handler a test put in place).
Reply answer_for_token(const Handler& handler, const Request& request, World& world, bool installed);

}  // namespace realm
