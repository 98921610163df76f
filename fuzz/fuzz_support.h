// What the fuzz programs share: the input as text, a scratch folder of the process for the
// parsers that read files, and the engine services of a game context kept to that folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "host/base/ndk_helper.h"

namespace rc_fuzz {

inline std::string_view text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The process's scratch folder (made on first use, removed at exit).
inline const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rc_fuzz_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] { std::error_code ec; std::filesystem::remove_all(scratch(), ec); });
    return std::filesystem::path(pattern);
  }();
  return dir;
}

inline std::string writeScratch(const std::string& name, std::string_view bytes) {
  std::filesystem::path p = scratch() / name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
  return p.string();
}

// Silences the engine log: a parser's complaint about bad input is expected on every run.
inline void quiet() {
  static const bool done = [] {
    engine::setLogSink([](std::string_view) {});
    return true;
  }();
  (void)done;
}

// The engine services of a game context, over the scratch folder.
struct Engine {
  engine::Director director;
  engine::FileUtils files{(scratch() / "writable").string(), {(scratch() / "res").string()}};
  engine::UserDefault prefs{(scratch() / "prefs.json").string()};
  engine::Settings settings;
  engine::AudioEngine audio;
  engine::TextureCache textures;
  engine::SpriteFrameCache frames{&textures};
  host::NDKHelper bridge{&settings, &prefs};

  game::EngineServices services() {
    return {director, files, prefs, settings, audio, textures, frames, bridge};
  }
};

// The sections of an input: each starts with a line "#~ <name>" and holds the lines up to the
// next header; text before the first header is ignored.
inline std::map<std::string, std::string, std::less<>> sections(std::string_view input) {
  std::map<std::string, std::string, std::less<>> out;
  std::string* current = nullptr;
  while (!input.empty()) {
    const size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    if (line.starts_with("#~ ")) {
      std::string name(line.substr(3));
      while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
      current = &out[name];
      current->clear();
      continue;
    }
    if (!current) continue;
    current->append(line);
    current->push_back('\n');
  }
  return out;
}

// The text of section `name`, or `fallback` when the input has none.
inline std::string section(const std::map<std::string, std::string, std::less<>>& parts, std::string_view name,
                           std::string fallback = {}) {
  auto it = parts.find(name);
  return it == parts.end() ? fallback : it->second;
}

}  // namespace rc_fuzz
