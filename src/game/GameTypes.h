#pragma once

namespace engine {
class TypeRegistry;
}

// Registers every game component and record with the reflection registry, and
// the methods that content may bind to buttons.
void RegisterGameTypes(engine::TypeRegistry& registry);
