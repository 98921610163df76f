// The pictures the game names beyond the manifest's own lists, added to the manifest before the
// art generator writes it, so that every picture a layout names, or a config row names through
// its icon rule, is made (the code's names are listed in the manifest itself, in
// res/art/manifest.d/code_names.json).
//
// The manifest's "named" object says where to look (folders relative to the manifest's folder):
//   "named": {
//     "shipped": "..",                           // the shipped files: a picture there is made
//     "layouts": {"folder": "../ccb",            // every layout file below it
//                 "sheet": "named/layout_frames.plist",   // where frames no sheet has go
//                 "size": [64, 64], "max": 512},  // size when the node gives none; largest side
//     "configs": {"folder": "../../realm/data",  // config/<table>.config + config.d/<table>/*.json
//                 "rules": [{"table": "item", "field": "icon", "image": "item/item_{}.png",
//                            "unless": ["head_icon_{}.png"], "size": [100, 100]},
//                           {"table": "character_detail", "field": "img",
//                            "frame": "head_icon_{}.png", "sheet": "...plist", "size": [..]}]}
//   }
// "{}" is the field's value as the game reads it for a picture: its text, cut before a ".png" or
// ".jpg" ending. A rule's "unless" names pictures that stand in for it (the game tries them in
// turn): when one of them is made, the rule's picture is not needed.
#pragma once
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/common/manifest_loader.h"

