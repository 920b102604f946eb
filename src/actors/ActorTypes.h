#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the actors' components with the reflection registry.
void RegisterActorTypes(engine::TypeRegistry& registry);
