// Helpers of the realm tests: a plain HTTP client on a realm server, percent-encoding as the
// game's request layer does it, and reading the reply envelope.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "realm/realm.h"

namespace realm_test {

using nlohmann::json;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Every byte but the unreserved ones as %XX.
inline std::string percent_encode(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

// "a=1&b=2", names and values encoded.
inline std::string form(const Pairs& pairs) {
  std::string out;
  for (const auto& [name, value] : pairs) {
    if (!out.empty()) out += '&';
    out += percent_encode(name) + '=' + percent_encode(value);
  }
  return out;
}

// A client on one server of the realm that sends targets exactly as given.
inline httplib::Client client(const realm::Realm& realm, realm::Server server) {
  httplib::Client cli(realm.url(server));
  cli.set_url_encode(false);
  cli.set_read_timeout(10);
  return cli;
}

inline httplib::Result get(const realm::Realm& realm, realm::Server server,
                           const std::string& target) {
  return client(realm, server).Get(target);
}

// The reply body as JSON, failing the test when the request failed or the body is not JSON.
inline json envelope(const httplib::Result& result) {
  if (!result) {
    ADD_FAILURE() << "request failed: " << httplib::to_string(result.error());
    return json();
  }
  EXPECT_EQ(result->status, 200);
  json body = json::parse(result->body, nullptr, false);
  EXPECT_FALSE(body.is_discarded()) << result->body;
  return body;
}

}  // namespace realm_test
