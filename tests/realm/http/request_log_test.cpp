// The request log's ring: the newest requests within its count and bytes, bodies and queries
// cut, parameters whole.
#include "realm/http/request_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using realm::Request;
using realm::http::LogBounds;
using realm::http::RequestLog;

Request named(const std::string& method, std::string body = {}) {
  Request r;
  r.method = method;
  r.params.emplace("method", method);
  r.body = std::move(body);
  return r;
}

std::string methods(const RequestLog& log) {
  std::string out;
  for (const Request& r : log.entries()) out += r.method + " ";
  return out;
}

TEST(RequestLog, KeepsTheNewestWithinItsCountAndItsBytes) {
  RequestLog by_count(LogBounds{.max_requests = 3, .max_bytes = 1 << 20, .cut = 64});
  for (int i = 0; i < 5; ++i) by_count.add(named("m" + std::to_string(i)));
  EXPECT_EQ(methods(by_count), "m2 m3 m4 ");

  // Each request carries a parameter of 1,000 bytes: 4,000 bytes hold at most three of them.
  RequestLog by_bytes(LogBounds{.max_requests = 100, .max_bytes = 4000, .cut = 64});
  std::size_t most = 0;
  for (int i = 0; i < 10; ++i) {
    Request r = named("b" + std::to_string(i));
    r.params.emplace("big", std::string(1000, 'x'));
    by_bytes.add(r);
    EXPECT_LE(by_bytes.bytes(), 4000u);
    most = std::max(most, by_bytes.size());
  }
  EXPECT_GE(most, 2u);
  EXPECT_LE(most, 3u);
  EXPECT_EQ(by_bytes.entries().back().method, "b9") << "the newest is kept";
  EXPECT_EQ(by_bytes.entries().back().param("big").size(), 1000u) << "parameters stay whole";

  by_bytes.clear();
  EXPECT_EQ(by_bytes.size(), 0u);
  EXPECT_EQ(by_bytes.bytes(), 0u);
  by_bytes.add(named("again"));
  EXPECT_EQ(methods(by_bytes), "again ");
}

TEST(RequestLog, CutsBodiesAndQueries) {
  RequestLog log(LogBounds{.max_requests = 10, .max_bytes = 1 << 20, .cut = 8});
  Request r = named("cut", "0123456789abcdef");
  r.query = "method=cut&long=yes";
  r.path = "/api/";
  r.verb = "POST";
  r.server = realm::Server::nation;
  log.add(r);
  log.add(named("short", "0123"));
  const auto kept = log.entries();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].body, "01234567");
  EXPECT_EQ(kept[0].query, "method=c");
  EXPECT_EQ(kept[0].path, "/api/");
  EXPECT_EQ(kept[0].verb, "POST");
  EXPECT_EQ(kept[0].server, realm::Server::nation);
  EXPECT_EQ(kept[0].param("method"), "cut");
  EXPECT_EQ(kept[1].body, "0123");
}

}  // namespace
