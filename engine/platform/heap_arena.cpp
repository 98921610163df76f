#include "engine/platform/heap_arena.h"

// RC_MIMALLOC_HEAPS is set on this file alone by the build when mimalloc is the programs'
// allocator.
#if RC_MIMALLOC_HEAPS
#include <mimalloc.h>
#endif

#include <atomic>

namespace engine {

namespace {
// A number no other thread of the process has had or will have.
std::uint64_t threadSerial() {
  static std::atomic<std::uint64_t> next{1};
  thread_local const std::uint64_t serial = next.fetch_add(1, std::memory_order_relaxed);
  return serial;
}
}  // namespace

#if RC_MIMALLOC_HEAPS

namespace {
mi_heap_t* heapOf(void* heap) { return static_cast<mi_heap_t*>(heap); }
}  // namespace

HeapArena::HeapArena() : heap_(mi_heap_new()), owner_(threadSerial()) {}

HeapArena::~HeapArena() {
  // mimalloc's heaps are thread-bound; on another thread the (emptied) heap is left to be
  // deleted with its thread.
  if (freesAtOnceHere()) mi_heap_destroy(heapOf(heap_));
}

bool HeapArena::available() { return true; }

void HeapArena::dissolve() {
  if (!freesAtOnceHere() || depth_ > 0) return;
  mi_heap_delete(heapOf(heap_));  // its pages join the thread's own heap
  heap_ = nullptr;
}

bool HeapArena::freesAtOnceHere() const {
  return heap_ != nullptr && owner_ == threadSerial();
}

bool HeapArena::holds(const void* address) const {
  // Only the arena's own thread may look into its heap (which goes with that thread).
  return freesAtOnceHere() && mi_heap_check_owned(heapOf(heap_), address);
}

HeapArena::Inside::Inside(HeapArena& arena) : arena_(arena) {
  if (!arena.freesAtOnceHere()) return;
  previous_ = mi_heap_set_default(heapOf(arena.heap_));
  // Nested Insides of one arena restore in turn; Outside always goes back to the heap in use
  // before the outermost one.
  if (arena.depth_++ == 0) arena.outer_ = previous_;
}

HeapArena::Inside::~Inside() {
  if (previous_ == nullptr) return;
  mi_heap_set_default(heapOf(previous_));
  if (--arena_.depth_ == 0) arena_.outer_ = nullptr;
}

HeapArena::Outside::Outside(HeapArena* arena) {
  if (arena != nullptr && arena->outer_ != nullptr && arena->freesAtOnceHere()) {
    previous_ = mi_heap_set_default(heapOf(arena->outer_));
  }
}

HeapArena::Outside::~Outside() {
  if (previous_ != nullptr) mi_heap_set_default(heapOf(previous_));
}

#else  // no private heaps: every allocation stays in the usual heap

HeapArena::HeapArena() : owner_(threadSerial()) {}
HeapArena::~HeapArena() = default;
bool HeapArena::available() { return false; }
bool HeapArena::freesAtOnceHere() const { return false; }
void HeapArena::dissolve() {}
bool HeapArena::holds(const void*) const { return false; }
HeapArena::Inside::Inside(HeapArena& arena) : arena_(arena) {}
HeapArena::Inside::~Inside() = default;
HeapArena::Outside::Outside(HeapArena*) {}
HeapArena::Outside::~Outside() = default;

#endif

}  // namespace engine
