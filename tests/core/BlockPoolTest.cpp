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
  void* small = BlockPool::Allocate(40);
  BlockPool::Release(small, 40);
  void* sameClass = BlockPool::Allocate(48);
  if (kPooled) {
    EXPECT_EQ(sameClass, small);
  }
  BlockPool::Release(sameClass, 48);
  uint64_t before = BlockPool::SystemAllocations();
  void* large = BlockPool::Allocate(BlockPool::kLargestBlock + 1);
  EXPECT_EQ(BlockPool::SystemAllocations(), before + 1);
  BlockPool::Release(large, BlockPool::kLargestBlock + 1);
}

struct Host : Behaviour {};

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
