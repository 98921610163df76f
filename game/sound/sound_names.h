// The sound files the game plays by name: the background tracks (path without ".mp3") and the
// named effects (path without ".wav"), each under its key. The sound service builds its tables
// from these lists, and the placeholder generator (tools/art/sound_gen.cpp) makes one file for
// every entry, so every sound the game names is there until the real sounds replace them.
#pragma once
#include <string_view>

namespace game::sound {

struct SoundName {
  std::string_view key;
  std::string_view path;
};

inline constexpr SoundName kMusic[] = {
    {"background_home", "sound/music/main_scene"},
    {"background_regist", "sound/music/login_scene"},
    {"background_select", "sound/music/pve_scene"},
    {"background_battle1", "sound/music/battle_1"},
    {"background_battle2", "sound/music/battle_2"},
    {"background_battle3", "sound/music/battle_3"},
};

inline constexpr SoundName kEffects[] = {
    {"click_common", "sound/effect/button_onclick"},
    {"close_effect", "sound/effect/close"},
    {"Click_Transform", "sound/effect/Click_Transform"},
    {"Music_Basement", "sound/effect/Music_Basement"},
    {"SE_Button_Appear", "sound/effect/SE_Button_Appear"},
    {"battle_win", "sound/effect/Battle_Win"},
    {"battle_fail", "sound/effect/Battle_Fail"},
    {"character_wheel", "sound/effect/character_wheel"},
    {"chip_fuse", "sound/effect/Function_Unlock"},
    {"gacha_effect", "sound/effect/Gacha"},
    {"openhadrune", "sound/effect/openhadrune"},
    {"openkruskad", "sound/effect/openkruskad"},
    {"ronghe_mix1", "sound/effect/mix1"},
    {"ronghe_mix2", "sound/effect/mix2"},
};

}  // namespace game::sound
