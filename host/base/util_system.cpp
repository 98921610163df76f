#include "host/base/util_system.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/platform/file_utils.h"
#include "engine/platform/json.h"
#include "engine/platform/settings.h"

namespace host::util_system {

namespace {

std::string trimmed(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  std::size_t b = 0;
  while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  return s.substr(b);
}

std::string settingOr(const engine::Settings& settings, std::string_view key,
                      std::string fallback) {
  std::string v = settings.getString(key);
  return v.empty() ? std::move(fallback) : v;
}

}  // namespace

std::string getPlatformChannel() {
  const engine::Settings& settings = engine::Settings::shared();
  struct utsname u {};
  const bool haveUname = ::uname(&u) == 0;
  std::string sysname = haveUname ? u.sysname : "unknown";
  std::string osName = sysname;
  for (char& c : osName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string mark;
  if (settings.getString("device_mark").empty())
    mark = trimmed(engine::readWholeFile("/etc/machine-id").value_or(std::string()));

  nlohmann::json record = {
      {"appver", settingOr(settings, "app_version", "1.0")},
      {"device", settingOr(settings, "device_model",
                           haveUname ? sysname + " " + u.machine : std::string("desktop"))},
      {"pt", settingOr(settings, "channel", "desktop")},
      {"os", settingOr(settings, "os_name", osName)},
      {"osver", settingOr(settings, "os_version", haveUname ? u.release : "0.0")},
      {"device_mk", settingOr(settings, "device_mark", mark)},
  };
  return engine::jsonEncode(record);
}

namespace {

std::int64_t readTotalMemory() {
  if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    long long kb = -1;
    while (std::fgets(line, sizeof line, f) != nullptr) {
      if (std::sscanf(line, "MemTotal: %lld kB", &kb) == 1) break;
      kb = -1;
    }
    std::fclose(f);
    if (kb > 0) return kb / 1024;
  }
  long pages = ::sysconf(_SC_PHYS_PAGES);
  long pageSize = ::sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && pageSize > 0) return static_cast<std::int64_t>(pages) * pageSize / (1024 * 1024);
  return 0;
}

}  // namespace

std::int64_t getTotalMemory() {
  // Read once a run: every request names it, and it does not change while the game runs.
  static const std::int64_t total = readTotalMemory();
  return total;
}

bool openUrlOutside(std::string_view url) {
  if (url.empty()) return false;
  // Everything the children need is made before fork: only exec, write and _exit run after it.
  std::string program = engine::Settings::shared().getString("browser_command", "xdg-open");
  if (program.empty()) program = "xdg-open";
  std::string arg(url);
  char* argv[] = {program.data(), arg.data(), nullptr};

  // The pipe tells whether exec worked: its write end closes on a successful exec, or carries
  // the errno of a failed one.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  // Fork twice so the opener is adopted by init and never left as our zombie; the first child
  // is reaped here at once.
  pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (child == 0) {
    ::close(fds[0]);
    pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::setsid();
      ::execvp(argv[0], argv);
      int err = errno;
      ssize_t ignored = ::write(fds[1], &err, sizeof err);
      (void)ignored;
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  ::close(fds[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (started) {
    int err = 0;
    ssize_t n;
    while ((n = ::read(fds[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    started = n == 0;  // closed by exec without a word: the opener runs
  }
  ::close(fds[0]);
  return started;
}

}  // namespace host::util_system
