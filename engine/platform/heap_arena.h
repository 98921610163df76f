// HeapArena: a private heap that one burst of this thread's allocations is routed into, and that
// frees every block still in it at once, without anything visiting the blocks.
//
// A decoded JSON tree is a few hundred thousand small blocks for a table of some megabytes
// (map nodes, strings, vectors). Freeing them one by one walks the whole tree once more and
// costs about as much as building it; an arena frees them in time proportional to its pages.
//
// Rules:
// - While an `Inside` lives, every allocation of the thread (malloc, new, the standard
//   containers) comes from the arena; an `Outside` within it routes them back to the heap that
//   was in use before, for whatever must outlive the arena (a parser's reused buffers, caches).
// - Dropping the arena frees everything allocated inside it. Nothing that points into it may
//   be used afterwards, and nothing in it may be destroyed afterwards: a tree built inside is
//   abandoned (its destructors not run), not destroyed.
// - Blocks of the arena may still be freed one by one while it lives (temporaries of the code
//   run inside it), from any thread.
// - An arena belongs to the thread that made it: only that thread routes allocations into it
//   and only that thread can free it at once (`freesAtOnceHere`). Dropped on another thread, it
//   frees nothing itself: its blocks must have been freed one by one before (the allocator
//   deletes the emptied heap when its thread ends, and hands the blocks still in it to the
//   other threads' heaps).
// - `dissolve` turns whatever is in the arena into ordinary blocks of the usual heap, for a tree
//   that is to outlive it or to be changed like any other value.
//
// The arena needs an allocator with private heaps (mimalloc, linked as the allocator of every
// program of a normal build). Without one (the sanitizer builds keep their own allocator)
// `available()` is false, `Inside` and `Outside` do nothing, and nothing is freed at once:
// callers then free what they built as usual.
#pragma once
#include <cstdint>

namespace engine {

class HeapArena {
 public:
  HeapArena();
  ~HeapArena();
  HeapArena(const HeapArena&) = delete;
  HeapArena& operator=(const HeapArena&) = delete;

  // True when this build's allocator has private heaps.
  static bool available();

  // True when dropping the arena on this thread frees its blocks at once.
  bool freesAtOnceHere() const;

  // Hands every block still in the arena over to the thread's usual heap, in time proportional
  // to its pages: they are then freed one by one like any other block, and may outlive the
  // arena. Does nothing on another thread, or where private heaps do not exist. The arena
  // holds nothing afterwards and routes nothing.
  void dissolve();

  // True when `address` lies in a block this arena handed out; false on other threads (for
  // tests; not fast).
  bool holds(const void* address) const;

  // Routes this thread's allocations into `arena` for its lifetime (no effect on another
  // thread than the arena's own).
  class Inside {
   public:
    explicit Inside(HeapArena& arena);
    ~Inside();
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;

   private:
    HeapArena& arena_;
    void* previous_ = nullptr;
  };

  // Within an Inside of `arena`, routes allocations back to the heap used before it, for its
  // lifetime. A null arena, or one not entered, makes it do nothing.
  class Outside {
   public:
    explicit Outside(HeapArena* arena);
    ~Outside();
    Outside(const Outside&) = delete;
    Outside& operator=(const Outside&) = delete;

   private:
    void* previous_ = nullptr;
  };

 private:
  void* heap_ = nullptr;   // the allocator's heap; null where there is none
  void* outer_ = nullptr;  // the heap in use before the outermost Inside, while one lives
  int depth_ = 0;          // Insides living
  std::uint64_t owner_;    // the serial of the thread that made it (thread ids are reused)
};

}  // namespace engine
