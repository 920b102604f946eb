#include "engine/physics/internal/SweepAndPrune.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <new>

#include "engine/physics/internal/PairCache.h"

namespace engine::physics_detail {

namespace {
// Up to this many objects destroyed together leave as Bullet takes them out (each moved past
// the edges above it); more are taken out in one pass over the whole lists.
constexpr size_t kSortedOut = 4;
// Objects made at once without a list growing: more than a level's first frame makes.
constexpr size_t kMadeRoom = 4096;
// Pairs a level's object is given room for at its start.
constexpr int kPairsPerObject = 4;

// Made as Bullet makes the pair cache it owns, so that it frees this one the same way.
btOverlappingPairCache* NewPairCache(unsigned capacity) {
  return new (btAlignedAlloc(sizeof(PairCache), 16)) PairCache(capacity);
}
}  // namespace

SweepAndPrune::SweepAndPrune(const btVector3& worldMin, const btVector3& worldMax, unsigned capacity)
    : bt32BitAxisSweep3(worldMin, worldMax, capacity, NewPairCache(capacity)),
      moved_(capacity + 1, 0),
      destroyed_(capacity + 1, 0) {
  m_ownsPairCache = true;
  movedList_.reserve(capacity + 1);
  destroyedList_.reserve(capacity + 1);
  madeRank_.assign(capacity + 1, 0);
  made_.reserve(kMadeRoom);
  passedMins_.reserve(kMadeRoom);
  newEdges_.reserve(kMadeRoom * 2);
  merged_.reserve(capacity * 2 + 2);
}

btBroadphaseProxy* SweepAndPrune::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                              void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                              btDispatcher* dispatcher) {
  RemoveDestroyed();  // the handle it takes is the one Bullet would have given it
  // As Bullet's addHandle, but the edges wait.
  Made& made = made_.emplace_back();
  quantize(made.min, aabbMin, 0);
  quantize(made.max, aabbMax, 1);
  made.id = allocHandle();
  peakHandles_ = std::max(peakHandles_, m_numHandles);
  Handle* handle = getHandle(made.id);
  handle->m_uniqueId = static_cast<int>(made.id);
  handle->m_clientObject = userPtr;
  handle->m_collisionFilterGroup = collisionFilterGroup;
  handle->m_collisionFilterMask = collisionFilterMask;
  madeRank_[made.id] = static_cast<unsigned>(made_.size());
  handle->m_dbvtProxy = m_raycastAccelerator->createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                                          collisionFilterMask, dispatcher);
  return handle;
}

void SweepAndPrune::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                            btDispatcher* dispatcher) {
  Settle(dispatcher);
  auto* handle = static_cast<Handle*>(proxy);
  handle->m_aabbMin = aabbMin;
  handle->m_aabbMax = aabbMax;
  auto id = static_cast<unsigned>(handle->m_uniqueId);
  updateHandle(id, aabbMin, aabbMax, dispatcher);
  if (!moved_[id]) {
    moved_[id] = 1;
    movedList_.push_back(id);
  }
}

void SweepAndPrune::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  InsertMade(dispatcher);  // its pairs come first, and the lists hold every live object
  auto* handle = static_cast<Handle*>(proxy);
  auto id = static_cast<unsigned>(handle->m_uniqueId);
  moved_[id] = 0;  // its leaf goes with it
  // What Bullet does at once: the query leaf and the pairs go now, as they would.
  m_raycastAccelerator->destroyProxy(handle->m_dbvtProxy, dispatcher);
  if (!m_pairCache->hasDeferredRemoval()) m_pairCache->removeOverlappingPairsContainingProxy(handle, dispatcher);
  destroyed_[id] = 1;
  destroyedList_.push_back(id);
}

void SweepAndPrune::ReserveAhead() {
  const unsigned count = std::min<unsigned>(m_maxHandles - 1, peakHandles_ * 2 + 64);
  // Pairs have no bound short of every object with every other: twice the most there have been,
  // and room for each of the level's objects touching a few others (its crowd on the ground).
  auto& pairs = *static_cast<PairCache*>(m_pairCache);
  pairs.ReservePairs(std::max(2 * pairs.mostPairs(), kPairsPerObject * static_cast<int>(m_numHandles)));
  if (lanes_.size() < count * 2 + 2) lanes_.resize(count * 2 + 2);
}

