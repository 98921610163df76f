#include "realm/rules/combat.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "realm/record/numbers.h"
#include "realm/types.h"

namespace realm {
namespace {

using nlohmann::json;
using record_numbers::number;

const json* member(const json& holder, const std::string& key) {
  if (!holder.is_object()) return nullptr;
  auto it = holder.find(key);
  return it == holder.end() ? nullptr : &*it;
}

double attr(const json& attrs, const char* name) {
  const json* v = member(attrs, name);
  return v ? number(*v) : 0;
}

// The sum of the terms, saturated at kMaxCombatTotal (a record may list any number of them).
void add(long long& total, long long term) { total = std::min(total + term, kMaxCombatTotal); }

long long floored(double value) {
  if (!(value > 0)) return 0;  // also NaN
  return static_cast<long long>(std::floor(std::min(value, kMaxCombatTerm)));
}

long long card_combat(const json& attrs) {
  const double c = attr(attrs, "crit") / 100, e = attr(attrs, "crit_extra") / 100,
               a = attr(attrs, "accuracy") / 100, d = attr(attrs, "dodge") / 100,
               h = attr(attrs, "anti_hurt") / 100, r = attr(attrs, "anti_crit") / 100;
  const double attack = attr(attrs, "atk") * 6.09 * attr(attrs, "speed") / 100 * (1 + c * (0.5 + e) + a / 2);
  const double defence = (attr(attrs, "pdef") + attr(attrs, "mdef")) * 2 * (1 + d * 0.8 + h * 0.5 + d * h + 0.3 * r);
  return floored(attack + defence + attr(attrs, "hp"));
}

long long combiner_combat(const json& attrs) {
  const double p = std::max(attr(attrs, "marp"), attr(attrs, "parp")) / 100;
  return floored(attr(attrs, "atk") * (1 + attr(attrs, "crit") / 100 * 0.5 + p * 0.6) * 0.5 * 6.09);
}

std::string id_text(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number()) return std::to_string(record_numbers::whole(v));
  return "";
}

}  // namespace

long long player_combat(const Player& player) {
  const json* state = member(player.data, "cards_open");
  if (!state) return 0;
  long long total = 0;
  const json* cards = member(*state, "cards");
  if (const json* alignment = member(*state, "alignment"); alignment && alignment->is_array() && cards) {
    for (const json& entry : *alignment) {
      const std::string id = id_text(entry);
      if (id.empty() || id == "0" || id == "-1") continue;
      if (const json* card = member(*cards, id)) {
        if (const json* attrs = member(*card, "attrs")) add(total, card_combat(*attrs));
      }
    }
  }
  const json* combiners = member(*state, "combiner");
  if (const json* in_use = member(*state, "combiner_in_use"); in_use && in_use->is_array() && combiners) {
    for (const json& entry : *in_use) {
      if (const json* record = member(*combiners, id_text(entry))) {
        if (const json* attrs = member(*record, "attrs")) add(total, combiner_combat(*attrs));
      }
    }
  }
  return total;
}

void refresh_combat(Player& player, Reply& reply) {
  auto status = player.data.find("user_status");
  if (status == player.data.end() || !status->is_object()) return;
  const long long combat = player_combat(player);
  (*status)["combat"] = combat;
  if (reply.user_status.is_object()) reply.user_status["combat"] = combat;
}

}  // namespace realm
