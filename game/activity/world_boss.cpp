/*
 * Turns the server's world boss reply into a plain state and derives the result pop's texts from
 * it. firstBossId gives the key that bossState looks up, and stateOf fills in defaults so that
 * hurtShare and resultLines need not look at json again. The revive price and the refresh interval
 * stand apart from that path.
 */
#include "game/activity/world_boss.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/platform/loose.h"

namespace game::activity {

namespace loose = engine::loose;

namespace {

double number(const json& v, double fallback) {
  if (v.is_null()) return fallback;
  return loose::toNumber(v).value_or(fallback);
}

// Ranking values may arrive as text or as numbers; anything else becomes blank.
std::string text(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (std::optional<double> n = loose::toNumber(v)) return loose::numberText(*n);
  return "";
}

}  // namespace

std::string firstBossId(const json& reply) {
  const json& bosses = loose::field(reply, "boss_info");
  if (!bosses.is_object() || bosses.empty()) return "";
  // Object keys are ordered as text, so "10" is chosen before "9".
  return bosses.begin().key();
}

const json& bossEntry(const json& reply, const std::string& bossId) {
  return loose::field(loose::field(reply, "boss_info"), bossId);
}

WorldBossState bossState(const json& reply, const std::string& bossId) {
  if (bossId.empty()) return {};
  return stateOf(bossEntry(reply, bossId));
}

WorldBossState stateOf(const json& boss) {
  WorldBossState s;
  if (!boss.is_object()) return s;
  s.hp = number(loose::field(boss, "hp"), 0);
  // The default of 1 keeps the divisor in hurtShare above zero when the field is missing.
  s.max_hp = number(loose::field(boss, "max_hp"), 1);
  s.expire = number(loose::field(boss, "expire"), 0);
  s.self_hurt = number(loose::field(boss, "self_hurt"), 0);
  s.self_rank = number(loose::field(boss, "self_rank"), 0);
  const json& killer = loose::field(boss, "killer");
  // A kill is read from a non-empty killer list alone; hp plays no part.
  s.killed = killer.is_array() && !killer.empty();
  const json& ranks = loose::field(boss, "user_rank");
  if (ranks.is_array()) {
    s.ranking.reserve(ranks.size());
    for (const json& r : ranks) s.ranking.push_back({text(loose::field(r, "name")), text(loose::field(r, "hurt"))});
  }
  return s;
}

double reviveSeconds(const json& reply) { return number(loose::field(reply, "cd_expire"), 1); }

int hurtShare(const WorldBossState& state) {
  // A reply can still send a max_hp of 0, so this comes before the division; any damage then
  // counts as the whole.
  if (state.max_hp <= 0) return state.self_hurt > 0 ? 100 : 0;
  // Rounded down, so 999 of 1000 shows 99 and 100 needs the full health.
  const double share = std::floor(state.self_hurt / state.max_hp * 100);
  // Must come before the clamp, which would let a NaN through.
  if (!std::isfinite(share)) return 0;
  return loose::wholeInt(std::clamp(share, 0.0, 100.0));
}

std::string resultTitle() { return fmt::format("世界BOSS  {}  败退", kBossName); }

std::vector<std::string> resultLines(const WorldBossState& state) {
  // A rank of 0 or less means unranked and is shown as 10000.
  const double rank = state.self_rank > 0 ? state.self_rank : 10000;
  return {state.killed ? "击杀BOSS" : "未击杀",
          fmt::format("{}({}%)", loose::wholeNumber(state.self_hurt), hurtShare(state)),
          fmt::format("第{}名", loose::wholeNumber(rank))};
}

double revivePrice(const json& payTable) {
  const json& coin = loose::field(loose::field(payTable, "7"), "coin");
  if (!coin.is_array() || coin.empty()) return kDefaultRevivePrice;
  return loose::toNumber(coin.front()).value_or(kDefaultRevivePrice);
}

int refreshInterval(std::mt19937& rng) {
  // Both bounds are included, giving 8 + 1 = 9 up to 8 + 5 = 13; each draw advances the caller's
  // generator.
  std::uniform_int_distribution<int> extra(1, 5);
  return 8 + extra(rng);
}

}  // namespace game::activity
