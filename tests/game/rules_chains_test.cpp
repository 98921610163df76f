// The screen chain rule: chain entries with their texts, the open chains of the line-up, the
// chains a change has opened, and the membership tests.
#include <gtest/gtest.h>

#include "game/shared/game_util_chains.h"
#include "tests/game/rules_fixture.h"

namespace game_test {
namespace {

using game::ChainEntry;
using game::GameUtilChains;
using game::OpenedChainMap;

// In the expected texts yellow marks an open card chain and a character who is present.
std::string yellow(const std::string& s) { return "[color=ffffdc00]" + s + "[/color]"; }
// Grey marks a chain that is not open and a partner or equipment family that is missing.
std::string grey(const std::string& s) { return "[color=ff8A8A8A]" + s + "[/color]"; }
// Purple takes the place of yellow for equipment chains and the families worn for them.
std::string purple(const std::string& s) { return "[color=ffC636F8]" + s + "[/color]"; }

// Character 1 (card A) lists: 100 a card chain with character 2; 101 a card chain whose third
// partner has no character_info row; 102 an equipment chain of families 7 then 8; 103 a chain
// without data; 104 a chain without a row; 105 an unknown kind.
class Chains : public RulesFixture {
 protected:
  Chains() {
    // Kind 11 is a second kind of character 1. It stands for A after a step-up, when the c_id
    // changes but the character does not.
    writeConfig("character_detail", {{"1", kind(1, 1)}, {"2", kind(2, 1)}, {"3", kind(3, 1)}, {"11", kind(1, 1)}});
    writeConfig("character_info", {{"1", {{"name", "雷霆"}, {"chain", {100, 101, 102, 103, 104, 105}}}},
                                   {"2", {{"name", "钢拳"}, {"chain", {100}}}},
                                   {"3", {{"name", "暗影"}}}});
    // In the texts, card1, card2 and equip1 are placeholders numbered by the order of the data
    // list. Rows 110 to 112 are on no character's list; they serve only the comparison of chains
    // by their ids.
    writeConfig("chain",
                {{"100", {{"name", "双雄"}, {"des", "card1与card2同时上阵"}, {"condition_sort", 0}, {"data", {1, 2}}}},
                 {"101", {{"name", "三杰"}, {"des", "card1card2card3"}, {"condition_sort", 0}, {"data", {2, 3, 4}}}},
                 {"102", {{"name", "利刃"}, {"des", "装备equip1"}, {"condition_sort", 1}, {"data", {7, 8}}}},
                 {"103", {{"name", "空"}, {"des", "x"}, {"condition_sort", 0}, {"data", json::array()}}},
                 {"105", {{"name", "怪"}, {"condition_sort", 2}, {"data", {1}}}},
                 {"110", {{"condition_sort", 0}, {"data", {1, 6, 6}}}},
                 {"111", {{"condition_sort", 0}, {"data", {2, 2, 9}}}},
                 {"112", {{"condition_sort", 0}, {"data", {6, 1, 6}}}}});
    writeConfig("equip", {{"70", {{"equip_id", 7}}}, {"80", {{"equip_id", 8}}}});
    writeConfig("equip_info", {{"7", {{"name", "光束剑"}, {"sort", 1}}}, {"8", {{"name", "合金甲"}, {"sort", 2}}}});
    store().setCardsByJsonData({{"A", card("A", 1, 1)}, {"B", card("B", 2, 2)}, {"C", card("C", 3, 3)}});
    store().setEquipDataByJsonData({{"w7", piece("w7", 70, 7)}, {"w8", piece("w8", 80, 8)}});
  }
  GameUtilChains chains() { return GameUtilChains(*ctx); }
  std::vector<ChainEntry> entriesOfA() {
    // The row is copied into a local so that the pointer handed to cardChainByCfg stays valid for
    // the whole call.
    const json info = (*ctx->config.getConfigTable("character_info"))["1"];
    return chains().cardChainByCfg(&info, "A");
  }
  // Sets team, assistants and equipment together. Whatever a caller leaves out is reset to empty,
  // so nothing from an earlier line-up stays in place.
  void lineUp(json team, json assistant = nine({}), json row = slots({})) {
    store().setTeamByJsonData(team);
    store().setAssistantByJsonData(assistant);
    store().setEquipPosDataByJsonData({{"0", row}});
  }
};

// This rule differs from the one for attributes: an assistant counts as a partner, and an
// equipment chain opens on its first family alone, with count 2. If A is outside the line-up every
// count is 0, even with the partners present.
TEST_F(Chains, EntriesByTheScreenRule) {
  struct Case {
    const char* name;
    json team, assistant, row;
    // (open, count) of chains 100, 101, 102
    std::array<std::pair<bool, int>, 3> expected;
  };
  const Case cases[] = {
      {"A alone", nine({"A"}), nine({}), slots({}), {{{false, 1}, {false, 0}, {false, 0}}}},
      {"partner in the line-up", nine({"A", "B", "C"}), nine({}), slots({}), {{{true, 2}, {false, 2}, {false, 0}}}},
      {"partner only an assistant", nine({"A"}), nine({"B"}), slots({}), {{{true, 2}, {false, 1}, {false, 0}}}},
      {"first family worn", nine({"A"}), nine({}), slots({"w7"}), {{{false, 1}, {false, 0}, {true, 2}}}},
      {"second family alone", nine({"A"}), nine({}), slots({0, "w8"}), {{{false, 1}, {false, 0}, {false, 0}}}},
      {"A outside the line-up", nine({"B"}), nine({"C"}), slots({"w7"}), {{{false, 0}, {false, 0}, {false, 0}}}},
  };
  // Chain 101 shows how open and count part ways: with B and C in the team the count is 2, but the
  // list has three ids, so it stays closed.
  for (const Case& c : cases) {
    lineUp(c.team, c.assistant, c.row);
    std::vector<ChainEntry> e = entriesOfA();
    // 104 has no row and 105 is of no known kind: four entries, the fourth reduced.
    ASSERT_EQ(e.size(), 4u) << c.name;
    // The entries keep the order of the character's chain list, which is why index i belongs to
    // chain 100 + i.
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(e[i].reduced) << c.name;
      EXPECT_EQ(e[i].chain, std::to_string(100 + i)) << c.name;
      EXPECT_EQ(std::make_pair(e[i].openFlag, e[i].count), c.expected[i]) << c.name << " chain " << 100 + i;
    }
    EXPECT_TRUE(e[3].reduced) << c.name;
    // A chain without data gets its plain name with no colour, and its description is left out.
    EXPECT_EQ(e[3].name, "空");
    EXPECT_EQ(e[3].detail, "空 : ");
  }
}

TEST_F(Chains, TextsColourNamesByPresence) {
  lineUp(nine({"A", "B"}), nine({}), slots({"w7"}));
  std::vector<ChainEntry> e = entriesOfA();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].t, "c");
  EXPECT_EQ(e[0].name, yellow("双雄"));
  // nameExt is the same name without the colour tags.
  EXPECT_EQ(e[0].nameExt, "双雄");
  EXPECT_EQ(e[0].detail, yellow("双雄") + " : " + yellow("雷霆") + "与" + yellow("钢拳") + "同时上阵");
  // A partner without a character_info row is neither counted nor named.
  EXPECT_EQ(e[1].detail, grey("三杰") + " : " + yellow("钢拳") + grey("暗影") + "card3");
  EXPECT_EQ(e[2].t, "e");
  EXPECT_EQ(e[2].detail, purple("利刃") + " : 装备" + purple("光束剑"));

  // Leaving out the other arguments also takes off w7, so the equipment chain closes along with
  // the card chain.
  lineUp(nine({"A"}));
  e = entriesOfA();
  // Each name is coloured by itself: the chain is closed and grey, yet A is in the line-up and
  // stays yellow.
  EXPECT_EQ(e[0].detail, grey("双雄") + " : " + yellow("雷霆") + "与" + grey("钢拳") + "同时上阵");
  EXPECT_EQ(e[2].detail, grey("利刃") + " : 装备" + grey("光束剑"));
  // A missing character row gives no entries.
  EXPECT_TRUE(chains().cardChainByCfg(nullptr, "A").empty());
}

