// Every input that once found a fault in a fuzz target (tests/fuzz/regressions/<target>/), and
// the targets' own seeds, replayed through the fuzz targets themselves: the same code paths
// and the same checks, in the ordinary (and the sanitizer) test trees.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "rc_paths.h"

extern "C" {
// These have the signature of libFuzzer's entry point, but a name each, so that all of them can be
// linked into one test program. A new target needs a declaration here and a row in kTargets.
int rc_replay_activity_replies_fuzz(const uint8_t*, size_t);
int rc_replay_anim_fuzz(const uint8_t*, size_t);
int rc_replay_arena_fuzz(const uint8_t*, size_t);
int rc_replay_world_war_map_fuzz(const uint8_t*, size_t);
int rc_replay_atlas_fuzz(const uint8_t*, size_t);
int rc_replay_battle_fuzz(const uint8_t*, size_t);
int rc_replay_campaign_fuzz(const uint8_t*, size_t);
int rc_replay_chat_frames_fuzz(const uint8_t*, size_t);
int rc_replay_config_fuzz(const uint8_t*, size_t);
int rc_replay_layout_fuzz(const uint8_t*, size_t);
int rc_replay_loose_fuzz(const uint8_t*, size_t);
int rc_replay_mission_lists_fuzz(const uint8_t*, size_t);
int rc_replay_reply_fuzz(const uint8_t*, size_t);
int rc_replay_rich_text_fuzz(const uint8_t*, size_t);
int rc_replay_settings_fuzz(const uint8_t*, size_t);
int rc_replay_skill_script_fuzz(const uint8_t*, size_t);
int rc_replay_tmx_map_fuzz(const uint8_t*, size_t);
int rc_replay_welfare_replies_fuzz(const uint8_t*, size_t);
int rc_replay_old_summons_fuzz(const uint8_t*, size_t);
int rc_replay_friends_replies_fuzz(const uint8_t*, size_t);
int rc_replay_battle_screen_fuzz(const uint8_t*, size_t);
int rc_replay_bmfont_fuzz(const uint8_t*, size_t);
int rc_replay_chat_client_fuzz(const uint8_t*, size_t);
int rc_replay_config_download_fuzz(const uint8_t*, size_t);
int rc_replay_particle_fuzz(const uint8_t*, size_t);
int rc_replay_screens_fuzz(const uint8_t*, size_t);
int rc_replay_worldwar_screen_fuzz(const uint8_t*, size_t);
int rc_replay_realm_fuzz(const uint8_t*, size_t);
int rc_replay_realm_http_framing_fuzz(const uint8_t*, size_t);
int rc_replay_realm_http_checks_fuzz(const uint8_t*, size_t);
}

