#include "game/test_setting.h"

#include "engine/platform/settings.h"

namespace game {

TestSetting TestSetting::fromSettings(const engine::Settings& settings) {
  TestSetting out;
  out.AUTO_LOGIN = settings.getBool("test_auto_login", false);
  out.USER_ACCOUNT = settings.getString("test_user_account");
  out.USER_PASSWORD = settings.getString("test_user_password");
  out.RESET_USER = settings.getBool("test_reset_user", false);
  return out;
}

}  // namespace game
