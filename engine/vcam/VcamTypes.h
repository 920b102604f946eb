#pragma once

namespace engine {

class TypeRegistry;

// Virtual cameras, their bodies and aim, dolly paths and the camera brain,
// with their settings records and enums.
void RegisterVcamTypes(TypeRegistry& registry);

}  // namespace engine
