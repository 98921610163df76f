/*
 * Runs the game's rules over a player's stored records and the config tables, for the total combat
 * value and for one card's displayed attributes. Both start from call_of, which lends the JSON
 * tables in place, so the player and the configs must stay alive and unchanged while the rules
 * run. refresh_combat stores the resulting total.
 */
#include "realm/rules/combat.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/platform/loose.h"
#include "game/rules/call.h"
#include "game/rules/card_attrs.h"
#include "game/rules/combat.h"
#include "game/rules/rule_helpers.h"

namespace realm {
namespace {

using nlohmann::json;
using game::rules::TablePtr;

// A pointer that shares no ownership: the player's records and the realm's tables outlive
// the call.
TablePtr lent(const json& value) { return TablePtr(TablePtr(), const_cast<json*>(&value)); }

// The member of an object as a lent table, or nullptr.
TablePtr member(const json& holder, const char* key) {
  if (!holder.is_object()) return nullptr;
  auto it = holder.find(key);
  // A JSON null counts as absent, so the rules see one form of a missing record.
  return it == holder.end() || it->is_null() ? nullptr : lent(*it);
}

// A rule call over the player's records: the same records the client's store holds after its
// cards.open download (none without them).
game::rules::Call call_of(const Player& player, const ConfigTables* configs) {
  auto tables = [configs](std::string_view name) -> TablePtr {
    if (!configs) return nullptr;
    auto it = configs->find(name);
    return it == configs->end() ? nullptr : lent(it->second);
  };
  const auto state = player.data.find("cards_open");
  // Without the cards_open object the call still gets the config tables, but no player records.
  if (state == player.data.end() || !state->is_object()) return game::rules::Call(tables, nullptr);
  game::rules::PlayerRecords records;
  records.team = member(*state, "alignment");
  records.assistant = member(*state, "assistant");
  records.equipPos = member(*state, "equip_pos");
  records.cards = member(*state, "cards");
  records.equips = member(*state, "equip");
  records.battleMasterHist = member(*state, "battle_master_hist");
  records.assisActive = member(*state, "assis_active");
  records.combiners = member(*state, "combiner");
  records.combinersInUse = member(*state, "combiner_in_use");
  records.userStatus = member(player.data, "user_status");
  if (const auto leader = state->find("leader_card_id"); leader != state->end()) {
    // The leader is set only when its id converts to an id text; otherwise leaderId keeps its
    // default.
    if (const game::rules::IdText id(*leader); id) records.leaderId = id.str();
  }
  return game::rules::Call(tables, &records);
}

}  // namespace

long long player_combat(const Player& player, const ConfigTables* configs) {
  game::rules::Call call = call_of(player, configs);
  return game::rules::totalCombat(call);
}

json shown_card_attrs(const Player& player, const ConfigTables* configs, const std::string& card_id) {
  game::rules::Call call = call_of(player, configs);
  // The id is looked up as a JSON string; a card the call cannot find yields an empty object
  // rather than zeroed attributes.
  const json* card = call.card(json(card_id));
  if (!card) return json::object();
  const game::AttrTable attrs = game::rules::cardAttrs(call, *card, {});
  json shown = json::object();
  for (const char* name : {"hp", "atk", "pdef", "mdef", "speed"}) {
    // Floored before the conversion, so a fractional attribute is shown rounded down: 1234.9
    // becomes 1234.
    shown[name] = engine::loose::wholeNumber(std::floor(attrs.get(name)));
  }
  return shown;
}

// To be called after a method's changes to cards, equipment or team, since the total is recomputed
// from the records as they stand. A player without a user_status object is left untouched.
void refresh_combat(Player& player, Reply& reply, const ConfigTables* configs) {
  auto status = player.data.find("user_status");
  if (status == player.data.end() || !status->is_object()) return;
  const long long combat = player_combat(player, configs);
  (*status)["combat"] = combat;
  // Only a reply that already carries user_status is updated; one without it does not gain a
  // partial status holding combat alone.
  if (reply.user_status.is_object()) reply.user_status["combat"] = combat;
}

}  // namespace realm
