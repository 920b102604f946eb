#pragma once

namespace engine {
class TypeRegistry;
}

// The characters' rigs (ragdolls, limb drivers, clothes) and the rope, for content.
void RegisterRigTypes(engine::TypeRegistry& registry);
