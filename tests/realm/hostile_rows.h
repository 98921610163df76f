// A hostile-client table for the game server's methods in one list: each row is a request the
// client's screens never send, made on a fresh sample player 10001 (after the row's set-up), and
// it must be refused with the row's status and message while the player's record (cards, items,
// user_status and every other part) and the guilds stay exactly as they were. A control row
// (status "0") must pass.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/realm/hostile_client.h"

namespace rc_test {

struct HostileRow {
  std::string name;
  std::function<void(realm::Player&, realm::World&)> before;  // may be empty
  std::string method;
  realm::Params params;
  std::string status;
  std::string msg;  // checked for refusals
};

// One game-server method on a player and world of the caller's (a row's set-up that needs an
// earlier request).
inline realm::Reply call_game(realm::RealmData& data, realm::Player& player, realm::World& world,
                              const std::string& method, realm::Params params) {
  realm::Request request;
  request.method = method;
  request.params = std::move(params);
  request.configs = &data.configs;
  request.world = &world;
  static const realm::HandlerTable table = realm::game_handlers();
  return table.at(method)(request, player);
}

// Runs the rows through the realm tests' hostile client (tests/realm/hostile_client.h): each on
// a fresh world, refusals checked there, control rows accepted.
inline void expect_hostile_rows(const std::vector<HostileRow>& rows) {
  realm_test::HostileClient client;
  for (const HostileRow& row : rows) {
    if (row.status == "0") {
      client.accepts({{row.name.c_str(), row.method, row.params, row.before}});
    } else {
      client.refuses({{row.name.c_str(), row.method, row.params, row.status, row.msg, row.before}});
    }
  }
}

}  // namespace rc_test
