/*
 * Draws a random name by joining one text from each of two lists. The context overload reads both
 * config tables, flattens them with texts and hands the lists to the other overload, which picks
 * from each. All picks advance the same generator, which randomNames keeps in the context, so
 * successive draws continue one sequence.
 */
#include "game/account/random_name.h"

#include <algorithm>
#include <chrono>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_config.h"

namespace game {

RandomNames::RandomNames(std::optional<std::uint32_t> seed)
    : rng_(seed ? *seed
                : static_cast<std::uint32_t>(
                      std::chrono::steady_clock::now().time_since_epoch().count())) {}

std::vector<std::string> RandomNames::texts(const nlohmann::json* table) {
  std::vector<std::string> out;
  if (!table) return out;
  // A member is a text (or number), or a row whose `name` is the text.
  auto textOf = [](const nlohmann::json& v) {
    const nlohmann::json& value = v.is_object() ? engine::loose::field(v, "name") : v;
    return engine::loose::idText(value).value_or("");
  };
  if (table->is_array()) {
    // A member without readable text stays in the list as "" and can be drawn like any other.
    for (const auto& v : *table) out.push_back(textOf(v));
    return out;
  }
  if (!table->is_object()) return out;
  // Numeric keys in numeric order first, then any other key in key order.
  std::vector<std::pair<std::optional<double>, std::string>> keys;
  for (auto it = table->begin(); it != table->end(); ++it) {
    keys.emplace_back(engine::loose::toNumber(json(it.key())), it.key());
  }
  // Keys "10", "2", "b", "a" come out as 2, 10, a, b. The object already iterates in key order,
  // and the stable sort keeps that order among text keys and equal numbers.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
    if (a.first && b.first) return *a.first < *b.first;
    return a.first.has_value() && !b.first.has_value();
  });
  for (const auto& [number, key] : keys) out.push_back(textOf(table->at(key)));
  return out;
}

std::string RandomNames::pick(const std::vector<std::string>& list) {
  // Must come first, since size() - 1 would wrap around for an empty list.
  if (list.empty()) return "";
  std::uniform_int_distribution<std::size_t> at(0, list.size() - 1);
  return list[at(rng_)];
}

std::string RandomNames::draw(const std::vector<std::string>& first,
                              const std::vector<std::string>& last) {
  // A separate statement fixes which list is drawn first; within one expression the order of the
  // two calls would be unspecified, and a given seed could yield different names.
  std::string name = pick(first);
  return name + pick(last);
}

std::string RandomNames::draw(AppContext& ctx) {
  TablePtr first = ctx.config.getConfigTable(game_config_field::random_first_name);
  TablePtr last = ctx.config.getConfigTable(game_config_field::random_last_name);
  return draw(texts(first.get()), texts(last.get()));
}

RandomNames& randomNames(AppContext& ctx) {
  if (!ctx.random_names) ctx.random_names = std::make_shared<RandomNames>();
  return *ctx.random_names;
}

}  // namespace game
