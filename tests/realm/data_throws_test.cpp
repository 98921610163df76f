// Records of odd shapes that used to end a request with a throw (an HTTP 500): a recharge flag
// kept as a number, town reward keys that are no numbers, guild counts kept as text, a captain
// key past the int range, a card id kept as a number. Each is answered now: a reply, or a
// refusal naming the field, never an exception.
#include <functional>

#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/player_state.h"

namespace {

using nlohmann::json;

TEST(OddRecords, AreAnsweredWithoutAThrow) {
  struct Row {
    const char* name;
    std::function<void(realm::Player&, realm::World&)> shape;
    const char* method;
    realm::Params params;
    const char* status;  // nullptr: any answer will do
  };
  const Row rows[] = {
      {"a recharge flag kept as a number", [](realm::Player& p, realm::World&) { p.data["sign_in"]["recharged"] = 1; },
       "daily_award.all_reward", {}, "0"},
      {"a recharge flag kept as text", [](realm::Player& p, realm::World&) { p.data["sign_in"]["recharged"] = "yes"; },
       "daily_award.all_reward", {}, "0"},
      {"town reward keys that are no numbers",
       [](realm::Player& p, realm::World&) {
         p.data["town"]["once_rewards"] = {{"abc", 1}, {"99999999999999999999999", 1}, {"1001", 1}};
       },
       "user.main_page", {}, "0"},
      {"a captain key past the int range",
       [](realm::Player& p, realm::World&) {
         realm::player_state(p)["leader_info"]["leader"]["99999999999"] = {{"actived", 1}};
       },
       "cards.change_leader", {{"leader", "99999999999"}}, "error_param"},
      {"a card whose id is kept as a number",
       [](realm::Player& p, realm::World&) {
         realm::player_state(p)["cards"]["1011-261201080000-a00000"]["id"] = 1011;
       },
       "strengthen.confirm", {{"card_id", "1011-261201080000-a00000"}}, "error_card"},
      {"guild counts kept as text",
       [](realm::Player& p, realm::World& w) {
         realm::Request list;
         list.world = &w;
         list.params = {{"page", "0"}, {"seed", "1"}};
         ASSERT_EQ(realm::game_handlers().at("guild.all")(list, p).status, "0");  // the sample guilds, made on first use
         for (json& g : w.guilds) g["player_count"] = "3";
         p.data.erase("guild");
       },
       "guild.one", {{"guild_id", "1001"}}, "0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    realm::RealmData data = realm::load_data(RC_REALM_DATA_DIR);
    realm::Player player = data.players.at("10001");
    realm::World world;
    row.shape(player, world);
    realm::Request request;
    request.method = row.method;
    request.params = row.params;
    request.configs = &data.configs;
    request.world = &world;
    realm::Reply reply;
    EXPECT_NO_THROW(reply = realm::game_handlers().at(row.method)(request, player));
    if (row.status) EXPECT_EQ(reply.status, row.status) << reply.msg;
  }
}

}  // namespace
