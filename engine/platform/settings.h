// The program's settings, read in one place. Layers, each overriding the one before:
//  1. shipped defaults: res/settings.json;
//  2. settings.json in the writable folder;
//  3. environment variables RC_<UPPER_KEY> (RC_WRITABLE_DIR for writable_dir), for every key
//     the two files name;
//  4. command-line flags --key=value (a bare --key means true), for any key.
// Text from the environment or a flag takes the type of the value it overrides (a number
// setting parses as a number, a boolean one as true/false/1/0/yes/no/on/off); text that does
// not fit is logged and ignored. The writable folder itself comes from layers 1, 3 and 4 (its
// own file cannot move it); when it is empty it is the per-user data folder:
// $XDG_DATA_HOME/robot_cards, else $HOME/.local/share/robot_cards.
// No other module reads the environment.
//
// Keys: writable_dir, window_width, window_height, headless, software_rect_copies (the SDL
// backends read it) and the others of res/settings.json.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct SettingsSources {
  std::string shippedFile;                       // path of the shipped defaults
  std::map<std::string, std::string> environment;  // variable name -> value
  std::vector<std::string> arguments;            // command-line words after the program name
};

class Settings {
 public:
  // The process-wide settings, loaded on first use from the shipped defaults and the process
  // environment; the program's entry replaces them with loadFromProcess(argc, argv).
  static Settings& shared();
  // Reloads the shared settings from the shipped defaults and the environment (no flags).
  static void resetShared();

  Settings() = default;  // empty: every getter answers its fallback

  // Replaces every value by the layers read from `sources`.
  void load(const SettingsSources& sources);
  // load() with res/settings.json, the process environment and argv[1..].
  void loadFromProcess(int argc, const char* const* argv);

  std::string getString(std::string_view key, std::string_view fallback = {}) const;
  double getNumber(std::string_view key, double fallback = 0) const;
  bool getBool(std::string_view key, bool fallback = false) const;
  bool has(std::string_view key) const;
  // Sets one value (tests, and code that derives a setting).
  void set(std::string_view key, nlohmann::json value);

 private:
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace engine
