/*
 * Finds the mesh to show: the custom one first, else the library's, cached until meshName changes.
 * An unknown name is looked up again on each call but warned about once.
 */
#include "engine/graphics/MeshFilter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/MeshLibrary.h"

namespace engine {

const Mesh* MeshFilter::GetMesh() const {
  if (customMesh) return customMesh.get();
  if (resolved_ && resolvedName_ == meshName) return resolved_;
  resolved_ = MeshLibrary::Get(meshName);
  resolvedName_ = meshName;
  if (!resolved_ && !warned_) {
    warned_ = true;
    Log::Warning("unknown mesh '" + meshName + "' on '" + gameObject().name + "'", this);
  }
  return resolved_;
}

}  // namespace engine
