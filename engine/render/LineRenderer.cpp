#include "engine/render/LineRenderer.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsScene.h"

namespace engine {
namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace

LineRenderer::LineRenderer(bool gles)
    : stream_(
          false, sizeof(Vertex),
          {GlVertexStream::Floats(3, offsetof(Vertex, position)), GlVertexStream::Bytes(4, offsetof(Vertex, color))}) {
  program_.Build("lines", kVertex, kFragment, gles);
}

LineRenderer::~LineRenderer() = default;

void LineRenderer::Render(const Camera& camera, GraphicsScene& scene) {
  if (scene.debugLines().empty()) return;
  tested_.clear();
  overlay_.clear();
  for (const DebugLine& l : scene.debugLines()) {
    auto& out = l.depthTest ? tested_ : overlay_;
    ColorBytes c = ColorBytes::Of(l.color);
    out.push_back({{l.from.x, l.from.y, l.from.z}, c});
    out.push_back({{l.to.x, l.to.y, l.to.z}, c});
  }
  Matrix4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  stream_.Bind();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  Flush(tested_);
  glDisable(GL_DEPTH_TEST);
  Flush(overlay_);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void LineRenderer::Flush(std::vector<Vertex>& vertices) {
  if (vertices.empty()) return;
  stream_.Upload(vertices.data(), vertices.size() * sizeof(Vertex));
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
}

}  // namespace engine
