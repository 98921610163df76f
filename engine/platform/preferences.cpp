/*
 * Keeps string and boolean entries in one in-memory JSON object, read from its file once, at
 * construction. Both setters go through put(), which marks the store dirty only on a real change,
 * and flush() writes the whole object back only while that mark is set. Setters never write the
 * file, so a change lasts only once flush() has succeeded.
 */
#include "engine/platform/preferences.h"

#include "engine/platform/file_utils.h"
#include "engine/platform/json.h"
#include "engine/platform/log.h"
#include "engine/platform/loose.h"
#include "engine/platform/shared_instance.h"

namespace engine {
namespace {

std::unique_ptr<UserDefault> makeShared() {
  return std::make_unique<UserDefault>(FileUtils::shared().getWritablePath() + "UserDefault.json");
}

}  // namespace

UserDefault& UserDefault::shared() { return SharedInstance<UserDefault>::get(&makeShared); }

void UserDefault::resetShared() { SharedInstance<UserDefault>::reset(&makeShared); }

UserDefault::UserDefault(std::string path) : path_(std::move(path)) {
  std::optional<std::string> text = readWholeFile(path_);
  if (!text) return;  // first run: nothing stored yet
  std::optional<nlohmann::json> value = jsonDecode(*text);
  // Only an object is taken over: put() inserts with emplace(), which throws on an array, a string
  // or a number.
  if (value && value->is_object()) {
    values_ = std::move(*value);
  } else {
    logFmt("preferences: {} is unreadable; starting empty", path_);
  }
}

std::string UserDefault::getStringForKey(std::string_view key, std::string_view fallback) const {
  const nlohmann::json* v = loose::find(values_, key);
  if (v && v->is_string()) return v->get<std::string>();
  return std::string(fallback);
}

bool UserDefault::getBoolForKey(std::string_view key, bool fallback) const {
  const nlohmann::json* v = loose::find(values_, key);
  if (v && v->is_boolean()) return v->get<bool>();
  return fallback;
}

void UserDefault::setStringForKey(std::string_view key, std::string_view value) {
  put(key, nlohmann::json(std::string(value)));
}

void UserDefault::setBoolForKey(std::string_view key, bool value) { put(key, nlohmann::json(value)); }

void UserDefault::put(std::string_view key, nlohmann::json value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    // An equal value leaves dirty_ alone, so storing the same entry again costs no file write at
    // the next flush().
    if (*it == value) return;
    *it = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  dirty_ = true;
}

bool UserDefault::flush(Durability durability) {
  if (!dirty_) return true;
  if (!writeFileAtomically(path_, jsonEncode(values_, {.indent = 1}), true, durability)) return false;
  dirty_ = false;
  return true;
}

}  // namespace engine
