#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Material.h"

namespace engine {

class MeshFilter;

// Draws the object's MeshFilter mesh with a material while it is enabled and
// its object is active.
class MeshRenderer : public Behaviour {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(const Color& color) { material.color = color; }

  Material material;
  bool castShadows = true;
  bool receiveShadows = true;

  // The filter on the same object, looked up once.
  MeshFilter* filter() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class GraphicsScene;
  int sceneIndex_ = -1;
  mutable Ref<MeshFilter> filter_;
};

}  // namespace engine
