/*
 * Turns the JSON of a layout into a flat list of node descriptions plus named timelines, and
 * samples the tracks of those timelines. `LayoutDesc::parse` first registers the timelines the
 * document declares, then walks the node tree from the root, and last works out the durations that
 * were not given. Nodes refer to each other, and tracks to nodes, by index, because the lists grow
 * during the walk and references into them would not last. Keys are sorted by time and a track is
 * never left empty by the parser, which both the duration step and `sampleTrack` build on. A fault
 * at any depth ends the parse with null and a message that says where it arose.
 */
#include "host/anim/layout_desc.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "host/anim/description_file.h"

namespace host {

using nlohmann::json;

namespace {

[[noreturn]] void fail(std::string what) { failDescription(std::move(what)); }

// Read in both directions: the parser looks up the name, `layoutTypeName` the value. A type
// without a row here cannot be written in a file and is reported as "node".
constexpr std::pair<std::string_view, LayoutType> kTypes[] = {
    {"node", LayoutType::node},
    {"layer", LayoutType::layer},
    {"colorLayer", LayoutType::colorLayer},
    {"sprite", LayoutType::sprite},
    {"scale9Sprite", LayoutType::scale9Sprite},
    {"labelTTF", LayoutType::labelTTF},
    {"labelBMFont", LayoutType::labelBMFont},
    {"controlButton", LayoutType::controlButton},
    {"scrollView", LayoutType::scrollView},
};

// The property names allowed under "keyframes". A new row also needs a case in the switch of
// `Parser::keyframes`, which decides how its values are read.
constexpr std::pair<std::string_view, LayoutProperty> kProperties[] = {
    {"position", LayoutProperty::position},
    {"scale", LayoutProperty::scale},
    {"opacity", LayoutProperty::opacity},
    {"visible", LayoutProperty::visible},
};

// The largest magnitude of a number (position, size, time, ...) a layout may give: far above
// any screen coordinate, and small enough that every later sum and cast stays in range.
constexpr double kMaxLayoutNumber = 1e7;
// How deep nodes may nest (the game's layouts nest under 12 levels); the node walk recurses.
constexpr int kMaxLayoutDepth = 100;

// `what` names the value and `where` the node, for the message alone. The negated comparison
// refuses NaN along with numbers that are too large.
float num(const json& v, std::string_view what, const std::string& where) {
  if (!v.is_number()) fail(fmt::format("{}: {} is not a number", where, what));
  const double d = v.get<double>();
  if (!(std::abs(d) <= kMaxLayoutNumber)) fail(fmt::format("{}: {} is out of range", where, what));
  return static_cast<float>(d);
}

// Accepts only numbers stored as integers, so 2.0 is refused. The range test precedes the cast, as
// a 64-bit value may not fit an int.
int whole(const json& v, std::string_view what, const std::string& where) {
  if (!v.is_number_integer()) fail(fmt::format("{}: {} is not a whole number", where, what));
  const double d = v.get<double>();
  if (!(std::abs(d) <= kMaxLayoutNumber)) fail(fmt::format("{}: {} is out of range", where, what));
  return static_cast<int>(d);
}

engine::Vec2 pair(const json& v, std::string_view what, const std::string& where) {
  if (!v.is_array() || v.size() != 2) fail(fmt::format("{}: {} is not [x, y]", where, what));
  return {num(v[0], what, where), num(v[1], what, where)};
}

std::string str(const json& v, std::string_view what, const std::string& where) {
  if (!v.is_string()) fail(fmt::format("{}: {} is not a text", where, what));
  return v.get<std::string>();
}

engine::Color3B color(const json& v, std::string_view what, const std::string& where) {
  if (!v.is_array() || v.size() != 3) fail(fmt::format("{}: {} is not [r, g, b]", where, what));
  // Each channel is clamped and its fraction dropped: -5 gives 0, 300 gives 255 and 99.9 gives 99.
  auto c = [&](const json& x) { return static_cast<uint8_t>(std::clamp(num(x, what, where), 0.0f, 255.0f)); };
  return {c(v[0]), c(v[1]), c(v[2])};
}

// The state of one parse. It writes straight into `desc`, which must outlive it, and
// `timelineIndex` maps a timeline name to its place in `desc.timelines`.
struct Parser {
  LayoutDesc& desc;
  std::unordered_map<std::string, size_t> timelineIndex;

  // Finds the timeline of that name or appends it, so a declaration and the keyframes of many
  // nodes meet in one entry. The reference is good only until the next call that adds a timeline,
  // as the vector may then move.
  LayoutTimeline& timeline(const std::string& name) {
    auto [it, added] = timelineIndex.try_emplace(name, desc.timelines.size());
    // The duration -1 marks "not given" until the end of `parse` replaces it.
    if (added) desc.timelines.push_back(LayoutTimeline{name, -1, {}});
    return desc.timelines[it->second];
  }

