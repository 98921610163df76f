// The player record with stamina and fuel, the small state (servers, review mode, main page,
// level gifts, background stamina), the screen-data cache, the chat store, local data and the
// leader and battle numbers.
#include <gtest/gtest.h>

#include "engine/platform/preferences.h"
#include "tests/game/game_data_fixture.h"

namespace game_test {
namespace {

// Feeds the store JSON through its setters and reads the outcome back through its getters, so the
// tests pin down defaults, conversions between text and numbers, and what a second update keeps or
// replaces. Inside a test the store keeps its state from one step to the next, and many
// expectations rest on calls made several lines earlier, so the statements can't be reordered
// freely. Time passes when a test advances the host clock, which counts in milliseconds.
// Preferences are reached both through the store and directly, which shows what the store
// remembers itself and what it writes out.
class StateTest : public StoreFixture {};

TEST_F(StateTest, StaminaRateAndRegenerationTimes) {
  // The default rate depends on whether a record exists: 180 seconds per point with no record at
  // all, 360 once a record is present but names no rate.
  EXPECT_EQ(store().getActionPointAddTime(), 180) << "before any record";
  store().setUserStatusDataByJsonData({{"level", 3}});
  EXPECT_EQ(store().getActionPointAddTime(), 360) << "a record without a rate";
  EXPECT_EQ(store().getActionPointTime(), 0) << "no action_point_max";

  store().setUserStatusDataByJsonData({{"action_point", 97}, {"action_point_max", 100},
                                       {"action_point_rate", 360},
                                       {"action_point_update_left", 100},
                                       {"cmdr_energy", 10}, {"cmdr_energy_max", 12},
                                       {"cmdr_energy_update_rate", 600},
                                       {"cmdr_energy_update_left", 30}});
  // The total for all missing points: (100 - 97) x 360 = 1080. Unlike the full time below, it
  // ignores the 100 seconds left on the current point.
  EXPECT_EQ(store().getActionPointTime(), 1080);
  struct Case {
    json status;
    std::optional<double> stamina, fuel;
  };
  // In the first row stamina gives (100 - 97 - 1) x 360 + 100 = 820 and fuel (12 - 10 - 1) x 600 +
  // 30 = 630. The second row can leave out the fuel rate because it would be multiplied by zero
  // whole points. The last row has one value exactly at its ceiling and one above it, and both
  // must give no value rather than zero.
  const Case cases[] = {
      // (max - now - 1) x rate + left
      {{{"action_point", 97}, {"action_point_max", 100}, {"action_point_rate", 360},
        {"action_point_update_left", 100}, {"cmdr_energy", 10}, {"cmdr_energy_max", 12},
        {"cmdr_energy_update_rate", 600}, {"cmdr_energy_update_left", 30}},
       820, 630},
      // one point short: only the seconds left
      {{{"action_point", 99}, {"action_point_max", 100}, {"action_point_rate", 360},
        {"action_point_update_left", 5}, {"cmdr_energy", 11}, {"cmdr_energy_max", 12},
        {"cmdr_energy_update_left", 7}},
       5, 7},
      // at or above the ceiling: no countdown
      {{{"action_point", 100}, {"action_point_max", 100}, {"cmdr_energy", 13}, {"cmdr_energy_max", 12}},
       std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // Setting a status replaces the whole record, so a field left out of one row can't be filled
    // in by the row before it.
    store().setUserStatusDataByJsonData(c.status);
    EXPECT_EQ(store().getActionPointFullTime(), c.stamina) << c.status.dump();
    EXPECT_EQ(store().getCmdrEnergyFullTime(), c.fuel) << c.status.dump();
  }
}

TEST_F(StateTest, StaminaGainedInTheBackgroundNeverPassesTheCeiling) {
  store().setUserStatusDataByJsonData({{"action_point", 50}, {"action_point_max", 51},
                                       {"action_point_rate", 360}});
  store().didEnterBackground();
  // The clock takes milliseconds, so this is 1000 seconds, enough for two whole points at 360
  // seconds each. The sum would be 52, and the ceiling of 51 cuts it.
  host::HostClock::shared().advance(1000 * 1000);
  store().willEnterForeground();
  EXPECT_EQ(store().getUserStatusDataByKey("action_point"), 51);

  store().setUserStatusDataByJsonData({{"action_point", 10}, {"action_point_max", 100},
                                       {"action_point_rate", 360}});
  store().didEnterBackground();
  host::HostClock::shared().advance(1000 * 1000);
  store().willEnterForeground();
  // 1000 / 360 is about 2.8, and just the whole points are credited: 10 + 2 = 12.
  EXPECT_EQ(store().getUserStatusDataByKey("action_point"), 12) << "1000 s at 360 s per point";

  // The ceiling limits what is gained, not what is already there: 120 must not be cut down to 100
  // on return.
  store().setUserStatusDataByJsonData({{"action_point", 120}, {"action_point_max", 100}});
  store().didEnterBackground();
  host::HostClock::shared().advance(4000 * 1000);
  store().willEnterForeground();
  EXPECT_EQ(store().getUserStatusDataByKey("action_point"), 120) << "stamina above the ceiling stays";
}

TEST_F(StateTest, GuideStepsBackupAndShowOnceFlags) {
  // Without guide data the answer is -1, which can't be confused with a real step. Afterwards it
  // is the highest step of all entries, here 28 out of 12 and 28.
  EXPECT_EQ(store().getMaxGuideIndex(), -1);
  store().setUserStatusDataByJsonData({{"guide", {{"1", 12}, {"2", 28}}}, {"coin", 5}});
  EXPECT_EQ(store().getMaxGuideIndex(), 28);
  // The backup has to be taken before the next record arrives. That record carries only a level,
  // so the coins survive in the backup alone, and asking the live record for them gives a null
  // value.
  store().setUserStatusDataBackup();
  store().setUserStatusDataByJsonData({{"level", 2}});
  EXPECT_EQ((*store().getUserStatusDataBackup())["coin"], 5);
  EXPECT_EQ(store().getUserStatusDataByKey("coin"), json()) << "the record is replaced whole";

  // A plain call just asks and may be repeated without using up the tip. "have_show" marks it as
  // shown. "reset_show" clears the mark but itself still answers false, so the reset can be seen
  // only in the next plain call.
  EXPECT_TRUE(store().updateShowTips("x"));
  EXPECT_TRUE(store().updateShowTips("x"));
  EXPECT_FALSE(store().updateShowTips("x", "have_show"));
  EXPECT_FALSE(store().updateShowTips("x"));
  EXPECT_FALSE(store().updateShowTips("x", "reset_show"));
  EXPECT_TRUE(store().updateShowTips("x"));
}

TEST_F(StateTest, ServerSelectionPrefersTheStoredIdThenTheBestSortId) {
  store().setServerData(json::array({{{"server", 7}, {"sort_id", 1}}, {{"server", 9}, {"sort_id", 5}}}));
  // The index counts from 1 in descending sort_id order, not in the order of the array: server 9
  // was passed second but comes first with sort_id 5, and server 7 comes second.
  auto [record, index] = store().getServer();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ((*record)["server"], 9);
  EXPECT_EQ(index, 1);
  // The automatic choice is also stored as text, so from here on a stored id exists and
  // setServerId must replace it to select server 7.
  EXPECT_EQ(eng.prefs.getStringForKey("server_id"), "9");
  EXPECT_EQ(store().getServerId(), "9");

  store().setServerId(7);
  auto [chosen, at] = store().getServer();
  EXPECT_EQ((*chosen)["server"], 7);
  EXPECT_EQ(at, 2);

  store().setServerData(json::array());
  // An empty list gives a null record together with index 1, so the index alone doesn't tell that
  // a server was found.
  EXPECT_EQ(store().getServer(), std::make_pair(static_cast<const json*>(nullptr), 1));
}

TEST_F(StateTest, ReviewClosuresMainPagePartsAndLevelGifts) {
  // Closures add up over calls: 101 stays closed after 102 arrives. Ids match whether they come as
  // numbers or as text, in the list and in the question.
  store().updateInreviewByJsonData(json::array({101}));
  store().updateInreviewByJsonData(json::array({"102"}));
  EXPECT_FALSE(store().isViewOpenByID("101"));
  EXPECT_FALSE(store().isViewOpenByID(102));
  EXPECT_TRUE(store().isViewOpenByID(103));

  store().updateMainPageByJsonData({{"arena_rank", 12}, {"arena_point", "40"}, {"buy_ap_times", 2},
                                    {"alerts", {{"level_gift", {{"10", 1}}}}},
                                    {"opening_award_expire", "x"}});
  EXPECT_EQ(store().getArenaRank(), 12);
  // The point total arrived as the text "40" and is read as a number. The values after it show the
  // answers for parts that this reply leaves out or fills with text that is no number.
  EXPECT_EQ(store().getArenaPoint(), 40);
  EXPECT_EQ(store().getBuyActionTimes(), 2);
  EXPECT_EQ(store().getBuyCmdrTimes(), 0);
  EXPECT_EQ(store().getOpeningDayNum(), 14);
  EXPECT_EQ(store().getOnlineExpire(), -2);
  // A reply lacking the parts it normally carries leaves them as they were.
  store().updateMainPageByJsonData(json::object());
  EXPECT_EQ(store().getArenaRank(), 12);
  store().useLevelGiftByLevel(10);
  // Level 10 held the last gift, so the whole level_gift entry goes instead of staying behind as
  // an empty table.
  EXPECT_FALSE(store().getAlertsData().contains("level_gift"));
  EXPECT_EQ(store().getBallExp(), 9999);
}

TEST_F(StateTest, TheCacheHandsOutTheStoredTableItself) {
  EXPECT_EQ(store().getCacheNetData("mapinfo"), nullptr);
  auto t = std::make_shared<json>(json{{"map_info", json::object()}});
  store().cacaheNetData("mapinfo", t);
  // This compares pointers, not contents: the cache must return the same shared object, or the
  // patch made next would not reach t.
  EXPECT_EQ(store().getCacheNetData("mapinfo"), t);
  (*store().getCacheNetData("mapinfo"))["map_info"]["3"] = 1;
  EXPECT_EQ((*t)["map_info"]["3"], 1) << "a patch is seen by every later reader";
  // Clearing a name that was not cached and storing under an empty id have no expectation of their
  // own; they must simply pass without harm. Storing a null table makes the name read as absent
  // again.
  store().clearCacheNetData("world_reward");
  store().cacaheNetData(game::Id(), t);
  store().cacaheNetData("mapinfo", nullptr);
  EXPECT_EQ(store().getCacheNetData("mapinfo"), nullptr);
}

TEST_F(StateTest, ChatStoreKeepsTwentyPerChannelAndMovesRepeats) {
  auto msg = [](const char* flag, const std::string& user, const std::string& text) {
    return json{{"pzrFlag", flag}, {"user", user}, {"content", text}};
  };
  store().addOneChat(msg("guild", "u", "hi"));
  store().addOneChat(msg("system", "s", "notice"));
  EXPECT_EQ((*store().getChats("guild"))["data"].size(), 1u);
  // The guild message appears in both channels and the system notice in world, which gives one and
  // two entries. A message with an unknown flag is then added nowhere, so the world count stays at
  // 2.
  EXPECT_EQ((*store().getChats("world"))["data"].size(), 2u);
  store().addOneChat(msg("other", "u", "x"));
  EXPECT_EQ((*store().getChats("world"))["curMsg"], 2);

  // This repeats the user and text of the guild message under another flag, so the flag plays no
  // part in recognising a repeat.
  store().addOneChat(msg("world", "u", "hi"));
  const json& world = (*store().getChats("world"))["data"];
  EXPECT_EQ(world.size(), 2u) << "the same text again moves, it does not add";
  EXPECT_EQ(world.back()["user"], "u");
  store().addOneChat(msg("world", "u", "hi"));
  EXPECT_EQ((*store().getChats("world"))["data"].size(), 2u) << "also when already newest";

  json signed_ = msg("world", "u", "new text");
  signed_["dsign"] = "d1";
  store().addOneChat(signed_);
  // The text differs on purpose, so that the shared signature is the one thing that can mark this
  // message as a repeat.
  json again = msg("world", "u", "other text");
  again["dsign"] = "d1";
  store().addOneChat(again);
  EXPECT_EQ((*store().getChats("world"))["data"].size(), 3u) << "a repeated signature is dropped";

  // Different users keep these from counting as repeats. With the 3 already stored, 33 messages
  // pass through and the newest 20 remain, n10 to n29.
  for (int i = 0; i < 30; ++i) store().addOneChat(msg("world", "n" + std::to_string(i), "m"));
  const json& full = *store().getChats("world");
  EXPECT_EQ(full["curMsg"], 20);
  EXPECT_EQ(full["data"].size(), 20u);
  EXPECT_EQ(full["data"].front()["user"], "n10");
  EXPECT_EQ(full["data"].back()["user"], "n29");

  EXPECT_TRUE(store().isCanChat("world"));
  store().updateChatTime("world");
  host::HostClock::shared().advance(9000);
  // After 9 seconds chatting is still refused, and at exactly 10 seconds it is allowed again.
  EXPECT_FALSE(store().isCanChat("world"));
  host::HostClock::shared().advance(1000);
  EXPECT_TRUE(store().isCanChat("world"));
}

TEST_F(StateTest, LocalDataIsMirroredAndWrittenToThePreferenceFile) {
  EXPECT_EQ(store().updateLocalData("k", json{{"a", 1}}), R"({"a":1})");
  EXPECT_EQ(eng.prefs.getStringForKey("k"), R"({"a":1})");
  // Written out: a fresh store over the same file reads it back.
  engine::UserDefault reread(eng.prefs.path());
  EXPECT_EQ(reread.getStringForKey("k"), R"({"a":1})");
  eng.prefs.setStringForKey("k", "changed behind the mirror");
  EXPECT_EQ(store().updateLocalData("k"), R"({"a":1})") << "the mirror answers";
  // A key that is not text is refused with no value.
  EXPECT_FALSE(store().updateLocalData(json(3)).has_value());
  eng.prefs.setStringForKey("m_task_btn_date", "2026-12-26");
  // A key that was never stored is still listed, with an empty text.
  EXPECT_EQ(store().getLocalGameData(), json({{"m_task_btn_date", "2026-12-26"}, {"shencundakaoyan", ""}}));

  store().setUserLocalDataByKey("force_guide", {{"3", true}});
  EXPECT_EQ(store().getUserLocalDataByKey("force_guide"), json({{"3", true}}));
}

TEST_F(StateTest, LeaderAndBattleNumbers) {
  store().setTeamByJsonData(team({"0", "0", "0", "L"}));
  store().setAssistantByJsonData(team({"S"}));
  store().setLeaderIdByJsonData("");
  EXPECT_FALSE(store().getTeamLeaderId());
  store().setLeaderIdByJsonData("S");
  EXPECT_FALSE(store().getTeamLeaderId()) << "an assistant is not in the line-up";
  store().setLeaderIdByJsonData("L");
  // The slot counts from 1, and the "0" entries are empty places that still count, so L in the
  // fourth place gives 4.
  EXPECT_EQ(store().getTeamLeaderId(), std::make_pair(std::string("L"), 4));
  store().setLeaderIdByJsonData(std::nullopt);
  // No value leaves the leader as it was, while the empty text used earlier means that there is
  // none.
  EXPECT_EQ(store().getLeaderIdData(), "L");

  store().setBattleCardNumByJsonData({{"position_num", 3}, {"alternate_num", 1}});
  // The alert compares the current number with a copy kept from the last download. A cache update
  // changes just the current one, from 3 to 4, and so raises the alert with the new number.
  EXPECT_FALSE(store().getOpenFormationAlertFlag().first);
  store().clientCacheUpdate({{"cards", {{"position_num", {{"update", 4}}}}}});
  EXPECT_EQ(store().getOpenFormationAlertFlag(), std::make_pair(true, json(4)));
  store().setBattleCardNumByJsonData({{"position_num", 4}, {"alternate_num", 1}});
  EXPECT_FALSE(store().getOpenFormationAlertFlag().first) << "a later download resets the copies";

  store().setOpenPositionDataByJsonData(json::array({1, "2"}));
  EXPECT_TRUE(store().getOpenPositionFlagByIndex("1"));
  EXPECT_TRUE(store().getOpenPositionFlagByIndex(2));
  EXPECT_FALSE(store().getOpenPositionFlagByIndex(3));
}

}  // namespace
}  // namespace game_test
