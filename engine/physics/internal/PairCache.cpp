#include "engine/physics/internal/PairCache.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {
// Room for an object's partners taken once, when it first has one: a number that comes back
// (a new body in a freed handle) finds it.
constexpr size_t kPartnersRoom = 64;
// A lookup of a pair by its objects costs about as much as looking at this many pairs.
constexpr size_t kLookupsPerScannedPair = 4;

void Erase(std::vector<btBroadphaseProxy*>& list, const btBroadphaseProxy* proxy) {
  auto it = std::find(list.begin(), list.end(), proxy);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}
}  // namespace

PairCache::PairCache(unsigned capacity) : partners_(capacity + 1) {}

std::vector<btBroadphaseProxy*>& PairCache::PartnersOf(const btBroadphaseProxy* proxy) {
  auto id = static_cast<size_t>(proxy->getUid());
  if (id >= partners_.size()) partners_.resize(id + 1);
  std::vector<btBroadphaseProxy*>& list = partners_[id];
  if (list.capacity() == 0) list.reserve(kPartnersRoom);
  return list;
}

void PairCache::ReserveFor(unsigned count) {
  if (count >= partners_.size()) partners_.resize(count + 1);
  for (unsigned id = 1; id <= count; ++id)
    if (partners_[id].capacity() == 0) partners_[id].reserve(kPartnersRoom);
}

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
  const int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
  if (getNumOverlappingPairs() > before) {
    PartnersOf(proxy0).push_back(proxy1);
    PartnersOf(proxy1).push_back(proxy0);
  }
  return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) {
  const int before = getNumOverlappingPairs();
  void* userData = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
  if (getNumOverlappingPairs() < before) {
    Erase(PartnersOf(proxy0), proxy1);
    Erase(PartnersOf(proxy1), proxy0);
  }
  return userData;
}

void PairCache::FindPairsOf(btBroadphaseProxy* proxy) {
  found_.clear();
  const int pairs = getNumOverlappingPairs();
  if (pairs == 0) return;
  const std::vector<btBroadphaseProxy*>& partners = PartnersOf(proxy);
  const btBroadphasePair* first = getOverlappingPairArrayPtr();
  // An object with a pair with most others (the ground) is found faster by a look at every pair.
  if (partners.size() * kLookupsPerScannedPair > static_cast<size_t>(pairs)) {
    for (int i = 0; i < pairs; ++i)
      if (first[i].m_pProxy0 == proxy || first[i].m_pProxy1 == proxy) found_.push_back(i);
    return;
  }
  for (btBroadphaseProxy* other : partners)
    if (const btBroadphasePair* pair = findPair(proxy, other)) found_.push_back(static_cast<int>(pair - first));
  std::sort(found_.begin(), found_.end());
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  FindPairsOf(proxy);
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  for (int index : found_) cleanOverlappingPair(pairs[index], dispatcher);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  FindPairsOf(proxy);
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  // Bullet's scan removes the lowest of them; the last pair of the array moves into its place,
  // and when that one is the proxy's too (the highest found), it is the next to go.
  size_t next = 0;
  while (next < found_.size()) {
    const int at = found_[next];
    const int last = pairs.size() - 1;
    btBroadphasePair& pair = pairs[at];
    removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
    if (at != last && found_.back() == last)
      found_.pop_back();
    else
      ++next;
  }
}

}  // namespace engine::physics_detail
