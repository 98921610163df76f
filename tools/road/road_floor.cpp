// The floor of the login road: what the road itself must do and nothing else. The requests the
// game makes from the server list to the post-login download, one after the other with libcurl
// over one connection; of each reply only what the road reads (its status, the player's ids,
// the version map's names, the table's text), cut out by one pass of the game's own parser;
// each downloaded table's text written to <dir>/config/<name>.config as it came, its content
// synced before the rename, the config folder synced once for every 16 tables and after the
// last, each time followed by the record the game keeps of them: the version file of the tables
// written so far, written without a sync as the game writes it; the preferences (the set's
// version, then every table's) written likewise after the version check and at the end. No tree
// is decoded, no text encoded, no frames, no screens. tools/bench_road.sh compares the game
// binary with it.
//   rc_road_floor MASTER_URL GAME_URL ACCOUNT DIR
// Prints one line: "floor: <n> tables, <ms> ms".
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <curl/curl.h>
#include <simdjson.h>

namespace {

namespace od = simdjson::ondemand;

constexpr std::size_t kTablesPerSync = 16;  // tables written between two syncs of the folder

size_t onBody(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// One reply: its body, padded for the parser, and the "data" of an accepted status.
struct Reply {
  simdjson::padded_string body;
  od::parser parser;
  od::document doc;
  od::object data;
};

// Fetches `url` into `reply`; true when it answered with an accepted status and a "data" object,
// which `reply.data` then walks.
bool get(CURL* curl, const std::string& url, Reply& reply) {
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  if (curl_easy_perform(curl) != CURLE_OK) return false;
  reply.body = simdjson::padded_string(body);
  od::object root;
  std::string_view status;
  if (reply.parser.iterate(reply.body).get(reply.doc) || reply.doc.get_object().get(root) ||
      root.find_field_unordered("status").get_string().get(status) || (status != "0" && status != "ok")) {
    return false;
  }
  return !root.find_field_unordered("data").get_object().get(reply.data);
}

// The text of a member of `object` that is a string ("" when absent or no string); the walk
// ends at that member.
std::string textOf(od::object& object, std::string_view name) {
  std::string_view text;
  if (object.find_field_unordered(name).get_string().get(text)) return {};
  return std::string(text);
}

// A file written as the game writes it: a temporary file renamed over it, its content synced
// before the rename for a table, not for a record the game writes without waiting for the disk.
enum class Sync { content, none };
bool writeFile(const std::filesystem::path& path, std::string_view text, Sync sync) {
  const std::string temp = path.string() + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (sync == Sync::content) ok = ::fsync(fd) == 0 && ok;
  ::close(fd);
  return ok && std::rename(temp.c_str(), path.c_str()) == 0;
}

// {"name":version,...} of the entries, the versions as their JSON tokens.
std::string objectText(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string text = "{";
  for (const auto& [name, version] : entries) {
    if (text.size() > 1) text += ',';
    text += '"' + name + "\":" + version;
  }
  return text + '}';
}

bool syncFolder(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: rc_road_floor MASTER_URL GAME_URL ACCOUNT DIR\n");
    return 2;
  }
  const std::string master = argv[1], game = argv[2], account = argv[3];
  const std::filesystem::path dir = argv[4];
  const std::filesystem::path configDir = dir / "config";
  std::filesystem::create_directories(configDir);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURL* curl = curl_easy_init();
  const auto start = std::chrono::steady_clock::now();

  std::string uid, server;
  {
    Reply list;
    od::array servers;
    if (get(curl, master + "/login/?method=get_user_server_list&account=" + account + "&", list) &&
        !list.data.find_field_unordered("server_list").get_array().get(servers)) {
      for (auto entry : servers) {
        od::object first;
        if (entry.get_object().get(first)) break;
        uid = textOf(first, "uid");
        server = textOf(first, "server");
        break;
      }
    }
  }
  if (uid.empty()) {
    Reply made;
    if (get(curl, master + "/login/?method=new_user&role=1&account=" + account + "&server_name=" + server +
                      "&show_name=&",
            made)) {
      uid = textOf(made.data, "uid");
    }
  }
  if (uid.empty()) {
    std::fprintf(stderr, "floor: no player\n");
    return 1;
  }
  const std::string token = "user_token=" + uid + "&";
  int tables = 0;
  Reply versions;
  od::object versionMap;
  std::string_view mapText;
  if (get(curl, master + "/login/?method=loading_for_test&" + token, versions) &&
      !versions.data.find_field_unordered("game_config_version").get_object().get(versionMap) &&
      !versionMap.raw_json().get(mapText)) {
    // The names and versions, from the map's own text (a small second pass: the walk above
    // consumed it).
    std::vector<std::pair<std::string, std::string>> names;
    Reply listed;
    listed.body = simdjson::padded_string(mapText);
    od::object map;
    if (!listed.parser.iterate(listed.body).get(listed.doc) && !listed.doc.get_object().get(map)) {
      for (auto entry : map) {
        std::string_view name;
        od::value value;
        if (entry.unescaped_key().get(name) || entry.value().get(value)) break;
        std::string_view version = value.raw_json_token();
        while (!version.empty() && (version.back() == ' ' || version.back() == '\n' ||
                                    version.back() == '\r' || version.back() == '\t')) {
          version.remove_suffix(1);
        }
        names.emplace_back(name, version);
      }
    }
    const std::filesystem::path prefs = dir / "UserDefault.json";
    writeFile(prefs, R"({"all_config_version":")" + textOf(versions.data, "all_config_version") + "\"}", Sync::none);
    std::vector<std::pair<std::string, std::string>> recorded;
    std::size_t unsynced = 0;
    const auto record = [&](std::size_t upTo) {
      syncFolder(configDir);
      recorded.assign(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(upTo));
      writeFile(configDir / "game_config_version.config", objectText(recorded), Sync::none);
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string& name = names[i].first;
      const std::filesystem::path file = configDir / (name + ".config");
      if (std::filesystem::exists(file)) continue;  // downloaded on an earlier run
      Reply data;
      od::object table;
      std::string_view text;
      if (!get(curl, master + "/config/?method=all_config&config_name=" + name + "&" + token, data) ||
          data.data.find_field_unordered(name).get_object().get(table) || table.raw_json().get(text) ||
          !writeFile(file, text, Sync::content)) {
        std::fprintf(stderr, "floor: table %s failed\n", name.c_str());
        return 1;
      }
      ++tables;
      if (++unsynced == kTablesPerSync) {
        record(i + 1);
        unsynced = 0;
      }
    }
    if (unsynced > 0) record(names.size());
    writeFile(prefs, objectText(names), Sync::none);
  }
  Reply open;
  if (!get(curl, game + "/api/?method=cards.open&" + token, open)) {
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
