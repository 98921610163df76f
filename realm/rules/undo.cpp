#include "realm/rules/undo.h"

#include "realm/rules/tokens.h"

namespace realm {

RequestUndo::RequestUndo(const Request& request, World& world)
    : world_(world),
      outer_(world.undo),
      guilds_(world.guilds),
      world_boss_(world.world_boss),
      nation_war_(world.nation_war),
      rng_(world.rng),
      next_uid_(world.next_uid) {
  const std::string& token = request.param("user_token");
  const auto caller = world.players.find(token);
  if (caller != world.players.end()) {
    players_.emplace(token, caller->second);
  } else {
    players_.emplace(token, std::nullopt);
  }
  if (request.server == Server::master) {
    fresh_accounts_ = world.fresh_accounts;
    const std::string& name = request.param("account");
    const auto account = world.accounts.find(name);
    if (account == world.accounts.end()) {
      account_.emplace(name, std::nullopt);
    } else {
      account_.emplace(name, account->second);
      for (const auto& [server, held] : account->second.uids) {
        const auto player = world.players.find(held);
        if (player != world.players.end()) players_.try_emplace(held, player->second);
      }
    }
  }
  world.undo = this;
}

RequestUndo::~RequestUndo() { world_.undo = outer_; }

void RequestUndo::handing_out(const std::string& token, const Player& player) {
  if (players_.find(token) == players_.end()) players_.emplace(token, player);
}

void RequestUndo::made(const std::string& token) { players_.try_emplace(token, std::nullopt); }

void RequestUndo::restore() {
  for (auto& [token, before] : players_) {
    if (before) {
      world_.players.insert_or_assign(token, std::move(*before));
    } else {
      world_.players.erase(token);
    }
  }
  players_.clear();
  if (account_) {
    auto& [name, before] = *account_;
    if (before) {
      world_.accounts.insert_or_assign(name, std::move(*before));
    } else {
      world_.accounts.erase(name);
    }
    account_.reset();
  }
  world_.guilds = std::move(guilds_);
  world_.world_boss = std::move(world_boss_);
  world_.nation_war = std::move(nation_war_);
  world_.rng = rng_;
  world_.next_uid = next_uid_;
  if (fresh_accounts_) world_.fresh_accounts = std::move(*fresh_accounts_);
}

Reply answer_whole(const Handler& handler, const Request& request, World& world, bool installed) {
  RequestUndo undo(request, world);
  Reply reply;
  try {
    reply = answer_for_token(handler, request, world, installed);
  } catch (...) {
    undo.restore();
    throw;
  }
  if (reply.status != "0" && !reply.keeps_upkeep) undo.restore();
  return reply;
}

}  // namespace realm
