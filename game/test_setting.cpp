/*
 * Reads the developer test switches from the settings store into a plain struct.
 */
#include "game/test_setting.h"

#include "engine/platform/loose.h"
#include "engine/platform/settings.h"

namespace game {

TestSetting TestSetting::fromSettings(const engine::Settings& settings) {
  TestSetting out;
  out.AUTO_LOGIN = settings.getBool("test_auto_login", false);
  out.USER_ACCOUNT = settings.getString("test_user_account");
  out.USER_PASSWORD = settings.getString("test_user_password");
  out.RESET_USER = settings.getBool("test_reset_user", false);
  if (settings.has("test_battle_seed")) {
    const std::int64_t seed = engine::loose::wholeNumber(settings.getNumber("test_battle_seed", -1), -1);
    // A negative result means no usable seed, while 0 counts as one; 4294967296 is dropped because
    // the cast would wrap it to 0.
    if (seed >= 0 && seed <= 0xffffffffLL) out.BATTLE_SEED = static_cast<std::uint32_t>(seed);
  }
  return out;
}

}  // namespace game
