// The player state's leader records: the character-38 level flag, the leader-mode record and
// the leader cards.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "host/base/util_json.h"
#include "tests/game/game_data_fixture.h"

namespace game_test {
namespace {

using LeaderStoreTest = CardRecordsStoreTest;

// The level that counts depends on the card's quality: 20 for kind 381 and 40 for kind 382. One
// card reaching its own level is enough, provided a second card of the character is owned,
// whatever that one's level.
TEST_F(LeaderStoreTest, MaxLevelFlagNeedsTwoCardsOfCharacter38AndOneAtItsEvolutionLevel) {
  json kinds = standardConfigs()["character_detail"];
  kinds["381"] = {{"character_id", 38}, {"quality", 3}};
  kinds["382"] = {{"character_id", 38}, {"quality", 4}};
  writeConfig("character_detail", kinds);
  // The character is written into the record by hand, so the last case can pair character 38 with
  // kind 101. That kind has quality 5, for which the evolution table has no row, and so level 99
  // does not help.
  auto of38 = [](const std::string& id, int cid, int level) {
    return json{{"id", id}, {"c_id", cid}, {"character_id", 38}, {"level", level}};
  };
  struct Case {
    std::string what;
    json cards;
    bool flag;
  };
  const std::vector<Case> cases = {
      {"one card at its level", {{"a", of38("a", 382, 50)}, {"o", card("o", 101, 90)}}, false},
      {"two below their levels", {{"a", of38("a", 381, 19)}, {"b", of38("b", 382, 39)}}, false},
      {"the quality-3 card at 20", {{"a", of38("a", 381, 20)}, {"b", of38("b", 382, 1)}}, true},
      {"the quality-4 card at 40", {{"a", of38("a", 381, 1)}, {"b", of38("b", 382, 40)}}, true},
      {"a quality without a row", {{"a", of38("a", 381, 1)}, {"b", of38("b", 101, 99)}}, false},
  };
  // This is a case that gives true once the table exists, so the false here can only come from the
  // missing table. If the cases are reordered, the index must still pick such a case.
  store().setCardsByJsonData(cases[2].cards);
  EXPECT_FALSE(store().getMaxLvCardFlag()) << "no evolution table";
  writeConfig("evolution", {{"3", {{"need_level", 20}}}, {"4", {{"need_level", 40}}}});
  for (const Case& c : cases) {
    store().setCardsByJsonData(c.cards);
    EXPECT_EQ(store().getMaxLvCardFlag(), c.flag) << c.what;
  }
}

TEST_F(LeaderStoreTest, LeaderInfoIsOneRecordRefreshedInPlace) {
  // The record is an empty object before any download, never null. The checks below read through
  // this one pointer, so they fail if the store swaps the record for a new object instead of
  // refilling it.
  const game::JsonPtr held = store().getLeaderInfoData();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(*held, json::object());

  const json atLogin = {{"leader_c_id", 9001}, {"leader_card_id", "A"}, {"leader_lv", 3},
                        {"leader_in_use", 1},
                        {"leader", {{"1", {{"actived", true}, {"skin_step", 0}}}}}};
  ASSERT_TRUE(store().updateCardsOpenByJsonData(cardsOpen({{"leader_info", atLogin}})));
  EXPECT_EQ(*held, atLogin) << "the holder sees the downloaded record";

  // The update holds the complete record and not just the changed fields, which is why it starts
  // as a copy of the login record.
  json changed = atLogin;
  changed["leader_in_use"] = 2;
  changed["leader"]["2"] = {{"actived", true}, {"skin_step", 1}};
  auto reply = [](json delta) {
    // The data member has to be there even though it is empty: a reply without it refreshes
    // nothing but the reply time.
    return json{{"status", "0"}, {"data", json::object()}, {"_client_cache_update", delta}};
  };
  store().responseGameData(reply({{"cards", {{"leader_info", {{"update", changed}}}}}}));
  EXPECT_EQ(*held, changed) << "a delta replaces the record before the callback runs";
  EXPECT_EQ(store().getLeaderInfoData(), held);

  // Replies and downloads without the record leave it as it is.
  store().responseGameData(reply({{"cards", {{"alignment", {{"update", team({"0"})}}}}}}));
  ASSERT_TRUE(store().updateCardsOpenByJsonData(cardsOpen(json::object())));
  EXPECT_EQ(*held, changed);
  // A malformed record is not the same as an absent one: it empties the shared record, while
  // absence leaves it alone.
  store().responseGameData(reply({{"cards", {{"leader_info", {{"update", 5}}}}}}));
  EXPECT_EQ(*held, json::object()) << "a record that is not a map decodes to an empty one";
}

TEST_F(LeaderStoreTest, LeaderCardsAreOwnedCardsOfLeaderCharacters) {
  json characters = standardConfigs()["character_info"];
  // Characters 1 and 3 are leaders. Character 2 has an explicit 0, which must count the same as
  // having no field at all.
  characters["1"]["is_leader"] = 1;
  characters["3"]["is_leader"] = 1;
  characters["2"]["is_leader"] = 0;
  writeConfig("character_info", characters);
  // Kinds 101 and 111 are character 1, 103 character 3.
  store().setCardsByJsonData({{"B", card("B", 102)}, {"K", card("K", 111, 20)},
                              {"A", card("A", 101, 5)}, {"C", card("C", 103, 1)}});
  const std::vector<std::string> leaders = {"A", "C", "K"};
  EXPECT_EQ(store().getAllLeaderCardsId(), leaders);
  store().cardsSortByTypeName("lv");
  // Sorted by level the leaders would be K, A, C (20, 5, 1), so the list must not follow the card
  // order.
  EXPECT_EQ(store().getAllLeaderCardsId(), leaders) << "the same list while the cards stay";

  struct Case {
    json alignment;
    std::string leader;  // "" for none
  };
  const std::vector<Case> cases = {
      {team({"-1", "0", "B", "C", "A"}), "C"},  // the first leader card of the line-up
      {team({"B", "K"}), "K"},
      {team({"B", "0"}), ""},
      {team({"Z", "-1", "B"}), ""},  // a card not owned is no leader card
  };
  for (const Case& c : cases) {
    store().setTeamByJsonData(c.alignment);
    // The line-up is searched from the front, passing over "-1", "0", unknown ids and cards of
    // other characters. With no match the entry is empty and must not be dereferenced.
    game::CardEntry leader = store().getLeaderCard();
    EXPECT_EQ(leader ? (*leader.card)["id"].get<std::string>() : "", c.leader) << c.alignment;
  }
  // Replacing the leader card in the line-up (as the captain exchange does) moves the leader.
  store().setTeamByJsonData(team({"B", "C"}));
  // The line-up is copied before the change, so whoever holds the current one does not see it
  // altered. K takes the place of C at index 1, behind B, which is not a leader.
  auto lineUp = std::make_shared<json>(*store().getTeamData());
  (*lineUp)[1] = "K";
  store().setTeamData(lineUp);
  ASSERT_TRUE(store().getLeaderCard());
  EXPECT_EQ((*store().getLeaderCard().card)["id"], "K");

  // Only the config changes here and the cards stay as they were, so a leader list remembered per
  // set of cards would be stale.
  writeConfig("character_info", standardConfigs()["character_info"]);
  EXPECT_TRUE(store().getAllLeaderCardsId().empty()) << "no character is a leader";
}

}  // namespace
}  // namespace game_test