namespace artgen {

namespace named {

using nlohmann::json;
namespace fs = std::filesystem;

// Every frame and image name the manifest makes so far.
struct Made {
  std::set<std::string> frames, images;
  fs::path shipped;
  bool has(const std::string& name) const {
    if (frames.count(name) || images.count(name)) return true;
    std::error_code ec;
    return !shipped.empty() && fs::is_regular_file(shipped / name, ec);
  }
};

inline Made madeBy(const json& manifest, const fs::path& shipped) {
  Made m;
  m.shipped = shipped;
  if (manifest.contains("sheets"))
    for (auto& [sheet, frames] : manifest["sheets"].items())
      if (!sheet.starts_with("//") && frames.is_object())
        for (auto& [name, size] : frames.items()) m.frames.insert(name);
  if (manifest.contains("images"))
    for (auto& [name, size] : manifest["images"].items()) m.images.insert(name);
  return m;
}

// [w, h] from a size value, each side within 4..max; `fallback` when it is not two numbers.
inline json sizeOf(const json& v, const json& fallback, int max) {
  if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) return fallback;
  auto side = [max](const json& n) { return std::clamp(int(n.get<double>()), 4, max); };
  return json::array({side(v[0]), side(v[1])});
}

// The text the game makes a picture name of: a string as it is, a whole number in digits, cut
// before its "png"/"jpg" ending.
inline std::string resName(const json& v) {
  std::string s;
  if (v.is_string()) s = v.get<std::string>();
  else if (v.is_number_integer() || v.is_number_unsigned()) s = std::to_string(v.get<long long>());
  else if (v.is_number_float() && v.get<double>() == double((long long)v.get<double>()))
    s = std::to_string((long long)v.get<double>());
  for (const char* ext : {"png", "jpg"}) {
    const std::string e = ext;
    if (s.size() < 1 + e.size()) continue;
    const auto at = s.find(e, 1);
    if (at != std::string::npos) s.resize(at - 1);
  }
  return s;
}

inline std::string fill(std::string pattern, const std::string& value) {
  const auto at = pattern.find("{}");
  if (at != std::string::npos) pattern.replace(at, 2, value);
  return pattern;
}

inline void addFrame(json& manifest, Made& made, const std::string& sheet, const std::string& name,
                     const json& size) {
  manifest["sheets"][sheet][name] = size;
  made.frames.insert(name);
}

inline void addImage(json& manifest, Made& made, const std::string& name, const json& size) {
  manifest["images"][name] = size;
  made.images.insert(name);
}

// Layout nodes, depth first: every frame and file they name that nothing makes yet.
inline void fromLayoutNode(const json& node, json& manifest, Made& made, const std::string& sheet,
                           const json& fallback, int max) {
  if (node.is_array()) {
    for (const json& v : node) fromLayoutNode(v, manifest, made, sheet, fallback, max);
    return;
  }
  if (!node.is_object()) return;
  const json size = sizeOf(node.contains("size") ? node["size"] : json(), fallback, max);
  for (const char* key : {"frame", "frameHighlighted", "frameDisabled"}) {
    if (!node.contains(key) || !node[key].is_string()) continue;
    const std::string name = node[key].get<std::string>();
    if (!name.empty() && !made.has(name)) addFrame(manifest, made, sheet, name, size);
  }
  if (node.contains("file") && node["file"].is_string()) {
    const std::string name = node["file"].get<std::string>();
    if (!name.empty() && !made.has(name)) addImage(manifest, made, name, size);
  }
  for (auto& [key, value] : node.items())
    if (value.is_object() || value.is_array()) fromLayoutNode(value, manifest, made, sheet, fallback, max);
}

inline json readTable(const fs::path& folder, const std::string& table) {
  json rows = json::object();
  std::error_code ec;
  const fs::path file = folder / "config" / (table + ".config");
  if (!fs::is_regular_file(file, ec)) return rows;
  rows = manifest::readObject(file);
  std::vector<fs::path> parts;
  for (const auto& e : fs::directory_iterator(folder / "config.d" / table, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") parts.push_back(e.path());
  std::sort(parts.begin(), parts.end());
  for (const auto& part : parts) manifest::mergeInto(rows, manifest::readObject(part));
  return rows;
}

// Adds to the manifest every picture its "named" object finds that nothing makes yet; the
// number added. Throws std::runtime_error for a layout or table that does not parse.
inline int addNamed(json& manifest, const fs::path& manifestDir) {
  if (!manifest.contains("named") || !manifest["named"].is_object()) return 0;
  const json& named = manifest["named"];
  const fs::path shipped = named.contains("shipped") ? manifestDir / named["shipped"].get<std::string>() : fs::path();
  Made made = madeBy(manifest, shipped);
  const std::size_t before = made.frames.size() + made.images.size();
  json copy = named;  // the loops below add to the manifest

  if (copy.contains("layouts")) {
    const json& l = copy["layouts"];
    const fs::path folder = manifestDir / l.value("folder", std::string("../ccb"));
    const std::string sheet = l.value("sheet", std::string("named/layout_frames.plist"));
    const json fallback = l.contains("size") ? l["size"] : json::array({64, 64});
    const int max = l.value("max", 512);
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
      if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) fromLayoutNode(manifest::readObject(f), manifest, made, sheet, fallback, max);
  }

  if (copy.contains("configs")) {
    const json& c = copy["configs"];
    const fs::path folder = manifestDir / c.value("folder", std::string("../../realm/data"));
    for (const json& rule : c.value("rules", json::array())) {
      const std::string table = rule.value("table", std::string());
      const std::string field = rule.value("field", std::string());
      const json size = rule.contains("size") ? rule["size"] : json::array({80, 80});
      const json rows = readTable(folder, table);
      for (auto& [id, row] : rows.items()) {
        if (!row.is_object() || !row.contains(field)) continue;
        const std::string value = resName(row[field]);
        if (value.empty()) continue;
        bool stood = false;
        for (const json& alt : rule.value("unless", json::array()))
          if (alt.is_string() && made.has(fill(alt.get<std::string>(), value))) stood = true;
        if (stood) continue;
        if (rule.contains("image")) {
          const std::string name = fill(rule["image"].get<std::string>(), value);
          if (!made.has(name)) addImage(manifest, made, name, size);
        } else if (rule.contains("frame") && rule.contains("sheet")) {
          const std::string name = fill(rule["frame"].get<std::string>(), value);
          if (!made.has(name)) addFrame(manifest, made, rule["sheet"].get<std::string>(), name, size);
        }
      }
    }
  }
  return int(made.frames.size() + made.images.size() - before);
}

}  // namespace named

}  // namespace artgen
