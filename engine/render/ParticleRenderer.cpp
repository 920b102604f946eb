#include "engine/render/ParticleRenderer.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsScene.h"
#include "engine/graphics/ParticleSystem.h"

namespace engine {
namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vUv * 2.0 - 1.0);
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, d));
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace

ParticleRenderer::ParticleRenderer(bool gles)
    : stream_(true, sizeof(Vertex),
              {GlVertexStream::Floats(3, offsetof(Vertex, position)), GlVertexStream::Floats(2, offsetof(Vertex, uv)),
               GlVertexStream::Bytes(4, offsetof(Vertex, color))}) {
  program_.Build("particles", kVertex, kFragment, gles);
}

ParticleRenderer::~ParticleRenderer() = default;

void ParticleRenderer::Render(const Camera& camera, GraphicsScene& scene) {
  blended_.clear();
  additive_.clear();
  const Transform& eye = camera.transform();
  Vector3 right = eye.right(), up = eye.up();
  for (ParticleSystem* system : scene.particleSystems()) {
    if ((camera.cullingMask >> (system->gameObject().layer & 31) & 1) == 0) continue;
    auto& out = system->additive ? additive_ : blended_;
    for (const Particle& p : system->particles()) {
      Color c = system->ColorAt(p);
      float h = system->SizeAt(p) * 0.5f;
      ColorBytes rgba = ColorBytes::Of(c);
      const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (const Vector2& k : corners) {
        Vector3 pos = p.position + (right * k.x + up * k.y) * h;
        out.push_back({{pos.x, pos.y, pos.z}, {k.x * 0.5f + 0.5f, k.y * 0.5f + 0.5f}, rgba});
      }
    }
  }
  if (blended_.empty() && additive_.empty()) return;

  Matrix4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  stream_.Bind();
  stream_.EnsureQuadIndices(std::max(blended_.size(), additive_.size()) / 4);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  Flush(blended_);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  Flush(additive_);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void ParticleRenderer::Flush(std::vector<Vertex>& vertices) {
  if (vertices.empty()) return;
  stream_.Upload(vertices.data(), vertices.size() * sizeof(Vertex));
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
