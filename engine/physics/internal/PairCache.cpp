#include "engine/physics/internal/PairCache.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {
// A lookup of a pair by its objects costs about as much as looking at this many pairs.
constexpr size_t kLookupsPerScannedPair = 4;
}  // namespace

PairCache::PairCache(unsigned capacity) : lists_(capacity + 1) {}

PairCache::List& PairCache::ListOf(const btBroadphaseProxy* proxy) {
  auto id = static_cast<size_t>(proxy->getUid());
  if (id >= lists_.size()) lists_.resize(id + 1);
  return lists_[id];
}

void PairCache::Link(btBroadphaseProxy* owner, int entry, btBroadphaseProxy* other) {
  List& list = ListOf(owner);
  Entry& e = entries_[static_cast<size_t>(entry)];
  e.other = other;
  e.prev = -1;
  e.next = list.head;
  if (list.head >= 0) entries_[static_cast<size_t>(list.head)].prev = entry;
  list.head = entry;
  ++list.count;
}

void PairCache::Unlink(const btBroadphaseProxy* owner, int entry) {
  List& list = ListOf(owner);
  const Entry& e = entries_[static_cast<size_t>(entry)];
  if (e.prev >= 0)
    entries_[static_cast<size_t>(e.prev)].next = e.next;
  else
    list.head = e.next;
  if (e.next >= 0) entries_[static_cast<size_t>(e.next)].prev = e.prev;
  --list.count;
}

void PairCache::AddPartners(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
  int first = freeEntries_;
  if (first >= 0) {
    freeEntries_ = entries_[static_cast<size_t>(first)].next;
  } else {
    first = static_cast<int>(entries_.size());
    entries_.resize(entries_.size() + 2);
  }
  Link(proxy0, first, proxy1);
  Link(proxy1, first + 1, proxy0);
}

void PairCache::RemovePartners(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
  // Looked for in the shorter list; the other list's entry sits beside the one found.
  const bool fromFirst = ListOf(proxy0).count <= ListOf(proxy1).count;
  btBroadphaseProxy* owner = fromFirst ? proxy0 : proxy1;
  const btBroadphaseProxy* other = fromFirst ? proxy1 : proxy0;
  int entry = ListOf(owner).head;
  while (entry >= 0 && entries_[static_cast<size_t>(entry)].other != other)
    entry = entries_[static_cast<size_t>(entry)].next;
  if (entry < 0) return;
  const int twin = entry ^ 1;
  Unlink(owner, entry);
  Unlink(other, twin);
  const int first = entry & ~1;
  entries_[static_cast<size_t>(first)].next = freeEntries_;
  freeEntries_ = first;
}

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
  const int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
  if (getNumOverlappingPairs() > before) {
    AddPartners(proxy0, proxy1);
    mostPairs_ = std::max(mostPairs_, before + 1);
  }
  return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) {
  const int before = getNumOverlappingPairs();
  void* userData = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
  if (getNumOverlappingPairs() < before) RemovePartners(proxy0, proxy1);
  return userData;
}

void PairCache::ReservePairs(int pairs) {
  btBroadphasePairArray& array = getOverlappingPairArray();
  if (array.capacity() < pairs) {
    const int real = array.size();
    // Placeholders numbered above every object, in two rows: each of one row paired with each
    // of the other gives as many distinct pairs as the array needs to double up to the room.
    const auto wanted = static_cast<size_t>(pairs);
    size_t side = 1;
    while (side * side < wanted) ++side;
    std::vector<btBroadphaseProxy> placeholders(2 * side);
    for (size_t i = 0; i < placeholders.size(); ++i) {
      btBroadphaseProxy& p = placeholders[i];
      p.m_uniqueId = static_cast<int>(lists_.size() + i);
      p.m_clientObject = nullptr;
      p.m_collisionFilterGroup = -1;
      p.m_collisionFilterMask = -1;
    }
    btOverlapFilterCallback* filter = getOverlapFilterCallback();
    btOverlappingPairCallback* ghost = m_ghostPairCallback;
    setOverlapFilterCallback(nullptr);
    m_ghostPairCallback = nullptr;
    for (size_t i = 0; static_cast<size_t>(array.capacity()) < wanted; ++i)
      btHashedOverlappingPairCache::addOverlappingPair(&placeholders[i / side], &placeholders[side + i % side]);
    while (array.size() > real) {
      const btBroadphasePair& last = array[array.size() - 1];
      btHashedOverlappingPairCache::removeOverlappingPair(last.m_pProxy0, last.m_pProxy1, nullptr);
    }
    m_ghostPairCallback = ghost;
    setOverlapFilterCallback(filter);
  }
  entries_.reserve(2 * static_cast<size_t>(array.capacity()));
  found_.reserve(static_cast<size_t>(array.capacity()));
}

void PairCache::FindPairsOf(btBroadphaseProxy* proxy) {
  found_.clear();
  const int pairs = getNumOverlappingPairs();
  if (pairs == 0) return;
  const List& list = ListOf(proxy);
  const btBroadphasePair* first = getOverlappingPairArrayPtr();
  // An object with a pair with most others (the ground) is found faster by a look at every pair.
  if (static_cast<size_t>(list.count) * kLookupsPerScannedPair > static_cast<size_t>(pairs)) {
    for (int i = 0; i < pairs; ++i)
      if (first[i].m_pProxy0 == proxy || first[i].m_pProxy1 == proxy) found_.push_back(i);
    return;
  }
  for (int entry = list.head; entry >= 0; entry = entries_[static_cast<size_t>(entry)].next)
    if (const btBroadphasePair* pair = findPair(proxy, entries_[static_cast<size_t>(entry)].other))
      found_.push_back(static_cast<int>(pair - first));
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
