#pragma once
#include <cstdint>
#include <vector>
#include "engine/render/GlVertexStream.h"

#include "engine/render/ColorBytes.h"
#include "engine/render/GlProgram.h"

namespace engine {

class Camera;
class GraphicsScene;

// Draws every live particle as a soft round billboard facing the camera,
// blended (smoke, confetti) or additive (sparks), after the opaque scene.
class ParticleRenderer {
 public:
  explicit ParticleRenderer(bool gles);
  ~ParticleRenderer();
  void Render(const Camera& camera, GraphicsScene& scene);

 private:
  struct Vertex {
    float position[3]{};
    float uv[2]{};
    ColorBytes color;
  };
  void Flush(std::vector<Vertex>& vertices);
  GlProgram program_;
  GlVertexStream stream_;
  std::vector<Vertex> blended_, additive_;
};

}  // namespace engine
