// The request log's ring: the newest requests within its count and bytes, bodies and queries
// cut, parameters whole.
#include "realm/http/request_log.h"

#include <gtest/gtest.h>

#include <httplib.h>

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

// The error output's masking reads each pair's name as the HTTP library does, so no spelling of a
// secret's name (percent-coded, after an empty piece, padded with spaces) lets its value through.
TEST(RequestLog, SecretsAreMaskedUnderEveryNameTheLibraryReads) {
  struct Case {
    const char* target;
    const char* masked;
  };
  const Case cases[] = {
      {"/api/?method=login&passwd=hunter2", "/api/?method=login&passwd=***"},
      {"/api/?user%5Ftoken=tok&x=1", "/api/?user%5Ftoken=***&x=1"},
      {"/api/?=passwd=secret", "/api/?passwd=***"},
      {"/api/?==user_token==tok=en", "/api/?user_token=***"},
      {"/api/? passwd\t=secret", "/api/?passwd=***"},
      {"/api/?passwd=sec=ret", "/api/?passwd=***"},
      {"/api/?x=passwd=secret&passwd", "/api/?x=passwd=secret&passwd"},
      {"/api/no-query", "/api/no-query"},
  };
  for (const Case& c : cases) {
    const std::string masked = realm::http::without_secrets(c.target);
    EXPECT_EQ(masked, c.masked) << c.target;
    const std::size_t mark = masked.find('?');
    if (mark == std::string::npos) continue;
    httplib::Params params;
    httplib::detail::parse_query_text(masked.substr(mark + 1), params);
    for (const char* secret : {"user_token", "passwd"}) {
      const auto [first, last] = params.equal_range(secret);
      for (auto it = first; it != last; ++it) EXPECT_TRUE(it->second.empty() || it->second == "***") << c.target;
    }
  }
}
