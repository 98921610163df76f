// The floor of the login road: the requests the game makes from the server list to the
// post-login download, one after the other with libcurl, each downloaded table written to
// <dir>/config/<name>.config and synced to disk like the game does, and nothing else (no
// frames, no screens). tools/bench_road.sh compares the game binary with it.
//   rc_road_floor MASTER_URL GAME_URL ACCOUNT DIR
// Prints one line: "floor: <n> tables, <ms> ms".
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

size_t onBody(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// The "data" of a reply that succeeded; null otherwise.
json get(CURL* curl, const std::string& url) {
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  if (curl_easy_perform(curl) != CURLE_OK) return nullptr;
  json reply = json::parse(body, nullptr, false);
  if (reply.is_discarded() || !reply.is_object()) return nullptr;
  const std::string status = reply.value("status", "");
  if (status != "0" && status != "ok") return nullptr;
  return reply.value("data", json());
}

bool writeSynced(const std::filesystem::path& path, const std::string& text) {
  const std::string temp = path.string() + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = ::fsync(fd) == 0 && ok;
  ::close(fd);
  return ok && std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: rc_road_floor MASTER_URL GAME_URL ACCOUNT DIR\n");
    return 2;
  }
  const std::string master = argv[1], game = argv[2], account = argv[3];
  const std::filesystem::path dir = argv[4];
  std::filesystem::create_directories(dir / "config");
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURL* curl = curl_easy_init();
  const auto start = std::chrono::steady_clock::now();

  json list = get(curl, master + "/login/?method=get_user_server_list&account=" + account + "&");
  std::string uid, server;
  if (list.is_object() && list["server_list"].is_array() && !list["server_list"].empty()) {
    const json& first = list["server_list"][0];
    uid = first.value("uid", "");
    server = first.value("server", "");
  }
  if (uid.empty()) {
    json made = get(curl, master + "/login/?method=new_user&role=1&account=" + account +
                              "&server_name=" + server + "&show_name=&");
    if (made.is_object()) uid = made.value("uid", "");
  }
  if (uid.empty()) {
    std::fprintf(stderr, "floor: no player\n");
    return 1;
  }
  const std::string token = "user_token=" + uid + "&";
  json versions = get(curl, master + "/login/?method=loading_for_test&" + token);
  int tables = 0;
  if (versions.is_object() && versions["game_config_version"].is_object()) {
    for (const auto& [name, version] : versions["game_config_version"].items()) {
      const std::filesystem::path file = dir / "config" / (name + ".config");
      if (std::filesystem::exists(file)) continue;  // downloaded on an earlier run
      json data = get(curl, master + "/config/?method=all_config&config_name=" + name + "&" + token);
      if (!data.is_object() || !data.contains(name) || !writeSynced(file, data[name].dump())) {
        std::fprintf(stderr, "floor: table %s failed\n", name.c_str());
        return 1;
      }
      ++tables;
    }
    writeSynced(dir / "config" / "game_config_version.config", versions["game_config_version"].dump());
  }
  if (get(curl, game + "/api/?method=cards.open&" + token).is_null()) {
    std::fprintf(stderr, "floor: cards_open failed\n");
    return 1;
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("floor: %d tables, %.0f ms\n", tables, ms);
  curl_easy_cleanup(curl);
  curl_global_cleanup();
  return 0;
}
