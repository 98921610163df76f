/*
 * Looks up a screen's parameters and runs its named callbacks, tolerating absent names.
 */
#include "game/like_oo/screen_params.h"

#include <fmt/format.h>

#include "game/shared/trackback.h"

namespace game {

const nlohmann::json& ScreenParams::get(std::string_view key) const {
  // Static, so the returned reference stays valid when there is no entry to refer to.
  static const nlohmann::json nothing;
  if (!data.is_object()) return nothing;
  auto it = data.find(key);
  return it == data.end() ? nothing : *it;
}

bool ScreenParams::call(std::string_view name, const nlohmann::json& arg) const {
  auto it = callbacks.find(name);
  if (it == callbacks.end() || !it->second) return false;
  runGuarded(fmt::format("screen callback {}", name), it->second, arg);
  return true;
}

}  // namespace game
