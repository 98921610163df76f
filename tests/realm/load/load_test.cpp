// The realm under 200 clients at once for a few seconds (loopback only): every request
// answered, every client's state its own and none lost, and the request log still bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "realm/http/request_log.h"
#include "realm/realm.h"
#include "tests/realm/load/load_mix.h"

namespace {

TEST(RealmLoad, TwoHundredClientsAtOnceEachKeepTheirOwnState) {
  realm::Realm realm{RC_REALM_DATA_DIR};
  realm.start();
  constexpr int kClients = 200;
  const realm_load::Figures f = realm_load::run(realm.url(realm::Server::master), realm.url(realm::Server::game),
                                                kClients, std::chrono::milliseconds(3000), "t");
  std::string faults;
  for (const std::string& line : f.faults) faults += line + "\n";
  EXPECT_EQ(f.signed_in, std::size_t{kClients}) << faults;
  EXPECT_EQ(f.errors, 0u) << faults;
  EXPECT_EQ(f.idle_clients, 0u) << "every client finished rounds of its own";
  EXPECT_GT(f.requests, std::size_t{5 * kClients});
  // The log holds the newest of the rounds' requests and the sign-ins (three a client), no more
  // than its bound.
  EXPECT_EQ(realm.requests().size(),
            std::min(f.requests + 3 * kClients, realm::http::LogBounds{}.max_requests));
  realm.stop();
}

}  // namespace
