/*
 * Checks that BlockPool reuses released blocks, keeps them apart between threads and serves
 * coroutine frames. Reuse shows in two ways: the same address comes back, or the SystemAllocations
 * counter stands still. Those expectations apply only when pooling is compiled in, while the
 * checks on contents hold either way.
 */
#include <array>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/core/BlockPool.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

constexpr bool kPooled = BlockPool::kPooling;

struct Record {
  int count = 7;
  std::vector<int> items;
  bool touched = false;
};

TEST(BlockPoolTest, AReleasedBlockComesBackAndWhatIsMadeInItStartsFresh) {
  auto first = MakePooled<Record>();
  first->count = 99;
  first->items = {1, 2, 3};
  first->touched = true;
  const void* block = first.get();
  // The block has to be released before the next MakePooled, or the second record could not land
  // on the same address.
  first.reset();
  auto second = MakePooled<Record>();
  if (kPooled) {
    EXPECT_EQ(second.get(), block);
  }
  EXPECT_EQ(second->count, 7);
  EXPECT_TRUE(second->items.empty());
  EXPECT_FALSE(second->touched);
}

TEST(BlockPoolTest, SizesOfOneClassShareBlocksAndLargeOnesGoToTheSystem) {
  // Release takes the size given to Allocate. Sizes 40 and 48 fall into one class, so the block
  // released as 40 serves the request for 48.
  void* small = BlockPool::Allocate(40);
  BlockPool::Release(small, 40);
  void* sameClass = BlockPool::Allocate(48);
  if (kPooled) {
    EXPECT_EQ(sameClass, small);
  }
  BlockPool::Release(sameClass, 48);
  // Read just before the large request, so that the difference of one belongs to that request
  // alone.
  uint64_t before = BlockPool::SystemAllocations();
  void* large = BlockPool::Allocate(BlockPool::kLargestBlock + 1);
  EXPECT_EQ(BlockPool::SystemAllocations(), before + 1);
  BlockPool::Release(large, BlockPool::kLargestBlock + 1);
}

TEST(BlockPoolTest, ThreadsTakingAndGivingBackBlocksAtOnceNeverShareOne) {
  // Each thread fills the blocks it holds with its own mark and checks it before giving them
  // back: a block handed to two at once shows the other's mark.
  constexpr int kThreads = 4, kRounds = 4000, kHeld = 8;
  std::atomic<int> clashes{0};
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &clashes] {
      for (int round = 0; round < kRounds; ++round) {
        std::array<uint64_t*, kHeld> held{};
        // Sizes run from 16 to 96 in steps of 16, shifted by thread: in round 4 thread 0 takes 80
        // bytes and thread 3 takes 32, since 7 % 6 is 1.
        const size_t size = 16 + static_cast<size_t>((round + t) % 6) * 16;
        for (auto& block : held) {
          block = static_cast<uint64_t*>(BlockPool::Allocate(size));
          for (size_t w = 0; w < size / 8; ++w)
            block[w] = static_cast<uint64_t>(t) << 32 | static_cast<uint64_t>(round);
        }
        // Checking starts only after all eight blocks are filled, so a block handed out twice
        // within the time they are held can show a foreign mark.
        for (auto* block : held) {
          for (size_t w = 0; w < size / 8; ++w)
            if (block[w] != (static_cast<uint64_t>(t) << 32 | static_cast<uint64_t>(round))) ++clashes;
          BlockPool::Release(block, size);
        }
      }
    });
  // Joining comes first because the threads write to clashes by reference and the total is final
  // only once they have ended.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(clashes.load(), 0);
  // Every block went back: as many again come from the lists, not the system.
  uint64_t before = BlockPool::SystemAllocations();
  std::vector<void*> again;
  again.reserve(static_cast<size_t>(kThreads) * kHeld);
  for (int i = 0; i < kThreads * kHeld; ++i) again.push_back(BlockPool::Allocate(48));
  if (kPooled) {
    EXPECT_EQ(BlockPool::SystemAllocations(), before);
  }
  for (void* block : again) BlockPool::Release(block, 48);
}

struct Host : Behaviour {};

// The wait follows each push, so the routine ends only when resumed after its last value. That is
// why three values get four frames in the test below.
Routine Count(std::vector<int>* out, int from, int steps) {
  for (int i = 0; i < steps; ++i) {
    out->push_back(from + i);
    co_await NextFrame{};
  }
}

class PooledRoutineTest : public EngineTest {};

TEST_F(PooledRoutineTest, ARoutineRunInTheBlocksOfAnEndedOneTakesNothingNewAndRunsOnItsOwnArguments) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<int> first, second;
  host->StartCoroutine(Count(&first, 10, 3));
  Step(4);
  ASSERT_EQ(first, (std::vector<int>{10, 11, 12}));
  // The first run must have ended, or its blocks would still be in use and the second could not
  // take them over.
  ASSERT_EQ(world().routines().RunCount(), 0u);
  uint64_t before = BlockPool::SystemAllocations();
  host->StartCoroutine(Count(&second, 20, 2));
  if (kPooled) {
    EXPECT_EQ(BlockPool::SystemAllocations(), before);
  }
  Step(3);
  EXPECT_EQ(second, (std::vector<int>{20, 21}));
  EXPECT_EQ(first, (std::vector<int>{10, 11, 12}));
}

}  // namespace
