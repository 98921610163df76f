// The hostile client of the realm's handler tests: tables of requests the game's own screens
// never send, each run against the whole table of its server on the shipped sample realm, on a
// fresh copy of the sample players. Each request goes through the realm's token rule
// (realm/rules/tokens.h), as one from outside does: its "user_token" names the player it acts
// for. A refusal row expects the error status and the message the client would show, and every
// player exactly as it was (cards, items, user_status and every record the realm keeps, for the
// caller and for any other: a rob or arena target, a friend, a guild mate), the guilds and the
// master server's accounts; a control row is a request the screens do send, which must still
// pass.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/rules/tokens.h"
#include "rc_paths.h"
#include "tests/support/sample_tokens.h"

namespace realm_test {

using nlohmann::json;

// State a row needs before its request (a shield running, a stock expired, ...).
using RowSetup = std::function<void(realm::Player& player, realm::World& world)>;

struct HostileRow {
  const char* what;
  std::string method;
  realm::Params params;
  std::string status;  // the refusal's status
  std::string msg;     // and its message
  RowSetup setup = nullptr;
};

struct ControlRow {
  const char* what;
  std::string method;
  realm::Params params;
  RowSetup setup = nullptr;
  // Checks on the reply and the player after it (optional).
  std::function<void(const realm::Reply& reply, realm::Player& player)> check = nullptr;
};

class HostileClient {
 public:
  // `token`: the caller's secret token (the sample player 10001's by default).
  explicit HostileClient(realm::Server server = realm::Server::game, std::string token = rc_test::kSampleToken)
      : data_(realm::load_data(RC_REALM_DATA_DIR)),
        table_(server == realm::Server::nation   ? realm::nation_handlers()
               : server == realm::Server::master ? realm::master_handlers()
                                                 : realm::game_handlers()),
        server_(server),
        token_(std::move(token)) {
    reset();
  }

  // A fresh world: the sample players as the realm holds them (by their tokens), the draws as new and the realm's clock stopped
  // at noon of the sample's day (kNoon), so no row meets a second or a day boundary.
  void reset() {
    world_ = realm::World();
    world_.players = realm::players_by_token(data_.players);
    world_.clock.fix(kNoon);
  }
  // 2026-12-25 12:00 UTC+8, the day of the sample records' server_time.
  static constexpr double kNoon = 1798171200;

  realm::Player& player() { return world_.players.at(token_); }
  realm::World& world() { return world_; }
  // The config tables the calls read (a test may add rows).
  realm::ConfigTables& configs() { return data_.configs; }

  realm::Reply call(const std::string& method, realm::Params params) {
    realm::Request r;
    r.server = server_;
    r.method = method;
    r.params = std::move(params);
    r.params.emplace("user_token", token_);
    r.configs = &data_.configs;
    r.world = &world_;
    auto it = table_.find(method);
    if (it == table_.end()) {
      ADD_FAILURE() << "no handler " << method;
      return realm::Reply::error("test", "no handler");
    }
    return realm::answer_for_token(it->second, r, world_, /*installed=*/false);
  }

  // Every row refused with its status and message, the player unchanged. The world is fresh
  // again afterwards (as after accepts).
  void refuses(const std::vector<HostileRow>& rows) {
    for (const HostileRow& row : rows) {
      SCOPED_TRACE(row.what);
      reset();
      if (row.setup) row.setup(player(), world_);
      const std::map<std::string, json> before = records();
      const json guilds = world_.guilds;
      const json accounts = accounts_of();
      const realm::Reply reply = call(row.method, row.params);
      EXPECT_EQ(reply.status, row.status) << reply.msg;
      EXPECT_EQ(reply.msg, row.msg);
      const std::map<std::string, json> after = records();
      EXPECT_EQ(after.size(), before.size()) << "a refusal makes or drops no player";
      for (const auto& [token, record] : before) {
        auto it = after.find(token);
        EXPECT_TRUE(it != after.end() && it->second == record)
            << "a refusal changes no player's record: " << (token == token_ ? "the caller's" : "player " + token + "'s");
      }
      EXPECT_EQ(world_.guilds, guilds) << "nor the guilds";
      EXPECT_EQ(accounts_of(), accounts) << "nor the accounts";
    }
    reset();
  }

  // Every row accepted (status "0"), then its checks.
  void accepts(const std::vector<ControlRow>& rows) {
    for (const ControlRow& row : rows) {
      SCOPED_TRACE(row.what);
      reset();
      if (row.setup) row.setup(player(), world_);
      const realm::Reply reply = call(row.method, row.params);
      EXPECT_EQ(reply.status, "0") << reply.msg;
      if (row.check) row.check(reply, player());
    }
    reset();
  }

 private:
  // The accounts as they stand: name, password hash, players, server.
  json accounts_of() const {
    json out = json::object();
    for (const auto& [name, account] : world_.accounts) {
      json uids = json::object();
      for (const auto& [server, token] : account.uids) uids[server] = token;
      out[name] = {{"hash", json::binary(std::vector<std::uint8_t>(account.passwd.hash.begin(), account.passwd.hash.end()))},
                   {"uids", uids},
                   {"server", account.current_server}};
    }
    return out;
  }

  // Every player's record, by token.
  std::map<std::string, json> records() const {
    std::map<std::string, json> out;
    for (const auto& [token, player] : world_.players) out.emplace(token, player.data);
    return out;
  }

  realm::RealmData data_;
  realm::HandlerTable table_;
  realm::Server server_;
  std::string token_;
  realm::World world_;
};

// The player's kept state (cards, equipment, items, ...) and its user_status.
inline json& state_of(realm::Player& player) { return player.data["cards_open"]; }
inline json& status_of(realm::Player& player) { return player.data["user_status"]; }

}  // namespace realm_test
