#include "engine/platform/heap_arena.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Where a block allocated now lands, as the arena tells it.
bool newBlockInArena(const HeapArena& arena) {
  auto block = std::make_unique<char[]>(48);
  return arena.holds(block.get());
}

// Each step enters or leaves a scope, then allocates: the block lands in the arena exactly
// while the innermost scope is an Inside. An Inside opened within an Outside, and the Outside
// after it closes, must each still route to their own heap.
TEST(HeapArena, RoutesAllocationsByTheInnermostScope) {
  HeapArena arena;
  const bool routed = HeapArena::available();
  EXPECT_EQ(arena.freesAtOnceHere(), routed);
  EXPECT_FALSE(newBlockInArena(arena));
  {
    HeapArena::Inside inside(arena);
    EXPECT_EQ(newBlockInArena(arena), routed);
    {
      HeapArena::Outside outside(&arena);
      EXPECT_FALSE(newBlockInArena(arena));
      {
        HeapArena::Inside again(arena);
        EXPECT_EQ(newBlockInArena(arena), routed);
      }
      EXPECT_FALSE(newBlockInArena(arena));
      {
        HeapArena::Outside twice(&arena);
        EXPECT_FALSE(newBlockInArena(arena));
      }
    }
    EXPECT_EQ(newBlockInArena(arena), routed);
    HeapArena::Outside none(nullptr);  // no arena: changes nothing
    EXPECT_EQ(newBlockInArena(arena), routed);
  }
  EXPECT_FALSE(newBlockInArena(arena));
  HeapArena::Outside notEntered(&arena);
  EXPECT_FALSE(newBlockInArena(arena));
}

// Blocks of the arena can be freed one by one while it lives; the rest go with it.
TEST(HeapArena, FreesWhatIsLeftInItWhenDropped) {
  auto arena = std::make_unique<HeapArena>();
  std::vector<int*> left;
  left.reserve(10000);
  {
    HeapArena::Inside inside(*arena);
    auto freedEarly = std::make_unique<char[]>(1000);
    for (int i = 0; i < 10000; ++i) left.push_back(new int(i));
  }
  EXPECT_EQ(arena->holds(left.front()), HeapArena::available());
  EXPECT_EQ(arena->holds(left.back()), HeapArena::available());
  if (!HeapArena::available()) {
    for (int* p : left) delete p;  // nothing is freed at once without private heaps
  }
  arena.reset();
  // The allocator goes on working, in the usual heap.
  std::vector<int> after(100000, 7);
  EXPECT_EQ(after.back(), 7);
}

// Dissolved, the arena's blocks become ordinary blocks that outlive it and are freed one by one.
TEST(HeapArena, DissolvedItsBlocksOutliveItInTheUsualHeap) {
  auto arena = std::make_unique<HeapArena>();
  std::vector<std::unique_ptr<std::string>> texts;
  {
    HeapArena::Inside inside(*arena);
    for (int i = 0; i < 2000; ++i) texts.push_back(std::make_unique<std::string>(100, 'a' + i % 26));
  }
  EXPECT_EQ(arena->holds(texts.front().get()), HeapArena::available());
  arena->dissolve();
  EXPECT_FALSE(arena->holds(texts.front().get()));
  EXPECT_FALSE(arena->freesAtOnceHere());
  {
    HeapArena::Inside inside(*arena);  // routes nothing any more
    EXPECT_FALSE(newBlockInArena(*arena));
  }
  arena.reset();
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(*texts[i], std::string(100, 'a' + i % 26));
  texts.resize(1000);  // freed one by one, as any block
  texts.push_back(std::make_unique<std::string>("after"));
  EXPECT_EQ(*texts.back(), "after");
}

// An arena belongs to the thread that made it: another thread neither routes into it nor
// frees it at once, and what it allocates there stays in its usual heap.
TEST(HeapArena, OtherThreadsNeitherRouteIntoItNorFreeItAtOnce) {
  HeapArena arena;
  bool freesThere = true;
  bool routedThere = true;
  std::thread other([&] {
    freesThere = arena.freesAtOnceHere();
    HeapArena::Inside inside(arena);
    routedThere = newBlockInArena(arena);
  });
  other.join();
  EXPECT_FALSE(freesThere);
  EXPECT_FALSE(routedThere);
  EXPECT_EQ(arena.freesAtOnceHere(), HeapArena::available());
}

}  // namespace
}  // namespace engine
