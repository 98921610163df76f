// Placeholder art generator: reads the art manifest and writes, under the output folder, one
// PNG atlas and one TexturePacker plist (format 2) per sheet, with every frame a flat coloured
// panel (a border, the fill, the state's tint for a button's states), and every loose image the
// manifest lists, drawn the same way (a foreground decoration, "stage_fg_1", is a ridge of hills
// along its bottom edge over transparency, as it lies over a scene); only pictures that stand for a thing (a card, an item, an
// icon, a portrait) carry a short, small label of it, so the game's own texts read over
// backgrounds, panels, cells, bars and buttons. Beside them it writes frame_index.txt, where
// each frame lives, and it makes every picture the layouts and the config rows' icon rules
// name that the lists lack (tools/art/named_pictures.h), and the default particle effect in the
// particle editor's form (tools/art/particle_file.h). Real art replaces these files one by one
// under the same names.
//
// Usage: rc_art_gen <manifest.json> <font.ttf|ttc> <output folder>
//
// Manifest format (res/art/manifest.json):
//   {
//     "sheets": {
//       "public_res/public_res.plist": {          // atlas name as the game loads it
//         "star_small.png": [24, 24],              // frame name: [width, height]
//         "public_new.png": [60, 40, "#d03030"],   // optional third item: panel colour
//         "win_title.png": [260, 80, "#f0c030", "胜利"]  // optional fourth: the lettering the
//                                                  // real picture carries, drawn large
//         "btn_menu_n.png": [192, 70, {"margin": [24, 0]}]  // optional last item: the panel
//                                                  // drawn that far inside, transparent round
//         "public_back_alpha.png": [100, 100, {"clear": true}]  // or no panel at all: a fully
//       }, ...                                     // transparent picture (an invisible hit area)
//     },
//     "images": {
//       "ccbResources/public_pop_bg.png": [600, 400]   // loose image: [width, height(, colour)]
//     }
//   }
// The atlas texture is written beside its plist with the plist's base name and ".png". Keys
// starting with "//" are comments and skipped.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/art/gen_common.h"
#include "tools/art/named_pictures.h"
#include "tools/art/particle_file.h"

namespace {

using nlohmann::json;

struct Entry {
  std::string name;
  int w = 0, h = 0;
  SDL_Color colour{};
  std::string caption;  // the picture's lettering, drawn in place of the small label
  // Transparent edges round the panel (a tab whose neighbours overlap its sides, say).
  int marginX = 0, marginY = 0;
  // Nothing drawn: the picture stays fully transparent.
  bool clear = false;
  // The panel's rectangle within the frame at (x, y).
  SDL_Rect panel(int x, int y) const { return SDL_Rect{x + marginX, y + marginY, w - 2 * marginX, h - 2 * marginY}; }
};

bool parseEntry(const std::string& name, const json& v, Entry& out) {
  if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) {
    std::fprintf(stderr, "rc_art_gen: bad size for %s\n", name.c_str());
    return false;
  }
  out.name = name;
  out.w = std::max(1, v[0].get<int>());
  out.h = std::max(1, v[1].get<int>());
  out.colour = artgen::panelColourFor(name);
  if (v.size() >= 3 && v[2].is_string()) {
    std::string c = v[2].get<std::string>();
    if (c.size() == 7 && c[0] == '#') {
      unsigned long rgb = std::strtoul(c.c_str() + 1, nullptr, 16);
      out.colour = SDL_Color{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
    }
  }
  if (v.size() >= 4 && v[3].is_string()) out.caption = v[3].get<std::string>();
  if (v.size() >= 3 && v.back().is_object()) {
    const json& margin = v.back().value("margin", json::array());
    if (margin.is_array() && margin.size() == 2 && margin[0].is_number() && margin[1].is_number()) {
      out.marginX = std::clamp(margin[0].get<int>(), 0, (out.w - 1) / 2);
      out.marginY = std::clamp(margin[1].get<int>(), 0, (out.h - 1) / 2);
    }
    const json clear = v.back().value("clear", json(false));
    out.clear = clear.is_boolean() && clear.get<bool>();
  }
  return true;
}

// A panel with the entry's lettering when the manifest gives one, else its small label.
void drawEntry(SDL_Surface* dst, SDL_Rect r, const Entry& e, const std::string& font) {
  if (e.clear) return;
  if (!e.caption.empty()) artgen::drawPanel(dst, r, e.colour, e.caption, font, true);
  else artgen::drawPanel(dst, r, e.colour, artgen::labelFor(e.name), font);
}

std::string xmlEscape(const std::string& s) {
  std::string o;
  for (char c : s) {
    if (c == '&') o += "&amp;";
    else if (c == '<') o += "&lt;";
    else if (c == '>') o += "&gt;";
    else o += c;
  }
  return o;
}

bool writeSheet(const std::string& plistName, const std::vector<Entry>& frames,
                const std::string& font, const std::string& outDir) {
  std::vector<artgen::PackItem> items(frames.size());
  long area = 0;
  int widest = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    items[i].w = frames[i].w;
    items[i].h = frames[i].h;
    items[i].id = i;
    area += long(frames[i].w + 2) * long(frames[i].h + 2);
    widest = std::max(widest, frames[i].w + 4);
  }
  int binW = 64;
  while (binW < widest || long(binW) * long(binW) < area) binW *= 2;
  int binH = artgen::packShelves(items, binW, 2);
  SDL_Surface* atlas = artgen::newSurface(binW, binH);
  if (!atlas) return false;

