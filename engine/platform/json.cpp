#include "engine/platform/json.h"
#include "engine/platform/json_members.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include <simdjson.h>

#include "engine/platform/heap_arena.h"

namespace engine {

namespace {

// One member of an object being built: its key, the key's first eight bytes as a big-endian
// number (so most key compares are one integer compare), and its value on simdjson's tape.
struct Member {
  std::string_view key;
  std::uint64_t prefix;
  simdjson::dom::element value;
  std::uint32_t textIndex;  // its place among the object's members in the text
};

std::uint32_t load32(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
  return v;
}

// Reads only the key's own bytes, in fixed-size loads (overlapping ones for short keys), so
// the number is ready without a store to memory and a wider load back.
std::uint64_t keyPrefix(std::string_view key) {
  const char* p = key.data();
  const std::size_t n = key.size();
  if (n >= 8) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return v;
  }
  if (n >= 4) {
    // Bytes 0-3 and n-4..n-1; the bytes both loads hold are the same in each.
    return (std::uint64_t{load32(p)} << 32) | (std::uint64_t{load32(p + n - 4)} << (64 - 8 * n));
  }
  if (n == 0) return 0;
  const auto byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
  return (byte(0) << 56) | (byte(n / 2) << (56 - 8 * (n / 2))) | (byte(n - 1) << (56 - 8 * (n - 1)));
}

// The order of std::string's operator< (bytes compared unsigned, then length). Prefixes that
// differ order the keys as their first differing byte does (a shorter key's missing bytes
// count as zero, which sorts it first or leaves the prefixes equal); equal prefixes fall back
// to the whole keys.
bool keyLess(const Member& a, const Member& b) {
  if (a.prefix != b.prefix) return a.prefix < b.prefix;
  return a.key < b.key;
}

// Sorts one object's members by key, stable so that of repeated keys the last stays last.
// Rows of config tables come in key order, so the check usually ends it; small objects take
// an insertion sort.
void sortMembers(Member* first, Member* last) {
  if (std::is_sorted(first, last, keyLess)) return;
  if (last - first > 24) {
    std::stable_sort(first, last, keyLess);
    return;
  }
  for (Member* i = first + 1; i < last; ++i) {
    Member m = *i;
    Member* j = i;
    for (; j > first && keyLess(m, *(j - 1)); --j) *j = *(j - 1);
    *j = m;
  }
}

// The keys of an object seen more than once (the rows of a config table, the cards of a
// reply): their order in the text and their empty std::map in key order. An object of the same
// keys in the same text order copies that map, which costs no key compare and no rebalancing,
// then fills its values in place.
struct Shape {
  std::uint64_t signature = 0;  // of the keys below; 0 for an empty slot
  std::uint64_t seenOnce = 0;   // a signature met once, not yet worth a template
  int inUse = 0;                // objects being filled from this shape (it is not replaced then)
  std::vector<std::uint64_t> prefixes;  // per key in text order
  std::vector<std::string> keys;        // per key in text order
  std::vector<std::uint32_t> textIndex;  // per member in key order, its place in the text
  nlohmann::json::object_t members;      // the keys, each with a null value
};

// Objects of more members than this are built key by key (a shape is for rows, not tables).
constexpr std::size_t kShapeMaxMembers = 32;
constexpr int kShapeSlotBits = 6;

struct ShapeCache {
  std::array<Shape, std::size_t{1} << kShapeSlotBits> slots;
};

// The tree of a parsed document, built straight from simdjson's tape: one pass, no tokens.
// It matches what nlohmann's own parser builds: non-negative integers are unsigned, negative
// ones signed, the rest double; of repeated keys the last one wins. `depth` counts the arrays
// and objects open around the element: one more than kJsonMaxDepth refuses the whole text (the
// builder is where the depth is counted, so the text is not scanned a second time for it).
//
// An object's members are gathered first. A shape met before gives its map whole; otherwise
// the members are sorted and appended to the std::map in key order, each insertion at the end
// costing one compare and no search. `scratch` holds the members of every object open on the
// way down, each level above the ones of its parent.
//
// Built inside a heap arena, the tree's blocks come from the arena; the scratch members and the
// shapes, kept for the next document, are grown outside it.
class TreeBuilder {
 public:
  TreeBuilder(std::vector<Member>& scratch, ShapeCache& shapes, HeapArena* arena)
      : scratch_(scratch), shapes_(shapes), arena_(arena) {}

