// The master server of the sample realm over real HTTP: accounts and their players, the server
// list, the config versions and the config download.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "realm/handlers.h"
#include "realm/realm.h"
#include "tests/realm/hostile_client.h"
#include "tests/realm/realm_client.h"
#include "tests/support/sample_tokens.h"

namespace {

using namespace realm_test;
using realm::Realm;
using realm::Server;

class MasterLogin : public ::testing::Test {
 protected:
  void SetUp() override { realm.start(); }

  json call(const std::string& path, const Pairs& params, Server server = Server::master) {
    return envelope(get(realm, server, path + "&" + form(params)));
  }
  json serverList(const std::string& account) {
    return call("/login/?method=get_user_server_list", {{"account", account}});
  }

  Realm realm{RC_REALM_DATA_DIR};
};

TEST_F(MasterLogin, APlatformAccountGetsAServerThenAPlayerThere) {
  json list = serverList("phone-1");
  ASSERT_EQ(list["status"], "0");
  ASSERT_EQ(list["data"]["server_list"].size(), 1u);
  json record = list["data"]["server_list"][0];
  EXPECT_EQ(record["domain"], realm.url(Server::game)) << "the game server of this realm";
  EXPECT_EQ(record["uid"], "") << "no player yet";

  json made = call("/login/?method=new_user", {{"role", "1"}, {"account", "phone-1"},
                                                {"server_name", record["server"]}, {"show_name", ""}});
  ASSERT_EQ(made["status"], "0");
  const std::string uid = made["data"]["uid"];
  EXPECT_FALSE(uid.empty());
  EXPECT_NE(uid, "10001") << "not the sample player's id";
  EXPECT_EQ(serverList("phone-1")["data"]["server_list"][0]["uid"], uid);
  // Asking again gives the same player, and another account another one.
  EXPECT_EQ(call("/login/?method=new_user", {{"account", "phone-1"}, {"server_name", "1"}})["data"]["uid"], uid);
  EXPECT_NE(call("/login/?method=new_user", {{"account", "phone-2"}, {"server_name", "1"}})["data"]["uid"], uid);

  // The game server knows the new player by that token: the post-login download holds its
  // state, under a public id of its own.
  json open = envelope(get(realm, Server::game, "/api/?method=cards.open&user_token=" + uid));
  ASSERT_EQ(open["status"], "0");
  ASSERT_TRUE(open["user_status"]["uid"].is_string());
  const std::string publicId = open["user_status"]["uid"];
  EXPECT_NE(publicId, uid) << "the public id is not the token";
  EXPECT_EQ(open["user_status"]["role"], 1);
  EXPECT_EQ(open["user_status"]["show_name"], "");
  for (const char* member : {"assistant", "alignment", "equip_pos", "leader_card_id", "assis_active"}) {
    EXPECT_TRUE(open["data"].contains(member)) << member;
  }
}

// What other players see (the public id on the nation map, in ranks and in chat) never works
// as a token: tokens are random secrets, and the sample players' are their records' own.
TEST_F(MasterLogin, TokensAreRandomSecretsApartFromThePublicIds) {
  std::vector<std::string> tokens;
  for (const char* account : {"phone-a", "phone-b"}) {
    tokens.push_back(call("/login/?method=new_user", {{"account", account}, {"server_name", "1"}})["data"]["uid"]);
    EXPECT_EQ(tokens.back().size(), 32u) << "128 bits as hex";
  }
  EXPECT_NE(tokens[0], tokens[1]);
  json own = envelope(get(realm, Server::game, "/api/?method=cards.open&user_token=" + tokens[0]));
  const std::string publicId = own["user_status"]["uid"];
  // The sample player logs in by its account and gets its record's token, not its id.
  const std::string sample = serverList("sample_10001")["data"]["server_list"][0]["uid"];
  EXPECT_EQ(sample, rc_test::kSampleToken);
  EXPECT_EQ(envelope(get(realm, Server::game, "/api/?method=cards.open&user_token=" + sample))["user_status"]["uid"],
            "10001");
  for (const std::string& id : {publicId, std::string("10001")}) {
    SCOPED_TRACE(id);
    json byId = envelope(get(realm, Server::game, "/api/?method=cards.open&user_token=" + id));
    EXPECT_NE(byId["user_status"]["uid"], id) << "a public id opens no player's record";
  }
}

TEST_F(MasterLogin, ANewPlayerStartsOnItsFactionsFirstChapter) {
  struct Case {
    const char* role;
    int chapter;
    int stage;
  };
  for (const Case& c : {Case{"1", 101, 10101}, Case{"2", 201, 20101}}) {
    SCOPED_TRACE(c.role);
    const std::string account = std::string("faction-") + c.role;
    json made = call("/login/?method=new_user", {{"role", c.role}, {"account", account}, {"server_name", "1"}});
    ASSERT_EQ(made["status"], "0");
    const std::string uid = made["data"]["uid"];
    json record = envelope(get(realm, Server::game, "/api/?method=forward.get_record&user_token=" + uid));
    ASSERT_EQ(record["status"], "0");
    const json& data = record["data"];
    EXPECT_EQ(data["next_chapter"], c.chapter);
    EXPECT_EQ(data["next_stage_id"], c.stage);
    EXPECT_EQ(data["max_chapter"], c.chapter);
    EXPECT_EQ(data["max_stage_id"], c.stage);
    EXPECT_EQ(data["cur_star_count"], 0);
    // Only the first stage is open, on its first difficulty, not yet won.
    const json& chapter = data["map_info"][std::to_string(c.chapter)];
    EXPECT_EQ(chapter["stage"], json({{std::to_string(c.stage), {{"0", -1}}}}));
    EXPECT_EQ(chapter["cur_star"], 0);
    EXPECT_EQ(data["map_info"].size(), 1u);
  }
}

TEST_F(MasterLogin, AStagesDefendersGrowWithThePlayersLevelToLevelTen) {
  json made = call("/login/?method=new_user", {{"role", "1"}, {"account", "first-fight"}, {"server_name", "1"}});
  const std::string uid = made["data"]["uid"];
  auto boss = [&](const std::string& token) {
    json start = envelope(get(realm, Server::game,
                              "/api/?method=forward.pre_forward&chapter=101&stage_step=0&diffculty_step=0&user_token=" + token));
    EXPECT_EQ(start["status"], "0");
    return start["data"]["defender"][2]["team"]["boss"]["attrs"];
  };
  const json newcomer = boss(uid);
  EXPECT_EQ(newcomer["hp"], 3000) << "a quarter at level 1";
  EXPECT_EQ(newcomer["atk"], 150);
  const json sample = boss(rc_test::kSampleToken);
  EXPECT_EQ(sample["hp"], 12000) << "whole at level 12";
  EXPECT_EQ(sample["atk"], 600);
}

TEST_F(MasterLogin, BadRequestsAreRefused) {
  struct Case {
    const char* what;
    std::string path;
    Pairs params;
    std::string status;
  };
  const std::vector<Case> cases = {
      {"server list without an account", "/login/?method=get_user_server_list", {}, "error_account"},
      {"a player without an account", "/login/?method=new_user", {{"server_name", "1"}}, "error_account"},
      {"a player on no such server", "/login/?method=new_user", {{"account", "a"}, {"server_name", "9"}},
       "error_server"},
      {"an unknown table", "/config/?method=all_config", {{"config_name", "no_such"}}, "error_config"},
      {"an unknown account's login", "/login/?method=login", {{"account", "nobody"}, {"passwd", "x"}},
       "error_login"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(call(c.path, c.params)["status"], c.status);
  }
}

TEST_F(MasterLogin, RegisteredAccountsLogInWithTheirPasswordAndCanBeCleared) {
  json reg = call("/login/?method=register", {{"account", "bob"}, {"passwd", "p&=1"}});
  ASSERT_EQ(reg["status"], "0");
  EXPECT_EQ(reg["data"]["current_server"], "1");
  EXPECT_EQ(reg["data"]["server_list"][0]["uid"], "");
  EXPECT_EQ(call("/login/?method=register", {{"account", "bob"}, {"passwd", "x"}})["status"], "error_exists");

  EXPECT_EQ(call("/login/?method=login", {{"account", "bob"}, {"passwd", "wrong"}})["status"], "error_login");
  json made = call("/login/?method=new_user", {{"account", "bob"}, {"server_name", "1"}, {"passwd", "p&=1"}});
  json login = call("/login/?method=login", {{"account", "bob"}, {"passwd", "p&=1"}});
  ASSERT_EQ(login["status"], "0");
  EXPECT_EQ(login["data"]["server_list"][0]["uid"], made["data"]["uid"]);
  // A platform account (no password) cannot be logged into with one.
  serverList("carol");
  EXPECT_EQ(call("/login/?method=login", {{"account", "carol"}, {"passwd", ""}})["status"], "error_login");

  // Clearing takes the account's password; refused, the account stays.
  for (const Pairs& refused : {Pairs{{"account", "bob"}}, Pairs{{"account", "bob"}, {"passwd", "wrong"}}}) {
    EXPECT_EQ(call("/login/?method=clear_user", refused)["status"], "error_login");
    EXPECT_EQ(call("/login/?method=login", {{"account", "bob"}, {"passwd", "p&=1"}})["status"], "0");
  }
  EXPECT_EQ(call("/login/?method=clear_user", {{"account", "carol"}, {"passwd", ""}})["status"], "error_login")
      << "a platform account has no password to clear it with";
  EXPECT_EQ(call("/login/?method=clear_user", {{"account", "bob"}, {"passwd", "p&=1"}})["status"], "0");
  EXPECT_EQ(call("/login/?method=login", {{"account", "bob"}, {"passwd", "p&=1"}})["status"], "error_login");
  json gone = envelope(get(realm, Server::game,
                           "/api/?method=cards.open&user_token=" + made["data"]["uid"].get<std::string>()));
  EXPECT_NE(gone["status"], "0") << "its player went with it";
}

// Every master method, sent with the name of another's password account and anything but its
// password, learns no token of it and makes no player on it: the platform road serves platform
// accounts only, and "new_user" on a password account takes the password as "login" does.
TEST_F(MasterLogin, AnotherPasswordAccountsNameGetsNoTokenFromAnyMethod) {
  json ann = call("/login/?method=register", {{"account", "ann"}, {"passwd", "pw-ann"}});
  ASSERT_EQ(ann["status"], "0");
  json annMade = call("/login/?method=new_user", {{"account", "ann"}, {"server_name", "1"}, {"passwd", "pw-ann"}});
  ASSERT_EQ(annMade["status"], "0");
  const std::string annToken = annMade["data"]["uid"];
  ASSERT_FALSE(annToken.empty());
  // Ben registered and has no player yet (the moment between "register" and "new_user").
  ASSERT_EQ(call("/login/?method=register", {{"account", "ben"}, {"passwd", "pw-ben"}})["status"], "0");

  const std::vector<Pairs> tries = {
      {},
      {{"passwd", ""}},
      {{"passwd", "wrong"}},
      {{"passwd", "pw-ben"}},  // the other account's password
      {{"role", "1"}, {"server_name", "1"}, {"show_name", ""}},
      {{"server_name", "1"}, {"passwd", "wrong"}},
  };
  for (const auto& [method, handler] : realm::master_handlers()) {
    for (const char* victim : {"ann", "ben"}) {
      for (const Pairs& extra : tries) {
        if (std::string(victim) == "ben" && !extra.empty() && extra[0].second == "pw-ben") continue;
        Pairs params = {{"account", victim}};
        params.insert(params.end(), extra.begin(), extra.end());
        SCOPED_TRACE(method + " for " + victim + " with " + form(params));
        const auto result = get(realm, Server::master, "/login/?method=" + method + "&" + form(params));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->body.find(annToken), std::string::npos) << "no token of ann's";
        const json reply = envelope(result);
        EXPECT_FALSE(reply["data"].is_object() && reply["data"].contains("uid"))
            << "no player token for the sender: " << reply.dump();
      }
    }
  }
  // Nothing changed for either: ann logs in to the same player, ben still has none, both still
  // log in with their passwords.
  json annLogin = call("/login/?method=login", {{"account", "ann"}, {"passwd", "pw-ann"}});
  ASSERT_EQ(annLogin["status"], "0");
  EXPECT_EQ(annLogin["data"]["server_list"][0]["uid"], annToken);
  json benLogin = call("/login/?method=login", {{"account", "ben"}, {"passwd", "pw-ben"}});
  ASSERT_EQ(benLogin["status"], "0");
  EXPECT_EQ(benLogin["data"]["server_list"][0]["uid"], "") << "no player made on ben by another";
  // The platform road refuses a password account outright.
  EXPECT_EQ(serverList("ann")["status"], "error_login");
  EXPECT_EQ(call("/login/?method=new_user", {{"account", "ben"}, {"server_name", "1"}})["status"], "error_login");

  // Ben's own road: his player is made for his password, and asking again with it gives the same.
  json benMade = call("/login/?method=new_user", {{"role", "1"}, {"account", "ben"}, {"server_name", "1"},
                                                  {"show_name", ""}, {"passwd", "pw-ben"}});
  ASSERT_EQ(benMade["status"], "0");
  const std::string benToken = benMade["data"]["uid"];
  EXPECT_NE(benToken, annToken);
  EXPECT_EQ(call("/login/?method=login", {{"account", "ben"}, {"passwd", "pw-ben"}})["data"]["server_list"][0]["uid"],
            benToken);
  EXPECT_EQ(call("/login/?method=new_user", {{"account", "ben"}, {"server_name", "1"}, {"passwd", "pw-ben"}})["data"]["uid"],
            benToken);
}

// Password hashing (10,000 rounds a try) runs outside the realm's lock: many threads of
// wrong-password logins leave another player's game requests about as fast as on an idle realm,
// and the account's own password still logs in meanwhile. Loopback only, a bounded run.
TEST_F(MasterLogin, WrongPasswordLoginsOnManyThreadsDoNotSlowOtherPlayers) {
  ASSERT_EQ(call("/login/?method=register", {{"account", "busy"}, {"passwd", "right"}})["status"], "0");
  const std::string open = std::string("/api/?method=cards.open&user_token=") + rc_test::kSampleToken;
  auto median_open_ms = [&] {
    std::vector<double> ms;
    for (int i = 0; i < 40; ++i) {
      const auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(envelope(get(realm, Server::game, open))["status"], "0");
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
  };
  const double idle = median_open_ms();

  constexpr int kThreads = 16;
  std::atomic<bool> on{true};
  std::atomic<int> refused{0};
  std::atomic<int> other{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      while (on) {
        const auto r = get(realm, Server::master, "/login/?method=login&account=busy&passwd=wrong");
        const json reply = r && r->status == 200 ? json::parse(r->body, nullptr, false) : json();
        (reply.is_object() && reply["status"] == "error_login" ? refused : other) += 1;
      }
    });
  }
  struct Join {
    std::atomic<bool>& on;
    std::vector<std::thread>& threads;
    ~Join() {
      on = false;
      for (std::thread& t : threads) t.join();
    }
  } join{on, threads};
  while (refused < kThreads) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const double loaded = median_open_ms();
  EXPECT_EQ(call("/login/?method=login", {{"account", "busy"}, {"passwd", "right"}})["status"], "0");
  on = false;
  for (std::thread& t : threads) t.join();
  threads.clear();

