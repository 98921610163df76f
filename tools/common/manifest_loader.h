// Reads a generator manifest together with its fragments: <dir>/manifest.json first, then every
// <dir>/manifest.d/*.json in file-name order, each merged into the whole. Objects merge member by
// member (recursively), arrays are appended to, any other value replaces the earlier one. Each
// area of the game keeps its own fragment, so areas never edit one shared file.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace manifest {

inline void mergeInto(nlohmann::json& into, const nlohmann::json& part) {
  if (into.is_object() && part.is_object()) {
    for (const auto& [key, value] : part.items()) mergeInto(into[key], value);
  } else if (into.is_array() && part.is_array()) {
    into.insert(into.end(), part.begin(), part.end());
  } else {
    into = part;
  }
}

// Parses one file (comments allowed); throws std::runtime_error naming the file when it cannot
// be read or is not one JSON object.
inline nlohmann::json readObject(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("cannot parse " + file.string());
  return doc;
}

// The fragment files of a manifest, in the order they are merged.
inline std::vector<std::filesystem::path> fragments(const std::filesystem::path& manifestFile) {
  std::vector<std::filesystem::path> files;
  const auto dir = manifestFile.parent_path() / (manifestFile.stem().string() + ".d");
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

inline nlohmann::json load(const std::filesystem::path& manifestFile) {
  nlohmann::json doc = readObject(manifestFile);
  for (const auto& file : fragments(manifestFile)) mergeInto(doc, readObject(file));
  return doc;
}

}  // namespace manifest
