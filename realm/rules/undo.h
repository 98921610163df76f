// A request applies whole or changes nothing. Before a handler runs, the realm keeps what the
// request may change; when the handler refuses (any status but "0") or throws, all of it is put
// back, so no part of a failed request stays behind (money granted before a later step threw, a
// row marked taken, an account half made).
// A refusal may keep only the realm's own upkeep, and says so (Reply::keeps_upkeep).
//
// What is kept:
//  - the caller's record (the player of the request's "user_token"), or that it had none;
//  - every other player as a handler is handed it through the world (World::by_uid,
//    World::player), before it can change, and every player made meanwhile (dropped again);
//  - the world's shared parts as they are about to change (World::changing: the world boss;
//    the nation war for every request of the nation server; World::changing_guild: each guild
//    changed, erased or added), the draws and the id counter;
//  - on the master server, the account the request names ("account") and its players, which
//    its methods make, change or forget, and the new-account bounds.
// A handler reaches no other state of the world, so putting these back leaves the world as it
// was. The cost is one copy of each kept record (the caller's on every request:
// bench/realm_undo_bench.cpp).
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "realm/rules/fresh_accounts.h"
#include "realm/types.h"

namespace realm {

class RequestUndo {
 public:
  // Keeps what `request` may change and attaches to the world (World::undo) until destroyed.
  RequestUndo(const Request& request, World& world);
  ~RequestUndo();
  RequestUndo(const RequestUndo&) = delete;
  RequestUndo& operator=(const RequestUndo&) = delete;

  // Puts everything kept back as it was.
  void restore();

  // The world's hooks: a player about to be handed to a handler (kept once, the first time), and
  // a player just made.
  void handing_out(const std::string& token, const Player& player);
  void made(const std::string& token);
  void changing(World::Shared part);
  void changing_guild(World::GuildChange change, std::size_t index);

 private:
  World& world_;
  RequestUndo* outer_;
  std::map<std::string, std::optional<Player>, std::less<>> players_;  // nullopt: did not exist
  std::optional<std::pair<std::string, std::optional<Account>>> account_;
  std::optional<nlohmann::json> guilds_;  // the whole list (the master server's requests)
  struct GuildStep {
    World::GuildChange change;
    std::size_t index = 0;
    nlohmann::json before;  // the guild changed or erased
  };
  std::vector<GuildStep> guild_steps_;  // undone last first
  std::optional<nlohmann::json> world_boss_;
  std::optional<nlohmann::json> nation_war_;
  std::mt19937 rng_;
  std::uint64_t next_uid_;
  std::optional<FreshAccounts> fresh_accounts_;  // the master server's
};

// Answers `request` as answer_for_token does (realm/rules/tokens.h), whole or not at all: a
// refusal leaves the world as it was, and so does an exception, which goes on to the caller.
Reply answer_whole(const Handler& handler, const Request& request, World& world, bool installed);

}  // namespace realm
