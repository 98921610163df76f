/*
 * Turns the JSON of an animation timeline into flat, indexed tables and keeps the results by path.
 * A cache load passes the file's text through `parseText` to `AnimData::parse`, which reads the
 * sections one after another. Each section fills one component list of its own, while atlas frame
 * names are pooled across the whole document. A fault in the document is thrown from wherever the
 * walk stands and becomes null plus a message at the one catch in `parse`, so a caller gets a
 * complete timeline or none.
 */
#include "host/anim/anim_data.h"

#include <algorithm>
#include <cmath>
#include <charconv>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "host/anim/description_file.h"

namespace host {

using nlohmann::json;

// Looks the name up in the index that `parse` fills alongside `sections`, so the two must stay in
// step. The pointer goes into `sections` and holds only while this object lives and that vector is
// unchanged.
const AnimSection* AnimData::findSection(std::string_view name) const {
  auto it = sectionIndex_.find(name);
  return it == sectionIndex_.end() ? nullptr : &sections[it->second];
}

namespace {

[[noreturn]] void fail(std::string what) { failDescription(std::move(what)); }

// The largest magnitude of a number a timeline may give (sizes, transforms, rates, ids, frame
// numbers): far above anything drawn, and small enough that every cast and sum stays in range.
constexpr double kMaxAnimNumber = 1e7;

float number(const json& v, const char* what) {
  if (!v.is_number()) fail(fmt::format("{} is not a number", what));
  const double d = v.get<double>();
  // Written as a negated `<=` so that NaN, for which each comparison is false, is refused too.
  if (!(std::abs(d) <= kMaxAnimNumber)) fail(fmt::format("{} is out of range", what));
  return static_cast<float>(d);
}

// A whole number within the same range; `fault` is the message when it is not one.
int whole(const json& v, const std::string& fault) {
  // Goes by how the number is stored: 3 passes, but 3.0 is held as a floating-point value and is
  // refused.
  if (!v.is_number_integer()) fail(fault);
  const double d = v.get<double>();
  // The range is checked on the double, before the cast, because a 64-bit JSON integer may not fit
  // an int.
  if (!(std::abs(d) <= kMaxAnimNumber)) fail(fault + " (out of range)");
  return static_cast<int>(d);
}

engine::AffineTransform parseTransform(const json& v) {
  if (!v.is_array() || v.size() != 6) fail("component transform is not [a, b, c, d, tx, ty]");
  engine::AffineTransform t;
  t.a = number(v[0], "transform a");
  t.b = number(v[1], "transform b");
  t.c = number(v[2], "transform c");
  t.d = number(v[3], "transform d");
  t.tx = number(v[4], "transform tx");
  t.ty = number(v[5], "transform ty");
  return t;
}

}  // namespace

std::shared_ptr<AnimData> AnimData::parse(const json& doc, std::string path, std::string* error) {
  auto data = std::make_shared<AnimData>();
  data->path = std::move(path);
  // Maps an atlas frame name to its place in `data->frameNames`. It is needed only while parsing,
  // and serves all sections so that they share one pool.
  std::unordered_map<std::string, uint32_t> frameIndex;
  try {
    if (!doc.is_object()) fail("the document is not an object");
    float defaultRate = 24;
    if (auto it = doc.find("frameRate"); it != doc.end()) defaultRate = number(*it, "frameRate");
    if (!(defaultRate > 0)) fail("frameRate must be above 0");
    if (auto it = doc.find("size"); it != doc.end()) {
      if (!it->is_array() || it->size() != 2) fail("size is not [width, height]");
      data->size = {number((*it)[0], "width"), number((*it)[1], "height")};
    }
    auto sections = doc.find("sections");
    if (sections == doc.end() || !sections->is_array()) fail("sections is not a list");
    data->sections.reserve(sections->size());
    for (const json& s : *sections) {
      if (!s.is_object()) fail("a section is not an object");
      AnimSection sec;
      auto name = s.find("name");
      if (name == s.end() || !name->is_string()) fail("a section has no name");
      sec.name = name->get<std::string>();
      sec.frameRate = defaultRate;
      if (auto it = s.find("frameRate"); it != s.end()) sec.frameRate = number(*it, "frameRate");
      // Checked after the cast to float, so a tiny rate that rounds to 0 is refused as well.
      if (!(sec.frameRate > 0)) fail(fmt::format("section \"{}\": frameRate must be above 0", sec.name));
      if (auto frames = s.find("frames"); frames != s.end()) {
        if (!frames->is_array()) fail(fmt::format("section \"{}\": frames is not a list", sec.name));
        sec.frameStarts.reserve(frames->size() + 1);
        for (const json& f : *frames) {
          if (!f.is_array()) fail(fmt::format("section \"{}\": a frame is not a list", sec.name));
          // Where this frame's components begin; the sort below must not reach back into earlier
          // frames.
          size_t first = sec.components.size();
          for (const json& c : f) {
            if (!c.is_object()) fail(fmt::format("section \"{}\": a component is not an object", sec.name));
            AnimComponent comp;
            auto id = c.find("id");
            const std::string noId = fmt::format("section \"{}\": a component has no integer id", sec.name);
            if (id == c.end()) fail(noId);
            comp.id = whole(*id, noId);
            auto fr = c.find("frame");
            if (fr == c.end() || !fr->is_string())
              fail(fmt::format("section \"{}\": component {} has no frame name", sec.name, comp.id));
            // The index offered is the current size of `frameNames`, which is where a new name is
            // pushed next. The names "a", "b", "a" give 0, 1, 0 and a pool of two.
            auto [pos, added] = frameIndex.try_emplace(fr->get<std::string>(),
                                                       static_cast<uint32_t>(data->frameNames.size()));
            if (added) data->frameNames.push_back(pos->first);
            comp.frameName = pos->second;
            if (auto it = c.find("transform"); it != c.end()) comp.transform = parseTransform(*it);
            // Values outside 0 to 255 are clamped and the fraction is cut off: 300 gives 255 and
            // 127.9 gives 127.
            if (auto it = c.find("opacity"); it != c.end())
              comp.opacity = static_cast<uint8_t>(std::clamp(number(*it, "opacity"), 0.0f, 255.0f));
            if (auto it = c.find("z"); it != c.end()) {
              comp.z = whole(*it, "component z is not an integer");
            }
            sec.components.push_back(comp);
          }
          // Stable, so that components of equal z keep their file order: z values 1, 0, 1 come out
          // as second, first, third.
          std::stable_sort(sec.components.begin() + first, sec.components.end(),
                           [](const AnimComponent& l, const AnimComponent& r) { return l.z < r.z; });
          // Records the end of this frame, which is also the start of the next. With the initial
          // 0, frames of 2, 0 and 3 components give 0, 2, 2, 5, so an empty frame is an empty
          // range.
          sec.frameStarts.push_back(static_cast<uint32_t>(sec.components.size()));
        }
      }
      // Anchors come after the frames because their range check needs the final `frameCount()`. A
      // section without frames has a count of 0 and so accepts no anchor.
      if (auto anchors = s.find("anchors"); anchors != s.end()) {
        if (!anchors->is_array()) fail(fmt::format("section \"{}\": anchors is not a list", sec.name));
        for (const json& a : *anchors) {
          if (!a.is_object()) fail(fmt::format("section \"{}\": an anchor is not an object", sec.name));
          auto fr = a.find("frame");
          const std::string noFrame = fmt::format("section \"{}\": an anchor has no integer frame", sec.name);
          if (fr == a.end()) fail(noFrame);
          AnimAnchor anchor;
          anchor.frame = whole(*fr, noFrame);
          if (anchor.frame < 0 || anchor.frame >= sec.frameCount())
            fail(fmt::format("section \"{}\": anchor frame {} is outside its {} frames", sec.name,
                             anchor.frame, sec.frameCount()));
          auto ev = a.find("event");
          if (ev == a.end()) fail(fmt::format("section \"{}\": an anchor has no event", sec.name));
          // A text is delivered as it stands; any other JSON value as its compact text.
          anchor.text = ev->is_string() ? ev->get<std::string>() : ev->dump();
          sec.anchors.push_back(std::move(anchor));
        }
        std::stable_sort(sec.anchors.begin(), sec.anchors.end(),
                         [](const AnimAnchor& l, const AnimAnchor& r) { return l.frame < r.frame; });
      }
      // The index is taken before the push, so it names the slot the section is about to fill. The
      // key is copied from `sec.name`, which leaves `sec` whole for the message and the move.
      auto [it, added] = data->sectionIndex_.try_emplace(sec.name, static_cast<uint32_t>(data->sections.size()));
      if (!added) fail(fmt::format("section \"{}\" appears twice", sec.name));
      data->sections.push_back(std::move(sec));
    }
  } catch (...) {
    // Must run inside the handler, since it rethrows the current exception to sort it. The
    // half-filled `data` is released on the way out.
    return descriptionFault(error);
  }
  return data;
}

std::shared_ptr<AnimData> AnimData::parseText(std::string_view text, std::string path,
                                              std::string* error) {
  return parseDescriptionText<AnimData>(text, std::move(path), error);
}

int componentNumberFromName(std::string_view name) {
  constexpr std::string_view kEnd = ".png";
  // The size test comes first because the subtraction would wrap around for a shorter name.
  if (name.size() < kEnd.size() || name.substr(name.size() - kEnd.size()) != kEnd) return -1;
  name.remove_suffix(kEnd.size());
  // Searches from the end, so only the last ".swf" counts: "a.swf.swf7.png" gives 7.
  size_t swf = name.rfind(".swf");
  if (swf == std::string_view::npos) return -1;
  std::string_view digits = name.substr(swf + 4);
  int n = -1;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The number must fill the whole gap: "a.swf.png" (no digits), "a.swf21b.png" (left-over text)
  // and a number too large for an int all give -1.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return -1;
  return n;
}

AnimDataCache& AnimDataCache::shared() {
  static AnimDataCache cache;
  return cache;
}

std::shared_ptr<const AnimData> AnimDataCache::load(const std::string& fullPath) {
  // The path is the key exactly as given, so two spellings of one file are parsed and kept
  // separately. A path that failed is tried again on the next call.
  return loadDescriptionFile<AnimData>(entries_, fullPath, "anim", "a timeline");
}

size_t AnimDataCache::removeUnused() {
  // A count of 1 means the map is the only owner. A timeline held by two nodes counts 3 and stays.
  return std::erase_if(entries_, [](const auto& e) { return e.second.use_count() == 1; });
}

}  // namespace host
