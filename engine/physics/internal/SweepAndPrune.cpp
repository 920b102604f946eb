#include "engine/physics/internal/SweepAndPrune.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <new>

#include "engine/physics/internal/PairCache.h"

namespace engine::physics_detail {

namespace {
// Up to this many objects destroyed together leave as Bullet takes them out (each moved past
// the edges above it); more are taken out in one pass over the whole lists.
constexpr size_t kSortedOut = 4;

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
}

btBroadphaseProxy* SweepAndPrune::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                              void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                              btDispatcher* dispatcher) {
  RemoveDestroyed();  // the handle it takes is the one Bullet would have given it
  return bt32BitAxisSweep3::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask,
                                        dispatcher);
}

void SweepAndPrune::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                            btDispatcher* dispatcher) {
  RemoveDestroyed();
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
  auto* handle = static_cast<Handle*>(proxy);
  auto id = static_cast<unsigned>(handle->m_uniqueId);
  moved_[id] = 0;  // its leaf goes with it
  // What Bullet does at once: the query leaf and the pairs go now, as they would.
  m_raycastAccelerator->destroyProxy(handle->m_dbvtProxy, dispatcher);
  if (!m_pairCache->hasDeferredRemoval()) m_pairCache->removeOverlappingPairsContainingProxy(handle, dispatcher);
  destroyed_[id] = 1;
  destroyedList_.push_back(id);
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

void SweepAndPrune::calculateOverlappingPairs(btDispatcher* dispatcher) {
  RemoveDestroyed();
  bt32BitAxisSweep3::calculateOverlappingPairs(dispatcher);
}

void SweepAndPrune::resetPool(btDispatcher* dispatcher) {
  RemoveDestroyed();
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
