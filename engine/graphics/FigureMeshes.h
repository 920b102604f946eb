#pragma once
#include <string_view>
#include <vector>

#include "engine/graphics/Mesh.h"

namespace engine {

// The pieces of an articulated figure, sized like the one-piece "character":
// body parts that hang from their joint at the origin (limbs along -y), and
// garments that sit over them. White, so the material gives the colour.
class FigureMeshes {
 public:
  struct Entry {
    const char* name;
    Mesh (*build)();
  };
  // "figure.pelvis", "figure.torso", "figure.head", "figure.upperarm", "figure.forearm",
  // "figure.thigh", "figure.shin", and the garments "garment.*".
  static const std::vector<Entry>& Entries();
};

}  // namespace engine
