// The realm's data folder:
//   players/<id>.json           one sample player each: a JSON object, the player's record, by
//                               its public id; the record's `token` is the player's secret
//                               token (the realm keys its players by it; without one, the file
//                               name serves)
//   players/<id>.d/*.json       parts of that record kept by area, merged into it in file-name
//                               order (objects member by member, other values replace)
//   config/<name>.config        one config table each: a JSON object whose keys are row ids
//   config.d/<name>/*.json      rows of that table kept by area, merged into it the same way
//                               (beside config/, so readers of the plain tables see them alone)
#pragma once
#include <filesystem>

#include "realm/types.h"

namespace realm {

struct RealmData {
  std::map<std::string, Player, std::less<>> players;  // by file name (the public id)
  ConfigTables configs;                                 // by table name
};

// Reads the folder. A missing players/ or config/ subfolder is empty; a folder that does not
// exist, an unreadable file or a file that is not one JSON object throws std::runtime_error
// naming the file.
RealmData load_data(const std::filesystem::path& dir);

// The players keyed by their tokens, as the realm holds them: a record's `token` (taken out of
// the record, so no reply that carries the record carries it), else its file name. So a sample
// player's public id, the file name, never works as its token.
std::map<std::string, Player, std::less<>> players_by_token(std::map<std::string, Player, std::less<>> players);

// Merges a part into a record as the folder's parts are: objects member by member
// (recursively), any other value replaces the earlier one.
void merge_into(nlohmann::json& into, const nlohmann::json& part);

}  // namespace realm
