#pragma once
#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>

#include <cstdint>
#include <vector>

namespace engine::physics_detail {

// Bullet's 32-bit sweep and prune, whose tree for ray and box queries is brought up to
// date when a query asks, not on every move. Bullet moves that tree's leaf of every moving
// object every step, a twentieth of a crowd's step, though most steps make no query; the
// pairs of the simulation come from the sweep alone, so they do not change.
class SweepAndPrune final : public bt32BitAxisSweep3 {
 public:
  SweepAndPrune(const btVector3& worldMin, const btVector3& worldMax, unsigned capacity);

  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin, const btVector3& aabbMax) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;

 private:
  // Moves the query tree's leaves of the objects that moved since the last query.
  void RefreshQueryTree();

  std::vector<uint8_t> moved_;  // by handle: on the list below
  std::vector<unsigned> movedList_;
};

}  // namespace engine::physics_detail
