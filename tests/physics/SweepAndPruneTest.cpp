// The game's broadphase against Bullet's own sweep and prune, fed the same objects, moves
// and removals: every handle, edge position and pair must come out the same, in the same order,
// whether objects come and go one at a time or many at once.
#include "engine/physics/internal/SweepAndPrune.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCallback.h>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using engine::physics_detail::SweepAndPrune;

struct Box {
  btVector3 min, max;
};

class Twins {
 public:
  Twins()
      : ours_(btVector3(-100, -100, -100), btVector3(100, 100, 100), 1024),
        bullets_(btVector3(-100, -100, -100), btVector3(100, 100, 100), 1024) {}
  // A broadphase frees its lists, not the objects still in it (their query leaves).
  ~Twins() {
    while (size() > 0) Destroy(size() - 1);
  }
  Twins(const Twins&) = delete;
  Twins& operator=(const Twins&) = delete;

  void Create(const Box& box) {
    ourProxies_.push_back(ours_.createProxy(box.min, box.max, 0, nullptr, 1, -1, nullptr));
    bulletProxies_.push_back(bullets_.createProxy(box.min, box.max, 0, nullptr, 1, -1, nullptr));
  }
  void Move(size_t i, const Box& box) {
    ours_.setAabb(ourProxies_[i], box.min, box.max, nullptr);
    bullets_.setAabb(bulletProxies_[i], box.min, box.max, nullptr);
  }
  void Destroy(size_t i) {
    ours_.destroyProxy(ourProxies_[i], nullptr);
    bullets_.destroyProxy(bulletProxies_[i], nullptr);
    ourProxies_.erase(ourProxies_.begin() + static_cast<long>(i));
    bulletProxies_.erase(bulletProxies_.begin() + static_cast<long>(i));
  }
  // A box query finds the same objects: the destroyed ones are gone from it at once.
  void ExpectSameFound(const char* when) {
    struct Counter : btBroadphaseAabbCallback {
      int found = 0;
      bool process(const btBroadphaseProxy*) override { return ++found > 0; }
    } ourFound, bulletFound;
    btVector3 min(-20, -10, -20), max(20, 10, 20);
    ours_.aabbTest(min, max, ourFound);
    bullets_.aabbTest(min, max, bulletFound);
    EXPECT_EQ(ourFound.found, bulletFound.found) << when;
  }
  // Every pair of Bullet's is found in ours by its objects (the hash table knows them all).
  void ExpectAllFound(const char* when) {
    SCOPED_TRACE(when);
    std::vector<btBroadphaseProxy*> byUid(2048, nullptr);
    for (btBroadphaseProxy* p : ourProxies_) byUid[static_cast<size_t>(p->m_uniqueId)] = p;
    const auto& bulletPairs = bullets_.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < bulletPairs.size(); ++i) {
      btBroadphaseProxy* a = byUid[static_cast<size_t>(bulletPairs[i].m_pProxy0->m_uniqueId)];
      btBroadphaseProxy* b = byUid[static_cast<size_t>(bulletPairs[i].m_pProxy1->m_uniqueId)];
      ASSERT_TRUE(a && b) << "pair " << i;
      ASSERT_NE(ours_.getOverlappingPairCache()->findPair(a, b), nullptr) << "pair " << i;
    }
  }
  size_t size() const { return ourProxies_.size(); }
  SweepAndPrune& ours() { return ours_; }

  void ExpectSame(const char* when) {
    SCOPED_TRACE(when);
    ours_.Settle(nullptr);
    ASSERT_EQ(ours_.getNumHandles(), bullets_.getNumHandles());
    for (size_t i = 0; i < size(); ++i) {
      auto* a = static_cast<SweepAndPrune::Handle*>(ourProxies_[i]);
      auto* b = static_cast<bt32BitAxisSweep3::Handle*>(bulletProxies_[i]);
      ASSERT_EQ(a->m_uniqueId, b->m_uniqueId) << "object " << i;
      for (int axis = 0; axis < 3; ++axis) {
        ASSERT_EQ(a->m_minEdges[axis], b->m_minEdges[axis]) << "object " << i << ", axis " << axis;
        ASSERT_EQ(a->m_maxEdges[axis], b->m_maxEdges[axis]) << "object " << i << ", axis " << axis;
      }
    }
    for (int axis = 0; axis < 3; ++axis)
      ASSERT_EQ(ours_.getHandle(0)->m_maxEdges[axis], bullets_.getHandle(0)->m_maxEdges[axis]);
    const auto& ourPairs = ours_.getOverlappingPairCache()->getOverlappingPairArray();
    const auto& bulletPairs = bullets_.getOverlappingPairCache()->getOverlappingPairArray();
    ASSERT_EQ(ourPairs.size(), bulletPairs.size());
    for (int i = 0; i < ourPairs.size(); ++i) {
      ASSERT_EQ(ourPairs[i].m_pProxy0->m_uniqueId, bulletPairs[i].m_pProxy0->m_uniqueId) << "pair " << i;
      ASSERT_EQ(ourPairs[i].m_pProxy1->m_uniqueId, bulletPairs[i].m_pProxy1->m_uniqueId) << "pair " << i;
    }
  }

 private:
  SweepAndPrune ours_;
  bt32BitAxisSweep3 bullets_;
  std::vector<btBroadphaseProxy*> ourProxies_, bulletProxies_;
};

