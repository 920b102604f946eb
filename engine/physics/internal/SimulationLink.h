/*
 * Ties a component's enabled state to a record in the physics world: enabling adds the record, and
 * disabling or destruction gives it back to the same world that it came from.
 */
#pragma once
// The member definitions of SimulatedComponent; each physics component's source instantiates
// them for its own kind.
#include <type_traits>
#include <utility>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SimulatedComponent.h"
#include "engine/physics/internal/Simulation.h"

namespace engine {

template <class Base, class Record>
SimulatedComponent<Base, Record>::~SimulatedComponent() {
  Leave();
}

template <class Base, class Record>
void SimulatedComponent<Base, Record>::OnEnable() {
  using Owner = std::remove_pointer_t<decltype(Record::component)>;
  world_ = &PhysicsWorld::Current();
  record_ = world_->simulation().Add(static_cast<Owner&>(*this));
}

template <class Base, class Record>
void SimulatedComponent<Base, Record>::OnDisable() {
  Leave();
}

template <class Base, class Record>
void SimulatedComponent<Base, Record>::Leave() {
  // The pointer is cleared before Remove runs, so a second call, such as destruction after
  // disabling, does nothing.
  if (Record* leaving = std::exchange(record_, nullptr)) world_->simulation().Remove(leaving);
}

}  // namespace engine
