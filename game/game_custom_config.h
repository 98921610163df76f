// `game_custom_config`: the record of the platform login kit (`GAMECONFIG`). Nothing in the
// client assigns it, so every field keeps its start value; the platform report of the
// post-login download and the nation-war URL builder read it.
#pragma once
#include <string_view>

namespace game {

struct GameCustomConfig {
  std::string_view code = "";
  bool isShowCenter = false;
  bool isUseCustomLogin = true;
  std::string_view mac = "";
  std::string_view openname = "";
  std::string_view platformname = "";
  std::string_view sdkToken = "";
  std::string_view sdkuserid = "";
  std::string_view username = "";
};

inline constexpr GameCustomConfig GAMECONFIG{};

}  // namespace game