namespace {

namespace fs = std::filesystem;
using Target = int (*)(const uint8_t*, size_t);

struct Entry {
  // Serves three purposes: the stem of the target's source file, the name of its input folders,
  // and the last part of the test's name. It must therefore be unique and hold only letters,
  // digits and underscores, as gtest demands of parameter names.
  const char* name;
  Target run;
};

// The row "anim", for example, stands for fuzz/anim_fuzz.cpp and replays the files in
// tests/fuzz/regressions/anim and fuzz/corpus/anim.
const Entry kTargets[] = {
    {"activity_replies", rc_replay_activity_replies_fuzz},
    {"anim", rc_replay_anim_fuzz},         {"atlas", rc_replay_atlas_fuzz},
    {"battle", rc_replay_battle_fuzz},
    {"campaign", rc_replay_campaign_fuzz},
    {"config", rc_replay_config_fuzz},     {"layout", rc_replay_layout_fuzz},
    {"loose", rc_replay_loose_fuzz},       {"reply", rc_replay_reply_fuzz},
    {"rich_text", rc_replay_rich_text_fuzz}, {"settings", rc_replay_settings_fuzz},
    {"skill_script", rc_replay_skill_script_fuzz},
    {"tmx_map", rc_replay_tmx_map_fuzz},    {"mission_lists", rc_replay_mission_lists_fuzz},
    {"arena", rc_replay_arena_fuzz},
    {"world_war_map", rc_replay_world_war_map_fuzz},
    {"chat_frames", rc_replay_chat_frames_fuzz},
    {"welfare_replies", rc_replay_welfare_replies_fuzz},
    {"old_summons", rc_replay_old_summons_fuzz},
    {"friends_replies", rc_replay_friends_replies_fuzz},
    {"battle_screen", rc_replay_battle_screen_fuzz},
    {"bmfont", rc_replay_bmfont_fuzz},
    {"chat_client", rc_replay_chat_client_fuzz},
    {"config_download", rc_replay_config_download_fuzz},
    {"particle", rc_replay_particle_fuzz},
    {"screens", rc_replay_screens_fuzz},
    {"worldwar_screen", rc_replay_worldwar_screen_fuzz},
    {"realm", rc_replay_realm_fuzz},
    {"realm_http_framing", rc_replay_realm_http_framing_fuzz},
    {"realm_http_checks", rc_replay_realm_http_checks_fuzz},
};

std::string readAll(const fs::path& p) {
  // Binary mode and stream buffer iterators keep each byte as it is: no line ending is translated
  // and no whitespace skipped, so the target sees the exact input.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fuzz target added to fuzz/ is replayed here too: its entry must be in the table.
TEST(FuzzReplay, EveryTargetHasAnEntry) {
  std::set<std::string> listed;
  for (const Entry& e : kTargets) listed.insert(e.name);
  // Throws if the folder can't be opened, so a wrong RC_SOURCE_DIR fails the test instead of
  // passing with nothing compared.
  for (const auto& f : fs::directory_iterator(fs::path(RC_SOURCE_DIR) / "fuzz")) {
    const std::string file = f.path().filename().string();
    const std::string suffix = "_fuzz.cpp";
    // The size check also leaves out a file called just "_fuzz.cpp", so the name cut out below is
    // not empty.
    if (file.size() <= suffix.size() || !file.ends_with(suffix)) continue;
    // "anim_fuzz.cpp" has 13 characters and the suffix 9, which leaves "anim".
    const std::string name = file.substr(0, file.size() - suffix.size());
    // EXPECT rather than ASSERT, so one run lists all the targets that lack a row.
    EXPECT_TRUE(listed.count(name)) << "fuzz target " << name << " is not replayed";
  }
}

// The plain test above shares this name without a clash: the parameterised runs are registered
// under the prefix "Targets/".
class FuzzReplay : public ::testing::TestWithParam<Entry> {};

// Runs each kept input and seed through its target: a crash, a hang, a sanitizer report or a
// broken invariant of the target fails the run.
TEST_P(FuzzReplay, KeptInputsRunClean) {
  const Entry& e = GetParam();
  for (const fs::path dir : {fs::path(RC_SOURCE_DIR) / "tests/fuzz/regressions" / e.name,
                             fs::path(RC_SOURCE_DIR) / "fuzz/corpus" / e.name}) {
    // Either folder may be absent, for instance while a target has no regressions yet; that is not
    // a failure.
    if (!fs::is_directory(dir)) continue;
    for (const auto& f : fs::directory_iterator(dir)) {
      // Adds the input's path to a failed check's message, since one test runs many files.
      SCOPED_TRACE(f.path().string());
      const std::string bytes = readAll(f.path());
      // The string owns the bytes for the whole call, and the length is passed separately because
      // inputs may contain zero bytes. An empty file is run too, with size 0. A target returns 0
      // when it has accepted the input as run.
      EXPECT_EQ(e.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
  }
}

// Gives names such as Targets/FuzzReplay.KeptInputsRunClean/anim, so a single target can be picked
// with a gtest filter.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