void SweepAndPrune::Settle(btDispatcher* dispatcher) {
  RemoveDestroyed();
  InsertMade(dispatcher);
}

void SweepAndPrune::RemoveDestroyed() {
  if (destroyedList_.empty()) return;
  if (destroyedList_.size() <= kSortedOut) {
    for (unsigned id : destroyedList_) {
      SortOut(id);
      freeHandle(id);
    }
  } else {
    Compact();
    for (unsigned id : destroyedList_) freeHandle(id);
  }
  for (unsigned id : destroyedList_) destroyed_[id] = 0;
  destroyedList_.clear();
}

void SweepAndPrune::SortOut(unsigned id) {
  Handle* handle = getHandle(id);
  const unsigned limit = m_numHandles * 2;
  for (int axis = 0; axis < 3; ++axis) m_pHandles[0].m_maxEdges[axis] -= 2;
  for (int axis = 0; axis < 3; ++axis) {
    Edge* edges = m_pEdges[axis];
    unsigned max = handle->m_maxEdges[axis];
    edges[max].m_pos = m_handleSentinel;
    sortMaxUp(axis, max, nullptr, false);
    unsigned min = handle->m_minEdges[axis];
    edges[min].m_pos = m_handleSentinel;
    sortMinUp(axis, min, nullptr, false);
    edges[limit - 1].m_handle = 0;
    edges[limit - 1].m_pos = m_handleSentinel;
  }
}

void SweepAndPrune::Compact() {
  // The lists hold the lower sentinel, two edges per handle, then the upper sentinel.
  const unsigned end = m_numHandles * 2 + 1;
  const auto kept = static_cast<unsigned>(m_numHandles - destroyedList_.size());
  for (int axis = 0; axis < 3; ++axis) {
    Edge* edges = m_pEdges[axis];
    unsigned to = 1;
    for (unsigned from = 1; from < end; ++from) {
      const Edge edge = edges[from];
      if (destroyed_[edge.m_handle]) continue;
      Handle* owner = getHandle(edge.m_handle);
      (edge.IsMax() ? owner->m_maxEdges : owner->m_minEdges)[axis] = to;
      edges[to++] = edge;
    }
    edges[to].m_handle = 0;
    edges[to].m_pos = m_handleSentinel;
    m_pHandles[0].m_maxEdges[axis] = kept * 2 + 1;
  }
}

void SweepAndPrune::InsertMade(btDispatcher* dispatcher) {
  if (made_.empty()) return;
  const unsigned total = m_numHandles * 2;  // edges of every handle, the new ones counted
  const auto present = static_cast<unsigned>(total - made_.size() * 2);
  for (int axis = 0; axis < 3; ++axis) {
    newEdges_.clear();
    for (const Made& made : made_) {
      newEdges_.push_back({made.min[axis], made.id});
      newEdges_.push_back({made.max[axis], made.id});
    }
    // Bullet's sort stops a new edge above every edge of its place: those there before, and the
    // new ones made before it (a box's min and max never share a place: min is even, max odd, so
    // equal places are two objects' mins or maxes). By place, then by when made: a total order,
    // which a plain sort keeps without the buffer a stable one takes.
    std::sort(newEdges_.begin(), newEdges_.end(), [this](const Edge& a, const Edge& b) {
      return a.m_pos != b.m_pos ? a.m_pos < b.m_pos : madeRank_[a.m_handle] < madeRank_[b.m_handle];
    });
    Edge* edges = m_pEdges[axis];
    merged_.clear();
    unsigned from = 1;
    for (const Edge& edge : newEdges_) {
      while (from <= present && edges[from].m_pos <= edge.m_pos) merged_.push_back(edges[from++]);
      merged_.push_back(edge);
    }
    while (from <= present) merged_.push_back(edges[from++]);
    for (unsigned i = 0; i < total; ++i) {
      const Edge& edge = merged_[i];
      edges[i + 1] = edge;
      Handle* owner = getHandle(edge.m_handle);
      (edge.IsMax() ? owner->m_maxEdges : owner->m_minEdges)[axis] = i + 1;
    }
    edges[total + 1].m_handle = 0;
    edges[total + 1].m_pos = m_handleSentinel;
    m_pHandles[0].m_maxEdges[axis] = total + 1;
  }
  // The last list read in one pass for all of them, in the order of its edges: each object's
  // place on the other lists and whether it was made in this batch (and when).
  const Edge* edges = m_pEdges[2];
  if (lanes_.size() < total + 1) lanes_.resize(total + 1);
  for (unsigned i = 1; i <= total; ++i) {
    const Handle* owner = getHandle(edges[i].m_handle);
    lanes_[i] = {edges[i].m_handle,    madeRank_[edges[i].m_handle] << 1 | edges[i].IsMax(),
                 owner->m_minEdges[0], owner->m_maxEdges[0],
                 owner->m_minEdges[1], owner->m_maxEdges[1]};
  }
  for (size_t i = 0; i < made_.size(); ++i) PairMade(static_cast<unsigned>(i + 1), dispatcher);
  for (const Made& made : made_) madeRank_[made.id] = 0;
  made_.clear();
}

