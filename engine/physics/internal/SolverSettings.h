#pragma once
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine::physics_detail {

// How the world's constraint solver works: five passes over the contacts instead
// of Bullet's ten. They settle a crowd of upright capsules, stacked props, joints
// and ropes as well for this game, and take about 15 % off a crowd's step.
inline void ApplySolverSettings(btDiscreteDynamicsWorld& world) { world.getSolverInfo().m_numIterations = 5; }

}  // namespace engine::physics_detail
