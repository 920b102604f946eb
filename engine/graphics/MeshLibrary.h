#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/Mesh.h"

namespace engine {

// The built-in meshes by name ("cube", "sphere", "capsule", "cylinder", "plane",
// "quad", "cone" and the composed "character", "car", "arch", "trafficcone",
// "coin", and the figure parts and garments of FigureMeshes). Built on first use
// and kept for the run.
class MeshLibrary {
 public:
  // Null for a name that is not built in.
  static const Mesh* Get(std::string_view name);
  static const std::vector<std::string>& Names();
};

}  // namespace engine
