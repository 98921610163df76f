// Random player names for the naming pop and the character screens: one text drawn uniformly
// from the config table `random_first_name` followed by one from `random_last_name`.
//
// The tables are read by position: an array in its order, an object by its keys as numbers
// (text keys after the numeric ones, in key order); every member is taken as text, a row object
// by its `name`. An empty or missing table contributes "".
//
// One generator serves the whole run and is seeded once when it is made (from the clock, or a
// seed given by a test), so two names drawn within one second differ like any two draws; a
// generator seeded again before every draw from the time in seconds would give one name for the
// whole second.
#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class AppContext;

class RandomNames {
 public:
  explicit RandomNames(std::optional<std::uint32_t> seed = std::nullopt);

  // The members of a name table as texts, by position.
  static std::vector<std::string> texts(const nlohmann::json* table);
  // A first name and a last name from the context's tables.
  std::string draw(AppContext& ctx);
  // The same over given lists.
  std::string draw(const std::vector<std::string>& first, const std::vector<std::string>& last);

 private:
  std::string pick(const std::vector<std::string>& list);
  std::mt19937 rng_;
};

// The run's generator (made on first use).
RandomNames& randomNames(AppContext& ctx);

}  // namespace game
