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

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

LineRenderer::LineRenderer(bool gles) : stream_(false) {
  program_.Build("lines", kVertex, kFragment, gles);
  using C = GlVertexStream::Component;
  stream_.Attribute(0, 3, C::Float, sizeof(Vertex), offsetof(Vertex, position));
  stream_.Attribute(1, 4, C::NormalizedByte, sizeof(Vertex), offsetof(Vertex, color));
  stream_.Done();
}

LineRenderer::~LineRenderer() = default;

void LineRenderer::Render(const Camera& camera, GraphicsScene& scene) {
  if (scene.debugLines().empty()) return;
  tested_.clear();
  overlay_.clear();
  for (const DebugLine& l : scene.debugLines()) {
    auto& out = l.depthTest ? tested_ : overlay_;
    uint8_t c[4] = {Byte(l.color.r), Byte(l.color.g), Byte(l.color.b), Byte(l.color.a)};
    out.push_back({{l.from.x, l.from.y, l.from.z}, {c[0], c[1], c[2], c[3]}});
    out.push_back({{l.to.x, l.to.y, l.to.z}, {c[0], c[1], c[2], c[3]}});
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
