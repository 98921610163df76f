// The older combat helpers of `game_util`, beside the live combat value of GameDataUtil
// (getTotalCombat, which the town and the formation show): a player value built on the stat
// preview, chain multipliers, commander sums, and the profile's placeholder. None of them feeds
// the shown combat value.
#pragma once
#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace game {

class AppContext;
class Id;
using json = nlohmann::json;

class GameUtilCombat {
 public:
  explicit GameUtilCombat(AppContext& ctx) : ctx_(ctx) {}

  // What the player profile shows as the combat value: always 0.
  static double getCombatValue() { return 0; }
  // The sum of the older card values over the alignment, times 0.1, not rounded.
  double calculatePlayerCombat() const;
  // (floor(atk) x 4 + floor(pdef) + floor(mdef) + floor(hp)) x 5 of the card's preview
  // attributes (in-team when it stands in the alignment); 0 for a card that is not owned.
  std::int64_t getOneCardCombatValue(const Id& cardId) const;
  // Its formula needs a defending record the game never supplies: always 0.
  static std::int64_t getOneCombinerCombatValue(const Id&) { return 0; }
  // Six multipliers: each complete chain of the row adds value x 0.001 of its [index, value]
  // effect pairs to multiplier index + 1 (indices 0..5).
  std::array<double, 6> getCombatBonusMultiplierByCfg(const json* row, const Id& cardId) const;
  // Five sums by attribute index 1..5 of the commander attributes' levels.
  std::array<double, 5> getCommanderCombatValue() const;

 private:
  AppContext& ctx_;
};

}  // namespace game
