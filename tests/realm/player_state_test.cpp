// The realm's cache deltas: merged deltas of one reply keep every record change, and an id keeps
// only its later change, so the client (which applies a leaf's updates before its removals)
// ends with what the realm holds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "realm/player_state.h"

namespace {

using nlohmann::json;
using realm::CacheDelta;

TEST(CacheDeltaMerge, AnIdKeepsItsLaterChange) {
  struct Case {
    const char* what;
    CacheDelta first, later;
    json leaf;  // the merged items leaf
  };
  const Case cases[] = {
      {"an item used up, then granted again, is held", CacheDelta().items(json::object(), {"33"}),
       CacheDelta().items({{"33", {5}}}), {{"update", {{"33", {5}}}}, {"remove", json::array()}}},
      {"an item granted, then used up, is gone", CacheDelta().items({{"33", {5}}}),
       CacheDelta().items(json::object(), {"33"}), {{"update", json::object()}, {"remove", {"33"}}}},
      {"other ids add up", CacheDelta().items({{"31", {1}}}, {"29"}), CacheDelta().items({{"32", {2}}}, {"30"}),
       {{"update", {{"31", {1}}, {"32", {2}}}}, {"remove", {"29", "30"}}}},
      {"a later stack of an id replaces the earlier", CacheDelta().items({{"33", {5}}}),
       CacheDelta().items({{"33", {7}}}), {{"update", {{"33", {7}}}}, {"remove", json::array()}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CacheDelta merged = c.first;
    merged.merge(c.later);
    EXPECT_EQ(merged.value()["item"]["items"], c.leaf);
  }
}

TEST(CacheDeltaMerge, CardsAndEquipmentToo) {
  CacheDelta cards = CacheDelta().cards(json::array(), {"c1", "c2"});
  cards.merge(CacheDelta().cards(json::array({{{"id", "c1"}, {"level", 2}}})));
  EXPECT_EQ(cards.value()["cards"]["cards"]["update"], json::array({{{"id", "c1"}, {"level", 2}}}));
  EXPECT_EQ(cards.value()["cards"]["cards"]["remove"], json::array({"c2"}));
  cards.merge(CacheDelta().cards(json::array(), {"c1"}));
  EXPECT_EQ(cards.value()["cards"]["cards"]["update"], json::array());
  EXPECT_EQ(cards.value()["cards"]["cards"]["remove"], json::array({"c2", "c1"}));

  CacheDelta equip = CacheDelta().equip(json::object(), {"e1"});
  equip.merge(CacheDelta().equip({{"e1", {{"id", "e1"}, {"pos", -1}}}}));
  EXPECT_EQ(equip.value()["equip"]["_equip"]["remove"], json::array());
  EXPECT_TRUE(equip.value()["equip"]["_equip"]["update"].contains("e1"));
}

}  // namespace