Box RandomBox(std::mt19937& random) {
  std::uniform_real_distribution<float> at(-40, 40), size(0.2f, 6);
  btVector3 min(at(random), at(random) * 0.1f, at(random));
  return {min, min + btVector3(size(random), size(random), size(random))};
}

TEST(SweepAndPruneTest, ObjectsMadeAndRemovedInBulkLeaveTheListsAndPairsAsBulletsOwn) {
  std::mt19937 random(17);
  Twins twins;
  // A ground under everything, with a pair with most objects: its pairs are found another way.
  twins.Create({btVector3(-50, -5, -50), btVector3(50, 5, 50)});
  for (int i = 0; i < 300; ++i) twins.Create(RandomBox(random));
  // Pieces of a street on a grid: edges that share a place, which new edges must join in order.
  auto piece = [](int i) {
    btVector3 min(static_cast<float>(i % 10) * 2, 0, static_cast<float>(i / 10 % 6) * 2);
    return Box{min, min + btVector3(2, 1, 2)};
  };
  for (int i = 0; i < 60; ++i) twins.Create(piece(i));
  twins.ExpectSame("made");
  // Rounds of removals, a few or many, between moves, queries and new objects that take
  // the freed handles: as a level is unloaded while the objects kept go on moving.
  for (int round = 0; round < 12; ++round) {
    size_t removals = round % 3 == 0 ? 2 : round % 3 == 1 ? 40 : 120;
    if (round == 6) twins.Destroy(0);  // the ground, between removals of a few
    for (size_t r = 0; r < removals && twins.size() > 2; ++r) {
      twins.Destroy(std::uniform_int_distribution<size_t>(1, twins.size() - 1)(random));
      if (r % 17 == 3) twins.ExpectSameFound("between removals");
    }
    if (round % 2 == 0) twins.ExpectSame("removed");
    for (size_t i = 1; i < twins.size(); i += 3) twins.Move(i, RandomBox(random));
    for (int i = 0; i < 60; ++i) twins.Create(i % 4 == 0 ? piece(i + round) : RandomBox(random));
    if (round % 4 == 1) twins.Destroy(twins.size() - 1);  // one just made, before the lists took it
    twins.ExpectSame("moved and made again");
  }
}

// Objects numbered past the twins' 1,024 handles are the pair array's placeholders.
bool Placeholder(const btBroadphaseProxy* p) { return p->m_uniqueId > 1024; }

TEST(SweepAndPruneTest, PairRoomMadeAheadKeepsEveryPairInPlaceAndALaterGrowthStillWorks) {
  // Filter and ghost callbacks that would see any placeholder pair (the filter keeps Bullet's rule).
  struct Filter : btOverlapFilterCallback {
    mutable int placeholders = 0;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      placeholders += Placeholder(a) || Placeholder(b);
      return (a->m_collisionFilterGroup & b->m_collisionFilterMask) &&
             (b->m_collisionFilterGroup & a->m_collisionFilterMask);
    }
  } filter;
  struct Ghost : btOverlappingPairCallback {
    int placeholders = 0;
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
      placeholders += Placeholder(a) || Placeholder(b);
      return nullptr;
    }
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher*) override {
      placeholders += Placeholder(a) || Placeholder(b);
      return nullptr;
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
  } ghost;
  std::mt19937 random(5);
  Twins twins;
  btOverlappingPairCache& pairs = *twins.ours().getOverlappingPairCache();
  pairs.setOverlapFilterCallback(&filter);
  pairs.setInternalGhostPairCallback(&ghost);
  twins.Create({btVector3(-50, -5, -50), btVector3(50, 5, 50)});
  for (int i = 0; i < 150; ++i) twins.Create(RandomBox(random));
  twins.ExpectSame("made");
  const int before = pairs.getOverlappingPairArray().capacity();
  twins.ours().ReserveAhead();
  const int room = pairs.getOverlappingPairArray().capacity();
  EXPECT_GE(room, 2 * pairs.getNumOverlappingPairs());
  EXPECT_GT(room, before);
  EXPECT_EQ(room & (room - 1), 0) << room;
  EXPECT_EQ(filter.placeholders + ghost.placeholders, 0);
  twins.ExpectSame("room made");
  twins.ExpectAllFound("room made");
  // Past that room: the array grows as Bullet's, and every pair is still found.
  int rounds = 0;
  while (pairs.getOverlappingPairArray().capacity() == room && rounds++ < 50) {
    for (int i = 0; i < 40; ++i) twins.Create(RandomBox(random));
    for (size_t i = 1; i < twins.size(); i += 5) twins.Move(i, RandomBox(random));
    twins.ExpectSame("made past the room");
  }
  EXPECT_GT(pairs.getOverlappingPairArray().capacity(), room);
  twins.ExpectAllFound("grown");
  // And objects leaving take their pairs with them, through the partner lists.
  for (int r = 0; r < 200 && twins.size() > 2; ++r)
    twins.Destroy(std::uniform_int_distribution<size_t>(0, twins.size() - 1)(random));
  twins.ExpectSame("removed");
  twins.ExpectAllFound("removed");
  pairs.setInternalGhostPairCallback(nullptr);
}

}  // namespace
