// A hostile-client table for the game server's methods: each row is a request the client's
// screens never send, made on a fresh sample player 10001 (after the row's set-up), and it must be
// refused with the row's status and message while the player's record (cards, items,
// user_status and every other part) and the world stay exactly as they were. A control row
// (status "0") must pass.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/handlers.h"
#include "rc_paths.h"

namespace rc_test {

struct HostileRow {
  std::string name;
  std::function<void(realm::Player&, realm::World&)> before;  // may be empty
  std::string method;
  realm::Params params;
  std::string status;
  std::string msg;  // checked for refusals
};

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

inline void expect_hostile_rows(const std::vector<HostileRow>& rows) {
  for (const HostileRow& row : rows) {
    SCOPED_TRACE(row.name);
    realm::RealmData data = realm::load_data(RC_REALM_DATA_DIR);
    realm::Player player = data.players.at("10001");
    realm::World world;
    if (row.before) row.before(player, world);
    const nlohmann::json playerBefore = player.data;
    const nlohmann::json guildsBefore = world.guilds;
    const realm::Reply reply = call_game(data, player, world, row.method, row.params);
    EXPECT_EQ(reply.status, row.status) << reply.msg;
    if (row.status == "0") continue;
    EXPECT_EQ(reply.msg, row.msg);
    EXPECT_EQ(player.data, playerBefore) << "the player is unchanged";
    EXPECT_EQ(world.guilds, guildsBefore) << "the guilds are unchanged";
  }
}

}  // namespace rc_test