  std::string base = artgen::shortName(plistName);
  std::string plistPath = outDir + "/" + plistName;
  std::string dir = std::filesystem::path(plistName).parent_path().string();
  std::string pngName = base + ".png";
  std::string pngPath = outDir + "/" + (dir.empty() ? "" : dir + "/") + pngName;

  std::ostringstream plist;
  plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  for (const auto& it : items) {
    const Entry& e = frames[it.id];
    SDL_Rect r{it.x, it.y, e.w, e.h};
    if (artgen::isForeground(e.name)) artgen::drawForeground(atlas, r, e.colour);
    else drawEntry(atlas, e.panel(r.x, r.y), e, font);
    plist << "    <key>" << xmlEscape(e.name) << "</key>\n    <dict>\n"
          << "      <key>frame</key><string>{{" << it.x << "," << it.y << "},{" << e.w << ","
          << e.h << "}}</string>\n"
          << "      <key>offset</key><string>{0,0}</string>\n"
          << "      <key>rotated</key><false/>\n"
          << "      <key>sourceColorRect</key><string>{{0,0},{" << e.w << "," << e.h
          << "}}</string>\n"
          << "      <key>sourceSize</key><string>{" << e.w << "," << e.h << "}</string>\n"
          << "    </dict>\n";
  }
  plist << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
        << "    <key>format</key><integer>2</integer>\n"
        << "    <key>realTextureFileName</key><string>" << xmlEscape(pngName) << "</string>\n"
        << "    <key>size</key><string>{" << binW << "," << binH << "}</string>\n"
        << "    <key>textureFileName</key><string>" << xmlEscape(pngName) << "</string>\n"
        << "  </dict>\n</dict>\n</plist>\n";

  bool ok = artgen::savePng(atlas, pngPath);
  SDL_FreeSurface(atlas);
  if (!ok) {
    std::fprintf(stderr, "rc_art_gen: cannot write %s: %s\n", pngPath.c_str(), IMG_GetError());
    return false;
  }
  artgen::ensureParent(plistPath);
  std::ofstream out(plistPath, std::ios::binary);
  out << plist.str();
  return bool(out);
}

bool writeImage(const Entry& e, const std::string& font, const std::string& outDir) {
  SDL_Surface* s = artgen::newSurface(e.w, e.h);
  if (!s) return false;
  if (artgen::isForeground(e.name)) artgen::drawForeground(s, SDL_Rect{0, 0, e.w, e.h}, e.colour);
  else drawEntry(s, e.panel(0, 0), e, font);
  std::string path = outDir + "/" + e.name;
  artgen::ensureParent(path);
  bool jpg = path.size() > 4 && (path.ends_with(".jpg") || path.ends_with(".jpeg"));
  bool ok = jpg ? IMG_SaveJPG(s, path.c_str(), 90) == 0 : artgen::savePng(s, path);
  SDL_FreeSurface(s);
  if (!ok) std::fprintf(stderr, "rc_art_gen: cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  json manifest;
  if (int code = artgen::startRun("rc_art_gen", argc, argv, manifest)) return code;
  std::string font = argv[2], outDir = argv[3];
  int named = 0;
  try {
    named = artgen::named::addNamed(manifest, std::filesystem::path(argv[1]).parent_path());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rc_art_gen: %s\n", e.what());
    return 1;
  }
  bool ok = true;
  int sheets = 0, images = 0;
  // The frame index: where each frame lives, the first sheet (in name order) of a frame that
  // two sheets have. The frame cache loads a frame's sheet from it when the frame is asked for.
  std::map<std::string, std::string> index;
  if (manifest.contains("sheets")) {
    for (auto& [plistName, frameMap] : manifest["sheets"].items()) {
      if (plistName.starts_with("//")) continue;
      std::vector<Entry> frames;
      for (auto& [frameName, size] : frameMap.items()) {
        if (frameName.starts_with("//")) continue;
        Entry e;
        if (parseEntry(frameName, size, e)) frames.push_back(e);
        else ok = false;
        index.emplace(frameName, plistName);
      }
      ok = writeSheet(plistName, frames, font, outDir) && ok;
      ++sheets;
    }
  }
  {
    const std::string indexPath = outDir + "/frame_index.txt";
    artgen::ensureParent(indexPath);
    std::ofstream out(indexPath, std::ios::binary);
    for (const auto& [frame, sheet] : index) out << frame << '\t' << sheet << '\n';
    ok = bool(out) && ok;
  }
  if (manifest.contains("images")) {
    for (auto& [name, size] : manifest["images"].items()) {
      if (name.starts_with("//")) continue;
      Entry e;
      if (parseEntry(name, size, e)) ok = writeImage(e, font, outDir) && ok;
      else ok = false;
      ++images;
    }
  }
  ok = artgen::writeDefaultParticle(outDir) && ok;
  std::printf("rc_art_gen: %d sheets, %d images (%d named by layouts and configs) into %s\n", sheets,
              images, named, outDir.c_str());
  return ok ? 0 : 1;
}
