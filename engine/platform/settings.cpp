/*
 * Merges settings from several sources into one JSON object and answers typed lookups on it.
 * load() settles the writable folder first, because the second settings file lies there, then
 * applies that file, the environment and the flags in this order, so that the later source wins.
 * Overrides arrive as text and applyText() converts them by the type of the value already present,
 * so both files must be merged before them. The getters convert once more on reading and give the
 * fallback when a value does not fit.
 */
#include "engine/platform/settings.h"

#include <cctype>
#include <memory>

#include "engine/platform/file_utils.h"
#include "engine/platform/json.h"
#include "engine/platform/log.h"
#include "engine/platform/loose.h"
#include "engine/platform/shared_instance.h"
#include "rc_paths.h"

extern char** environ;

namespace engine {
namespace {

constexpr std::string_view kWritableKey = "writable_dir";
constexpr std::string_view kAppFolder = "robot_cards";

// Gives an object in every case, so load() can search and iterate the result unchecked. `required`
// only decides whether a file that cannot be read is logged; content that is no object is logged
// either way.
nlohmann::json readObjectFile(const std::string& path, bool required) {
  std::optional<std::string> text = readWholeFile(path);
  if (!text) {
    if (required) logFmt("settings: cannot read {}", path);
    return nlohmann::json::object();
  }
  std::optional<nlohmann::json> value = jsonDecode(*text);
  if (!value || !value->is_object()) {
    logFmt("settings: {} is not a JSON object; ignored", path);
    return nlohmann::json::object();
  }
  return std::move(*value);
}

std::optional<bool> parseBool(std::string_view text) {
  std::string t(text);
  // The cast to unsigned char matters: std::tolower is undefined for a negative char, which a
  // non-ASCII byte can be.
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "1" || t == "true" || t == "yes" || t == "on") return true;
  if (t == "0" || t == "false" || t == "no" || t == "off") return false;
  return std::nullopt;
}

// Applies override text to `key`, typed like the value it replaces.
void applyText(nlohmann::json& values, const std::string& key, const std::string& text,
               std::string_view origin) {
  auto it = values.find(key);
  // A converted number is stored as a double, even over an integer: "800" over 1024 becomes 800.0,
  // which getString() still prints as "800".
  if (it != values.end() && it->is_number()) {
    if (auto n = loose::toNumber(std::string_view(text))) {
      *it = *n;
    } else {
      logFmt("settings: {} gives '{}' for the number setting {}; ignored", origin, text, key);
    }
    return;
  }
  if (it != values.end() && it->is_boolean()) {
    if (auto b = parseBool(text)) {
      *it = *b;
    } else {
      logFmt("settings: {} gives '{}' for the switch {}; ignored", origin, text, key);
    }
    return;
  }
  // A new key, or one holding text, takes the text as it stands. An unknown --speed=12 is stored
  // as "12", and getNumber() still reads it as 12.
  values[key] = text;
}

std::string envName(std::string_view key) {
  std::string name = "RC_";
  for (char c : key) name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return name;
}

void applyEnvironment(nlohmann::json& values, const std::map<std::string, std::string>& env) {
  // The names are collected first, so applyText() never writes into the object while it is being
  // iterated. A variable for a key not yet in `values` has no effect.
  std::vector<std::string> keys;
  keys.reserve(values.size());
  for (auto it = values.begin(); it != values.end(); ++it) keys.push_back(it.key());
  for (const std::string& key : keys) {
    std::string name = envName(key);
    auto found = env.find(name);
    if (found != env.end()) applyText(values, key, found->second, name);
  }
}

void applyFlags(nlohmann::json& values, const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) continue;
    std::size_t eq = arg.find('=');
    // For "--window_width=800" the '=' is at index 14, so 12 characters from index 2 give the key.
    // "--=x" gives an empty key and is skipped below.
    std::string key = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    if (key.empty()) continue;
    std::string value = eq == std::string::npos ? "true" : arg.substr(eq + 1);
    applyText(values, key, value, "--" + key);
  }
}

