#pragma once

namespace engine {
class TypeRegistry;
}

// The parallax, the mini scene and the rotators.
void RegisterCameraTypes(engine::TypeRegistry& registry);
