#pragma once

namespace engine {

class TypeRegistry;

// Registers the graphics components (Camera, MeshFilter, MeshRenderer, Light,
// ParticleSystem, SceneLighting), the Material record and their enums for content files.
void RegisterGraphicsTypes(TypeRegistry& registry);

}  // namespace engine
