// util_json: read-only JSON document nodes handed to the game for server replies and config
// files.
//
// A util_json is a small handle: a shared document plus a pointer to one value inside it (and
// the member name it stands under). Children taken from a node share the same document, so
// copying handles around is cheap and never copies JSON.
//
// "Nothing": a handle can be null (default-constructed, a missing member, an index out of
// range, or a document that failed to parse). A null handle tests false, isEmpty() is true,
// counts are 0 and values read as 0 / "".
//
// Ownership: release() frees the whole document at once (the request layer does that as soon
// as a reply's callback returns; a document of some size lies in a heap arena of its own, which
// frees the tree without walking it: engine/platform/json_document.h). Every handle of that document, the root and all children
// taken from it, then reads as nothing: no handle can reach freed memory. Dropping the last
// handle frees the document as well.
//
// Objects iterate in key order (nlohmann::json keeps members in a std::map); getNodeAt(i) on an
// object gives the i-th member in that order. Walking 0..count-1 over one handle is linear in
// total: the handle remembers where its last indexed lookup stopped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/platform/json_document.h"

namespace host {

class util_json {
 public:
  // The null handle ("nothing").
  util_json() = default;
  // Parses the text; text that is empty, not JSON or nested deeper than engine::kJsonMaxDepth
  // gives a document that holds nothing (isEmpty() is true) and tests false.
  explicit util_json(std::string_view text);
  // A document holding a value already decoded (moved in, not copied).
  static util_json fromValue(nlohmann::json value);

  // True when the handle reaches a value (not null, not released, parsed).
  explicit operator bool() const { return value_ != nullptr && doc_ && doc_->alive; }

  // True when the node holds nothing: a null handle, a released or unparsable document, or a
  // JSON null value.
  bool isEmpty() const;
  // The member of an object node under the key; nothing when absent or not an object.
  util_json getNodeWithKey(std::string_view key) const;
  // Members of an object or elements of an array; 0 for anything else.
  int getNodeCount() const;
  // The child at index i counted from 0 (members of an object in key order); nothing when i is
  // out of range or the node has no children.
  util_json getNodeAt(int i) const;
  // The member name under which this node stands in its parent object; "" for array elements
  // and for a document's root.
  const std::string& getKey() const;
  // The value as a whole number: numbers truncated toward zero, numeric text converted by the
  // game's loose rules (engine/platform/loose.h) then truncated, true 1; everything else 0.
  std::int64_t toInt() const;
  // The value as text: a string as it stands, a number as the game prints it (40, not 40.0;
  // 127.5; engine::loose::numberText), booleans "true"/"false"; null, containers and nothing
  // give "".
  std::string toStr() const;
  // The JSON text of the node and everything below it; "" for nothing.
  std::string getFormatBuffer() const;
  // Frees the whole document; every handle of it reads as nothing afterwards.
  void release();
  // The value, for a caller that keeps or changes it; this handle then holds nothing. When the
  // handle is its document's only one and stands at the root, the tree itself is moved out
  // (no copy, engine::JsonDocument::take); otherwise it is a copy and the document stays as it
  // is for its other handles. A null value for nothing.
  nlohmann::json takeValue();

  // The value itself, for C++ readers that want the decoded JSON without a text round trip.
  // A null JSON value for nothing. Valid while the document is neither released nor dropped.
  const nlohmann::json& value() const;

 private:
  struct Document {
    engine::JsonDocument tree;
    bool alive = true;
  };

  util_json(std::shared_ptr<Document> doc, const nlohmann::json* value, const std::string* key)
      : doc_(std::move(doc)), value_(value), key_(key) {}
  const nlohmann::json* get() const { return *this ? value_ : nullptr; }

  std::shared_ptr<Document> doc_;
  const nlohmann::json* value_ = nullptr;
  const std::string* key_ = nullptr;  // points at the member key inside the parent object
  // Cursor of the last indexed lookup into an object, so a walk 0..n-1 is O(n), not O(n^2).
  mutable std::size_t cursorIndex_ = 0;
  mutable nlohmann::json::const_iterator cursor_{};
  mutable bool cursorValid_ = false;
};

// The name the host layer's callers use for a node.
using JsonNode = util_json;

}  // namespace host