  // Adds one track per animated property of this node to each timeline it names. `node` is the
  // node's index in `desc.nodes`.
  void keyframes(const json& v, int node, const std::string& where) {
    if (!v.is_object()) fail(fmt::format("{}: keyframes is not an object of timelines", where));
    for (auto& [name, props] : v.items()) {
      if (!props.is_object()) fail(fmt::format("{}: keyframes of \"{}\" is not an object", where, name));
      LayoutTimeline& tl = timeline(name);
      for (auto& [propName, keys] : props.items()) {
        // A named copy: a structured binding cannot be captured under C++20 by clang 14.
        const std::string& property = propName;
        auto p = std::find_if(std::begin(kProperties), std::end(kProperties),
                              [&](auto& e) { return e.first == property; });
        if (p == std::end(kProperties))
          fail(fmt::format("{}: \"{}\" is no animated property", where, propName));
        // An empty list is refused because `parse` later takes `keys.back()` of each track without
        // a check.
        if (!keys.is_array() || keys.empty())
          fail(fmt::format("{}: keys of {} in \"{}\" are not a list of [time, value]", where, propName, name));
        LayoutTrack track{node, p->second, {}};
        track.keys.reserve(keys.size());
        for (const json& k : keys) {
          if (!k.is_array() || k.size() != 2)
            fail(fmt::format("{}: a key of {} in \"{}\" is not [time, value]", where, propName, name));
          LayoutKey key;
          key.time = num(k[0], "key time", where);
          const json& val = k[1];
          switch (p->second) {
            case LayoutProperty::position: {
              engine::Vec2 xy = pair(val, "position key", where);
              key.value = {xy.x, xy.y};
              break;
            }
            case LayoutProperty::scale:
              if (val.is_number()) {
                // A single number scales both axes: 2 becomes {2, 2}.
                key.value = {num(val, "scale key", where), num(val, "scale key", where)};
              } else {
                engine::Vec2 s = pair(val, "scale key", where);
                key.value = {s.x, s.y};
              }
              break;
            case LayoutProperty::opacity:
              // Only the first slot carries the opacity. It is not clamped here, unlike the static
              // opacity of a node.
              key.value = {num(val, "opacity key", where), 0};
              break;
            case LayoutProperty::visible:
              if (!val.is_boolean()) fail(fmt::format("{}: a visible key is not true or false", where));
              key.value = {val.get<bool>() ? 1.0f : 0.0f, 0};
              break;
          }
          track.keys.push_back(key);
        }
        // Stable, so keys with the same time keep their file order. That allows a jump: with keys
        // at 0, 1 and 1, the value approaches the second key up to time 1 and is the third key's
        // from time 1 on.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const LayoutKey& l, const LayoutKey& r) { return l.time < r.time; });
        tl.tracks.push_back(std::move(track));
      }
    }
  }

