// Writes placeholder section animations from the animation manifest.
//
//   rc_anim_gen <manifest.json> <output folder> [font.ttf|ttc]
//
// For every animation of the manifest it writes, into the output folder:
//   <name>.swf.sam  the timeline (docs/animation-format.md) with the sections the manifest lists,
//   <name>.plist    a TexturePacker atlas (format 2) of the animation's component frames,
//   <name>.png      the atlas image: flat coloured panels.
// Each animation has two components: number 1, the body ("<name>.swf1.png", the one layered
// animations report), and number 2, a small marker above it. Their moves differ by section
// kind so that sections can be told apart: idle sections bob, sections with damage anchors
// ("bao") lunge forward, the others pulse. Text files are rewritten only when their content
// changes. An animation that stands for a screen-wide moment (a boss warning, a wave change)
// may carry a "caption": with the font given, it is written across the body, so that the
// moment reads on the screen. An effect laid over a text (a flash round a figure) may be an
// "outline": its body is a frame with a transparent inside, so the text under it stays readable.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tools/common/manifest_loader.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

struct SectionSpec {
  std::string name;
  int frames = 12;
  double frameRate = 24;
  int bao = 0;
  json anchors = json::array();
};

struct AnimSpec {
  std::string name;
  std::string atlas;  // another animation whose atlas this timeline draws on (a card form)
  double width = 160, height = 160;
  uint8_t rgb[3] = {0, 0, 0};
  std::string caption;
  bool outline = false;
  std::vector<SectionSpec> sections;
};

struct Failure {
  std::string what;
};

[[noreturn]] void fail(std::string what) { throw Failure{std::move(what)}; }

// A stable colour per name: FNV-1a hash to a hue, full saturation, medium value.
void colourOf(const std::string& name, uint8_t out[3]) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  double hue = (h % 360) / 60.0;
  double x = 1 - std::fabs(std::fmod(hue, 2.0) - 1);
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0: r = 1; g = x; break;
    case 1: r = x; g = 1; break;
    case 2: g = 1; b = x; break;
    case 3: g = x; b = 1; break;
    case 4: r = x; b = 1; break;
    default: r = 1; b = x; break;
  }
  out[0] = static_cast<uint8_t>(60 + r * 170);
  out[1] = static_cast<uint8_t>(60 + g * 170);
  out[2] = static_cast<uint8_t>(60 + b * 170);
}

SectionSpec sectionSpec(const json& v, const json& defaults, const std::string& anim) {
  SectionSpec s;
  s.frames = defaults.value("frames", 12);
  s.frameRate = defaults.value("frameRate", 24.0);
  if (v.is_string()) {
    s.name = v.get<std::string>();
  } else if (v.is_object()) {
    s.name = v.value("name", "");
    s.frames = v.value("frames", s.frames);
    s.frameRate = v.value("frameRate", s.frameRate);
    s.bao = v.value("bao", 0);
    if (auto it = v.find("anchors"); it != v.end()) s.anchors = *it;
  }
  if (s.name.empty()) fail(fmt::format("{}: a section without a name", anim));
  if (s.frames < 0 || !(s.frameRate > 0) || s.bao < 0 || (s.bao > 0 && s.frames == 0))
    fail(fmt::format("{}: section {} has a bad frame count, frame rate or bao count", anim, s.name));
  if (!s.anchors.is_array()) fail(fmt::format("{}: anchors of {} are not a list", anim, s.name));
  for (const json& a : s.anchors) {
    int f = a.value("frame", -1);
    if (f < 0 || f >= s.frames || !a.contains("event"))
      fail(fmt::format("{}: an anchor of {} needs an event and a frame below {}", anim, s.name, s.frames));
  }
  return s;
}

