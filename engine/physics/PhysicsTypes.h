#pragma once

namespace engine {

class TypeRegistry;

// Registers the physics components (Rigidbody, the colliders, ConfigurableJoint,
// Rope, RopeSolver) with their authored fields, and their enums and records.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
