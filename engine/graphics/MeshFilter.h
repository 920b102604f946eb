#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/graphics/Mesh.h"

namespace engine {

// Which mesh an object shows: a built-in one by name (see MeshLibrary), or a
// mesh of its own.
class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::string name) : meshName(std::move(name)) {}

  std::string meshName = "cube";
  std::shared_ptr<Mesh> customMesh;

  // The custom mesh if set, else the built-in one; null for an unknown name
  // (logged once per filter).
  const Mesh* GetMesh() const;

 private:
  mutable std::string resolvedName_;
  mutable const Mesh* resolved_ = nullptr;
  mutable bool warned_ = false;
};

}  // namespace engine
