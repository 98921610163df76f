/*
 * Finds a table by name and returns a reference to it; both kinds of miss share one static empty
 * object.
 */
#include "realm/record/config_tables.h"

#include "realm/types.h"

namespace realm {

const nlohmann::json& config_table(const Request& request, std::string_view name) {
  static const nlohmann::json none = nlohmann::json::object();
  if (!request.configs) return none;
  auto it = request.configs->find(name);
  return it == request.configs->end() ? none : it->second;
}

}  // namespace realm
