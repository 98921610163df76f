// `record/config_tables`: the config tables a request is answered over (request.configs, the
// tables the master server serves), looked up by name for every handler and rule.
#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

namespace realm {

struct Request;

// The config table of that name; an empty object when the request carries no tables or the
// realm has none of that name, so a lookup of a row in it finds nothing.
const nlohmann::json& config_table(const Request& request, std::string_view name);

}  // namespace realm
