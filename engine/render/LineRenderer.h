#pragma once
#include <cstdint>
#include <vector>
#include "engine/render/GlVertexStream.h"

#include "engine/render/ColorBytes.h"
#include "engine/render/GlProgram.h"

namespace engine {

class Camera;
class GraphicsScene;

// Draws the world's debug lines, those with a depth test first, then those
// that show through everything.
class LineRenderer {
 public:
  explicit LineRenderer(bool gles);
  ~LineRenderer();
  void Render(const Camera& camera, GraphicsScene& scene);

 private:
  struct Vertex {
    float position[3]{};
    ColorBytes color;
  };
  void Flush(std::vector<Vertex>& vertices);
  GlProgram program_;
  GlVertexStream stream_;
  std::vector<Vertex> tested_, overlay_;
};

}  // namespace engine
