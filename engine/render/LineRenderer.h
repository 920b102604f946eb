#pragma once
#include <vector>

#include "engine/render/ColorBytes.h"
#include "engine/render/StreamedPass.h"

namespace engine {

class GraphicsScene;

// Draws the world's debug lines, those with a depth test first, then those
// that show through everything.
class LineRenderer final : StreamedPass {
 public:
  explicit LineRenderer(bool gles);
  void Render(const Camera& camera, GraphicsScene& scene);

 private:
  struct Vertex {
    float position[3]{};
    ColorBytes color;
  };
  std::vector<Vertex> tested_, overlay_;
};

}  // namespace engine
