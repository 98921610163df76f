// Server endpoints and URL building: the key tables, the query every request carries, and the
// server each key goes to.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/settings.h"
#include "game/game_url_config.h"
#include "game/game_version_config.h"
#include "tests/support/helpers.h"

namespace {

using game::DeviceInfo;
using game::GameUrl;

// The spaces and Chinese text make the query's percent-encoding visible, and os is a number where
// the other values are text. Two keys are renamed on the way: pt is sent as pt_chl and device_mk
// as device_mark.
constexpr const char* kFullRecord =
    R"({"appver": "2.3", "device": "iPhone 6 Plus 中文", "pt": "应用宝", "os": 3,
        "osver": "9.1", "device_mk": "mk-77"})";

// Each server gets its own host and port, so the start of a built URL shows which address was
// picked. The battle-royale address is not among these settings; tests assign it on the GameUrl.
engine::Settings bases() {
  engine::Settings s;
  s.set("logic_url", "http://logic.test:1");
  s.set("master_url", "http://master.test:2");
  s.set("world_war_url", "http://war.test:3");
  s.set("nation_war_dev_url", "http://war-dev.test:4");
  return s;
}

// Builds the two host callbacks, one for the channel text and one for the memory reading. The
// counter is captured as a pointer and must outlive the returned object; with null nothing is
// counted.
DeviceInfo device(std::string channel, int* decodes = nullptr) {
  return DeviceInfo{[channel, decodes] {
                      if (decodes) ++*decodes;
                      return channel;
                    },
                    [] { return std::int64_t{2048}; }};
}

struct UrlCase {
  const char* name;
  std::string token;
  std::string channel;  // the platform channel text
  std::string key;
  // An empty optional means that the key has no URL at all.
  std::optional<std::string> expected;
};

// These are the values sent when the record is missing or unreadable: version 1.0, channel
// unknown, os -1 and osver 0.0, with device and mark present but empty. It is a std::string so
// that the cases can append it to a literal with +.
const std::string kEmptyQuery =
    "user_token=&luaver=1.0.7&pt=ios&appver=1.0&device=&pt_chl=unknown&os=-1&osver=0.0"
    "&device_mark=&device_mem=2048";
// A space becomes %20 and each Chinese character three encoded UTF-8 bytes, so 中文 turns into
// %E4%B8%AD%E6%96%87. The pt pair stays ios whatever the record's own pt says.
const std::string kFullQuery =
    "user_token=uid_42&luaver=1.0.7&pt=ios&appver=2.3"
    "&device=iPhone%206%20Plus%20%E4%B8%AD%E6%96%87&pt_chl=%E5%BA%94%E7%94%A8%E5%AE%9D&os=3"
    "&osver=9.1&device_mark=mk-77&device_mem=2048";

class UrlTable : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlTable, BuildsTheFullGetUrl) {
  const UrlCase& c = GetParam();
  rc_test::LogCapture log;
  engine::Settings settings = bases();
  GameUrl url(settings, device(c.channel));
  url.USER_TOKEN = c.token;
  // The settings above hold no battle-royale address, so the battle_royale_start case depends on
  // this assignment.
  url.dataosha_url = "http://royale.test:5";
  EXPECT_EQ(url.getUrlForKey(c.key), c.expected);
}

