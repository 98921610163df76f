/*
 * Copies the parts of the world a request may change and writes them back if it fails. The
 * constructor keeps what the request alone tells; while the handler runs, the hooks add the rest
 * just before it changes. restore moves the copies out, so it is called at most once per object,
 * and answer_whole puts all of this around answer_for_token.
 */
#include "realm/rules/undo.h"

#include "realm/rules/tokens.h"

namespace realm {

RequestUndo::RequestUndo(const Request& request, World& world)
    : world_(world),
      outer_(world.undo),
      rng_(world.rng),
      next_uid_(world.next_uid) {
  const std::string& token = request.param("user_token");
  const auto caller = world.players.find(token);
  if (caller != world.players.end()) {
    players_.emplace(token, caller->second);
  } else {
    players_.emplace(token, std::nullopt);
  }
  // Every nation request works on the war; the master server's forgetting of an account may
  // reach the guilds.
  if (request.server == Server::nation) changing(World::Shared::nation_war);
  if (request.server == Server::master) {
    changing(World::Shared::guilds);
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
  // Attached last: if a copy above throws, the destructor does not run, and the world would keep a
  // pointer to a dead object.
  world.undo = this;
}

RequestUndo::~RequestUndo() { world_.undo = outer_; }

void RequestUndo::handing_out(const std::string& token, const Player& player) {
  // The first copy stands, since by a second hand-out the player may carry this request's changes;
  // looking first also saves copying the record for nothing.
  if (players_.find(token) == players_.end()) players_.emplace(token, player);
}

// A token already kept stays as it is: a player erased and made again in one request goes back to
// its first copy instead of being erased.
void RequestUndo::made(const std::string& token) { players_.try_emplace(token, std::nullopt); }

void RequestUndo::changing(World::Shared part) {
  switch (part) {
    case World::Shared::guilds:
      if (!guilds_) guilds_ = world_.guilds;
      break;
    case World::Shared::world_boss:
      if (!world_boss_) world_boss_ = world_.world_boss;
      break;
    case World::Shared::nation_war:
      if (!nation_war_) nation_war_ = world_.nation_war;
      break;
  }
}

// Must be called before the change, as `index` and `before` describe the list of that moment.
void RequestUndo::changing_guild(World::GuildChange change, std::size_t index) {
  if (guilds_) return;  // the whole list is kept already
  GuildStep step{change, index, nlohmann::json()};
  if ((change == World::GuildChange::changed || change == World::GuildChange::erased) &&
      world_.guilds.is_array() && index < world_.guilds.size()) {
    step.before = world_.guilds[index];
  }
  guild_steps_.push_back(std::move(step));
}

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
  // The whole list goes first: steps logged before that copy was taken are already in it, and
  // undoing them on top reaches the start.
  if (guilds_) world_.guilds = std::move(*guilds_);
  // Each index fits the list as it was at that step. With [A, B, C], erase 1, then change 1 (now
  // C): backwards, C is put back at 1 and B inserted before it; forwards, the old C would
  // overwrite B.
  for (auto step = guild_steps_.rbegin(); step != guild_steps_.rend(); ++step) {
    nlohmann::json& guilds = world_.guilds;
    switch (step->change) {
      case World::GuildChange::made:
        guilds = nlohmann::json();
        break;
      case World::GuildChange::changed:
        if (guilds.is_array() && step->index < guilds.size()) guilds[step->index] = std::move(step->before);
        break;
      case World::GuildChange::erased:
        // An index equal to the size is allowed: a guild erased from the end goes back at the end.
        if (guilds.is_array() && step->index <= guilds.size()) {
          guilds.insert(guilds.begin() + static_cast<std::ptrdiff_t>(step->index), std::move(step->before));
        }
        break;
      case World::GuildChange::appended:
        if (guilds.is_array() && !guilds.empty()) guilds.erase(guilds.end() - 1);
        break;
    }
  }
  guild_steps_.clear();
  if (world_boss_) world_.world_boss = std::move(*world_boss_);
  if (nation_war_) world_.nation_war = std::move(*nation_war_);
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
