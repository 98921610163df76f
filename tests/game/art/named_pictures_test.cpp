// The pictures the game names are made: every frame and image a layout names, every picture a
// sample config row names through the game's icon rules, and every whole picture name the code
// spells out exists in the shipped files or in what the art generator wrote (its atlases' frames
// and its images). And the placeholders read: backgrounds, cells and buttons are plain shapes,
// only pictures that stand for a thing carry a label.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "rc_paths.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

json readJson(const fs::path& p) { return json::parse(readFile(p), nullptr, false, true); }

std::vector<fs::path> filesBelow(const fs::path& dir, std::initializer_list<const char*> exts) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
    if (!e.is_regular_file()) continue;
    for (const char* x : exts)
      if (e.path().extension() == x) out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// What exists: the frames of every atlas and every file, shipped or generated.
struct Made {
  std::set<std::string> frames, files, fileNames;
  Made() {
    static const std::regex frameKey(R"(<key>([^<]+\.(?:png|jpg))</key>\s*<dict>)");
    for (const fs::path& root : {fs::path(RC_RES_DIR), fs::path(RC_GEN_RES_DIR)}) {
      std::error_code ec;
      for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
        if (!e.is_regular_file()) continue;
        files.insert(fs::relative(e.path(), root).generic_string());
        fileNames.insert(e.path().filename().string());
        if (e.path().extension() != ".plist") continue;
        const std::string text = readFile(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), frameKey), end; it != end; ++it)
          frames.insert((*it)[1]);
      }
    }
  }
  bool frame(const std::string& n) const { return frames.count(n) != 0; }
  bool file(const std::string& n) const { return files.count(n) != 0; }
  bool any(const std::string& n) const { return frame(n) || file(n); }
};

const Made& made() {
  static const Made m;
  return m;
}

// The names a layout node tree gives, with the file they stand in.
void layoutNames(const json& node, const std::string& file, std::map<std::string, std::string>& frames,
                 std::map<std::string, std::string>& images) {
  if (node.is_array()) {
    for (const json& v : node) layoutNames(v, file, frames, images);
    return;
  }
  if (!node.is_object()) return;
  for (const char* key : {"frame", "frameHighlighted", "frameDisabled"})
    if (node.contains(key) && node[key].is_string() && !node[key].get<std::string>().empty())
      frames.emplace(node[key].get<std::string>(), file);
  if (node.contains("file") && node["file"].is_string() && !node["file"].get<std::string>().empty())
    images.emplace(node["file"].get<std::string>(), file);
  for (const auto& [k, v] : node.items())
    if (v.is_object() || v.is_array()) layoutNames(v, file, frames, images);
}

// A sample config table as the realm serves it: config/<name>.config with config.d/<name>/*.json.
json configTable(const std::string& name) {
  const fs::path data = fs::path(RC_SOURCE_DIR) / "realm/data";
  json table = readJson(data / "config" / (name + ".config"));
  if (!table.is_object()) return json::object();
  for (const fs::path& part : filesBelow(data / "config.d" / name, {".json"})) {
    const json rows = readJson(part);
    if (!rows.is_object()) continue;
    for (const auto& [id, row] : rows.items()) {
      if (row.is_object() && table[id].is_object()) table[id].update(row);
      else table[id] = row;
    }
  }
  return table;
}

// A field as the game makes a picture name of it: its text, cut before a "png"/"jpg" ending.
std::string resName(const json& v) {
  std::string s = v.is_string() ? v.get<std::string>() : v.is_number() ? std::to_string(v.get<long long>()) : "";
  for (const std::string ext : {"png", "jpg"}) {
    if (s.size() < 1 + ext.size()) continue;
    if (auto at = s.find(ext, 1); at != std::string::npos) s.resize(at - 1);
  }
  return s;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "\n  " + l;
  return out;
}

TEST(NamedPictures, EveryFrameAndImageALayoutNamesIsMade) {
  std::map<std::string, std::string> frames, images;
  const std::vector<fs::path> layouts = filesBelow(fs::path(RC_RES_DIR) / "ccb", {".json"});
  ASSERT_GT(layouts.size(), 100u);
  for (const fs::path& f : layouts) layoutNames(readJson(f), fs::relative(f, RC_RES_DIR).string(), frames, images);
  std::vector<std::string> missing;
  for (const auto& [name, file] : frames)
    if (!made().frame(name)) missing.push_back("frame " + name + " (" + file + ")");
  for (const auto& [name, file] : images)
    if (!made().file(name)) missing.push_back("image " + name + " (" + file + ")");
  EXPECT_TRUE(missing.empty()) << "named by a layout and not made:" << joined(missing);
  // The names this was written for.
  for (const char* n : {"item_5.png", "card_class_1.png", "ronglian_slot.png", "gacha_bg_single.png", "icon_add.png"})
    EXPECT_TRUE(made().frame(n)) << n;
}

