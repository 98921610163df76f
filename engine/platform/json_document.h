// JsonDocument: a decoded JSON tree that is read, not changed, and freed all at once: what a
// server reply or a config table becomes.
//
// Text of some size is decoded into a heap arena of its own (engine/platform/heap_arena.h), so
// releasing the document frees its whole tree in one step instead of visiting every node; text
// below kJsonArenaMinBytes, and every build without private heaps, keeps the usual heap (an
// arena's fixed cost is not worth it there). Either way the tree is the one jsonDecode gives.
//
// Rules:
// - The tree is handed out read-only: nothing may move a part of it out, since a part moved
//   into a longer-lived value would be freed with the arena. Copies are fine; they are made in
//   the usual heap. `take` gives the whole tree away as an ordinary value.
// - Release on the thread that decoded. Released elsewhere, the tree is freed node by node
//   (correct, only slower).
// - Not copyable or movable: handles point into the tree.
#pragma once
#include <cstddef>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class HeapArena;

// Below this, text is decoded into the usual heap: about where an arena stops paying for itself
// and starts holding more pages than the tree needs.
inline constexpr std::size_t kJsonArenaMinBytes = 8 * 1024;

class JsonDocument {
 public:
  JsonDocument();  // holds null
  ~JsonDocument();
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  // Replaces the tree by the value of `text`; false, holding null, for text jsonDecode refuses.
  bool decode(std::string_view text);
  // Replaces the tree by a value already decoded (in the usual heap).
  void adopt(nlohmann::json value);
  // Frees the tree; the document then holds null.
  void release();
  // The tree as an ordinary value of the usual heap, to keep or to change: moved out, its arena
  // (if any) handed over to the usual heap without copying (copied only where that cannot be
  // done: on another thread than the decoding one). The document then holds null.
  nlohmann::json take();

  const nlohmann::json& root() const { return root_; }
  // True when the tree lies in an arena of its own (for tests and measurements).
  bool inArena() const { return arena_ != nullptr; }
  // True when `address` lies in that arena (for tests; not fast).
  bool arenaHolds(const void* address) const;

 private:
  std::unique_ptr<HeapArena> arena_;  // null for a tree in the usual heap
  nlohmann::json root_;
};

}  // namespace engine