TEST_F(Chains, OpenChainsOfTheLineUpAndWhatAChangeOpened) {
  lineUp(nine({"A"}));
  // The map goes from c_id to the ids of the open chains. A card with none open gets no key, so A
  // alone leaves the map empty.
  const OpenedChainMap before = chains().getTeamOpenedChainIdTable();
  EXPECT_TRUE(before.empty());

  // B joins: the chain shared by A and B is announced once.
  lineUp(nine({"A", "B"}));
  const OpenedChainMap after = chains().getTeamOpenedChainIdTable();
  EXPECT_EQ(after, (OpenedChainMap{{"1", {"100"}}, {"2", {"100"}}}));
  game::ChainDiff diff = chains().diffChainSecondTable(before, after);
  // Chain 100 is new under both "1" and "2", but card chains are reported as one flat list without
  // repeats.
  EXPECT_EQ(diff.card_chain_table, std::vector<std::string>{"100"});
  EXPECT_TRUE(diff.equip_chain_table.empty());
  EXPECT_TRUE(chains().diffChainSecondTable(after, after).empty()) << "nothing new";

  // An equipment chain opens under the card's c_id; a stepped-up card reports all its chains.
  lineUp(nine({"A", "B"}), nine({}), slots({"w7"}));
  const OpenedChainMap worn = chains().getTeamOpenedChainIdTable();
  EXPECT_EQ(worn.at("1"), (std::vector<std::string>{"100", "102"}));
  // Chain 100 was open before, so only 102 is new. Equipment chains are grouped by c_id, because
  // they belong to one card's equipment and are not shared.
  diff = chains().diffChainSecondTable(after, worn);
  EXPECT_TRUE(diff.card_chain_table.empty());
  EXPECT_EQ(diff.equip_chain_table, (std::map<std::string, std::vector<std::string>>{{"1", {"102"}}}));
  // The key "11" does not exist in the earlier map, so nothing under it counts as already open and
  // both its chains are reported, even though "1" had 100 before.
  diff = chains().diffChainSecondTable(after, {{"11", {"100", "102"}}, {"2", {"100"}}});
  EXPECT_EQ(diff.card_chain_table, std::vector<std::string>{"100"});
  EXPECT_EQ(diff.equip_chain_table.at("11"), std::vector<std::string>{"102"});
}

