// Secrets stay out of the log: a phone with the developer test account logs in with its
// password, gets a player token and goes the whole road to the first battle; the full engine
// log of the run is then searched for the password and the token in clear.
#include <httplib.h>

#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "game/context.h"
#include "game/game_url_config.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;

// A character of a word or an id ("1010-20001-a00000": a card id that merely contains the
// player's number is no token).
bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

// Whether `line` holds `secret` as a whole word (not inside a longer word or id).
bool holds(const std::string& line, const std::string& secret) {
  for (size_t at = line.find(secret); at != std::string::npos; at = line.find(secret, at + 1)) {
    const bool before = at > 0 && wordChar(line[at - 1]);
    const size_t end = at + secret.size();
    const bool after = end < line.size() && wordChar(line[end]);
    if (!before && !after) return true;
  }
  return false;
}

TEST(SecretsJourney, NeitherThePasswordNorTheTokenIsLoggedOnTheWholeRoad) {
  const std::string account = "secret_tester";
  const std::string password = "Qv7-pass-Zr42";
  Journey j({.render = false,
             .settings = {{"test_auto_login", true},
                          {"test_user_account", account},
                          {"test_user_password", password}}});
  // The account exists on the master server before the phone starts.
  httplib::Client master("127.0.0.1", j.realm().port(realm::Server::master));
  auto made = master.Get("/login/?method=register&account=" + account + "&passwd=" + password);
  ASSERT_TRUE(made);
  ASSERT_NE(made->body.find("\"status\""), std::string::npos);

  j.startClient();
  ASSERT_TRUE(j.waitFor(
      [&] {
        for (const realm::Request& r : j.realm().requests())
          if (r.method == "login") return true;
        return false;
      },
      600, "the test account's login"));
  bool sentPassword = false;
  for (const realm::Request& r : j.realm().requests())
    if (r.method == "login") sentPassword = r.param("passwd") == password;
  EXPECT_TRUE(sentPassword) << "the password went to the server";

  // The whole road: configs, story, the player's state, the first battle's request.
  ASSERT_TRUE(j.waitFor(
      [&] {
        for (const realm::Request& r : j.realm().requests())
          if (r.method == "cards.open") return !j.ctx().game_url->USER_TOKEN.empty();
        return false;
      },
      6000, "the post-login download"));
  const std::string token = j.ctx().game_url->USER_TOKEN;
  ASSERT_FALSE(token.empty());
  bool sentToken = false;
  for (const realm::Request& r : j.realm().requests())
    if (r.method == "cards.open") sentToken = r.param("user_token") == token;
  EXPECT_TRUE(sentToken) << "the token went to the server";
  for (int i = 0; i < 30; ++i) j.frame();  // the replies' handling, logged too

  ASSERT_FALSE(j.logLines().empty());
  for (const std::string& line : j.logLines()) {
    EXPECT_FALSE(holds(line, password)) << "the password in clear: " << line;
    EXPECT_FALSE(holds(line, token)) << "the token in clear: " << line;
  }
}

}  // namespace
