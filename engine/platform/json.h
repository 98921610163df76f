// JSON text in and out. Decoding bad text gives nothing (or throws when the caller asks for
// that); encoding writes compact UTF-8 and can write "/" as "\/", which the chat framing
// relies on so that no message text can contain a closing tag.
//
// Text nested deeper than kJsonMaxDepth arrays and objects is refused as unreadable by every
// decoder of outside text (jsonDecode, the host's util_json, the description loaders): the
// decoded value is copied, compared and written by recursive code, which a reply or file of a
// few hundred kilobytes of brackets would otherwise drive off the stack.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Far above anything the game's replies, tables and layouts use (under 20 levels).
inline constexpr int kJsonMaxDepth = 256;

// True when no array or object in `text` (read as JSON: brackets inside strings do not count)
// is nested deeper than `maxDepth`. Linear and allocation-free; meant to run before a parse.
bool jsonDepthWithin(std::string_view text, int maxDepth = kJsonMaxDepth);

// The value of `text`, or nothing when it is not one complete JSON value (or is nested too
// deep).
std::optional<nlohmann::json> jsonDecode(std::string_view text);

// Frees everything `value` holds and leaves it null, as assigning null would, but in one pass
// from the leaves up: nlohmann's destructor first moves every child of every array and object
// onto a stack of its own, which doubles the walk over a large tree. Trees nested deeper than
// kJsonMaxDepth are freed as usual below that depth (the destructor needs no recursion).
void jsonRelease(nlohmann::json& value);

class HeapArena;

// The value of `text` as jsonDecode gives it, with every block of the tree allocated in `arena`
// and nothing else of the decode left in it. The tree must then be left with jsonAbandon before
// the arena goes (or freed as usual where the arena cannot free it: HeapArena's rules).
std::optional<nlohmann::json> jsonDecodeInto(HeapArena& arena, std::string_view text);

// Leaves `value` null without freeing or touching anything it held: for a tree that its heap
// arena frees.
void jsonAbandon(nlohmann::json& value);

// The addresses of the blocks the decoder keeps on this thread between documents (its buffers
// and the row shapes it has learnt), for tests that check where they lie.
std::vector<const void*> jsonDecoderBlocksForTest();

// The value of `text`; throws nlohmann::json::parse_error when it is not valid JSON.
nlohmann::json jsonDecodeOrThrow(std::string_view text);

// The members of the object that stands under the key `member` of the root object of `text`:
// each member's key and its JSON text exactly as it stands in `text` (a view into it), in text
// order. Nothing when `text` is no object, lacks the member, or the member is no object. For
// keeping a part of a reply as it came, with no decode and encode in between: the parts are cut
// by the text's structure, so `text` must be JSON already found valid (a reply whose decoded
// tree the caller holds).
using JsonMemberTexts = std::vector<std::pair<std::string, std::string_view>>;
std::optional<JsonMemberTexts> jsonMemberTexts(std::string_view text, std::string_view member);

struct JsonEncodeOptions {
  bool escapeSlash = false;  // write "/" as "\/"
  int indent = -1;           // -1: compact, one line
};

// JSON text of `value`. Non-ASCII text stays UTF-8; invalid UTF-8 is replaced by U+FFFD.
std::string jsonEncode(const nlohmann::json& value, JsonEncodeOptions options = {});

}  // namespace engine
