// The guild methods of the game server on the sample player: twelve guilds in pages of 9 and 3
// in the order their seed fixes, a later page refused without a seed; the search by id and by
// name; the join refused for a full, an unknown or a second guild; founding refused for empty,
// long and taken names; leaving, and the chat's guild part following each change.
#include <set>

#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/handlers.h"
#include "tests/realm/hostile_rows.h"
#include "tests/support/realm_handler_call.h"

namespace {

using nlohmann::json;

// Each test gets its own data, world and player, so guilds made or joined in one test never reach
// the next. Within a test every call works on the same three objects, so the order of calls
// matters: a join or a founding stays until guild.quit undoes it.
class GuildMethods : public ::testing::Test {
 protected:
  // The player is an object of its own, apart from the entry in data.players, so a later look into
  // data.players does not show what the calls changed.
  GuildMethods() : data(realm::load_data(RC_REALM_DATA_DIR)), player(data.players.at("10001")) {}

  // The empty default lets a method without parameters, such as guild.quit, be called by its name
  // alone.
  realm::Reply call(const std::string& method, realm::Params params = {}) {
    return rc_test::callHandler(realm::game_handlers(), method, std::move(params), data, world, player);
  }
  // Reads the id from the player's record, not from a reply. A missing "guild" key, a value that
  // is no object and an object without an id all give "", so callers need one empty() check;
  // is_object() comes first because value() throws on other json types.
  std::string joined() const {
    auto it = player.data.find("guild");
    return it != player.data.end() && it->is_object() ? it->value("id", "") : "";
  }