TEST(NamedPictures, EveryPictureAConfigRowNamesThroughItsIconRuleIsMade) {
  struct Rule {
    const char* table;
    const char* field;
    // The pictures the game tries in turn; the row is drawn when one exists.
    std::vector<std::string> tries;
  };
  const std::vector<Rule> rules = {
      {"item", "icon", {"item/item_{}.png", "head_icon_{}.png", "equip/equip_{}.png"}},
      {"character_detail", "img", {"head_icon_{}.png"}},
      {"equip", "image", {"equip/equip_{}.png"}},
      {"role_head_icon", "icon", {"card/card_{}.png"}},
      {"role_detail", "icon", {"humen/{}_b.png"}},
  };
  std::vector<std::string> missing;
  int rows = 0;
  for (const Rule& rule : rules) {
    const json table = configTable(rule.table);
    for (const auto& [id, row] : table.items()) {
      if (!row.is_object() || !row.contains(rule.field)) continue;
      const std::string value = resName(row[rule.field]);
      if (value.empty()) continue;
      ++rows;
      bool found = false;
      for (std::string t : rule.tries) {
        t.replace(t.find("{}"), 2, value);
        found = found || made().any(t);
      }
      if (!found) missing.push_back(std::string(rule.table) + " " + id + ": " + rule.tries.front());
    }
  }
  EXPECT_GT(rows, 50);
  EXPECT_TRUE(missing.empty()) << "named by a config row and not made:" << joined(missing);
}

TEST(NamedPictures, EveryWholePictureNameTheCodeSpellsIsMade) {
  // A whole name in quotes ("item/item_diamond.png", "black_bg.png"), outside comments; parts
  // the code joins ("_b.png") are not whole names. The code may join a whole name to a folder
  // ("background/" + name), so a file of that name anywhere counts.
  static const std::regex literal(R"re("([A-Za-z0-9][A-Za-z0-9_./-]*\.(?:png|jpg))")re");
  std::vector<std::string> missing;
  int names = 0;
  for (const char* dir : {"game", "host"}) {
    for (const fs::path& f : filesBelow(fs::path(RC_SOURCE_DIR) / dir, {".cpp", ".h"})) {
      std::ifstream in(f);
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;
        if (auto comment = line.find(" // "); comment != std::string::npos) line.resize(comment);
        for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it) {
          const std::string name = (*it)[1];
          ++names;
          if (made().any(name) || made().fileNames.count(fs::path(name).filename().string())) continue;
          missing.push_back(name + " (" + fs::relative(f, RC_SOURCE_DIR).string() + ":" + std::to_string(n) + ")");
        }
      }
    }
  }
  EXPECT_GT(names, 100);
  EXPECT_TRUE(missing.empty()) << "named by the code and not made:" << joined(missing);
}

// The frame's rectangle in a generated atlas (format 2 as the generator writes it).
SDL_Rect frameRect(const std::string& plist, const std::string& frame) {
  const std::string text = readFile(fs::path(RC_GEN_RES_DIR) / plist);
  const std::regex at("<key>" + std::regex_replace(frame, std::regex(R"([.])"), R"(\.)") +
                      R"(</key>\s*<dict>\s*<key>frame</key><string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\})");
  std::smatch m;
  if (!std::regex_search(text, m, at)) return {0, 0, 0, 0};
  return {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
}

// How many distinct colours a rectangle of the picture has.
int coloursIn(SDL_Surface* s, SDL_Rect r) {
  std::set<Uint32> seen;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      seen.insert(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]);
  return int(seen.size());
}