std::vector<AnimSpec> readManifest(const json& doc) {
  const json defaults = doc.value("defaults", json::object());
  const json sets = doc.value("sets", json::object());
  std::vector<AnimSpec> out;
  for (const json& a : doc.at("animations")) {
    AnimSpec spec;
    spec.name = a.at("name").get<std::string>();
    if (spec.name.empty() || spec.name.find_first_of("/\\") != std::string::npos)
      fail(fmt::format("bad animation name \"{}\"", spec.name));
    spec.atlas = a.value("atlas", "");
    spec.caption = a.value("caption", "");
    spec.outline = a.value("outline", false);
    if (spec.atlas.find_first_of("/\\") != std::string::npos)
      fail(fmt::format("{}: bad atlas name \"{}\"", spec.name, spec.atlas));
    json size = a.value("size", defaults.value("size", json::array({160, 160})));
    spec.width = size.at(0).get<double>();
    spec.height = size.at(1).get<double>();
    if (!(spec.width >= 8 && spec.height >= 8)) fail(fmt::format("{}: size below 8", spec.name));
    if (auto c = a.find("color"); c != a.end()) {
      for (int i = 0; i < 3; ++i) spec.rgb[i] = static_cast<uint8_t>(c->at(i).get<int>());
    } else {
      colourOf(spec.name, spec.rgb);
    }
    auto add = [&](const json& list) {
      for (const json& s : list) {
        SectionSpec sec = sectionSpec(s, defaults, spec.name);
        bool dup = std::any_of(spec.sections.begin(), spec.sections.end(),
                               [&](const SectionSpec& o) { return o.name == sec.name; });
        if (dup) fail(fmt::format("{}: section {} twice", spec.name, sec.name));
        spec.sections.push_back(std::move(sec));
      }
    };
    if (auto set = a.find("set"); set != a.end()) {
      auto list = sets.find(set->get<std::string>());
      if (list == sets.end()) fail(fmt::format("{}: no section set \"{}\"", spec.name, set->get<std::string>()));
      add(*list);
    }
    add(a.value("sections", json::array()));
    out.push_back(std::move(spec));
  }
  return out;
}

// Rounds to 1/100 so that the files stay short and identical from run to run.
double r2(double v) { return std::round(v * 100) / 100 + 0.0; }

json component(int id, const std::string& frame, double scale, double degrees, double x, double y,
               int opacity, int z) {
  double rad = degrees * kPi / 180;
  double cs = std::cos(rad) * scale, sn = std::sin(rad) * scale;
  // Clockwise rotation in a y-up space: x' = x cos + y sin, y' = -x sin + y cos.
  return {{"id", id},
          {"frame", frame},
          {"transform", {r2(cs), r2(-sn), r2(sn), r2(cs), r2(x), r2(y)}},
          {"opacity", opacity},
          {"z", z}};
}

std::string timeline(const AnimSpec& a) {
  std::vector<std::string> sections;
  const std::string& frames = a.atlas.empty() ? a.name : a.atlas;
  const std::string body = frames + ".swf1.png", marker = frames + ".swf2.png";
  for (const SectionSpec& s : a.sections) {
    json frames = json::array();
    for (int i = 0; i < s.frames; ++i) {
      double p = s.frames > 1 ? double(i) / s.frames : 0;
      double dx = 0, dy = 0, scale = 1, spin = 360 * p;
      int markerOpacity = 255;
      if (s.bao > 0) {
        dx = 0.2 * a.width * std::sin(kPi * p);  // lunge forward and back
      } else if (s.name.rfind("daiji", 0) == 0) {
        dy = 0.03 * a.height * std::sin(2 * kPi * p);  // idle bob
      } else {
        scale = 1 + 0.1 * std::sin(2 * kPi * p);  // pulse
        markerOpacity = static_cast<int>(std::lround(255 - 95 * p));
      }
      frames.push_back(json::array({
          component(1, body, scale, 0, a.width / 2 + dx, a.height * 0.45 + dy, 255, 0),
          component(2, marker, 1, spin, a.width / 2 + dx, a.height * 0.82 + dy, markerOpacity, 1),
      }));
    }
    json anchors = s.anchors;
    for (int k = 0; k < s.bao; ++k)
      anchors.push_back({{"frame", (k + 1) * s.frames / (s.bao + 1)}, {"event", {{"type", "bao"}}}});
    // One line per frame keeps the file short and readable.
    std::string sec = fmt::format("  {{\"name\": {}, \"frameRate\": {}", json(s.name).dump(), json(s.frameRate).dump());
    if (!anchors.empty()) sec += fmt::format(",\n   \"anchors\": {}", anchors.dump());
    sec += ",\n   \"frames\": [";
    for (size_t i = 0; i < frames.size(); ++i) sec += (i ? ",\n    " : "\n    ") + frames[i].dump();
    sec += frames.empty() ? "]}" : "\n   ]}";
    sections.push_back(std::move(sec));
  }
  std::string out = fmt::format("{{\n \"size\": {},\n \"sections\": [\n", json::array({a.width, a.height}).dump());
  for (size_t i = 0; i < sections.size(); ++i) out += sections[i] + (i + 1 < sections.size() ? ",\n" : "\n");
  out += " ]\n}\n";
  return out;
}

