/*
 * Reads property-list atlases into sprite frames and hands them out by name. load resolves and
 * parses an atlas, finds its texture, then enters the frames in frames_ and lists their names in
 * files_ under the resolved path. A lookup that misses asks the frame index which sheet has the
 * name and loads that sheet on demand. Removing frames also drops the files_ entry of an atlas
 * that lost some, so a later load reads it again and fills in just the missing names.
 */
#include "engine/render/sprite_frame_cache.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/platform/log.h"
#include "engine/platform/shared_instance.h"
#include "engine/render/frame_index.h"
#include "engine/render/plist/plist_reader.h"
#include "engine/render/resource_path.h"
#include "engine/render/texture_cache.h"

namespace engine {

namespace {

using plist::boolOf;
using plist::dictValue;
using plist::pointOf;
using plist::rectOf;
using plist::textOf;

// Gives 0 without text or a leading number; anything after the number is ignored, so "12px" reads
// as 12.
float numberOf(const tinyxml2::XMLElement* e) {
  const char* t = textOf(e);
  return t ? std::strtof(t, nullptr) : 0.f;
}

// The largest magnitude of an atlas geometry number: far above any texture side, and small
// enough that the pixel arithmetic of drawing (float to int) stays in range.
constexpr float kMaxAtlasNumber = 1 << 16;

bool inAtlasRange(float v) { return std::abs(v) <= kMaxAtlasNumber; }  // false for nan too

// Limits magnitude only, so negative values pass: 65536 is accepted and 65537 is not.
bool frameInRange(const SpriteFrame& f) {
  return inAtlasRange(f.rect.origin.x) && inAtlasRange(f.rect.origin.y) &&
         inAtlasRange(f.rect.size.width) && inAtlasRange(f.rect.size.height) &&
         inAtlasRange(f.offset.x) && inAtlasRange(f.offset.y) &&
         inAtlasRange(f.originalSize.width) && inAtlasRange(f.originalSize.height);
}

// Keeps the slash so a file name can be appended directly: "ui/menu.plist" gives "ui/", and
// "menu.plist" gives an empty string.
std::string dirOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache::SpriteFrameCache(TextureCache* textures) : textures_(textures) {}

SpriteFrameCache& SpriteFrameCache::shared() { return SharedInstance<SpriteFrameCache>::get(); }
void SpriteFrameCache::resetShared() { SharedInstance<SpriteFrameCache>::reset(); }

TextureCache& SpriteFrameCache::textures() const {
  // With no texture cache given, the shared one is looked up at each use instead of being stored.
  return textures_ ? *textures_ : TextureCache::shared();
}

// files_ is keyed by resolved path, and fileNames_ leads there from the name a caller used. A
// fileNames_ entry can outlive its atlas, so finding one is not enough: the path must still be in
// files_.
bool SpriteFrameCache::isFileLoaded(const std::string& plist) const {
  if (files_.count(plist)) return true;
  auto it = fileNames_.find(plist);
  return it != fileNames_.end() && files_.count(it->second);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  return load(plist, nullptr, {});
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
  return load(plist, nullptr, textureFile);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, TexturePtr texture) {
  // Refused here because load takes a null texture as a request to find one itself.
  if (!texture) return false;
  return load(plist, std::move(texture), {});
}

// Whatever can fail the whole load comes before files_ is touched, so a failed load records
// nothing and can be tried again. An atlas already loaded returns true at once, whatever texture
// was passed.
bool SpriteFrameCache::load(const std::string& plist, TexturePtr texture,
                            const std::string& textureFile) {
  if (isFileLoaded(plist)) return true;
  std::string full = resolveResourcePath(plist);
  if (full.empty()) {
    logFmt("SpriteFrameCache: atlas not found: {}", plist);
    return false;
  }
  tinyxml2::XMLDocument doc;
  if (doc.LoadFile(full.c_str()) != tinyxml2::XML_SUCCESS) {
    logFmt("SpriteFrameCache: cannot parse {}: {}", full, doc.ErrorStr());
    return false;
  }
  const tinyxml2::XMLElement* root = plist::rootDict(doc);
  const tinyxml2::XMLElement* framesDict = dictValue(root, "frames");
  if (!framesDict) {
    logFmt("SpriteFrameCache: no frames in {}", full);
    return false;
  }
  const tinyxml2::XMLElement* meta = dictValue(root, "metadata");
  // Checked as a number before it becomes a whole one: 1e10 or nan has no integer value.
  const float formatNumber = meta ? numberOf(dictValue(meta, "format")) : 0.f;
  // Negating the whole test also refuses nan, for which both comparisons are false. A fraction
  // such as 2.7 passes and is cut to 2.
  if (!(formatNumber >= 0 && formatNumber < 4)) {
    logFmt("SpriteFrameCache: unsupported atlas format {} in {}", formatNumber, full);
    return false;
  }
  const int format = static_cast<int>(formatNumber);

  if (!texture) {
    std::string texName = textureFile;
    if (texName.empty()) {
      const char* t = textOf(dictValue(meta, "textureFileName"));
      if (t && *t) {
        // Relative to the plist's folder, as given next to the plist name.
        texName = dirOf(plist) + t;
      } else {
        // Without a name in the metadata the texture is the plist's own name with its extension
        // replaced: "ui/menu.plist" gives "ui/menu.png".
        texName = plist;
        auto dot = texName.find_last_of('.');
        if (dot != std::string::npos) texName.resize(dot);
        texName += ".png";
      }
    }
    texture = textures().addImage(texName);
    if (!texture) {
      logFmt("SpriteFrameCache: texture {} of {} not found", texName, plist);
      return false;
    }
  }

  std::vector<std::string>& names = files_[full];
  for (auto* k = framesDict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
    const char* name = k->GetText();
    const tinyxml2::XMLElement* d = k->NextSiblingElement();
    // A key's value is the element right after it; entries whose value is not a dict are skipped.
    if (!name || !d || std::strcmp(d->Name(), "dict") != 0) continue;
    auto frame = std::make_shared<SpriteFrame>();
    frame->texture = texture;
    if (format == 0) {
      frame->rect = {numberOf(dictValue(d, "x")), numberOf(dictValue(d, "y")),
                     numberOf(dictValue(d, "width")), numberOf(dictValue(d, "height"))};
      frame->offset = {numberOf(dictValue(d, "offsetX")), numberOf(dictValue(d, "offsetY"))};
      // The sign is dropped, so a negative original size counts by its magnitude instead of
      // falling back to the rect size below.
      frame->originalSize = {std::abs(numberOf(dictValue(d, "originalWidth"))),
                             std::abs(numberOf(dictValue(d, "originalHeight")))};
    } else if (format == 1 || format == 2) {
      frame->rect = rectOf(dictValue(d, "frame"));
      frame->offset = pointOf(dictValue(d, "offset"));
      // Format 1 ignores a "rotated" key; only format 2 reads it.
      frame->rotated = format == 2 && boolOf(dictValue(d, "rotated"));
      Vec2 s = pointOf(dictValue(d, "sourceSize"));
      frame->originalSize = {s.x, s.y};
    } else {
      // textureRect's size is the one the frame takes on the texture (swapped for a rotated
      // frame); spriteSize is the frame's own, upright, as the other formats give it.
      const Rect onTexture = rectOf(dictValue(d, "textureRect"));
      frame->rotated = boolOf(dictValue(d, "textureRotated"));
      // A rotated frame taking 40x60 pixels on the texture becomes 60x40 here, the upright size
      // that uvAt expects in rect.
      Size size = frame->rotated ? Size(onTexture.size.height, onTexture.size.width) : onTexture.size;
      if (const tinyxml2::XMLElement* sizeValue = dictValue(d, "spriteSize")) {
        const Vec2 s = pointOf(sizeValue);
        size = {s.x, s.y};
      }
      frame->rect = {onTexture.origin.x, onTexture.origin.y, size.width, size.height};
      frame->offset = pointOf(dictValue(d, "spriteOffset"));
      Vec2 s = pointOf(dictValue(d, "spriteSourceSize"));
      frame->originalSize = {s.x, s.y};
    }
    // One missing or non-positive side replaces both, so the frame then counts as untrimmed in
    // size.
    if (frame->originalSize.width <= 0 || frame->originalSize.height <= 0)
      frame->originalSize = frame->rect.size;
    // Only the bad frame is left out, and its name is not listed; the rest of the atlas still
    // loads.
    if (!frameInRange(*frame)) {
      logFmt("SpriteFrameCache: frame {} of {} is out of range", name, full);
      continue;
    }
    // A frame already cached (and perhaps shown) under this name stays as it is.
    frames_.emplace(name, frame);
    // Listed even when emplace kept an older frame, so removing this atlas erases the name
    // whichever atlas supplied the frame.
    names.emplace_back(name);
    // Format 3 names the same frame again under its aliases (a packer's duplicates merged).
    if (format == 3) {
      const tinyxml2::XMLElement* aliases = dictValue(d, "aliases");
      for (auto* a = plist::isA(aliases, "array") ? aliases->FirstChildElement("string") : nullptr; a;
           a = a->NextSiblingElement("string")) {
        const char* alias = textOf(a);
        if (!alias || !*alias) continue;
        // Aliases share one frame object, which is why removeUnusedSpriteFrames counts the cache's
        // own holds.
        frames_.emplace(alias, frame);
        names.emplace_back(alias);
      }
    }
  }
  if (plist != full) fileNames_[plist] = full;
  return true;
}

// Unlike load, this replaces a frame already cached under the name, and it lists the name under no
// atlas.
void SpriteFrameCache::addSpriteFrame(SpriteFramePtr frame, const std::string& name) {
  if (frame) frames_[name] = std::move(frame);
}

SpriteFramePtr SpriteFrameCache::spriteFrameByName(const std::string& name) {
  auto it = frames_.find(name);
  if (it != frames_.end()) return it->second;
  const std::string sheet = sheetOf(name);
  // A sheet that failed once is not tried again on later lookups until removeAllSpriteFrames
  // clears the set.
  if (sheet.empty() || failedSheets_.count(sheet)) return nullptr;
  // Returns true without reading when the sheet is already loaded, so a name it lacks ends as null
  // below.
  if (!load(sheet, nullptr, {})) {
    failedSheets_.insert(sheet);
    return nullptr;
  }
  it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second;
}

std::string SpriteFrameCache::sheetOf(const std::string& name) {
  if (!indexRead_) loadIndex();
  auto it = index_.find(name);
  return it == index_.end() ? std::string() : it->second;
}

void SpriteFrameCache::loadIndex() {
  // Set before reading, so a missing index file is not searched for again on every miss.
  indexRead_ = true;
  const std::string full = resolveResourcePath(kFrameIndexFile);
  if (full.empty()) return;
  std::ifstream in(full, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  index_ = parseFrameIndex(text);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  // Sprites showing the frame keep it alive through their own pointer. If an atlas has A and B and
  // A is removed, B stays cached; the next load brings A back and leaves B untouched.
  if (!frames_.erase(name)) return;
  // The atlas that had it is no longer whole: it loads again when asked for.
  for (auto it = files_.begin(); it != files_.end();) {
    const auto& names = it->second;
    it = std::find(names.begin(), names.end(), name) != names.end() ? files_.erase(it) : std::next(it);
  }
}

// Accepts either the resolved path or the name the atlas was loaded under.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  std::string full = plist;
  if (!files_.count(full)) {
    auto it = fileNames_.find(plist);
    if (it == fileNames_.end()) return;
    full = it->second;
  }
  auto it = files_.find(full);
  if (it == files_.end()) return;
  for (const std::string& name : it->second) frames_.erase(name);
  files_.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  // A frame with aliases is held once by the cache under each of its names: it is unused when
  // the cache's holds are all it has (counted before any is dropped).
  std::unordered_map<const SpriteFrame*, long> held;
  for (const auto& [name, frame] : frames_) ++held[frame.get()];
  std::unordered_set<const SpriteFrame*> unused;
  // Bound by reference, since a copied pointer would raise use_count. A frame with two aliases is
  // held three times: a count of 3 means unused, while a sprite showing it makes 4 and keeps it
  // under all its names.
  for (const auto& [name, frame] : frames_)
    if (frame.use_count() == held[frame.get()]) unused.insert(frame.get());
  bool removed = false;
  for (auto it = frames_.begin(); it != frames_.end();) {
    if (unused.count(it->second.get())) {
      it = frames_.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  if (!removed) return;
  // An atlas missing frames loads again when asked for (frames still held are kept as they are).
  for (auto it = files_.begin(); it != files_.end();) {
    bool complete = true;
    for (const std::string& name : it->second)
      if (!frames_.count(name)) {
        complete = false;
        break;
      }
    it = complete ? std::next(it) : files_.erase(it);
  }
}

// Also forgets the index and the failed sheets, so the next miss reads the index afresh and may
// retry those sheets.
void SpriteFrameCache::removeAllSpriteFrames() {
  frames_.clear();
  files_.clear();
  fileNames_.clear();
  index_.clear();
  indexRead_ = false;
  failedSheets_.clear();
}

}  // namespace engine