void SweepAndPrune::PairMade(unsigned rank, btDispatcher* dispatcher) {
  // Bullet's min edge went down past every edge above its place then, adding a pair with each
  // object whose max edge it passed and that overlaps it on the other lists; its max edge went
  // down past the edges above its own place, taking the pair away again from each object whose
  // min edge it passed. The lists keep the order of the edges there then, with the objects made
  // later among them (and the object itself): those are passed over.
  Handle* made = getHandle(made_[rank - 1].id);
  const Lane self{0, 0, made->m_minEdges[0], made->m_maxEdges[0], made->m_minEdges[1], made->m_maxEdges[1]};
  const unsigned lowestMax = made->m_maxEdges[2];
  passedMins_.clear();
  for (unsigned i = m_numHandles * 2; i > made->m_minEdges[2]; --i) {
    const Lane& lane = lanes_[i];
    if ((lane.rankAndMax >> 1) >= rank) continue;  // not in the lists then (made later, or itself)
    if (self.max0 < lane.min0 || lane.max0 < self.min0 || self.max1 < lane.min1 || lane.max1 < self.min1) continue;
    if (!(lane.rankAndMax & 1)) {
      if (i > lowestMax) passedMins_.push_back(lane.id);
      continue;
    }
    Handle* other = getHandle(lane.id);
    m_pairCache->addOverlappingPair(made, other);
    if (m_userPairCallback) m_userPairCallback->addOverlappingPair(made, other);
  }
  for (unsigned id : passedMins_) {
    Handle* other = getHandle(id);
    m_pairCache->removeOverlappingPair(made, other, dispatcher);
    if (m_userPairCallback) m_userPairCallback->removeOverlappingPair(made, other, dispatcher);
  }
}

void SweepAndPrune::calculateOverlappingPairs(btDispatcher* dispatcher) {
  Settle(dispatcher);
  bt32BitAxisSweep3::calculateOverlappingPairs(dispatcher);
}

void SweepAndPrune::resetPool(btDispatcher* dispatcher) {
  Settle(dispatcher);
  bt32BitAxisSweep3::resetPool(dispatcher);
}

void SweepAndPrune::RefreshQueryTree() {
  for (unsigned id : movedList_) {
    if (!moved_[id]) continue;  // destroyed since it moved
    moved_[id] = 0;
    Handle* handle = getHandle(id);
    m_raycastAccelerator->setAabb(handle->m_dbvtProxy, handle->m_aabbMin, handle->m_aabbMax, nullptr);
  }
  movedList_.clear();
}

void SweepAndPrune::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                            const btVector3& aabbMin, const btVector3& aabbMax) {
  RefreshQueryTree();  // the query tree lost the destroyed objects' leaves at once
  m_raycastAccelerator->rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
}

void SweepAndPrune::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  RefreshQueryTree();
  m_raycastAccelerator->aabbTest(aabbMin, aabbMax, callback);
}

}  // namespace engine::physics_detail
