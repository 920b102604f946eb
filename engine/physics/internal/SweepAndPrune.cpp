#include "engine/physics/internal/SweepAndPrune.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine::physics_detail {

SweepAndPrune::SweepAndPrune(const btVector3& worldMin, const btVector3& worldMax, unsigned capacity)
    : bt32BitAxisSweep3(worldMin, worldMax, capacity), moved_(capacity + 1, 0) {
  movedList_.reserve(capacity + 1);
}

void SweepAndPrune::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                            btDispatcher* dispatcher) {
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
  moved_[static_cast<size_t>(proxy->m_uniqueId)] = 0;  // its leaf goes with it
  bt32BitAxisSweep3::destroyProxy(proxy, dispatcher);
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
  RefreshQueryTree();
  m_raycastAccelerator->rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
}

void SweepAndPrune::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  RefreshQueryTree();
  m_raycastAccelerator->aabbTest(aabbMin, aabbMax, callback);
}

}  // namespace engine::physics_detail