  std::printf("cards.open median: %.2f ms idle, %.2f ms beside %d threads of wrong logins (%d refused)\n", idle,
              loaded, kThreads, refused.load());
  EXPECT_EQ(other, 0) << "every wrong login refused";
  // Under the lock the hashes queued every request behind them (a median near 90 ms above the
  // idle one). The bound is relative too, so a slow build on a busy machine (the sanitizer tree
  // answers in tens of milliseconds) only widens it by its own pace.
  EXPECT_LT(loaded, idle * 1.5 + 20.0);
}

TEST_F(MasterLogin, VersionsNameEveryTableAndChangeOnlyWithItsContent) {
  json loading = call("/login/?method=loading_for_test", {});
  ASSERT_EQ(loading["status"], "0");
  const json& versions = loading["data"]["game_config_version"];
  ASSERT_EQ(versions.size(), realm.configs().size());
  for (const auto& [name, table] : realm.configs()) {
    ASSERT_TRUE(versions.contains(name)) << name;
    EXPECT_EQ(versions[name].get<std::string>().size(), 16u);
  }
  EXPECT_EQ(loading["all_config_version"], loading["data"]["all_config_version"]);
  EXPECT_EQ(call("/login/?method=loading_for_test", {})["data"], loading["data"]) << "stable";

  // A realm whose tables differ in one table differs in that table's version only.
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("master_login_test_" + std::to_string(getpid()));
  realm::ConfigTables changed = realm.configs();
  const std::string first = changed.begin()->first;
  changed.begin()->second["extra_row"] = {{"x", 1}};
  fs::create_directories(dir / "config");
  for (const auto& [name, table] : changed) {
    std::ofstream(dir / "config" / (name + ".config")) << table.dump();
  }
  Realm other(dir);
  fs::remove_all(dir);
  other.start();
  json otherVersions =
      envelope(get(other, Server::master, "/login/?method=loading_for_test&"))["data"]["game_config_version"];
  for (const auto& [name, version] : versions.items()) {
    if (name == first) {
      EXPECT_NE(otherVersions[name], version) << name;
    } else {
      EXPECT_EQ(otherVersions[name], version) << name;
    }
  }
}

