/*
 * Loads the realm's sample players and config tables from a folder of JSON files into memory. Each
 * base file is read by read_object, and the parts in its matching ".d" folder are laid over it by
 * merge_into in path order, so a later part wins. An unreadable or non-object file stops the load
 * with an exception, while a missing subfolder counts as empty.
 */
#include "realm/data.h"

#include <algorithm>
#include <fstream>
#include <vector>
#include <stdexcept>

#include <fmt/format.h>

namespace realm {
namespace {

nlohmann::json read_object(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(fmt::format("realm: cannot read {}", file.string()));
  // Malformed JSON gives a discarded value, which is no object, so one check covers both cases.
  nlohmann::json value = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!value.is_object()) {
    throw std::runtime_error(fmt::format("realm: {} is not a JSON object", file.string()));
  }
  return value;
}

// Calls fn(stem, path) for every regular file with the extension in dir (if dir exists).
template <typename Fn>
void for_each_file(const std::filesystem::path& dir, std::string_view extension, Fn&& fn) {
  if (!std::filesystem::is_directory(dir)) return;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file() && entry.path().extension() == extension) {
      fn(entry.path().stem().string(), entry.path());
    }
  }
}

}  // namespace

void merge_into(nlohmann::json& into, const nlohmann::json& part) {
  if (into.is_object() && part.is_object()) {
    // {"a":{"x":1}} merged with {"a":{"y":2}} gives {"a":{"x":1,"y":2}}. A new key starts as null
    // and takes the value; arrays are replaced whole.
    for (const auto& [key, value] : part.items()) merge_into(into[key], value);
  } else {
    into = part;
  }
}

std::map<std::string, Player, std::less<>> players_by_token(std::map<std::string, Player, std::less<>> players) {
  std::map<std::string, Player, std::less<>> out;
  for (auto& [id, player] : players) {
    const auto token = player.data.find("token");
    if (token != player.data.end() && token->is_string() && !token->get_ref<const std::string&>().empty()) {
      player.token = token->get<std::string>();
    }
    // The token now lives only in player.token; without a usable one in the data, the existing
    // player.token stays.
    player.data.erase("token");
    std::string key = player.token;
    // If two players share a token, the one with the later id replaces the earlier.
    out.insert_or_assign(std::move(key), std::move(player));
  }
  return out;
}

RealmData load_data(const std::filesystem::path& dir) {
  if (!std::filesystem::is_directory(dir)) {
    throw std::runtime_error(fmt::format("realm: no data folder {}", dir.string()));
  }
  RealmData data;
  for_each_file(dir / "players", ".json", [&](std::string token, const auto& file) {
    Player player{token, read_object(file)};
    // players/<token>.d/*.json: each area's part of the sample player, merged in name order.
    std::vector<std::filesystem::path> parts;
    for_each_file(dir / "players" / (token + ".d"), ".json",
                  [&](const std::string&, const auto& part) { parts.push_back(part); });
    // Directory iteration has no fixed order; sorting makes overlapping parts merge the same way
    // each time.
    std::sort(parts.begin(), parts.end());
    for (const auto& part : parts) merge_into(player.data, read_object(part));
    data.players.emplace(std::move(token), std::move(player));
  });
  for_each_file(dir / "config", ".config", [&](std::string name, const auto& file) {
    // config.d/<name>/*.json: each area's rows of the table, merged in name order.
    nlohmann::json table = read_object(file);
    std::vector<std::filesystem::path> parts;
    for_each_file(dir / "config.d" / name, ".json",
                  [&](const std::string&, const auto& part) { parts.push_back(part); });
    std::sort(parts.begin(), parts.end());
    for (const auto& part : parts) merge_into(table, read_object(part));
    data.configs.emplace(std::move(name), std::move(table));
  });
  return data;
}

}  // namespace realm
