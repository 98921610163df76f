// Kills: the real game binary runs headless on a first login against the local realm and is
// killed with SIGKILL at moments spread over the config download (drawn from a fixed seed, so
// a failure repeats), among them the preference write after the version map. After every kill
// the writable folder must hold only whole files: every file a later run reads parses, a
// leftover temporary file is one no run reads, and every recorded version names a table whose
// file is complete. Then a run left alone completes the download.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/file_utils.h"
#include "engine/platform/json.h"
#include "realm/realm.h"
#include "tests/support/helpers.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The game binary headless over `writable`, against the realm, its output into `logFile`.
class GameProcess {
 public:
  GameProcess(const realm::Realm& realm, const std::string& writable, const std::string& logFile) {
    std::vector<std::string> args = {
        RC_GAME_BIN,
        "--headless",
        "--seconds=600",
        "--writable_dir=" + writable,
        "--master_url=" + realm.url(realm::Server::master),
        "--logic_url=" + realm.url(realm::Server::game),
        "--world_war_url=" + realm.url(realm::Server::nation),
        "--nation_war_dev_url=" + realm.url(realm::Server::nation),
    };
    pid_ = ::fork();
    if (pid_ == 0) {
      int fd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
      }
      ::setenv("SDL_VIDEODRIVER", "dummy", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~GameProcess() { kill(); }
  bool started() const { return pid_ > 0; }
  bool running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    return true;
  }
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

size_t countOf(const realm::Realm& realm, const std::string& method) {
  size_t n = 0;
  for (const realm::Request& r : realm.requests()) n += r.method == method;
  return n;
}

// Waits (in real time: the game runs in its own process) until `done` holds.
bool waitUntil(const std::function<bool()>& done, GameProcess& game, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    if (!game.running()) return done();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

std::optional<json> readJson(const fs::path& p) {
  std::optional<std::string> text = engine::readWholeFile(p.string());
  if (!text) return std::nullopt;
  return engine::jsonDecode(*text);
}

// What must hold of the writable folder after any kill.
void expectWholeFiles(const fs::path& writable, const realm::ConfigTables& tables) {
  for (const auto& entry : fs::recursive_directory_iterator(writable)) {
    if (!entry.is_regular_file()) continue;
    const fs::path& p = entry.path();
    if (p.extension() == ".tmp") {
      // Left by a kill between write and rename: never a name any run reads.
      const fs::path target = p.parent_path() / p.stem();
      EXPECT_TRUE(target.extension() == ".config" || target.filename() == "UserDefault.json")
          << "an unexpected temporary file " << p;
      continue;
    }
    if (p.extension() == ".config" || p.extension() == ".json") {
      EXPECT_TRUE(readJson(p)) << p << " is not whole";
    }
  }
  // Every recorded version names a complete table, in the version file and in the preferences.
  const fs::path config = writable / "config";
  if (std::optional<json> versions = readJson(config / "game_config_version.config")) {
    for (auto it = versions->begin(); it != versions->end(); ++it) {
      std::optional<json> table = readJson(config / (it.key() + ".config"));
      EXPECT_TRUE(table) << "version of " << it.key() << " recorded without its table";
    }
  }
  if (std::optional<json> prefs = readJson(writable / "UserDefault.json")) {
    for (const auto& [name, table] : tables) {
      if (prefs->contains(name) && !(*prefs)[name].get<std::string>().empty()) {
        EXPECT_EQ(readJson(config / (name + ".config")), table) << "preference version of " << name;
      }
    }
  }
}

TEST(KillJourney, KilledDownloadsLeaveWholeFilesAndARerunCompletes) {
  rc_test::TempDir dir;
  const fs::path writable = fs::path(dir.path()) / "writable";
  fs::create_directories(writable);
  const std::string log = dir.file("game.log");
  realm::Realm realm(RC_REALM_DATA_DIR);
  realm.start();
  const realm::ConfigTables& tables = realm.configs();
  ASSERT_GE(tables.size(), 4u);

  // Kill moments, each a run of the game: after the version map's request (its reply is
  // followed by the preference write) or after the n-th table request of the run, drawn among
  // the tables still missing (a killed run keeps what it completed); then a pause of up to
  // 30 ms. Seeded: the same moments every time.
  std::mt19937 random(15);
  std::uniform_int_distribution<int> pause(0, 30);
  auto missingTables = [&] {
    size_t missing = 0;
    for (const auto& [name, served] : tables)
      missing += readJson(writable / "config" / (name + ".config")) != served;
    return missing;
  };
  const int kRuns = 7;
  for (int run = 0; run < kRuns; ++run) {
    size_t nth = 0;  // 0: the version map
    const size_t missing = missingTables();
    if (run >= 2 && missing > 0) {
      // The last run of all stops at the last table; the others anywhere.
      nth = run == kRuns - 1 ? missing : std::uniform_int_distribution<size_t>(1, missing)(random);
    }
    const int pauseMs = pause(random);
    SCOPED_TRACE(testing::Message() << "run " << run << ": killed after "
                                    << (nth == 0 ? std::string("the version map") : "table request " + std::to_string(nth))
                                    << " + " << pauseMs << " ms");
    realm.clear_requests();
    GameProcess game(realm, writable.string() + "/", log);
    ASSERT_TRUE(game.started());
    const bool reached = waitUntil(
        [&] {
          if (countOf(realm, "cards.open") > 0) return true;  // nothing was left to download
          return nth == 0 ? countOf(realm, "loading_for_test") > 0 : countOf(realm, "all_config") >= nth;
        },
        game, std::chrono::seconds(60));
    EXPECT_TRUE(reached) << "the game never reached the moment (log " << log << ")";
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    game.kill();
    expectWholeFiles(writable, tables);
  }

  // A run left alone completes the download and goes on to the player's state.
  realm.clear_requests();
  GameProcess game(realm, writable.string() + "/", log);
  ASSERT_TRUE(waitUntil([&] { return countOf(realm, "cards.open") > 0; }, game, std::chrono::seconds(120)))
      << "the rerun did not complete the download (log " << log << ")";
  game.kill();
  expectWholeFiles(writable, tables);
  std::optional<json> versions = readJson(writable / "config/game_config_version.config");
  ASSERT_TRUE(versions);
  for (const auto& [name, served] : tables) {
    EXPECT_EQ(readJson(writable / "config" / (name + ".config")), served) << name;
    EXPECT_TRUE(versions->contains(name)) << name;
  }
}

}  // namespace
