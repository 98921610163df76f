#include "engine/platform/json_document.h"

#include <optional>
#include <utility>

#include "engine/platform/heap_arena.h"
#include "engine/platform/json.h"

namespace engine {

JsonDocument::JsonDocument() = default;

JsonDocument::~JsonDocument() { release(); }

bool JsonDocument::decode(std::string_view text) {
  release();
  if (text.size() < kJsonArenaMinBytes || !HeapArena::available()) {
    std::optional<nlohmann::json> value = jsonDecode(text);
    if (!value) return false;
    root_ = std::move(*value);
    return true;
  }
  auto arena = std::make_unique<HeapArena>();
  std::optional<nlohmann::json> value = jsonDecodeInto(*arena, text);
  if (!value) return false;  // the arena frees whatever the refused text left in it
  root_ = std::move(*value);
  arena_ = std::move(arena);
  return true;
}

void JsonDocument::adopt(nlohmann::json value) {
  release();
  root_ = std::move(value);
}

bool JsonDocument::arenaHolds(const void* address) const {
  return arena_ != nullptr && arena_->holds(address);
}

nlohmann::json JsonDocument::take() {
  nlohmann::json out;
  if (arena_ != nullptr && !arena_->freesAtOnceHere()) {
    out = root_;  // an arena of another thread cannot be handed over from here
    release();
    return out;
  }
  if (arena_ != nullptr) arena_->dissolve();
  arena_.reset();
  out = std::move(root_);
  root_ = nullptr;
  return out;
}

void JsonDocument::release() {
  if (arena_ != nullptr && arena_->freesAtOnceHere()) {
    jsonAbandon(root_);
  } else {
    jsonRelease(root_);
  }
  arena_.reset();
}

}  // namespace engine
