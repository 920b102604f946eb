/*
 * Checks that the pool works as a stack of stored objects, falls back to its creation function
 * when empty, and runs its callbacks at the right moments. Counters inside the test objects record
 * how often each callback has touched them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "toolkit/Pool.h"

namespace {

struct Thing {
  int id = 0;
  int resets = 0;
  int inits = 0;
};
using ThingPtr = std::shared_ptr<Thing>;

TEST(PoolTest, HandsOutTheLastStoredFirstThenNewObjects) {
  int made = 0;
  Pool<ThingPtr> pool(4, [&] { return std::make_shared<Thing>(Thing{++made}); });
  auto a = std::make_shared<Thing>(Thing{100});
  auto b = std::make_shared<Thing>(Thing{200});
  pool.Store(a);
  pool.Store(b);
  // Sizes are noted before and after each call: the two stored objects go first, and the third
  // call creates one without changing the size.
  std::vector<int> sizes{pool.GetSize()};
  std::vector<ThingPtr> out;
  for (int i = 0; i < 3; ++i) {
    out.push_back(pool.Create());
    sizes.push_back(pool.GetSize());
  }
  EXPECT_EQ(out[0], b);
  EXPECT_EQ(out[1], a);
  EXPECT_EQ(out[2]->id, 1) << "a new object once the stack is empty";
  EXPECT_EQ(sizes, (std::vector<int>{2, 1, 0, 0}));
}

TEST(PoolTest, ResetRunsOnEveryStoreAndTheOneTimeInitOnlyOnNewObjects) {
  // The capacity of 0 does not limit storing. The arguments after it are the creation function,
  // the reset on storing and the one-time preparation.
  Pool<ThingPtr> pool(
      0, [] { return std::make_shared<Thing>(); }, [](const ThingPtr& t) { t->resets++; },
      [](const ThingPtr& t) { t->inits++; });
  ThingPtr fresh = pool.Create();
  EXPECT_EQ(fresh->inits, 1);
  EXPECT_EQ(fresh->resets, 0);
  pool.Store(fresh);
  ThingPtr reused = pool.Create();
  EXPECT_EQ(reused, fresh);
  EXPECT_EQ(reused->inits, 1) << "a reused object is not prepared again";
  EXPECT_EQ(reused->resets, 1);
  pool.Store(reused);
  // The same object now lies on the stack twice and is handed out twice, so two users could share
  // it. Its resets are one from before plus these two.
  pool.Store(reused);  // stored twice: no check
  EXPECT_EQ(reused->resets, 3);
  EXPECT_EQ(pool.Create(), reused);
  EXPECT_EQ(pool.Create(), reused);
  EXPECT_EQ(pool.GetSize(), 0);
}

TEST(PoolTest, WithoutACreationFunctionAnEmptyPoolGivesTheEmptyValue) {
  int inits = 0;
  Pool<ThingPtr> pool(2, {}, {}, [&](const ThingPtr& t) {
    inits++;
    EXPECT_EQ(t, nullptr);
  });
  EXPECT_EQ(pool.Create(), nullptr);
  EXPECT_EQ(inits, 1) << "the one-time callback also runs on the empty value";
  auto a = std::make_shared<Thing>();
  pool.Store(a);
  EXPECT_EQ(pool.Create(), a);
  // Null is stored like any other value and counts towards the size.
  pool.Store(nullptr);
  EXPECT_EQ(pool.GetSize(), 1);
}

TEST(PoolTest, ANegativeCapacityIsAnArgumentError) {
  EXPECT_THROW(Pool<ThingPtr>(-1), std::invalid_argument);
  EXPECT_NO_THROW(Pool<ThingPtr>(0));
}

}  // namespace