  bool build(simdjson::dom::element element, nlohmann::json& out, int depth) {
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
      case Type::OBJECT:
        return ++depth <= kJsonMaxDepth && buildObject(simdjson::dom::object(element), out, depth);
      case Type::ARRAY: {
        if (++depth > kJsonMaxDepth) return false;
        out = nlohmann::json::array();
        auto& items = out.get_ref<nlohmann::json::array_t&>();
        simdjson::dom::array array(element);
        items.reserve(array.size());
        for (simdjson::dom::element item : array) {
          if (!build(item, items.emplace_back(), depth)) return false;
        }
        return true;
      }
      case Type::STRING:
        out = std::string_view(element);
        return true;
      case Type::INT64: {
        const auto n = int64_t(element);
        if (n >= 0) {
          out = static_cast<std::uint64_t>(n);
        } else {
          out = n;
        }
        return true;
      }
      case Type::UINT64:
        out = uint64_t(element);
        return true;
      case Type::DOUBLE:
        out = double(element);
        return true;
      case Type::BOOL:
        out = bool(element);
        return true;
      case Type::NULL_VALUE:
        out = nullptr;
        return true;
    }
    return true;
  }

 private:
  bool buildObject(simdjson::dom::object object, nlohmann::json& out, int depth) {
    const std::size_t base = scratch_.size();
    std::uint64_t signature = 0x9E3779B97F4A7C15ull;
    std::uint32_t index = 0;
    for (simdjson::dom::key_value_pair field : object) {
      const std::uint64_t prefix = keyPrefix(field.key);
      signature = (signature ^ prefix) * 0xFF51AFD7ED558CCDull;
      signature = (signature ^ field.key.size()) * 0xC4CEB9FE1A85EC53ull;
      if (scratch_.size() == scratch_.capacity()) {
        HeapArena::Outside outside(arena_);
        scratch_.reserve(std::max<std::size_t>(64, 2 * scratch_.capacity()));
      }
      scratch_.push_back(Member{field.key, prefix, field.value, index++});
    }
    signature |= 1;
    const std::size_t end = scratch_.size();
    const std::size_t count = end - base;
    out = nlohmann::json::object();
    auto& members = out.get_ref<nlohmann::json::object_t&>();
    bool ok = true;

    Shape* shape = nullptr;
    if (count > 0 && count <= kShapeMaxMembers) {
      Shape& slot = shapes_.slots[signature >> (64 - kShapeSlotBits)];
      if (slot.signature == signature && sameKeys(slot, base, count)) shape = &slot;
    }
    if (shape != nullptr) {
      ++shape->inUse;
      members = shape->members;
      auto textIndex = shape->textIndex.begin();
      for (auto& member : members) {
        const Member m = scratch_[base + *textIndex++];
        if (!build(m.value, member.second, depth)) {
          ok = false;
          break;
        }
      }
      --shape->inUse;
      scratch_.resize(base);
      return ok;
    }

    sortMembers(scratch_.data() + base, scratch_.data() + end);
    bool repeated = false;
    for (std::size_t i = base; i < end && ok; ++i) {
      // Of a run of equal keys only the last (the latest in the text) is kept.
      if (i + 1 < end && scratch_[i + 1].key == scratch_[i].key) {
        repeated = true;
        continue;
      }
      const Member m = scratch_[i];  // the children below push onto scratch_ and may move it
      auto it = members.emplace_hint(members.end(), m.key, nullptr);
      ok = build(m.value, it->second, depth);
    }
    if (ok && !repeated && count > 0 && count <= kShapeMaxMembers) remember(signature, base, count);
    scratch_.resize(base);
    return ok;
  }

