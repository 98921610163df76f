// The combat value: of a card from its final attributes, of a combiner from its server
// attributes, and of the whole line-up.
#include "game/rules/combat.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/loose.h"
#include "game/rules/card_attrs.h"

namespace game::rules {

std::int64_t cardCombatValue(const AttrTable& a, double multiplier) {
  const double c = a.get("crit") / 100, e = a.get("crit_extra") / 100, acc = a.get("accuracy") / 100,
               d = a.get("dodge") / 100, h = a.get("anti_hurt") / 100, r = a.get("anti_crit") / 100;
  // Evaluated left to right in doubles; the shown figure depends on that order.
  const double attack = a.get("atk") * 6.09 * a.get("speed") / 100 * (1 + c * (0.5 + e) + acc / 2);
  const double defence = (a.get("pdef") + a.get("mdef")) * 2 * (1 + d * 0.8 + h * 0.5 + d * h + 0.3 * r);
  const double value = attack + defence + a.get("hp");
  return engine::loose::wholeNumber(std::floor(value * multiplier));
}

std::int64_t combinerCombatValue(const json& attrs, double multiplier) {
  auto get = [&](std::string_view key) { return numField(&attrs, key); };
  const double p = std::max(get("marp"), get("parp")) / 100;
  const double value = get("atk") * (1 + get("crit") / 100 * 0.5 + p * 0.6) * 0.5 * 6.09;
  return engine::loose::wholeNumber(std::floor(value * multiplier));
}

std::int64_t combinerCombat(Call& call, const json& id, double multiplier) {
  // A combiner that is not owned counts 0; an owned one without attributes counts its
  // attributes as 0.
  const json* record = call.combiner(id);
  if (!record) return 0;
  const json* attrs = field(record, "attrs");
  return combinerCombatValue(attrs && attrs->is_object() ? *attrs : json::object(), multiplier);
}

std::int64_t totalCombat(Call& call) {
  std::int64_t total = 0;
  // Every card of the alignment, reserves included; the team-wide bonuses are computed once. The
  // values come from outside numbers, so the sum saturates rather than overflow.
  if (call.team && call.team->is_array()) {
    for (const json& entry : *call.team) {
      const json* card = Call::holdsCard(entry) ? call.card(entry) : nullptr;
      if (card) total = engine::loose::saturatingAdd(total, cardCombatValue(cardAttrs(call, *card, {})));
    }
  }
  // Every fielded combiner.
  if (call.combinersInUse && call.combinersInUse->is_array()) {
    for (const json& id : *call.combinersInUse) total = engine::loose::saturatingAdd(total, combinerCombat(call, id));
  }
  return total;
}

}  // namespace game::rules
