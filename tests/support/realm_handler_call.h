// A realm handler called as the game server calls it, for tests that drive the handler tables
// straight, without HTTP.
#pragma once
#include <string>
#include <utility>

#include "realm/data.h"
#include "realm/types.h"

namespace rc_test {

// The request of `method` with `params`, over the realm's configs and world, answered by the
// handler of `table` for `player`.
inline realm::Reply callHandler(const realm::HandlerTable& table, const std::string& method, realm::Params params,
                                const realm::RealmData& data, realm::World& world, realm::Player& player) {
  realm::Request request;
  request.method = method;
  request.params = std::move(params);
  request.configs = &data.configs;
  request.world = &world;
  return table.at(method)(request, player);
}

}  // namespace rc_test
