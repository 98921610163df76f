// The undo of one request (realm/rules/undo.h) over the shared guild list: every change a guild
// handler tells (a guild changed, erased, added, the list made) is undone last first, so the list
// comes back exactly, order included; a request that went through keeps its changes.
#include "realm/rules/undo.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using Change = realm::World::GuildChange;

json guild(const std::string& id, int count) { return {{"id", id}, {"player_count", count}, {"members", json::array()}}; }

TEST(RequestUndo, PutsTheGuildListBackExactlyAfterEveryKindOfChange) {
  realm::World world;
  world.guilds = json::array({guild("1", 3), guild("2", 1), guild("3", 5)});
  const json before = world.guilds;
  realm::Request request;
  request.server = realm::Server::game;
  {
    realm::RequestUndo undo(request, world);
    ASSERT_EQ(world.undo, &undo);
    world.changing_guild(Change::changed, 0);
    world.guilds[0]["player_count"] = 4;
    world.changing_guild(Change::changed, 1);
    world.guilds[1]["player_count"] = 0;
    world.changing_guild(Change::erased, 1);
    world.guilds.erase(world.guilds.begin() + 1);
    world.changing_guild(Change::appended);
    world.guilds.push_back(guild("4", 1));
    world.changing_guild(Change::changed, 2);  // the new guild, now at 2
    world.guilds[2]["player_count"] = 2;
    undo.restore();
  }
  EXPECT_EQ(world.guilds, before);
  EXPECT_EQ(world.undo, nullptr) << "detached once done";

  // A list made during the request is unmade; without an undo, changes stay.
  realm::World fresh;
  {
    realm::RequestUndo undo(request, fresh);
    fresh.changing_guild(Change::made);
    fresh.guilds = json::array({guild("1", 0)});
    undo.restore();
  }
  EXPECT_TRUE(fresh.guilds.is_null());
  fresh.changing_guild(Change::appended);
  fresh.guilds = json::array({guild("9", 1)});
  EXPECT_EQ(fresh.guilds.size(), 1u);
}

TEST(RequestUndo, PutsBackEveryPlayerItHandedOutAndDropsThoseMade) {
  realm::World world;
  world.players["caller"].data = {{"user_status", {{"uid", "1"}, {"money", 5}}}};
  world.players["other"].data = {{"user_status", {{"uid", "2"}, {"money", 7}}}};
  const json caller = world.players["caller"].data;
  const json other = world.players["other"].data;
  realm::Request request;
  request.params = {{"user_token", "caller"}};
  {
    realm::RequestUndo undo(request, world);
    world.players["caller"].data["user_status"]["money"] = 10005;
    world.by_uid("2")->data["user_status"]["money"] = 0;
    world.player("made").data = {{"x", 1}};
    world.next_uid += 3;
    world.rng.discard(10);
    undo.restore();
  }
  EXPECT_EQ(world.players.at("caller").data, caller);
  EXPECT_EQ(world.players.at("other").data, other);
  EXPECT_EQ(world.players.count("made"), 0u);
  EXPECT_EQ(world.next_uid, realm::World().next_uid);
  EXPECT_EQ(world.rng, realm::World().rng);
  EXPECT_EQ(world.by_uid("2"), &world.players.at("other")) << "the public ids still found";
}

}  // namespace
