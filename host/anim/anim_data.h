// Section animation timelines: the parsed form of a "<name>.swf.sam" file.
//
// An animation is a list of named sections. Each section has a frame rate and a list of
// frames; a frame is a list of components (an atlas frame placed by an affine transform, with
// an opacity and a draw depth), and a section may carry anchor events: JSON texts delivered when
// playback reaches their frame. The file format is described in docs/animation-format.md.
//
// Parsed data is immutable and shared: every node that plays an animation holds the same
// std::shared_ptr<const AnimData>, and AnimDataCache hands it out by file path.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace host {

// Hash for string-keyed maps that are looked up by string_view without a copy.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// One component of one frame.
struct AnimComponent {
  int id = 0;                        // the component's number ("<anim>.swf<id>.png")
  uint32_t frameName = 0;            // index into AnimData::frameNames
  engine::AffineTransform transform; // component space -> node space; the atlas frame is
                                     // centred on the component's origin
  uint8_t opacity = 255;
  int z = 0;                         // draw depth within the frame (lower first)
};

struct AnimAnchor {
  int frame = 0;
  std::string text;  // the anchor's JSON text, delivered as it stands
};

struct AnimSection {
  std::string name;
  float frameRate = 24;
  // Components of all frames back to back, each frame already in draw order (z, then file
  // order); frame f is components[frameStarts[f] .. frameStarts[f + 1]).
  std::vector<AnimComponent> components;
  std::vector<uint32_t> frameStarts{0};
  std::vector<AnimAnchor> anchors;  // sorted by frame, file order within a frame

  int frameCount() const { return static_cast<int>(frameStarts.size()) - 1; }
  std::span<const AnimComponent> frame(int f) const {
    return {components.data() + frameStarts[f], components.data() + frameStarts[f + 1]};
  }
};

struct AnimData {
  std::string path;                     // the file it was read from (for logs)
  engine::Size size;                    // content size of a node showing it
  std::vector<std::string> frameNames;  // distinct atlas frame names, in first-use order
  std::vector<AnimSection> sections;    // in file order ("getActionName(1)" is the first)

  // The section of that name, or null.
  const AnimSection* findSection(std::string_view name) const;

  // Parses a timeline document. On a malformed document returns null and puts the reason into
  // `error`.
  static std::shared_ptr<AnimData> parse(const nlohmann::json& doc, std::string path,
                                         std::string* error);
  static std::shared_ptr<AnimData> parseText(std::string_view text, std::string path,
                                             std::string* error);

 private:
  std::unordered_map<std::string, uint32_t, StringHash, std::equal_to<>> sectionIndex_;
};

// The component number that a component name stands for: "jinengshifang.swf21.png" -> 21.
// Returns -1 when the name does not end in ".swf<number>.png".
int componentNumberFromName(std::string_view name);

// Parsed timelines by full path. A node keeps its data alive through its shared_ptr; the cache
// drops what no node holds any more on removeUnused().
class AnimDataCache {
 public:
  static AnimDataCache& shared();

  // The data of the file at `fullPath`, parsed on first use; null when the file cannot be read
  // or parsed (logged).
  std::shared_ptr<const AnimData> load(const std::string& fullPath);

  // Drops every entry that no one else holds; returns how many were dropped.
  size_t removeUnused();
  void clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  bool contains(const std::string& fullPath) const { return entries_.count(fullPath) != 0; }

 private:
  std::unordered_map<std::string, std::shared_ptr<const AnimData>> entries_;
};

}  // namespace host
