// `PlayerSummary` over its three forms: each value from the first field present, a false
// `online` counted as present, the record from the params' `data` or the params themselves.
#include <gtest/gtest.h>

#include "game/friends/player_summary.h"

namespace {

using nlohmann::json;
namespace friends = game::friends;

TEST(PlayerSummary, ReadsTheThreeFormsFromTheirFirstFieldPresent) {
  // name labels the case, so the expected player name is name_. The optional online keeps "not in
  // the record" apart from "offline".
  struct Case {
    const char* name;
    json record;
    const char *level, *name_, *combat, *uid, *vip;
    std::optional<bool> online;
  };
  // The number 14 and the text "10002" are both expected as plain text. A missing vip shows "0",
  // while the other missing values show an empty text. In the last row a list as name and an
  // object as level also show as empty.
  const Case cases[] = {
      {"user record", {{"uid", "10002"}, {"level", 14}, {"name", "铁壁"}, {"combat", 18200}, {"online", false}},
       "14", "铁壁", "18200", "10002", "0", false},
      {"message record",
       {{"send_uid", 10003}, {"send_level", 21}, {"send_name", "疾风"}, {"send_combat", 40500}, {"send_online", true}},
       "21", "疾风", "40500", "10003", "0", true},
      {"chat record", {{"uid", "10004"}, {"lv", 9}, {"name", "烈焰"}, {"combat", 9100}, {"vip", 2}},
       "9", "烈焰", "9100", "10004", "2", std::nullopt},
      {"level wins over lv", {{"level", 5}, {"lv", 7}}, "5", "", "", "", "0", std::nullopt},
      {"wrong types show nothing", {{"name", {1}}, {"level", {{"a", 1}}}}, "", "", "", "", "0", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const friends::PlayerSummary s = friends::summaryOf(c.record);
    EXPECT_EQ(friends::shown(s.level), c.level);
    EXPECT_EQ(friends::shown(s.name), c.name_);
    EXPECT_EQ(friends::shown(s.combat), c.combat);
    EXPECT_EQ(friends::shown(s.uid), c.uid);
    EXPECT_EQ(friends::shownVip(s.vip), c.vip);
    EXPECT_EQ(s.online, c.online);
  }
}

TEST(PlayerSummary, TheRecordIsTheParamsDataOrTheParamsThemselves) {
  const json fromPage = {{"data", {{"uid", "1"}}}, {"tag", "friend_list"}};
  // The inner parentheses keep the macro from splitting the braced json at its comma.
  EXPECT_EQ(friends::recordOf(fromPage), (json{{"uid", "1"}}));
  EXPECT_EQ(friends::tagOf(fromPage), "friend_list");
  const json fromChat = {{"uid", "2"}, {"pzrFlag", "world"}};
  // Without a data key the whole params are the record, so pzrFlag stays in it; the tag comes from
  // tag alone and is empty here.
  EXPECT_EQ(friends::recordOf(fromChat), fromChat);
  EXPECT_EQ(friends::tagOf(fromChat), "");
}

}  // namespace