  // Parses one node and, by recursion, everything below it, and returns its index in `desc.nodes`.
  // A parent always has a smaller index than its children.
  int node(const json& v, int parent, const std::string& parentWhere, int depth = 0) {
    if (!v.is_object()) fail(fmt::format("{}: a child is not an object", parentWhere));
    // The root has depth 0, so a node with 100 ancestors still passes and one with 101 fails. This
    // bounds the recursion.
    if (depth > kMaxLayoutDepth)
      fail(fmt::format("{}: nodes nested deeper than {}", parentWhere, kMaxLayoutDepth));
    const int index = static_cast<int>(desc.nodes.size());
    // Reserves the slot before the children are read, which puts the parent ahead of them. The
    // fields are gathered in the local `n`.
    desc.nodes.emplace_back();
    LayoutNodeDesc n;
    n.parent = parent;
    if (auto it = v.find("name"); it != v.end()) n.name = str(*it, "name", parentWhere);
    // A named node is reported by its name alone, an unnamed one by its path: an unnamed root with
    // an unnamed first child gives "root > node 0 > node 1".
    const std::string where = n.name.empty() ? fmt::format("{} > node {}", parentWhere, index)
                                             : fmt::format("\"{}\"", n.name);
    auto type = v.find("type");
    if (type == v.end()) fail(fmt::format("{}: no type", where));
    std::string typeName = str(*type, "type", where);
    auto t = std::find_if(std::begin(kTypes), std::end(kTypes), [&](auto& e) { return e.first == typeName; });
    if (t == std::end(kTypes)) fail(fmt::format("{}: unknown type \"{}\"", where, typeName));
    n.type = t->second;

    // Keys not listed here are passed over without a fault; "name", "type", "keyframes" and
    // "children" are among them and are read outside the loop. A listed key is stored whatever the
    // node's type, so a "fontSize" on a sprite is kept too.
    for (auto& [key, val] : v.items()) {
      if (key == "tag") {
        n.tag = whole(val, "tag", where);
      } else if (key == "z") {
        n.z = whole(val, "z", where);
      } else if (key == "position") {
        n.position = pair(val, key, where);
      } else if (key == "anchor") {
        n.anchor = pair(val, key, where);
      } else if (key == "size") {
        engine::Vec2 s = pair(val, key, where);
        // Assigning makes the optional non-empty, which lets a reader tell a given size, even [0,
        // 0], from one left out.
        n.size = engine::Size{s.x, s.y};
      } else if (key == "scale") {
        if (val.is_number()) {
          n.scale = {num(val, key, where), num(val, key, where)};
        } else {
          n.scale = pair(val, key, where);
        }
      } else if (key == "rotation") {
        n.rotation = num(val, key, where);
      } else if (key == "visible") {
        if (!val.is_boolean()) fail(fmt::format("{}: visible is not true or false", where));
        n.visible = val.get<bool>();
      } else if (key == "enabled") {
        if (!val.is_boolean()) fail(fmt::format("{}: enabled is not true or false", where));
        n.enabled = val.get<bool>();
      } else if (key == "opacity") {
        // Clamped before the cast, since converting an out-of-range float to `uint8_t` is
        // undefined.
        n.opacity = static_cast<uint8_t>(std::clamp(num(val, key, where), 0.0f, 255.0f));
      } else if (key == "color") {
        n.color = color(val, key, where);
      } else if (key == "titleColor") {
        n.titleColor = color(val, key, where);
      } else if (key == "frame") {
        n.frame = str(val, key, where);
      } else if (key == "frameHighlighted") {
        n.frameHighlighted = str(val, key, where);
      } else if (key == "frameDisabled") {
        n.frameDisabled = str(val, key, where);
      } else if (key == "file") {
        n.file = str(val, key, where);
      } else if (key == "insets") {
        if (!val.is_array() || val.size() != 4)
          fail(fmt::format("{}: insets is not [left, top, right, bottom]", where));
        n.insets = std::array<float, 4>{num(val[0], key, where), num(val[1], key, where),
                                        num(val[2], key, where), num(val[3], key, where)};
      } else if (key == "text") {
        n.text = str(val, key, where);
      } else if (key == "font") {
        n.font = str(val, key, where);
      } else if (key == "fontSize") {
        n.fontSize = num(val, key, where);
      } else if (key == "align") {
        // An empty text in the file is refused; "" for the default arises only when the key is
        // left out. The same goes for "direction" below.
        n.align = str(val, key, where);
        if (n.align != "left" && n.align != "center" && n.align != "right")
          fail(fmt::format("{}: align is not left, center or right", where));
      } else if (key == "callback") {
        n.callback = str(val, key, where);
      } else if (key == "containerSize") {
        engine::Vec2 s = pair(val, key, where);
        n.containerSize = engine::Size{s.x, s.y};
      } else if (key == "direction") {
        n.direction = str(val, key, where);
        if (n.direction != "vertical" && n.direction != "horizontal" && n.direction != "both")
          fail(fmt::format("{}: direction is not vertical, horizontal or both", where));
      }
    }
    // Has to come before the children are read: they are appended to this slot, and a later move
    // would overwrite the list.
    desc.nodes[index] = std::move(n);
    if (auto it = v.find("keyframes"); it != v.end()) keyframes(*it, index, where);
    if (auto it = v.find("children"); it != v.end()) {
      if (!it->is_array()) fail(fmt::format("{}: children is not a list", where));
      for (const json& c : *it) {
        // The index goes into a local first because the recursive call may reallocate
        // `desc.nodes`; the parent's slot is looked up afresh afterwards.
        int child = node(c, index, where, depth + 1);
        desc.nodes[index].children.push_back(child);
      }
    }
    return index;
  }
};

}  // namespace

// The view points at a string literal, so it stays valid for the whole program.
std::string_view layoutTypeName(LayoutType type) {
  for (auto& [name, t] : kTypes)
    if (t == type) return name;
  return "node";
}

std::array<float, 2> sampleTrack(const LayoutTrack& track, float t) {
  const auto& keys = track.keys;
  // Parsed tracks have at least one key; this covers tracks built otherwise.
  if (keys.empty()) return {0, 0};
  // Past this line at least one key lies at or before t, so stepping back from `next` below stays
  // inside the list. If several keys share the first time, the first of them is the value at
  // exactly that time.
  if (t <= keys.front().time) return keys.front().value;
  // The first key after t.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const LayoutKey& k) { return time < k.time; });
  if (next == keys.end()) return keys.back().value;
  const LayoutKey& prev = *(next - 1);
  // Visibility switches at its keys; blending 1 and 0 would give values that are neither.
  if (track.property == LayoutProperty::visible) return prev.value;
  float span = next->time - prev.time;
  // The share of the way from `prev` to `next`. With keys 10 at time 0 and 20 at time 2, t = 0.5
  // gives f = 0.25 and the value 12.5.
  float f = span > 0 ? (t - prev.time) / span : 1;
  return {prev.value[0] + (next->value[0] - prev.value[0]) * f,
          prev.value[1] + (next->value[1] - prev.value[1]) * f};
}

// A linear scan; the parser merges equal names, so at most one entry of a parsed layout matches.
// The pointer goes into `timelines` and lasts only as long as that vector is unchanged.
const LayoutTimeline* LayoutDesc::findTimeline(std::string_view name) const {
  for (const auto& t : timelines)
    if (t.name == name) return &t;
  return nullptr;
}

std::shared_ptr<LayoutDesc> LayoutDesc::parse(const json& doc, std::string path, std::string* error) {
  auto desc = std::make_shared<LayoutDesc>();
  desc->path = std::move(path);
  Parser parser{*desc, {}};
  try {
    if (!doc.is_object()) fail("the document is not an object");
    auto root = doc.find("root");
    if (root == doc.end()) fail("no root node");
    // Declared timelines are registered before the nodes, so they come first and in file order.
    // Those named only in keyframes follow as the walk meets them.
    if (auto it = doc.find("timelines"); it != doc.end()) {
      if (!it->is_array()) fail("timelines is not a list");
      for (const json& t : *it) {
        if (!t.is_object()) fail("a timeline is not an object");
        auto name = t.find("name");
        if (name == t.end() || !name->is_string()) fail("a timeline has no name");
        LayoutTimeline& tl = parser.timeline(name->get<std::string>());
        if (auto d = t.find("duration"); d != t.end()) {
          tl.duration = num(*d, "duration", fmt::format("timeline \"{}\"", tl.name));
          // Negative values are refused also because a value below 0 means "not given" further
          // down.
          if (tl.duration < 0) fail(fmt::format("timeline \"{}\": duration below 0", tl.name));
        }
      }
    }
    parser.node(*root, -1, "root");
    // The root is the loading node itself: a plain node or a layer.
    if (desc->nodes[0].type != LayoutType::node && desc->nodes[0].type != LayoutType::layer)
      fail("the root must be a node or a layer");
    // A timeline without a given duration lasts until its last key.
    for (auto& tl : desc->timelines) {
      // A given duration is kept even when it is 0 or shorter than the keys.
      if (tl.duration >= 0) continue;
      tl.duration = 0;
      // The last key of a sorted track is its latest. Tracks ending at 0.5 and 1.2 give 1.2, and a
      // timeline without tracks stays at 0.
      for (const auto& tr : tl.tracks) tl.duration = std::max(tl.duration, tr.keys.back().time);
    }
  } catch (...) {
    // The rethrow inside needs the active exception, so this call belongs in the handler. The
    // partly filled description is dropped with `desc`.
    return descriptionFault(error);
  }
  return desc;
}

std::shared_ptr<LayoutDesc> LayoutDesc::parseText(std::string_view text, std::string path,
                                                  std::string* error) {
  return parseDescriptionText<LayoutDesc>(text, std::move(path), error);
}

// Works on the text alone and does not look at the disk. "ui_a.ccbi" loses its ending, then gains
// folder and ending to give "ccb/ui_a.json", while "ccb/ui_a.json" comes back unchanged.
std::string layoutFileName(std::string_view name) {
  constexpr std::string_view kCcbi = ".ccbi";
  constexpr std::string_view kJson = ".json";
  if (name.ends_with(kCcbi)) name.remove_suffix(kCcbi.size());
  std::string file;
  if (!name.starts_with("ccb/")) file = "ccb/";
  file.append(name);
  // `name` has already lost a ".ccbi" here, so "ui_a.json.ccbi" does not end up with ".json"
  // twice.
  if (!name.ends_with(kJson)) file.append(kJson);
  return file;
}

LayoutDescCache& LayoutDescCache::shared() {
  static LayoutDescCache cache;
  return cache;
}

// Entries stay until `clear()`. Whoever still holds a layout then keeps it through its own
// `shared_ptr`, and the next load parses the file anew.
std::shared_ptr<const LayoutDesc> LayoutDescCache::load(const std::string& fullPath) {
  return loadDescriptionFile<LayoutDesc>(entries_, fullPath, "layout", "a layout");
}

}  // namespace host
