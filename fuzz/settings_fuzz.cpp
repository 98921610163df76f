// The settings reader (shipped file, environment and flags) and the preference store's reader.
// The input's first line is the text of an environment variable and of a command-line flag,
// the rest the file's text.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rc_fuzz::quiet();
  const std::string_view input = rc_fuzz::text(data, size);
  const size_t eol = input.find('\n');
  const std::string word(input.substr(0, eol));
  const std::string_view file = eol == std::string_view::npos ? std::string_view() : input.substr(eol + 1);
  const std::string path = rc_fuzz::writeScratch("settings.json", file);

  engine::SettingsSources sources;
  sources.shippedFile = path;
  sources.environment = {{"RC_WINDOW_WIDTH", word}, {"RC_HEADLESS", word}, {"RC_WRITABLE_DIR", ""}};
  sources.arguments = {"--window_height=" + word, "--" + word};
  engine::Settings settings;
  settings.load(sources);
  for (std::string_view key : {"window_width", "window_height", "headless", "writable_dir"}) {
    (void)settings.getString(key);
    (void)settings.getNumber(key);
    (void)settings.getBool(key);
  }

  engine::UserDefault prefs(path);
  (void)prefs.getStringForKey(word);
  (void)prefs.getBoolForKey(word);
  return 0;
}
