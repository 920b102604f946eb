#include "engine/render/ParticleRenderer.h"

#include <epoxy/gl.h>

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

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

ParticleRenderer::ParticleRenderer(bool gles) {
  program_.Build("particles", kVertex, kFragment, gles);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

ParticleRenderer::~ParticleRenderer() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
}

void ParticleRenderer::Render(const Camera& camera, GraphicsScene& scene, int, int) {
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
      uint8_t rgba[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
      const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (const Vector2& k : corners) {
        Vector3 pos = p.position + (right * k.x + up * k.y) * h;
        out.push_back(
            {{pos.x, pos.y, pos.z}, {k.x * 0.5f + 0.5f, k.y * 0.5f + 0.5f}, {rgba[0], rgba[1], rgba[2], rgba[3]}});
      }
    }
  }
  if (blended_.empty() && additive_.empty()) return;

  Matrix4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glBindVertexArray(vao_);
  size_t quads = std::max(blended_.size(), additive_.size()) / 4;
  if (quads > indexQuads_) {
    indexQuads_ = std::max(quads, indexQuads_ * 2);
    std::vector<uint32_t> indices;
    indices.reserve(indexQuads_ * 6);
    for (uint32_t q = 0; q < indexQuads_; ++q)
      for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
  }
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
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
