// The combat value: of a card from its final attributes, of a combiner from its server
// attributes, and of the whole line-up.
#include <cmath>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_data_util_call.h"

namespace game {


using rules::num;

std::int64_t GameDataUtil::cardCombatValue(const AttrTable& a, double multiplier) {
  const double c = a.get("crit") / 100, e = a.get("crit_extra") / 100, acc = a.get("accuracy") / 100,
               d = a.get("dodge") / 100, h = a.get("anti_hurt") / 100, r = a.get("anti_crit") / 100;
  // Evaluated left to right in doubles; the shown figure depends on that order.
  const double attack = a.get("atk") * 6.09 * a.get("speed") / 100 * (1 + c * (0.5 + e) + acc / 2);
  const double defence = (a.get("pdef") + a.get("mdef")) * 2 * (1 + d * 0.8 + h * 0.5 + d * h + 0.3 * r);
  const double value = attack + defence + a.get("hp");
  return engine::loose::wholeNumber(std::floor(value * multiplier));
}

std::int64_t GameDataUtil::combinerCombatValue(const json& attrs, double multiplier) {
  auto get = [&](std::string_view key) { return rules::numField(&attrs, key); };
  const double p = std::max(get("marp"), get("parp")) / 100;
  const double value = get("atk") * (1 + get("crit") / 100 * 0.5 + p * 0.6) * 0.5 * 6.09;
  return engine::loose::wholeNumber(std::floor(value * multiplier));
}

std::int64_t GameDataUtil::combinerCombat(const Id& id, double multiplier) const {
  if (!ctx_.game_data) return 0;
  // A combiner that is not owned counts 0.
  std::optional<json> attrs = ctx_.game_data->getCombinerServerNatureData(id);
  return attrs ? combinerCombatValue(*attrs, multiplier) : 0;
}

std::int64_t GameDataUtil::getCardCombatById(const Id& id, int kind, double multiplier) const {
  if (kind == 1) {
    Call call(ctx_);
    const json* card = id ? call.card(json(id.str())) : nullptr;
    if (!card) return 0;
    return cardCombatValue(cardAttrs(call, *card, {}), multiplier);
  }
  if (kind == 2) return combinerCombat(id, multiplier);
  return 0;
}

std::int64_t GameDataUtil::getTotalCombat() const {
  Call call(ctx_);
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
  if (call.data) {
    if (JsonPtr inUse = call.data->getCombinersInUseData(); inUse && inUse->is_array()) {
      for (const json& id : *inUse) total = engine::loose::saturatingAdd(total, combinerCombat(Id(id), 1));
    }
  }
  return total;
}

}  // namespace game
