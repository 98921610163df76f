// The parsed form of a layout file (ccb/<name>.json): a tree of typed node descriptions and the
// named timelines that animate them. Pure data; LayoutNode builds the engine nodes from it.
// The file format is described in docs/layout-format.md.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace host {

enum class LayoutType {
  node,
  layer,
  colorLayer,
  sprite,
  scale9Sprite,
  labelTTF,
  labelBMFont,
  controlButton,
  scrollView,
};

// The type's name as written in layout files ("colorLayer", ...).
std::string_view layoutTypeName(LayoutType type);

enum class LayoutProperty { position, scale, opacity, visible };

struct LayoutKey {
  float time = 0;
  std::array<float, 2> value{};  // position x/y, scale x/y, opacity, visible as 0 or 1
};

struct LayoutTrack {
  int node = 0;  // index into LayoutDesc::nodes
  LayoutProperty property = LayoutProperty::position;
  std::vector<LayoutKey> keys;  // sorted by time, at least one
};

struct LayoutTimeline {
  std::string name;
  float duration = 0;  // the given one, else the time of the last key
  std::vector<LayoutTrack> tracks;
};

// The value of a track at time t: linear between keys for position, scale and opacity; for
// visibility the last key at or before t. Before the first key the first key's value holds,
// after the last the last's.
std::array<float, 2> sampleTrack(const LayoutTrack& track, float t);

struct LayoutNodeDesc {
  LayoutType type = LayoutType::node;
  std::string name;  // member name, "" for none
  std::optional<int> tag;
  int z = 0;
  engine::Vec2 position;
  std::optional<engine::Vec2> anchor;
  std::optional<engine::Size> size;
  engine::Vec2 scale{1, 1};
  float rotation = 0;
  bool visible = true;
  std::optional<uint8_t> opacity;
  std::optional<engine::Color3B> color;

  // sprite, scale9Sprite: an atlas frame or an image file; scale9Sprite: cap insets
  // (left, top, right, bottom) in frame pixels.
  std::string frame;
  std::string file;
  std::optional<std::array<float, 4>> insets;

  // labels and button titles; a bitmap label's font is its .fnt file.
  std::string text;
  std::string font;
  float fontSize = 0;
  std::string align;  // "left", "center", "right"; "" for the default

  // controlButton: background frames by state, the callback bound by name, enabled flag.
  std::string frameHighlighted;
  std::string frameDisabled;
  std::string callback;
  std::optional<engine::Color3B> titleColor;
  bool enabled = true;

  // scrollView: the view size is `size`; the scrolled container's size and direction.
  std::optional<engine::Size> containerSize;
  std::string direction;  // "vertical", "horizontal", "both"; "" for the default

  int parent = -1;
  std::vector<int> children;
};

struct LayoutDesc {
  std::string path;
  std::vector<LayoutNodeDesc> nodes;  // depth first, the root first
  std::vector<LayoutTimeline> timelines;

  const LayoutTimeline* findTimeline(std::string_view name) const;

  // Parses a layout document; null (with the reason in `error`) when it is malformed.
  static std::shared_ptr<LayoutDesc> parse(const nlohmann::json& doc, std::string path,
                                           std::string* error);
  static std::shared_ptr<LayoutDesc> parseText(std::string_view text, std::string path,
                                               std::string* error);
};

// The layout file a caller's name stands for: "ccb/ui_main_scene.ccbi" and "ccb/ui_main_scene"
// both give "ccb/ui_main_scene.json"; a name without the "ccb/" folder gets it.
std::string layoutFileName(std::string_view name);

// Parsed layouts by full path, so that cells built many times parse their file once.
class LayoutDescCache {
 public:
  static LayoutDescCache& shared();
  // Null when the file cannot be read or parsed (logged).
  std::shared_ptr<const LayoutDesc> load(const std::string& fullPath);
  void clear() { entries_.clear(); }

 private:
  std::unordered_map<std::string, std::shared_ptr<const LayoutDesc>> entries_;
};

}  // namespace host
