// The shared interface texts (`string_config`): button titles, the alert title, network and
// download messages, rule refusals and the faction names, in simplified Chinese (UTF-8). Some
// rows are format patterns that the caller fills ("%d" a whole number, "%s" a text).
//
// The table is a constant built once; the application context hands out a reference to it.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace game {

class StringConfig {
 public:
  // The one table of the program (it never changes).
  static const StringConfig& table();

  // Direct read: the text under the key, or nothing (nullptr) when the key is absent.
  const std::string* get(std::string_view key) const;
  // The text under the key, or "no text" when the key is absent (and a log line naming it).
  std::string_view getTextByKey(std::string_view key) const;

  const std::map<std::string, std::string, std::less<>>& rows() const { return rows_; }

 private:
  StringConfig();
  std::map<std::string, std::string, std::less<>> rows_;
};

}  // namespace game
