/*
 * Keeps at most one pending battle per player as a JSON object in the player's own data: open
 * overwrites it, find checks it without changing anything, and close erases it.
 */
#include "realm/battles/open_battle.h"

#include <string>

namespace realm::open_battle {

using nlohmann::json;

void open(Player& player, std::string_view kind, json fields) {
  if (!fields.is_object()) fields = json::object();
  // Written after the caller's fields, so a "kind" among them is overwritten.
  fields["kind"] = std::string(kind);
  player.data["open_battle"] = std::move(fields);
}

const json* find(const Player& player, std::string_view kind, const json& named) {
  const auto it = player.data.find("open_battle");
  if (it == player.data.end() || !it->is_object()) return nullptr;
  const json& battle = *it;
  const auto k = battle.find("kind");
  if (k == battle.end() || !k->is_string() || k->get_ref<const std::string&>() != kind) return nullptr;
  // When `named` is no object, the kind alone decides; fields only the battle has are ignored.
  if (named.is_object()) {
    for (const auto& [name, value] : named.items()) {
      const auto f = battle.find(name);
      if (f == battle.end() || *f != value) return nullptr;
    }
  }
  // Points into player.data, so it must not be used after close or another open.
  return &battle;
}

void close(Player& player) { player.data.erase("open_battle"); }

Reply not_started() { return Reply::error(std::string(kNotStarted), "战斗未开始或已结算"); }

}  // namespace realm::open_battle
