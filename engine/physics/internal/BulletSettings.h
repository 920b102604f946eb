#pragma once
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>

#include <memory>

#include "engine/physics/internal/ContactSolver.h"
#include "engine/physics/internal/DynamicsWorld.h"
#include "engine/physics/internal/RopeCells.h"
#include "engine/physics/internal/SweepAndPrune.h"

namespace engine::physics_detail {

// How the game's Bullet world is made and set up. The engine's simulation and the bare Bullet
// run of the physics benchmark both build it from here, so that they compare like with like.

inline std::unique_ptr<btSoftBodyRigidBodyCollisionConfiguration> MakeCollisionConfiguration() {
  return std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>();
}

// The broadphase: sweep and prune over a box of 4 km around the origin. Crowds
// move a little every step and keep their neighbours, which sweep and prune
// follows incrementally where a tree re-collides every box; anything beyond
// the box still meets what it touches (its box is clamped to the edge). Room
// for 65536 objects (a level has a few thousand at most), some megabytes.
constexpr int kBroadphaseCapacity = 65536;
inline std::unique_ptr<btBroadphaseInterface> MakeBroadphase() {
  return std::make_unique<SweepAndPrune>(btVector3(-2000, -2000, -2000), btVector3(2000, 2000, 2000),
                                         kBroadphaseCapacity);
}

inline std::unique_ptr<btSequentialImpulseConstraintSolver> MakeSolver() { return std::make_unique<ContactSolver>(); }

// The world over the parts above. Its constraint solver makes five passes over the contacts
// instead of Bullet's ten: they settle a crowd of upright capsules, stacked props, joints and
// ropes as well for this game, and take about 15 % off a crowd's step. Objects that do not
// move keep their boxes; whatever the engine moves, it updates. Without a rope solver of the
// caller's, the world makes Bullet's own.
inline std::unique_ptr<DynamicsWorld> MakeWorld(btDispatcher& dispatcher, btBroadphaseInterface& broadphase,
                                                btConstraintSolver& solver, btCollisionConfiguration& configuration,
                                                btSoftBodySolver* ropeSolver = nullptr) {
  auto world = std::make_unique<DynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration, ropeSolver);
  world->getSolverInfo().m_numIterations = 5;
  world->setForceUpdateAllAabbs(false);
  return world;
}

// Bullet's gyroscopic term for a body free to turn about one axis at most (or none) is
// left out: about a single axis it has nothing to turn, and Bullet adds its impulse
// past the frozen axes, where it could only tip the body. Call after the angular factor is set.
inline void ChooseGyroscopicTerm(btRigidBody& body) {
  const btVector3& free = body.getAngularFactor();
  int frozen = (free.x() == 0) + (free.y() == 0) + (free.z() == 0);
  if (frozen >= 2)
    body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  else
    body.setFlags(body.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
}

}  // namespace engine::physics_detail