// A row's path already contains ?method=, which is why the common query follows after &. The key
// and the method may differ, as with chapter_info and forward.get_record. GoogleTest needs the
// case names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, UrlTable,
    ::testing::Values(
        UrlCase{"before_login_empty_record_game_key", "", "", "chapter_info",
                "http://logic.test:1/api/?method=forward.get_record&" + kEmptyQuery},
        UrlCase{"garbage_channel_counts_as_empty", "", "not json {", "cards_open",
                "http://logic.test:1/api/?method=cards.open&" + kEmptyQuery},
        UrlCase{"logged_in_full_record_game_key", "uid_42", kFullRecord, "battle_start",
                "http://logic.test:1/api/?method=forward.pre_forward&" + kFullQuery},
        UrlCase{"master_key", "uid_42", kFullRecord, "get_server_list",
                "http://master.test:2/login/?method=get_user_server_list&" + kFullQuery},
        UrlCase{"config_download_key", "", "", "all_config",
                "http://master.test:2/config/?method=all_config&" + kEmptyQuery},
        UrlCase{"nation_war_key", "uid_42", kFullRecord, "whole_map",
                "http://war.test:3/?method=whole_map&" + kFullQuery},
        UrlCase{"battle_royale_key", "", "", "battle_royale_start",
                "http://royale.test:5/?method=start&" + kEmptyQuery},
        UrlCase{"unknown_key", "uid_42", kFullRecord, "no_such_key", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameUrl, LoginMovesOnlyTheGameServerKeysAndTheTokenIsReadAtEveryUrl) {
  engine::Settings settings = bases();
  GameUrl url(settings, device(""));
  const std::string before = *url.getUrlForKey("cards_open");
  EXPECT_NE(before.find("user_token=&"), std::string::npos);

  // Both members change after a URL has already been built, so this fails if the address or the
  // token is cached from the first call.
  url.LOGIC_URL = "https://realm7.test";
  url.USER_TOKEN = "u9";
  // rfind with position 0 can match only at the very start, so a result of 0 means that the URL
  // begins with this text.
  EXPECT_EQ(url.getUrlForKey("cards_open")->rfind("https://realm7.test/api/?method=cards.open&"
                                                  "user_token=u9&", 0),
            0u);
  EXPECT_EQ(url.getUrlForKey("login_user")->rfind("http://master.test:2/login/?method=login&", 0),
            0u);
  EXPECT_EQ(url.getUrlForKey("retreat")->rfind("http://war.test:3/?method=retreat&", 0), 0u);
}

TEST(GameUrl, DeviceRecordIsDecodedOnceAndKeptForTheRun) {
  engine::Settings settings = bases();
  int decodes = 0;
  GameUrl url(settings, device(kFullRecord, &decodes));
  // Three URLs for two different servers share one decode of the channel text.
  url.getUrlForKey("cards_open");
  url.getUrlForKey("main_page");
  url.getUrlForKey("login_user");
  EXPECT_EQ(decodes, 1);
  // Stops the test here if no record was kept, because the next line reads through it.
  ASSERT_TRUE(url.BASEINFO_DIC);
  EXPECT_EQ((*url.BASEINFO_DIC)["device_mk"], "mk-77");
}

TEST(GameUrl, MemoryPairIsLeftOutWhenTheHostOffersNoMemoryReading) {
  engine::Settings settings = bases();
  // An empty memory callback drops the whole device_mem pair instead of sending a zero or an empty
  // value; the rest equals the empty-record query.
  GameUrl url(settings, DeviceInfo{[] { return std::string(); }, nullptr});
  EXPECT_EQ(url.CommonQueryParams(),
            "user_token=&luaver=1.0.7&pt=ios&appver=1.0&device=&pt_chl=unknown&os=-1"
            "&osver=0.0&device_mark=");
}

TEST(GameUrl, QueryValuesCannotAddParameters) {
  engine::Settings settings = bases();
  // Both sources of outside text are covered, the channel record and the token. Unencoded, the &
  // and = in them would start a second user_token or pt pair; encoded as %26 and %3D they stay
  // inside one value. The & closing each expected text shows that the value ends there.
  GameUrl url(settings, device(R"({"pt": "x&user_token=evil", "device_mk": "a=b"})"));
  url.USER_TOKEN = "t&pt=android";
  const std::string q = url.CommonQueryParams();
  EXPECT_NE(q.find("user_token=t%26pt%3Dandroid&"), std::string::npos) << q;
  EXPECT_NE(q.find("pt_chl=x%26user_token%3Devil&"), std::string::npos) << q;
  EXPECT_NE(q.find("device_mark=a%3Db&"), std::string::npos) << q;
}

TEST(GameUrl, SharedPathsAndTheNationWarDevelopmentAddress) {
  rc_test::LogCapture log;
  engine::Settings settings = bases();
  GameUrl url(settings, device(""));
  EXPECT_EQ(url.getUrlForKey("closetimer"), url.getUrlForKey("assist"));

  url.USER_TOKEN = "u1";
  // The development URL carries just the method and the token, without the version and device
  // pairs of the common query.
  EXPECT_EQ(url.getNationWarForKey("main_page"),
            "http://war-dev.test:4/api/?method=user.main_page&user_token=u1");
  EXPECT_EQ(url.getNationWarForKey("whole_map"), std::nullopt)
      << "only game-server keys have a development address";
  EXPECT_EQ(log.count("urliserror:::whole_map"), 1);

  // The key is known, but its server has no address after the reset, so the result is empty rather
  // than a URL without a host.
  url.dataosha_url.reset();
  EXPECT_EQ(url.getUrlForKey("battle_royale_attack"), std::nullopt)
      << "the battle-royale server has no address until one is chosen";
}

TEST(GameUrl, BaseAddressesComeFromSettingsWithTheLocalRealmAsDefault) {
  // With no settings stored, each address falls back to its built-in default, and the server list
  // uses the same default as the master server.
  engine::Settings empty;
  GameUrl url(empty, device(""));
  EXPECT_EQ(url.LOGIC_URL, game::kDefaultLogicUrl);
  EXPECT_EQ(url.MASTER_URL, game::kDefaultMasterUrl);
  EXPECT_EQ(url.WORLD_WAR_URL, game::kDefaultWorldWarUrl);
  EXPECT_EQ(game::SERVER_LIST_URL_NET(empty), game::kDefaultMasterUrl);

  engine::Settings settings = bases();
  GameUrl configured(settings, device(""));
  EXPECT_EQ(configured.LOGIC_URL, "http://logic.test:1");
  EXPECT_EQ(configured.NATION_WAR_DEV_URL, "http://war-dev.test:4");
}

// The realm routes by method name, so every game-server key needs a method of its own.
TEST(GameUrlTables, EveryGameKeyHasItsOwnApiMethod) {
  // The sets hold views into the table's text, not copies. A failed insert, seen in second being
  // false, reveals a duplicate.
  std::set<std::string_view> keys, methods;
  for (const game::UrlRow& row : game::gameUrlTable()) {
    EXPECT_TRUE(keys.insert(row.key).second) << "key twice: " << row.key;
    // This has to hold before the prefix is cut off by its length: /api/?method=cards.open leaves
    // cards.open.
    ASSERT_TRUE(row.path.starts_with("/api/?method=")) << row.key;
    std::string_view method = row.path.substr(std::string_view("/api/?method=").size());
    const auto dot = method.find('.');
    // A method needs a dot with at least one character on either side, as in cards.open.
    EXPECT_TRUE(dot != std::string_view::npos && dot > 0 && dot + 1 < method.size())
        << row.key << ": " << row.path;
    EXPECT_TRUE(methods.insert(method).second) << "method twice: " << method;
  }
  // Adding or removing a game key means changing this total too.
  EXPECT_EQ(keys.size(), 117u) << "the thirteen fixed rows and the 104 feature keys";

  // Looking up each row by its key must return that row's own path, so a key that also stood in
  // another table with a different path would fail here.
  for (auto table : {game::loginUrlTable(), game::dataoshaUrlTable(), game::worldWarTable()}) {
    for (const game::UrlRow& row : table) {
      EXPECT_EQ(GameUrl::route(row.key)->second, row.path) << row.key;
    }
  }
  EXPECT_EQ(GameUrl::route("card_set_assistant")->first, game::UrlServer::game);
  EXPECT_EQ(GameUrl::route("create_user")->first, game::UrlServer::master);
  EXPECT_EQ(GameUrl::route("get_camp")->first, game::UrlServer::nation_war);
}

}  // namespace
