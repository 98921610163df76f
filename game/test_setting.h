// Developer test settings (`test_setting`), read by the screen framework.
#pragma once
#include <map>
#include <string>

namespace game {

struct TestSetting {
  // When on, every control sends "auto_login" to the target "auto_login" at the end of its
  // creation. Off in normal builds.
  bool AUTO_LOGIN = false;
  // View name -> a message that screen receives once (without data) while AUTO_LOGIN is on;
  // the entry is removed when it is delivered.
  std::map<std::string, std::string, std::less<>> DIRECTION;
};

}  // namespace game
