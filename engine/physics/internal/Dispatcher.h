#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include "engine/physics/internal/TriggerOverlapAlgorithm.h"

namespace engine::physics_detail {

// Bullet's dispatcher, except that a convex pair with a trigger on either side
// only looks for an overlap (TriggerOverlapAlgorithm). Queries keep the full search.
class Dispatcher final : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {}

  btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                      btPersistentManifold* sharedManifold, ebtDispatcherQueryType queryType) override;

 private:
  TriggerOverlapAlgorithm::CreateFunc triggerOverlap_;
};

}  // namespace engine::physics_detail
