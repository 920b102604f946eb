#pragma once

namespace engine {

class TypeRegistry;

// The engine core's reflected bases: "Component" and "Behaviour" (its
// "enabled" property), for types that take their fields over with Base<B>().
void RegisterAssetsTypes(TypeRegistry& registry);

}  // namespace engine
