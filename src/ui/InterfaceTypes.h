#pragma once

namespace engine {
class TypeRegistry;
}

// The settings panel, the tutorial and their interface actions.
void RegisterInterfaceTypes(engine::TypeRegistry& registry);