struct PanelRect {
  int x, y, w, h;
};

std::string plist(const AnimSpec& a, const PanelRect& body, const PanelRect& marker, int w, int h) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  auto frame = [&](const std::string& name, const PanelRect& r) {
    out += fmt::format(
        "    <key>{0}</key>\n    <dict>\n"
        "      <key>frame</key><string>{{{{{1},{2}}},{{{3},{4}}}}}</string>\n"
        "      <key>offset</key><string>{{0,0}}</string>\n"
        "      <key>rotated</key><false/>\n"
        "      <key>sourceColorRect</key><string>{{{{0,0}},{{{3},{4}}}}}</string>\n"
        "      <key>sourceSize</key><string>{{{3},{4}}}</string>\n"
        "    </dict>\n",
        name, r.x, r.y, r.w, r.h);
  };
  frame(a.name + ".swf1.png", body);
  frame(a.name + ".swf2.png", marker);
  out += fmt::format(
      "  </dict>\n  <key>metadata</key>\n  <dict>\n"
      "    <key>format</key><integer>2</integer>\n"
      "    <key>realTextureFileName</key><string>{0}.png</string>\n"
      "    <key>size</key><string>{{{1},{2}}}</string>\n"
      "    <key>textureFileName</key><string>{0}.png</string>\n"
      "  </dict>\n</dict>\n</plist>\n",
      a.name, w, h);
  return out;
}

void writeIfChanged(const fs::path& path, const std::string& text) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream old;
      old << in.rdbuf();
      if (old.str() == text) return;
    }
  }
  fs::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) fail(fmt::format("cannot write {}", tmp.string()));
  }
  fs::rename(tmp, path);
}