TEST(NamedPictures, BackgroundsCellsAndButtonsArePlainAndOnlyThingsCarryALabel) {
  const std::string plist = "public_res/public_res.plist";
  SDL_Surface* loaded = IMG_Load((fs::path(RC_GEN_RES_DIR) / "public_res/public_res.png").c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* atlas = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(atlas, nullptr);
  struct Case {
    const char* frame;
    bool label;
  };
  for (const Case& c : {Case{"bg_cell_black.png", false}, Case{"bg_info_blue.png", false},
                        Case{"btn_title_blue.png", false}, Case{"btn_scroll_right.png", false},
                        Case{"icon_yilingqu.png", false}, Case{"public_lock_icon.png", false},
                        Case{"icon_exp.png", true}}) {
    const SDL_Rect r = frameRect(plist, c.frame);
    ASSERT_GT(r.w, 0) << c.frame;
    // A plain shape: its fill and its border; a label adds its ink and the ink's edges.
    if (c.label) EXPECT_GT(coloursIn(atlas, r), 4) << c.frame;
    else EXPECT_LE(coloursIn(atlas, r), 2) << c.frame;
  }
  SDL_FreeSurface(atlas);
  // Pictures of their own file likewise: the plate a stage's name is written beside is a plate.
  for (const Case& c : {Case{"chapter_scene/icon_annotate.png", false}, Case{"chapter_scene/chapter_info_ban.png", false}}) {
    SDL_Surface* file = IMG_Load((fs::path(RC_GEN_RES_DIR) / c.frame).c_str());
    ASSERT_NE(file, nullptr) << c.frame << ": " << IMG_GetError();
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(file);
    ASSERT_NE(picture, nullptr);
    if (c.label) EXPECT_GT(coloursIn(picture, {0, 0, picture->w, picture->h}), 4) << c.frame;
    else EXPECT_LE(coloursIn(picture, {0, 0, picture->w, picture->h}), 2) << c.frame;
    SDL_FreeSurface(picture);
  }
}

// A stage map's foreground strip lies over the map and its stage blocks at the bottom-left: it is
// a decoration, transparent over its top half and over part of its bottom, not a box.
TEST(NamedPictures, AForegroundDecorationIsSeeThroughAboveItsGround) {
  for (const char* name : {"chapter_scene/stage_bg/stage_fg_1.png", "chapter_scene/stage_bg/stage_fg_3.png"}) {
    SDL_Surface* file = IMG_Load((fs::path(RC_GEN_RES_DIR) / name).c_str());
    ASSERT_NE(file, nullptr) << name << ": " << IMG_GetError();
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(file);
    ASSERT_NE(picture, nullptr);
    int opaqueTop = 0, opaque = 0;
    const auto* px = static_cast<const Uint32*>(picture->pixels);
    for (int y = 0; y < picture->h; ++y)
      for (int x = 0; x < picture->w; ++x)
        if ((px[y * (picture->pitch / 4) + x] >> 24) != 0) {
          ++opaque;
          if (y < picture->h / 2) ++opaqueTop;
        }
    EXPECT_EQ(opaqueTop, 0) << name << ": its top half hides the map";
    EXPECT_GT(opaque, 0) << name << ": nothing drawn";
    EXPECT_LT(opaque, picture->w * picture->h / 2) << name;
    SDL_FreeSurface(picture);
  }
}

// How many pixels of a rectangle are opaque at all.
int opaqueIn(SDL_Surface* s, SDL_Rect r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) n += (static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] >> 24) != 0;
  return n;
}

SDL_Surface* loadArgb(const std::string& name) {
  SDL_Surface* file = IMG_Load((fs::path(RC_GEN_RES_DIR) / name).c_str());
  if (!file) return nullptr;
  SDL_Surface* picture = SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(file);
  return picture;
}

// What lies over a text lets it read: the invisible hit area of a button ("public_back_alpha")
// draws nothing, and the combat value's flash is a frame round the value, its inside clear.
TEST(NamedPictures, WhatLiesOverATextLetsItRead) {
  SDL_Surface* atlas = loadArgb("public_res/public_res.png");
  ASSERT_NE(atlas, nullptr) << IMG_GetError();
  const SDL_Rect clear = frameRect("public_res/public_res.plist", "public_back_alpha.png");
  ASSERT_GT(clear.w, 0);
  EXPECT_EQ(opaqueIn(atlas, clear), 0) << "the invisible hit area shows";
  const SDL_Rect panel = frameRect("public_res/public_res.plist", "public_selected.png");
  ASSERT_GT(panel.w, 0);
  EXPECT_EQ(opaqueIn(atlas, panel), panel.w * panel.h) << "a panel beside it is drawn whole";
  SDL_FreeSurface(atlas);

  SDL_Surface* flash = loadArgb("anim_ui_zhandouli.png");
  ASSERT_NE(flash, nullptr) << IMG_GetError();
  const SDL_Rect body = frameRect("anim_ui_zhandouli.plist", "anim_ui_zhandouli.swf1.png");
  ASSERT_GT(body.w, 20);
  ASSERT_GT(body.h, 20);
  const SDL_Rect inside{body.x + body.w / 4, body.y + body.h / 4, body.w / 2, body.h / 2};
  EXPECT_EQ(opaqueIn(flash, inside), 0) << "the flash hides the value under it";
  EXPECT_EQ(opaqueIn(flash, {body.x, body.y, body.w, 1}), body.w) << "the frame's top edge is drawn";
  EXPECT_EQ(opaqueIn(flash, {body.x, body.y, 1, body.h}), body.h) << "the frame's left edge is drawn";
  SDL_FreeSurface(flash);
}

}  // namespace
