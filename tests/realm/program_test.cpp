// The realm program: flags, the addresses it prints, serving until told to stop.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/realm/realm_client.h"
#include "rc_paths.h"

extern char** environ;

namespace {

using namespace realm_test;

// The program running with its standard output on a pipe; killed if a test leaves it running.
class Program {
 public:
  explicit Program(std::vector<std::string> args) {
    args.insert(args.begin(), RC_REALM_BIN);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fdopen(fds[0], "r");
  }
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_) std::fclose(out_);
  }

  // The next line of its output without the line end; "" at the end of the output.
  std::string line() {
    char buffer[512];
    if (!out_ || !std::fgets(buffer, sizeof(buffer), out_)) return "";
    std::string text = buffer;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }

  void signal(int number) { kill(pid_, number); }

  // Waits for the exit and gives its exit status (-1 when it did not exit normally).
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
};

TEST(RealmProgram, PrintsItsServersServesThemAndStopsOnSigterm) {
  Program program({"--master-port=0", "--game-port", "0", "--nation-port=0", "--chat-port=0",
                   std::string("--data=") + RC_TEST_DIR + "/data"});
  EXPECT_EQ(program.line(), std::string("realm: data ") + RC_TEST_DIR + "/data");
  const std::regex server_line(R"(realm: (\w+) server (http://127\.0\.0\.1:\d+))");
  for (const char* name : {"master", "game", "nation"}) {
    const std::string text = program.line();
    std::smatch match;
    ASSERT_TRUE(std::regex_match(text, match, server_line)) << text;
    EXPECT_EQ(match[1], name);
    httplib::Client cli(match[2].str());
    auto result = cli.Get("/?method=ping&user_token=alpha");
    ASSERT_TRUE(result) << name;
    json reply = json::parse(result->body);
    EXPECT_EQ(reply["data"]["server"], name);
    EXPECT_EQ(reply["data"]["name"], "阿尔法");
  }
  EXPECT_TRUE(std::regex_match(program.line(), std::regex(R"(realm: chat server 127\.0\.0\.1:\d+)")));
  program.signal(SIGTERM);
  EXPECT_EQ(program.line(), "realm: stopping");
  EXPECT_EQ(program.wait(), 0);
}

TEST(RealmProgram, RefusesBadFlagsAndAMissingDataFolder) {
  struct Case {
    std::vector<std::string> args;
    int exit_status;
  };
  const Case cases[] = {
      {{"--bogus=1"}, 2},
      {{"--game-port=70000"}, 2},
      {{"--master-port=12ab"}, 2},
      {{"--nation-port"}, 2},
      {{"--stop-grace=-1"}, 2},
      {{"--master-port=0", "--game-port=0", "--nation-port=0", "--data=/nonexistent/realm"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    Program program(c.args);
    EXPECT_EQ(program.line(), "");  // it serves nothing
    EXPECT_EQ(program.wait(), c.exit_status);
  }
}

// SIGTERM stops the program while a request holds the realm: a mail granting 200,000 cards
// to a player whose bag takes them (a hand-edited data folder), some seconds of work. The stop
// waits for the request at most its grace (1 s here), then ends the program without it.
TEST(RealmProgram, StopsOnSigtermDuringALongGrant) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("realm_long_grant_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "players");
  std::filesystem::create_directory_symlink(std::filesystem::path(RC_REALM_DATA_DIR) / "config", dir / "config");
  const json player = {{"token", "granter"},
                       {"user_status", {{"uid", "90001"}, {"level", 1}, {"card_max", 100000000}}},
                       {"mail", {{"messages", {{{"id", "1"}, {"gift", {{1, 1030, 200000}}}}}}}}};
  std::ofstream(dir / "players" / "90001.json") << player.dump();

  Program program({"--master-port=0", "--game-port=0", "--nation-port=0", "--chat-port=0", "--stop-grace=1",
                   "--data=" + dir.string()});
  program.line();
  program.line();
  std::smatch match;
  const std::string game = program.line();
  ASSERT_TRUE(std::regex_match(game, match, std::regex(R"(realm: game server (http://127\.0\.0\.1:\d+))"))) << game;
  program.line();
  program.line();
  std::thread grant([url = match[1].str()] {
    httplib::Client cli(url);
    cli.set_read_timeout(120);
    cli.Get("/api/?method=notify.read&message_id=1&user_token=granter");
  });
  // The grant holds the realm once a ping waits behind it.
  httplib::Client probe(match[1].str());
  probe.set_read_timeout(0, 300000);
  for (int i = 0; i < 200 && probe.Get("/api/?method=ping&user_token=granter"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto signalled = std::chrono::steady_clock::now();
  program.signal(SIGTERM);
  EXPECT_EQ(program.line(), "realm: stopping");
  const int status = program.wait();
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
  grant.join();
  std::filesystem::remove_all(dir);
  EXPECT_EQ(status, 3) << "ended past the grace";
  EXPECT_LT(took, 4.0) << "the grace and some";
}

}  // namespace
