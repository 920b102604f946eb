#pragma once
#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <memory>

namespace engine::physics_detail {

// The broadphase: sweep and prune over a box of 4 km around the origin. Crowds
// move a little every step and keep their neighbours, which sweep and prune
// follows incrementally where a tree re-collides every box; anything beyond
// the box still meets what it touches (its box is clamped to the edge). Room
// for 65536 objects (a level has a few thousand at most), some megabytes.
constexpr int kBroadphaseCapacity = 65536;
inline std::unique_ptr<btBroadphaseInterface> MakeBroadphase() {
  return std::make_unique<bt32BitAxisSweep3>(btVector3(-2000, -2000, -2000), btVector3(2000, 2000, 2000),
                                             kBroadphaseCapacity);
}

// How the world's constraint solver works: five passes over the contacts instead
// of Bullet's ten. They settle a crowd of upright capsules, stacked props, joints
// and ropes as well for this game, and take about 15 % off a crowd's step.
inline void ApplySolverSettings(btDiscreteDynamicsWorld& world) { world.getSolverInfo().m_numIterations = 5; }

}  // namespace engine::physics_detail