TEST_F(MasterLogin, AllConfigServesOneTableByNameOrEveryTable) {
  const auto& [name, table] = *realm.configs().begin();
  json one = call("/config/?method=all_config", {{"config_name", name}});
  ASSERT_EQ(one["status"], "0");
  EXPECT_EQ(one["data"], json({{name, table}}));
  json all = call("/config/?method=all_config", {});
  ASSERT_EQ(all["data"].size(), realm.configs().size());
  for (const auto& [n, t] : realm.configs()) EXPECT_EQ(all["data"][n], t) << n;
}

}  // namespace

namespace {

// Requests the login screens never send to the master server, refused with every account and
// player as they were: names others would see that do not pass the name rule, a password
// holding a NUL byte (which the hash's key padding would take as the password without it), a
// password on a name never registered.
TEST(MasterHostile, BadNamesAndPasswordsMakeAndOpenNothing) {
  realm_test::HostileClient client(realm::Server::master);
  auto new_user = [](const std::string& name) {
    return realm::Params{{"account", "newbie"}, {"server_name", "1"}, {"role", "1"}, {"show_name", name}};
  };
  const std::string nul("secretP\0", 8);
  // The account "pat" registered with the password "secretP".
  realm_test::RowSetup pat = [](realm::Player&, realm::World& world) {
    world.accounts["pat"].passwd = realm::hash_password("secretP");
    world.accounts["pat"].current_server = "1";
  };
  const char* badChar = "名字含有非法字符";
  const char* tooLong = "名字不能超过10个字";
  client.refuses({
      {"a blank name", "new_user", new_user(" "), "error_name_char", badChar},
      {"three zero-width spaces", "new_user", new_user("\xe2\x80\x8b\xe2\x80\x8b\xe2\x80\x8b"), "error_name_char", badChar},
      {"a right-to-left override", "new_user", new_user("\xe2\x80\xae" "dlrow"), "error_name_char", badChar},
      {"control bytes", "new_user", new_user(std::string("a\x07\0\nb", 5)), "error_name_char", badChar},
      {"bytes ff fe", "new_user", new_user("\xff\xfe"), "error_name_char", badChar},
      {"60,000 characters", "new_user", new_user(std::string(60000, 'a')), "error_name_long", tooLong},
      {"11 code points", "new_user", new_user("机甲新兵机甲新兵机甲新"), "error_name_long", tooLong},
      {"a password on a name never registered", "new_user",
       {{"account", "newbie"}, {"server_name", "1"}, {"passwd", "x"}}, "error_login", "账号或密码错误"},
      {"register with a NUL byte", "register", {{"account", "newbie"}, {"passwd", nul}}, "error_passwd_char",
       "密码含有非法字符"},
      {"login with the password and a NUL byte", "login", {{"account", "pat"}, {"passwd", nul}}, "error_login",
       "账号或密码错误", pat},
      {"new_user with the password and a NUL byte", "new_user",
       {{"account", "pat"}, {"server_name", "1"}, {"passwd", nul}}, "error_login", "账号或密码错误", pat},
      {"clear_user with the password and a NUL byte", "clear_user", {{"account", "pat"}, {"passwd", nul}},
       "error_login", "账号或密码错误", pat},
  });
  // The login road's own requests still pass: a name of the rule, none at all, the password.
  auto made_with = [&](const std::string& name) {
    return [&client, name](const realm::Reply& reply, realm::Player&) {
      const auto it = client.world().players.find(reply.data.value("uid", ""));
      ASSERT_TRUE(it != client.world().players.end()) << "a player made";
      EXPECT_EQ(it->second.data["user_status"]["show_name"], name);
    };
  };
  client.accepts({
      {"a name of ten code points", "new_user", new_user("机甲新兵机甲新兵机甲"), nullptr, made_with("机甲新兵机甲新兵机甲")},
      {"no name yet", "new_user", new_user(""), nullptr, made_with("")},
      {"login with the password", "login", {{"account", "pat"}, {"passwd", "secretP"}}, pat},
  });
}

}  // namespace