  bool sameKeys(const Shape& shape, std::size_t base, std::size_t count) const {
    if (shape.keys.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
      const Member& m = scratch_[base + i];
      if (m.prefix != shape.prefixes[i] || m.key.size() != shape.keys[i].size()) return false;
      if (m.key.size() > 8 && m.key.substr(8) != std::string_view(shape.keys[i]).substr(8)) {
        return false;
      }
    }
    return true;
  }

  // Keeps the shape of the object just built (its members still in scratch_, in key order) once
  // its keys have been met twice in a row in its slot.
  void remember(std::uint64_t signature, std::size_t base, std::size_t count) {
    Shape& slot = shapes_.slots[signature >> (64 - kShapeSlotBits)];
    if (slot.inUse > 0 || slot.signature == signature) return;
    if (slot.seenOnce != signature) {
      slot.seenOnce = signature;
      return;
    }
    HeapArena::Outside outside(arena_);  // the shape outlives the document
    slot.signature = signature;
    slot.prefixes.assign(count, 0);
    slot.keys.assign(count, std::string());
    slot.textIndex.clear();
    slot.members.clear();
    for (std::size_t i = base; i < base + count; ++i) {
      const Member& m = scratch_[i];
      slot.prefixes[m.textIndex] = m.prefix;
      slot.keys[m.textIndex] = std::string(m.key);
      slot.textIndex.push_back(m.textIndex);
      slot.members.emplace_hint(slot.members.end(), m.key, nullptr);
    }
  }

  std::vector<Member>& scratch_;
  ShapeCache& shapes_;
  HeapArena* arena_;
};

// nlohmann's parser: the reference for everything simdjson declines (numbers outside 64 bits,
// and every invalid text, which it refuses too).
std::optional<nlohmann::json> decodeSlow(std::string_view text) {
  // Deep nesting is refused before nlohmann's recursive parser sees it.
  if (!jsonDepthWithin(text)) return std::nullopt;
  nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

// Empties the arrays and objects below `value`, children first, so that each container's
// own clear() meets only leaves and empty containers.
void releaseChildren(nlohmann::json& value, int depth) {
  if (value.is_object()) {
    auto& members = value.get_ref<nlohmann::json::object_t&>();
    if (depth < kJsonMaxDepth) {
      for (auto& member : members) {
        if (member.second.is_structured()) releaseChildren(member.second, depth + 1);
      }
    }
    members.clear();
  } else if (value.is_array()) {
    auto& items = value.get_ref<nlohmann::json::array_t&>();
    if (depth < kJsonMaxDepth) {
      for (auto& item : items) {
        if (item.is_structured()) releaseChildren(item, depth + 1);
      }
    }
    items.clear();
  }
}

// The parser and the builder's buffers of this thread, kept between documents (the parser's
// sized by the largest one).
struct DecoderState {
  simdjson::dom::parser parser;
  std::vector<Member> scratch;
  ShapeCache shapes;
};

DecoderState& decoderState() {
  thread_local DecoderState state;
  return state;
}

// Decodes with every block of the tree allocated in `arena` when one is given. The parse, and
// any growth of the kept buffers, happen outside it; nlohmann's parser, for the rare texts
// simdjson declines, runs inside, its temporaries freed before it returns.
std::optional<nlohmann::json> decode(std::string_view text, HeapArena* arena) {
  // simdjson walks nesting without recursion, and refuses text deeper than its own bound
  // (which is above ours); the builder refuses what is deeper than ours.
  static_assert(kJsonMaxDepth < simdjson::DEFAULT_MAX_DEPTH);
  // No text (an empty view, which may be a null one) is no JSON; the parser is never handed a
  // null pointer.
  if (text.empty()) return std::nullopt;
  DecoderState& state = decoderState();
  simdjson::dom::element root;
  if (state.parser.parse(text.data(), text.size(), /*realloc_if_needed=*/true).get(root) !=
      simdjson::SUCCESS) {
    if (arena == nullptr) return decodeSlow(text);
    HeapArena::Inside inside(*arena);
    return decodeSlow(text);
  }
  state.scratch.clear();
  std::optional<HeapArena::Inside> inside;
  if (arena != nullptr) inside.emplace(*arena);
  nlohmann::json value;
  if (!TreeBuilder(state.scratch, state.shapes, arena).build(root, value, 0)) return std::nullopt;
  return value;
}

}  // namespace