void fillPanel(SDL_Surface* s, const PanelRect& r, const uint8_t rgb[3], double shade, bool hollow = false) {
  auto map = [&](double k) {
    return SDL_MapRGBA(s->format, static_cast<uint8_t>(rgb[0] * k), static_cast<uint8_t>(rgb[1] * k),
                       static_cast<uint8_t>(rgb[2] * k), 255);
  };
  SDL_Rect outer{r.x, r.y, r.w, r.h};
  if (hollow) {  // a band round a transparent inside
    SDL_FillRect(s, &outer, map(shade));
    int band = std::max(2, std::min(r.w, r.h) / 10);
    SDL_Rect inside{r.x + band, r.y + band, std::max(0, r.w - 2 * band), std::max(0, r.h - 2 * band)};
    SDL_FillRect(s, &inside, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    return;
  }
  SDL_FillRect(s, &outer, map(shade * 0.55));
  int border = std::max(1, std::min(r.w, r.h) / 16);
  SDL_Rect inner{r.x + border, r.y + border, r.w - 2 * border, r.h - 2 * border};
  SDL_FillRect(s, &inner, map(shade));
}

// Writes `text` centred on the panel `r`, in a light ink, as large as a third of its height
// allows (and narrower than the panel).
void writeCaption(SDL_Surface* s, const PanelRect& r, const std::string& text, const std::string& fontFile) {
  if (text.empty() || fontFile.empty()) return;
  int size = std::clamp(r.h / 3, 8, 96);
  for (int attempt = 0; attempt < 2; ++attempt) {
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), size);
    if (!font) fail(fmt::format("cannot open {}: {}", fontFile, TTF_GetError()));
    int tw = 0, th = 0;
    TTF_SizeUTF8(font, text.c_str(), &tw, &th);
    if (tw > r.w * 9 / 10 && attempt == 0) {
      TTF_CloseFont(font);
      size = std::max(8, size * r.w * 9 / 10 / std::max(tw, 1));
      continue;
    }
    SDL_Surface* ink = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (!ink) return;
    SDL_Rect at{r.x + (r.w - ink->w) / 2, r.y + (r.h - ink->h) / 2, ink->w, ink->h};
    SDL_SetSurfaceBlendMode(ink, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(ink, nullptr, s, &at);
    SDL_FreeSurface(ink);
    return;
  }
}

void writeAnimation(const AnimSpec& a, const fs::path& dir, const std::string& fontFile) {
  if (!a.atlas.empty()) {  // a form: its timeline only, over the other animation's atlas
    writeIfChanged(dir / (a.name + ".swf.sam"), timeline(a));
    return;
  }
  constexpr int kPad = 2;
  PanelRect body{kPad, kPad, std::max(4, int(std::lround(a.width * 0.6))),
                 std::max(4, int(std::lround(a.height * 0.6)))};
  int m = std::max(4, int(std::lround(std::min(a.width, a.height) * 0.25)));
  PanelRect marker{body.x + body.w + kPad, kPad, m, m};
  int w = marker.x + marker.w + kPad, h = std::max(body.h, marker.h) + 2 * kPad;

  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) fail(fmt::format("{}: {}", a.name, SDL_GetError()));
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  fillPanel(s, body, a.rgb, 1.0, a.outline);
  writeCaption(s, body, a.caption, fontFile);
  const uint8_t accent[3] = {static_cast<uint8_t>(255 - a.rgb[0] / 2), static_cast<uint8_t>(255 - a.rgb[1] / 2),
                             static_cast<uint8_t>(255 - a.rgb[2] / 2)};
  fillPanel(s, marker, accent, 1.0);
  fs::path png = dir / (a.name + ".png");
  int rc = IMG_SavePNG(s, png.string().c_str());
  SDL_FreeSurface(s);
  if (rc != 0) fail(fmt::format("cannot write {}: {}", png.string(), IMG_GetError()));

  writeIfChanged(dir / (a.name + ".plist"), plist(a, body, marker, w, h));
  writeIfChanged(dir / (a.name + ".swf.sam"), timeline(a));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: rc_anim_gen <manifest.json> <output folder> [font]\n";
    return 2;
  }
  const std::string fontFile = argc == 4 ? argv[3] : "";
  if (!fontFile.empty() && TTF_Init() != 0) {
    std::cerr << "rc_anim_gen: " << TTF_GetError() << "\n";
    return 1;
  }
  try {
    json doc = manifest::load(argv[1]);  // with its manifest.d/ fragments
    std::vector<AnimSpec> anims = readManifest(doc);
    fs::path dir = argv[2];
    fs::create_directories(dir);
    for (const AnimSpec& a : anims) writeAnimation(a, dir, fontFile);
    std::cout << fmt::format("rc_anim_gen: {} animations in {}\n", anims.size(), dir.string());
  } catch (const Failure& f) {
    std::cerr << "rc_anim_gen: " << f.what << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "rc_anim_gen: " << e.what() << "\n";
    return 1;
  }
  if (!fontFile.empty()) TTF_Quit();
  return 0;
}
