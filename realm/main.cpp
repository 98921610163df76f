// The local realm program: serves the sample realm until interrupted.
//   realm [--master-port=N] [--game-port=N] [--nation-port=N] [--chat-port=N] [--data=DIR]
//         [--seed=N] [--stop-grace=S]
// Each flag also takes its value as the next argument ("--game-port 18081"). SIGINT or SIGTERM
// stops it: at once between requests, with one in hand after at most S seconds (5 by default).
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "realm/realm.h"

namespace {

struct Options {
  realm::Ports ports{18080, 18081, 18082, 9998};
  std::string data = RC_REALM_DATA_DIR;
  std::optional<std::uint32_t> seed;  // the random choices' seed; the realm's fixed one when absent
  int stop_grace = 5;                  // seconds a stop waits for the requests in hand
};

[[noreturn]] void usage(std::string_view problem) {
  fmt::print(stderr, "realm: {}\nusage: realm [--master-port=N] [--game-port=N] "
                     "[--nation-port=N] [--chat-port=N] [--data=DIR] [--seed=N] [--stop-grace=S]\n", problem);
  std::exit(2);
}

std::uint16_t parse_port(std::string_view flag, const std::string& text) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 0 || value > 65535) {
    usage(fmt::format("{} wants a port from 0 to 65535, not \"{}\"", flag, text));
  }
  return static_cast<std::uint16_t>(value);
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view flag = arg.substr(0, arg.find('='));
    std::string value;
    if (flag.size() < arg.size()) {
      value = arg.substr(flag.size() + 1);
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      usage(fmt::format("{} wants a value", flag));
    }
    if (flag == "--master-port") {
      options.ports.master = parse_port(flag, value);
    } else if (flag == "--game-port") {
      options.ports.game = parse_port(flag, value);
    } else if (flag == "--nation-port") {
      options.ports.nation = parse_port(flag, value);
    } else if (flag == "--chat-port") {
      options.ports.chat = parse_port(flag, value);
    } else if (flag == "--data") {
      options.data = value;
    } else if (flag == "--seed") {
      if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos) {
        usage(fmt::format("{} wants a whole number below 10^9", flag));
      }
      options.seed = static_cast<std::uint32_t>(std::stoul(value));
    } else if (flag == "--stop-grace") {
      if (value.empty() || value.size() > 3 || value.find_first_not_of("0123456789") != std::string::npos) {
        usage(fmt::format("{} wants whole seconds below 1000", flag));
      }
      options.stop_grace = std::stoi(value);
    } else {
      usage(fmt::format("unknown flag {}", flag));
    }
  }
  return options;
}

}  // namespace

namespace {
// Set once the realm has stopped, so the stop's watchdog ends nothing.
std::atomic<bool> stopped{false};
}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);

  // Block the stop signals before any serving thread starts, so that they all inherit the mask
  // and the signals reach sigwait below.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  // Every connection, idle ones too, holds a descriptor: take all the system lets this process
  // have, so that a crowd of idle connections does not leave none for a real request.
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
  }

  try {
    realm::Realm realm(options.data);
    if (options.seed) realm.seed(*options.seed);
    realm.start(options.ports);
    fmt::print("realm: data {}\n", options.data);
    for (realm::Server server : realm::kServers) {
      fmt::print("realm: {} server {}\n", realm::server_name(server), realm.url(server));
    }
    fmt::print("realm: chat server 127.0.0.1:{}\n", realm.chat_port());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop_signals, &signal);
    fmt::print("realm: stopping\n");
    std::fflush(stdout);
    // The stop waits for the requests in hand. One that holds on past the grace, or a second
    // signal, ends the program without them: a signal always stops the realm.
    std::thread([stop_signals, seconds = options.stop_grace] {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
      bool again = false;
      for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        const timespec wait{static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
        if (sigtimedwait(&stop_signals, nullptr, &wait) > 0) {
          again = true;
          break;
        }
        if (errno == EAGAIN) break;  // the grace is over; EINTR waits on
      }
      if (stopped.load()) return;
      fmt::print(stderr, "realm: {}, ending without the requests in hand\n",
                 again ? "signalled again" : "the stop took too long");
      std::_Exit(3);
    }).detach();
    realm.stop();
    stopped = true;
  } catch (const std::exception& e) {
    fmt::print(stderr, "{}\n", e.what());
    return 1;
  }
  return 0;
}