TEST_F(Chains, CardChainsAreTheSameAnnouncementOnlyWithTheSameIds) {
  // 110 {1, 6, 6} and 111 {2, 2, 9} share length, sum and product but are different chains;
  // 112 lists 110's ids in another order.
  game::ChainDiff diff = chains().diffChainSecondTable({}, {{"1", {"110"}}, {"2", {"111", "112"}}});
  // With an empty map before, all three chains are new. 110 is met first, under "1", so 112 is
  // dropped as its repeat while 111 stays.
  EXPECT_EQ(diff.card_chain_table, (std::vector<std::string>{"110", "111"}));
}

TEST_F(Chains, MembershipTests) {
  lineUp(nine({"0", "-1", "A", "B"}));
  // The place is counted from 1 and includes the "0" and "-1" entries, so B as the fourth entry
  // gives 4.
  EXPECT_EQ(chains().characteridIsInTeam(2), std::make_pair(true, std::optional<int>(4)));
  EXPECT_EQ(chains().characteridIsInTeam("2"), std::make_pair(true, std::optional<int>(4)));
  // Character 3 has a card in the store, but only the line-up is searched, so there is no place to
  // return.
  EXPECT_EQ(chains().characteridIsInTeam(3), std::make_pair(false, std::optional<int>()));

  EXPECT_TRUE(GameUtilChains::valueInTeam("3", {1, 3}));
  // Without a list there is nothing to match, and the answer is false.
  EXPECT_FALSE(GameUtilChains::valueInTeam(5));

  // The key is the place counted from 1 for an array, the member name for an object, and null when
  // nothing is found. Ids compare as numbers, so 7 matches "7.0", but id 0 is not found even in a
  // list that holds 0.
  struct IdCase {
    json id, list;
    bool found;
    json key;
  };
  const IdCase idCases[] = {
      {"3", {3}, true, 1},
      {0, {0}, false, nullptr},
      {"3", json::array(), false, nullptr},
      {2, {{"a", 0}, {"b", "2"}}, true, "b"},
      {7, {1, "7.0"}, true, 2},
  };
  for (const IdCase& c : idCases) {
    EXPECT_EQ(GameUtilChains::idInTableById(c.id, c.list), std::make_pair(c.found, c.key)) << c.id << c.list;
  }

  const json team = {"A", "B", "0", "-1", "-1", "-1", "-1", "-1", "-1"};
  json swapped = team;
  std::swap(swapped[0], swapped[1]);
  EXPECT_TRUE(GameUtilChains::isAlignmentBeforeEqualAfter(team, team));
  EXPECT_FALSE(GameUtilChains::isAlignmentBeforeEqualAfter(team, swapped));
  // Only the entries of the first list are compared, so the check is not symmetric.
  EXPECT_TRUE(GameUtilChains::isAlignmentBeforeEqualAfter({"A"}, {"A", "B"})) << "extra entries of after";

  // "-1" is refused even when the list contains it, while "0" is compared like any other id,
  // unlike in idInTableById.
  EXPECT_FALSE(GameUtilChains::heroInTeamById("-1", {"-1"}));
  EXPECT_TRUE(GameUtilChains::heroInTeamById("0", {"0"}));
  EXPECT_TRUE(GameUtilChains::heroInTeamById(5, {"5"}));
}

}  // namespace
}  // namespace game_test