std::vector<const void*> jsonDecoderBlocksForTest() {
  DecoderState& state = decoderState();
  std::vector<const void*> blocks;
  if (state.scratch.capacity() > 0) blocks.push_back(state.scratch.data());
  for (const Shape& shape : state.shapes.slots) {
    if (shape.signature == 0) continue;
    blocks.push_back(shape.prefixes.data());
    blocks.push_back(shape.keys.data());
    blocks.push_back(shape.textIndex.data());
    for (const std::string& key : shape.keys) blocks.push_back(key.data());
    for (const auto& member : shape.members) blocks.push_back(&member);
  }
  return blocks;
}

void jsonRelease(nlohmann::json& value) {
  releaseChildren(value, 0);
  value = nullptr;
}

void jsonAbandon(nlohmann::json& value) {
  // The value's storage is reused for a null without its destructor running: nothing it held
  // is touched.
  new (&value) nlohmann::json();
}

bool jsonDepthWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0, n = text.size(); i < n; ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character cannot end the string
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

std::optional<nlohmann::json> jsonDecode(std::string_view text) { return decode(text, nullptr); }

std::optional<nlohmann::json> jsonDecodeLeavingMembers(std::string_view text, std::string_view member,
                                                       const std::function<bool(std::string_view)>& decodeMember,
                                                       JsonMemberTexts& texts) {
  texts.clear();
  std::optional<JsonMemberTexts> cut = jsonMemberTexts(text, member);
  if (!cut) return std::nullopt;
  // The members left as text are not walked by the builder, which counts the depth: this
  // parser refuses the nesting instead, one level short of the bound so that a text at the
  // bound itself goes to the whole decode, which decides it.
  thread_local simdjson::dom::parser parser = [] {
    simdjson::dom::parser made;
    // Grown later, it keeps the depth; not allocated, it is not used (below).
    const simdjson::error_code made_ok = made.allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, kJsonMaxDepth - 1);
    (void)made_ok;
    return made;
  }();
  if (parser.max_depth() != static_cast<std::size_t>(kJsonMaxDepth - 1)) return std::nullopt;
  simdjson::dom::element root;
  simdjson::dom::object rootObject;
  if (parser.parse(text.data(), text.size(), /*realloc_if_needed=*/true).get(root) != simdjson::SUCCESS ||
      root.get_object().get(rootObject) != simdjson::SUCCESS) {
    return std::nullopt;
  }
  DecoderState& state = decoderState();
  state.scratch.clear();
  TreeBuilder builder(state.scratch, state.shapes, nullptr);
  nlohmann::json value = nlohmann::json::object();
  auto& members = value.get_ref<nlohmann::json::object_t&>();
  bool seen = false;
  for (simdjson::dom::key_value_pair field : rootObject) {
    nlohmann::json& out = members[std::string(field.key)];  // of repeated keys the last wins
    if (field.key != member) {
      if (!builder.build(field.value, out, 1)) return std::nullopt;
      continue;
    }
    simdjson::dom::object inner;
    if (seen || field.value.get_object().get(inner) != simdjson::SUCCESS) return std::nullopt;
    seen = true;
    out = nlohmann::json::object();
    auto& kept = out.get_ref<nlohmann::json::object_t&>();
    for (simdjson::dom::key_value_pair part : inner) {
      auto [it, fresh] = kept.emplace(std::string(part.key), nullptr);
      if (!fresh) return std::nullopt;
      const bool structured = part.value.is_object() || part.value.is_array();
      if ((!structured || decodeMember(part.key)) && !builder.build(part.value, it->second, 2)) return std::nullopt;
    }
  }
  if (!seen || cut->size() != members.at(std::string(member)).size()) return std::nullopt;
  texts = std::move(*cut);
  return value;
}