// An empty variable counts as unset. With neither one usable, the result is relative to the
// working directory: "./.local/share/robot_cards".
std::string defaultWritableDir(const std::map<std::string, std::string>& env) {
  auto xdg = env.find("XDG_DATA_HOME");
  if (xdg != env.end() && !xdg->second.empty()) return xdg->second + "/" + std::string(kAppFolder);
  auto home = env.find("HOME");
  std::string base = home != env.end() && !home->second.empty() ? home->second : ".";
  return base + "/.local/share/" + std::string(kAppFolder);
}

std::map<std::string, std::string> processEnvironment() {
  std::map<std::string, std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view name = entry.substr(0, eq);
    if (name.substr(0, 3) == "RC_" || name == "XDG_DATA_HOME" || name == "HOME") {
      env.emplace(std::string(name), std::string(entry.substr(eq + 1)));
    }
  }
  return env;
}

SettingsSources processSources() {
  SettingsSources sources;
  sources.shippedFile = std::string(RC_RES_DIR) + "/settings.json";
  sources.environment = processEnvironment();
  return sources;
}

// The default instance: the shipped file and the process environment.
std::unique_ptr<Settings> makeShared() {
  auto settings = std::make_unique<Settings>();
  settings->load(processSources());
  return settings;
}

}  // namespace

Settings& Settings::shared() { return SharedInstance<Settings>::get(&makeShared); }

void Settings::resetShared() { SharedInstance<Settings>::reset(&makeShared); }

void Settings::load(const SettingsSources& sources) {
  nlohmann::json values = readObjectFile(sources.shippedFile, true);

  // The writable folder first, from every layer but its own file.
  std::string writable;
  if (auto it = values.find(kWritableKey); it != values.end() && it->is_string()) {
    writable = it->get<std::string>();
  }
  if (auto env = sources.environment.find(envName(kWritableKey)); env != sources.environment.end()) {
    writable = env->second;
  }
  const std::string flag = "--" + std::string(kWritableKey) + "=";
  for (const std::string& arg : sources.arguments) {
    // No break here: the last of several such flags wins, as it does in applyFlags().
    if (arg.compare(0, flag.size(), flag) == 0) writable = arg.substr(flag.size());
  }
  if (writable.empty()) writable = defaultWritableDir(sources.environment);

  nlohmann::json local = readObjectFile(writable + "/settings.json", false);
  for (auto it = local.begin(); it != local.end(); ++it) {
    if (it.key() == kWritableKey) {
      logFmt("settings: {} in the writable folder's file is ignored", kWritableKey);
      continue;
    }
    values[it.key()] = it.value();
  }
  applyEnvironment(values, sources.environment);
  applyFlags(values, sources.arguments);
  // The passes above may have left other text under this key: a bare --writable_dir stores "true",
  // and an empty override stores "". Writing the folder back keeps the setting equal to the folder
  // whose file was read.
  values[std::string(kWritableKey)] = writable;
  values_ = std::move(values);
}

void Settings::loadFromProcess(int argc, const char* const* argv) {
  SettingsSources sources = processSources();
  for (int i = 1; i < argc; ++i) sources.arguments.emplace_back(argv[i]);
  load(sources);
}

std::string Settings::getString(std::string_view key, std::string_view fallback) const {
  const nlohmann::json* v = loose::find(values_, key);
  if (!v || v->is_null() || v->is_structured()) return std::string(fallback);
  if (v->is_string()) return v->get<std::string>();
  return loose::idText(*v).value_or(std::string(fallback));
}

double Settings::getNumber(std::string_view key, double fallback) const {
  const nlohmann::json* v = loose::find(values_, key);
  if (!v) return fallback;
  // Booleans are handled here because loose::toNumber() gives nothing for them.
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  return loose::toNumber(*v).value_or(fallback);
}

bool Settings::getBool(std::string_view key, bool fallback) const {
  const nlohmann::json* v = loose::find(values_, key);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  // A number is true unless zero, but text must be one of parseBool()'s words: 2 is true, while
  // "2" gives the fallback.
  if (v->is_number()) return v->get<double>() != 0;
  if (v->is_string()) return parseBool(v->get_ref<const std::string&>()).value_or(fallback);
  return fallback;
}

bool Settings::has(std::string_view key) const { return loose::find(values_, key) != nullptr; }

void Settings::set(std::string_view key, nlohmann::json value) {
  values_[std::string(key)] = std::move(value);
}

}  // namespace engine
