// Developer test settings (`test_setting`), read by the screen framework and the login screen.
// All of it is off or empty in normal builds; the values come from the settings (the switch
// "test_auto_login", the test account "test_user_account" and its password
// "test_user_password", the reset switch "test_reset_user", the fight seed "test_battle_seed"), never from the code.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {
class Settings;
}

namespace game {

struct TestSetting {
  // When on, every control sends "auto_login" to the target "auto_login" at the end of its
  // creation: the login screen then logs in with the test account. Off in normal builds.
  bool AUTO_LOGIN = false;
  // The test account's name and password (sent as text); empty: no test login.
  std::string USER_ACCOUNT;
  std::string USER_PASSWORD;
  // When on, the test login first deletes the test account on the master server
  // ("clear_user") and then asks the native side to reset its platform user ("resetUser").
  // Off in normal builds.
  bool RESET_USER = false;
  // View name -> a message that screen receives once (without data) while AUTO_LOGIN is on;
  // the entry is removed when it is delivered.
  std::map<std::string, std::string, std::less<>> DIRECTION;
  // The seed of every fight's random draws ("test_battle_seed", a whole number from 0 to
  // 4294967295); absent: each fight is seeded from the clock. A test that plays a fight to a
  // known end sets it, so the fight is the same on every run.
  std::optional<std::uint32_t> BATTLE_SEED;

  // The settings' values (the defaults above where a setting is absent).
  static TestSetting fromSettings(const engine::Settings& settings);
};

}  // namespace game
