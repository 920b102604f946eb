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
  // Room for `pairs` pairs at once (to the next power of two), taken now rather than when the
  // array fills up mid-step: Bullet sizes its hash table from the array's room, in a private
  // call made only as the array grows, so the array is grown by pairs of placeholder objects
  // (numbered above every real one, seen by no filter or ghost callback), taken out again last
  // first: the real pairs keep their places. The partners' room follows (two per pair).
  void ReservePairs(int pairs);
  int mostPairs() const { return mostPairs_; }

 private:
  // Each pair's two partner entries, one in each object's list, side by side (2k and 2k + 1):
  // a pair's entries come and go together, and one found gives the other. Lists are linked
  // through a shared array, so their room is bounded by the pairs' and made with it.
  struct Entry {
    btBroadphaseProxy* other;
    int prev, next;  // in the owner's list; -1 at its ends. A free pair of entries: next of 2k
  };
  struct List {
    int head = -1;
    int count = 0;
  };
  List& ListOf(const btBroadphaseProxy* proxy);
  void Link(btBroadphaseProxy* owner, int entry, btBroadphaseProxy* other);
  void Unlink(const btBroadphaseProxy* owner, int entry);
  void AddPartners(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1);
  void RemovePartners(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1);
  // The places in the pair array of `proxy`'s pairs, lowest first.
  void FindPairsOf(btBroadphaseProxy* proxy);

  std::vector<List> lists_;  // by object number
  std::vector<Entry> entries_;
  int freeEntries_ = -1;    // the first of a free pair of entries
  std::vector<int> found_;  // FindPairsOf's, kept for its room
  int mostPairs_ = 0;
};

}  // namespace engine::physics_detail