std::optional<nlohmann::json> jsonDecodeInto(HeapArena& arena, std::string_view text) {
  return decode(text, &arena);
}

std::optional<JsonMemberTexts> jsonMemberTexts(std::string_view text, std::string_view member) {
  if (text.empty()) return std::nullopt;
  // The parser and the padded copy are kept from one call to the next, so a run of replies
  // allocates (and faults in) their buffers once, not once a reply.
  thread_local simdjson::ondemand::parser parser;
  thread_local std::string padded;
  padded.assign(text);
  padded.append(simdjson::SIMDJSON_PADDING, '\0');
  simdjson::ondemand::document doc;
  simdjson::ondemand::object root;
  if (parser.iterate(padded.data(), text.size(), padded.size()).get(doc) || doc.get_object().get(root)) {
    return std::nullopt;
  }
  // A view of the padded copy as the same bytes of `text`.
  const auto inText = [&](std::string_view part) {
    return text.substr(static_cast<std::size_t>(part.data() - padded.data()), part.size());
  };
  // Of a member named more than once the last counts, as in the decoded tree: each one found
  // replaces the members of the one before.
  std::optional<JsonMemberTexts> found;
  for (auto field : root) {
    std::string_view key;
    if (field.unescaped_key().get(key)) return std::nullopt;
    if (key != member) continue;  // its value is skipped as the loop goes on
    simdjson::ondemand::object object;
    found.reset();
    if (field.value().get_object().get(object)) continue;  // no object: nothing, unless named again
    JsonMemberTexts members;
    for (auto inner : object) {
      std::string_view name;
      if (inner.unescaped_key().get(name)) return std::nullopt;
      std::string ownName(name);
      simdjson::ondemand::value value;
      simdjson::ondemand::json_type type;
      if (inner.value().get(value) || value.type().get(type)) return std::nullopt;
      std::string_view raw;
      bool failed = false;
      if (type == simdjson::ondemand::json_type::object) {
        simdjson::ondemand::object o;
        failed = value.get_object().get(o) || o.raw_json().get(raw);
      } else if (type == simdjson::ondemand::json_type::array) {
        simdjson::ondemand::array a;
        failed = value.get_array().get(a) || a.raw_json().get(raw);
      } else {
        raw = value.raw_json_token();
      }
      // A part's text can run on over the white space after it, up to the next token.
      while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\n' ||
                              raw.back() == '\r')) {
        raw.remove_suffix(1);
      }
      if (failed || raw.empty()) return std::nullopt;
      members.emplace_back(std::move(ownName), inText(raw));
    }
    found = std::move(members);
  }
  return found;
}

nlohmann::json jsonDecodeOrThrow(std::string_view text) {
  return nlohmann::json::parse(text.begin(), text.end());
}

std::string jsonEncode(const nlohmann::json& value, JsonEncodeOptions options) {
  std::string out =
      value.dump(options.indent, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!options.escapeSlash) return out;
  // A "/" can only stand inside a string (key or value) of JSON text, so every one of them
  // is escaped.
  auto slashes = static_cast<std::size_t>(std::count(out.begin(), out.end(), '/'));
  if (slashes == 0) return out;
  std::string escaped;
  escaped.reserve(out.size() + slashes);
  for (char c : out) {
    if (c == '/') escaped.push_back('\\');
    escaped.push_back(c);
  }
  return escaped;
}

}  // namespace engine