  // data must stay declared before player: members are built in the order of declaration, and
  // player is built from data.
  realm::RealmData data;
  realm::World world;
  realm::Player player;
};

TEST_F(GuildMethods, TwelveGuildsComeInPagesOfNineAndThreeInTheOrderOfTheirSeed) {
  EXPECT_FALSE(player.data.contains("guild")) << "the sample player starts in no guild";
  realm::Reply first = call("guild.all", {{"page", "0"}});
  ASSERT_EQ(first.status, "0");
  ASSERT_EQ(first.data["guild_list"].size(), 9u);
  // The seed travels back as text because request parameters are strings. long long holds every
  // unsigned 32-bit value, which int would not.
  const std::string seed = std::to_string(first.data["seed"].get<long long>());
  realm::Reply second = call("guild.all", {{"page", "1"}, {"seed", seed}});
  ASSERT_EQ(second.status, "0");
  ASSERT_EQ(second.data["guild_list"].size(), 3u);
  std::set<std::string> ids;
  int full = 0;
  for (const realm::Reply* r : {&first, &second}) {
    for (const json& g : r->data["guild_list"]) {
      ids.insert(g["id"].get<std::string>());
      for (const char* key : {"name", "icon", "player_count", "player_max"}) EXPECT_TRUE(g.contains(key)) << key;
      EXPECT_FALSE(g.contains("members")) << "members stay on the server";
      EXPECT_TRUE(data.configs.at("role_head_icon").contains(std::to_string(g["icon"].get<int>())));
      // Counted over both pages, since the seed decides which page the full guild lands on.
      if (g["player_count"] == g["player_max"]) ++full;
    }
  }
  // The pages hold 9 + 3 = 12 rows, so 12 distinct ids prove that no guild appears twice and none
  // is skipped; one repeat would leave 11.
  EXPECT_EQ(ids.size(), 12u) << "every guild once over the two pages";
  EXPECT_EQ(full, 1) << "one guild is full";
  // With 9 to a page, page 2 would start after 18 guilds, past the end: an empty list, not a
  // refusal like those below.
  EXPECT_TRUE(call("guild.all", {{"page", "2"}, {"seed", seed}}).data["guild_list"].empty());

  // The same seed gives the same order again; page 0 with it too.
  EXPECT_EQ(call("guild.all", {{"page", "1"}, {"seed", seed}}).data["guild_list"], second.data["guild_list"]);
  EXPECT_EQ(call("guild.all", {{"page", "0"}, {"seed", seed}}).data["guild_list"], first.data["guild_list"]);

  // These rows ask only for some refusal with a message; the exact status and text of most are
  // pinned in GuildHostile below. The last one sends no page at all, which is refused too and not
  // read as page 0.
  for (const realm::Params& bad : {realm::Params{{"page", "1"}}, realm::Params{{"page", "1"}, {"seed", "x"}},
                                   realm::Params{{"page", "-1"}}, realm::Params{{"page", "abc"}}, realm::Params{}}) {
    realm::Reply r = call("guild.all", bad);
    EXPECT_NE(r.status, "0");
    EXPECT_FALSE(r.msg.empty());
  }
}

// guild.one does two jobs, chosen by its parameter: ass_id searches and guild_id joins. A search
// that finds nothing still succeeds with status "0" and only lacks the "guild" key, so callers
// must test for the key.
TEST_F(GuildMethods, TheSearchFindsAGuildByIdOrExactNameAndAnswersNoneOtherwise) {
  struct Case {
    const char* text;
    const char* id;  // nullptr: no guild
  };
  // Blanks around the text are ignored, as " 战神殿 " finds 1012, but part of a name is not enough:
  // "雷霆" finds nothing although "雷霆战队" exists.
  for (const Case& c : {Case{"1003", "1003"}, Case{"雷霆战队", "1002"}, Case{" 战神殿 ", "1012"}, Case{"雷霆", nullptr},
                        Case{"9999", nullptr}}) {
    realm::Reply r = call("guild.one", {{"ass_id", c.text}});
    ASSERT_EQ(r.status, "0") << c.text;
    if (c.id) {
      EXPECT_EQ(r.data["guild"]["id"], c.id) << c.text;
    } else {
      EXPECT_FALSE(r.data.contains("guild")) << c.text;
    }
  }
  // Empty text is refused outright, unlike a search without a match.
  EXPECT_NE(call("guild.one", {{"ass_id", ""}}).status, "0");
  EXPECT_TRUE(joined().empty()) << "a search joins nothing";
}

TEST_F(GuildMethods, AJoinIsRefusedForAFullUnknownOrSecondGuildAndLeavingFreesThePlace) {
  realm::Reply full = call("guild.one", {{"guild_id", "1002"}});
  EXPECT_EQ(full.status, "error_guild_full");
  EXPECT_FALSE(full.msg.empty());
  EXPECT_EQ(call("guild.one", {{"guild_id", "4242"}}).status, "error_guild_none");
  EXPECT_TRUE(joined().empty());

  realm::Reply joinedReply = call("guild.one", {{"guild_id", "1007"}});
  ASSERT_EQ(joinedReply.status, "0");
  // Guild 1007 starts with 3 members, so the reply already counts the newcomer: 3 + 1 = 4. The
  // quit below brings it back to 3.
  EXPECT_EQ(joinedReply.data["guild"]["player_count"], 4);
  EXPECT_EQ(joined(), "1007") << "the chat's guild part";
  EXPECT_EQ(call("guild.one", {{"guild_id", "1007"}}).data["guild"]["player_count"], 4) << "the own guild again: no second place";
  EXPECT_EQ(call("guild.one", {{"guild_id", "1001"}}).status, "error_guild_joined");
  // The name is free, so membership alone causes this refusal.
  EXPECT_EQ(call("guild.create", {{"name", "新公会"}, {"icon", "1"}}).status, "error_guild_joined");

  ASSERT_EQ(call("guild.quit").status, "0");
  EXPECT_TRUE(joined().empty());
  EXPECT_EQ(call("guild.one", {{"ass_id", "1007"}}).data["guild"]["player_count"], 3);
  // A second quit is refused, so one member cannot give back two places.
  EXPECT_EQ(call("guild.quit").status, "error_guild_not_joined");
}

// The length limit counts characters, not bytes: 20 Chinese characters pass although they take 60
// bytes in UTF-8, and 21 are refused. A name of blanks only counts as empty.
TEST_F(GuildMethods, FoundingRefusesEmptyLongAndTakenNamesAndMakesTheFounderItsOnlyMember) {
  struct Case {
    const char* name;
    const char* status;
  };
  for (const Case& c : {Case{"", "error_guild_name_empty"}, Case{"   ", "error_guild_name_empty"},
                        Case{"一二三四五六七八九十一二三四五六七八九十一", "error_guild_name_long"},
                        Case{"钢铁兄弟会", "error_guild_name_taken"}}) {
    realm::Reply r = call("guild.create", {{"name", c.name}, {"icon", "1"}});
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_FALSE(r.msg.empty());
  }
  realm::Reply made = call("guild.create", {{"name", "一二三四五六七八九十一二三四五六七八九十"}, {"icon", "99"}});
  ASSERT_EQ(made.status, "0") << "twenty characters are allowed";
  // The new id follows the twelve sample guilds, and the four refused foundings above used up
  // none.
  EXPECT_EQ(made.data["guild"]["id"], "1013");
  EXPECT_EQ(made.data["guild"]["icon"], 1) << "an icon with no portrait row becomes 1";
  EXPECT_EQ(made.data["guild"]["player_count"], 1);
  EXPECT_EQ(joined(), "1013");
  realm::Reply first = call("guild.all", {{"page", "0"}});
  // Page 1 needs the seed that page 0 just returned. The founded guild joins the listing: 13 - 9 =
  // 4 rows.
  realm::Reply second = call("guild.all", {{"page", "1"}, {"seed", std::to_string(first.data["seed"].get<long long>())}});
  EXPECT_EQ(second.data["guild_list"].size(), 4u) << "thirteen guilds now";

  ASSERT_EQ(call("guild.quit").status, "0");
  EXPECT_EQ(call("guild.one", {{"ass_id", "1013"}}).data.count("guild"), 0u) << "a guild left with nobody is gone";
  // Having quit, the founder may found again. Icon 3 is kept, where 99 above fell back to 1.
  realm::Reply again = call("guild.create", {{"name", "蓝色星辰"}, {"icon", "3"}});
  ASSERT_EQ(again.status, "0");
  EXPECT_EQ(again.data["guild"]["icon"], 3);
}

}  // namespace

