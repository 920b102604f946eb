#pragma once
#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>

#include <cstdint>
#include <vector>

namespace engine::physics_detail {

// Bullet's 32-bit sweep and prune, with two changes that leave every pair, handle and edge
// as Bullet's own would have them:
// - its tree for ray and box queries is brought up to date when a query asks, not on every
//   move. Bullet moves that tree's leaf of every moving object every step, a twentieth of a
//   crowd's step, though most steps make no query; the pairs of the simulation come from the
//   sweep alone, so they do not change.
// - a destroyed object's pairs and query leaf go at once, but its edges leave the three
//   sorted lists on the next call that reads them, with every other object destroyed
//   meanwhile, in one pass. Bullet moves each object's edges up past every edge above it:
//   a level of a thousand objects unloaded cost a million edge swaps.
// - a new object's edges join the lists on the next call that reads them, with every other
//   object made meanwhile, merged in one pass per list; the pairs each one makes are then
//   found and added (and taken away) in the order Bullet's own insertion would have. Bullet
//   moves each new object's edges down past every edge above them, on three lists: a level's
//   first frame puts a few hundred bodies in.
// Its pairs are kept in a PairCache, which finds an object's pairs without a scan of all.
class SweepAndPrune final : public bt32BitAxisSweep3 {
 public:
  SweepAndPrune(const btVector3& worldMin, const btVector3& worldMax, unsigned capacity);

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  void resetPool(btDispatcher* dispatcher) override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin, const btVector3& aabbMax) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;

  // Brings the lists up to date: the edges of the objects destroyed since the last call out,
  // those of the objects made since in. Every call above that reads or changes the lists does
  // it first (queries read the tree alone).
  void Settle(btDispatcher* dispatcher);
  // Between levels: the room the next level's objects will want, for twice the most there have
  // been at once (a handle freed is the next one taken, so numbers stay below the peak).
  void ReserveAhead();

 private:
  // Moves the query tree's leaves of the objects that moved since the last query.
  void RefreshQueryTree();
  // Bullet's way for one object: its edges sorted up to the top, past all above them.
  void SortOut(unsigned id);
  // Every destroyed object's edges out of each list in one pass, the others kept in order.
  void Compact();
  void RemoveDestroyed();
  // The new objects' edges merged in after the others of the same place (as Bullet's sort
  // leaves them), then their pairs, object by object in the order they were made.
  void InsertMade(btDispatcher* dispatcher);
  // Bullet's pair updates for the new object of that rank (1 + its place in made_) as its edges
  // went down the last list: present are the objects already in then.
  void PairMade(unsigned rank, btDispatcher* dispatcher);

  std::vector<uint8_t> moved_;  // by handle: on the list below
  std::vector<unsigned> movedList_;
  std::vector<uint8_t> destroyed_;  // by handle: on the list below
  std::vector<unsigned> destroyedList_;
  struct Made {
    unsigned id;
    unsigned min[3], max[3];  // quantized, as Bullet's lists hold them
  };
  std::vector<Made> made_;
  std::vector<unsigned> madeRank_;  // by handle: 1 + its place in made_, 0 when not waiting
  std::vector<Edge> newEdges_, merged_;
  struct Lane {
    unsigned id;
    unsigned rankAndMax;  // the owner's madeRank_ times two, plus one for a max edge
    unsigned min0, max0, min1, max1;
  };
  std::vector<Lane> lanes_;  // the last list's edges, as InsertMade reads them
  std::vector<unsigned> passedMins_;
  unsigned peakHandles_ = 0;  // the most objects at once
};

}  // namespace engine::physics_detail
