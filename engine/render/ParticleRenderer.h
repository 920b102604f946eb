#pragma once
#include <vector>

#include "engine/render/ColorBytes.h"
#include "engine/render/StreamedPass.h"

namespace engine {

class GraphicsScene;

// Draws every live particle as a soft round billboard facing the camera,
// blended (smoke, confetti) or additive (sparks), after the opaque scene.
class ParticleRenderer final : StreamedPass {
 public:
  explicit ParticleRenderer(bool gles);
  void Render(const Camera& camera, GraphicsScene& scene);

 private:
  struct Vertex {
    float position[3]{};
    float uv[2]{};
    ColorBytes color;
  };
  std::vector<Vertex> blended_, additive_;
};

}  // namespace engine
