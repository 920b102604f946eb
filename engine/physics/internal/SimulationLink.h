#pragma once
#include <utility>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/Simulation.h"

namespace engine::physics_detail {

// How a physics component (body, collider, joint, rope) is in its world's simulation:
// it joins when enabled and leaves when disabled or destroyed. `record` and `world` are
// the component's own members; `add` and `remove` are the simulation's calls for its kind.
template <class Owner, class Record>
void JoinSimulation(Owner& owner, Record*& record, PhysicsWorld*& world, Record* (Simulation::*add)(Owner&)) {
  world = &PhysicsWorld::Current();
  record = (world->simulation().*add)(owner);
}

template <class Record>
void LeaveSimulation(Record*& record, PhysicsWorld* world, void (Simulation::*remove)(Record*)) {
  if (Record* leaving = std::exchange(record, nullptr)) (world->simulation().*remove)(leaving);
}

}  // namespace engine::physics_detail
