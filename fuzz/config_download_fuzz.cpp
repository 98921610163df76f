// The config download from mutated replies: the screen "game_resource_download" opens over a
// game with the sample tables in its writable folder, its version check ("loading_for_test") is
// answered with the input's reply, each table request ("all_config") with the input's table
// replies in turn, and every other request (the player data after the tables) with an empty
// success. What it writes is checked: every file in the config folder has a safe name
// ([A-Za-z0-9_]+ ".config") and holds one JSON value, nothing is written beside the config folder, and the version
// file, when there is one, is a JSON object whose every name has its table file. The sample
// tables are put back after every input.
//
// The input is a list of sections (see fuzz_support.h: "#~ <name>" lines):
//   versions        the whole reply of the version check
//   table1..table3  the replies of the table requests, used in turn (absent: an empty success);
//                   the tables are asked for in the order of the version map's names
//   rest            the reply of every other request
#include <filesystem>
#include <vector>

#include "engine/platform/json.h"
#include "fuzz/fuzz_game.h"

namespace {

namespace fs = std::filesystem;

bool safeFileName(const std::string& file) {
  const std::string suffix = ".config";
  if (file.size() <= suffix.size() || !file.ends_with(suffix)) return false;
  for (size_t i = 0; i + suffix.size() < file.size(); ++i) {
    const char c = file[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rc_fuzz::quiet();
  const fs::path writable = rc_fuzz::gameWritable();
  static const std::vector<std::string> before = entries(writable);
  const auto parts = rc_fuzz::sections(rc_fuzz::text(data, size));
  const std::string empty = R"({"status":"0","msg":"","data":{}})";
  auto sectionOr = [&](std::string_view name, const std::string& fallback) {
    auto it = parts.find(name);
    return it == parts.end() ? fallback : it->second;
  };
  const std::string versions = sectionOr("versions", empty);
  std::vector<std::string> tables;
  for (const char* name : {"table1", "table2", "table3"})
    if (auto it = parts.find(name); it != parts.end()) tables.push_back(it->second);
  if (tables.empty()) tables.push_back(empty);
  const std::string rest = sectionOr("rest", empty);

  {
    rc_fuzz::Game game;
    game.loadPlayer(rc_fuzz::samplePlayer());
    size_t tablesAsked = 0;
    game.replies->replyFor = [&](const rc_fuzz::FuzzReplies::Request& r) {
      if (r.url.find("loading_for_test") != std::string::npos) return versions;
      if (r.tag.starts_with("config_")) return tables[tablesAsked++ % tables.size()];
      return rest;
    };
    game.openBase();
    game.ctx.framework.openView("game_resource_download");
    for (int i = 0; i < 240 && game.replies->sent() < 64; ++i) game.frame();
  }

  // What the download wrote: tables of safe names, each one JSON value (written as the text it
  // came in, cut out of the reply).
  for (const std::string& file : entries(writable / "config")) {
    if (!safeFileName(file)) __builtin_trap();
    std::optional<std::string> text = engine::readWholeFile((writable / "config" / file).string());
    if (!text || !engine::jsonDecode(*text)) __builtin_trap();
  }
  for (const std::string& file : entries(writable))
    if (file != "config" && std::find(before.begin(), before.end(), file) == before.end() && file != "UserDefault.json")
      __builtin_trap();  // a file beside the config folder
  if (auto text = engine::readWholeFile((writable / "config/game_config_version.config").string())) {
    std::optional<nlohmann::json> map = engine::jsonDecode(*text);
    if (!map || !map->is_object()) __builtin_trap();
    for (const auto& [name, version] : map->items())
      if (!fs::exists(writable / "config" / (name + ".config"))) __builtin_trap();
  }

  // The sample tables again, and nothing else.
  std::error_code ec;
  fs::remove_all(writable / "config", ec);
  fs::create_directories(writable / "config", ec);
  for (const auto& entry : fs::directory_iterator(fs::path(RC_SOURCE_DIR) / "realm/data/config"))
    fs::copy_file(entry.path(), writable / "config" / entry.path().filename(), ec);
  return 0;
}