// What the guild pages never send: numbers that are none, a guild that is full or unknown, a
// second guild, a quit outside a guild. The guilds are listed first (they are made on first use).
TEST(GuildHostile, RequestsThePagesNeverSendAreRefusedWithThePlayerAndTheGuildsUnchanged) {
  // The listing runs before the row's request so that making the guilds is not mistaken for a
  // change caused by the refused request. The setup receives only player and world, so it loads
  // the data itself.
  auto listed = [](realm::Player& p, realm::World& w) {
    realm::RealmData data = realm::load_data(RC_REALM_DATA_DIR);
    ASSERT_EQ(rc_test::call_game(data, p, w, "guild.all", {{"page", "0"}}).status, "0");
  };
  // Lists first, then joins 1007, which has room, so the rows using it meet a player who is
  // already a member.
  auto joined = [listed](realm::Player& p, realm::World& w) {
    listed(p, w);
    realm::RealmData data = realm::load_data(RC_REALM_DATA_DIR);
    ASSERT_EQ(rc_test::call_game(data, p, w, "guild.one", {{"guild_id", "1007"}}).status, "0");
  };
  // Each row gives its setup, the request and the expected status and message. 4294967296 is 2^32,
  // one past the largest unsigned 32-bit seed. The NUL name passes its length, 3 + 1 + 3 = 7
  // bytes, because a plain literal would end at the NUL. Two zero-width spaces are refused as
  // illegal characters, not as an empty name. The control row shows that the same setup lets a
  // valid join through: 1007.0 is a whole number, 1007.5 is not.
  rc_test::expect_hostile_rows({
      {"a page of words", listed, "guild.all", {{"page", "abc"}}, "error_param", "参数错误：page"},
      {"a page below 0", listed, "guild.all", {{"page", "-1"}}, "error_param", "参数错误：page"},
      {"a seed of words", listed, "guild.all", {{"page", "1"}, {"seed", "x"}}, "error_param", "参数错误：seed"},
      {"a seed past 32 bits", listed, "guild.all", {{"page", "1"}, {"seed", "4294967296"}}, "error_param",
       "参数错误：seed"},
      {"a later page without its seed", listed, "guild.all", {{"page", "1"}}, "error_guild_seed", "请重新打开公会列表"},
      {"a guild id of words", listed, "guild.one", {{"guild_id", "first"}}, "error_param", "参数错误：guild_id"},
      {"a guild id of 1007.5", listed, "guild.one", {{"guild_id", "1007.5"}}, "error_param", "参数错误：guild_id"},
      {"an unknown guild", listed, "guild.one", {{"guild_id", "4242"}}, "error_guild_none", "公会不存在"},
      {"a full guild", listed, "guild.one", {{"guild_id", "1002"}}, "error_guild_full", "公会人数已达上限"},
      {"a second guild", joined, "guild.one", {{"guild_id", "1001"}}, "error_guild_joined", "你已经加入了其他公会"},
      {"a guild founded while in one", joined, "guild.create", {{"name", "新公会"}, {"icon", "1"}},
       "error_guild_joined", "你已经加入了公会"},
      {"an icon of words", listed, "guild.create", {{"name", "新公会"}, {"icon", "blue"}}, "error_param",
       "参数错误：icon"},
      {"a name with a right-to-left override", listed, "guild.create", {{"name", "\xe2\x80\xae" "会公"}, {"icon", "1"}},
       "error_guild_name_char", "公会名称含有非法字符"},
      {"a name of zero-width spaces", listed, "guild.create", {{"name", "\xe2\x80\x8b\xe2\x80\x8b"}, {"icon", "1"}},
       "error_guild_name_char", "公会名称含有非法字符"},
      {"a name with a NUL byte", listed, "guild.create", {{"name", std::string("新\0会", 7)}, {"icon", "1"}},
       "error_guild_name_char", "公会名称含有非法字符"},
      {"a name of bytes ff fe", listed, "guild.create", {{"name", "\xff\xfe"}, {"icon", "1"}},
       "error_guild_name_char", "公会名称含有非法字符"},
      {"a quit outside a guild", listed, "guild.quit", {}, "error_guild_not_joined", "你还没有加入公会"},
      {"control: guild 1007 spelt 1007.0", listed, "guild.one", {{"guild_id", "1007.0"}}, "0", ""},
  });
}
