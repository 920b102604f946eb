#pragma once
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <vector>

namespace engine::physics_detail {

// Bullet's hashed pair cache, which also knows each object's partners: taking an object's
// pairs out (or cleaning them) visits its own pairs, not every pair of the world. Bullet scans
// all of them for each object removed; a level unloaded removed a few hundred bodies, each
// past every pair. The pairs are cleaned and removed in the order Bullet's scan takes them
// (the lowest in the array first), so the array and every pair in it come out as its own.
class PairCache final : public btHashedOverlappingPairCache {
 public:
  // Objects are numbered up to `capacity` (the broadphase's handles).
  explicit PairCache(unsigned capacity);

  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
  void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) override;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  // Room for the partners of the objects numbered up to `count`, taken now rather than when one
  // of them first has a pair (between levels: see SweepAndPrune::ReserveAhead).
  void ReserveFor(unsigned count);

 private:
  std::vector<btBroadphaseProxy*>& PartnersOf(const btBroadphaseProxy* proxy);
  // The places in the pair array of `proxy`'s pairs, lowest first.
  void FindPairsOf(btBroadphaseProxy* proxy);

  std::vector<std::vector<btBroadphaseProxy*>> partners_;  // by object number
  std::vector<int> found_;                                 // FindPairsOf's, kept for its room
};

}  // namespace engine::physics_detail
