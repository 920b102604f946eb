/*
 * Expands particles into camera-facing quads and draws them with a round, soft-edged shader.
 * Render fills one vertex list for alpha blending and one for additive blending, then draws them
 * in that order with different blend functions. Depth is tested but not written, so the scene
 * hides particles while they do not hide one another.
 */
#include "engine/render/ParticleRenderer.h"

#include "engine/render/Gl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsScene.h"
#include "engine/graphics/ParticleSystem.h"

namespace engine {
namespace {

const char* kVertex = R"(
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
    : StreamedPass({true,
                    sizeof(Vertex),
                    {GlVertexStream::Floats("aPosition", 3, offsetof(Vertex, position)),
                     GlVertexStream::Floats("aUv", 2, offsetof(Vertex, uv)),
                     GlVertexStream::Bytes("aColor", 4, offsetof(Vertex, color))}},
                   {"particles", kVertex, kFragment}, gles) {}

void ParticleRenderer::Render(const Camera& camera, GraphicsScene& scene) {
  blended_.clear();
  additive_.clear();
  const Transform& eye = camera.transform();
  Vector3 right = eye.right(), up = eye.up();
  for (ParticleSystem* system : scene.particleSystems()) {
    // Each bit of the mask stands for one layer: a system on layer 5 is drawn only if bit 5 is
    // set.
    if ((camera.cullingMask >> (system->gameObject().layer & 31) & 1) == 0) continue;
    auto& out = system->additive ? additive_ : blended_;
    for (const Particle& p : system->particles()) {
      Color c = system->ColorAt(p);
      float h = system->SizeAt(p) * 0.5f;
      ColorBytes rgba = ColorBytes::Of(c);
      // The corners go round the quad, as the index pattern 0-1-2, 0-2-3 needs. For size 2, h is 1
      // and the corners lie one unit from the centre along each axis.
      const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (const Vector2& k : corners) {
        Vector3 pos = p.position + (right * k.x + up * k.y) * h;
        out.push_back({{pos.x, pos.y, pos.z}, {k.x * 0.5f + 0.5f, k.y * 0.5f + 0.5f}, rgba});
      }
    }
  }
  if (blended_.empty() && additive_.empty()) return;

  BeginWorldDraw(camera);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  Draw(blended_, Primitive::Quads);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  Draw(additive_, Primitive::Quads);
  glDisable(GL_BLEND);
  // Must be restored, because a later depth clear has no effect while depth writes are off.
  glDepthMask(GL_TRUE);
  EndDraw();
}

}  // namespace engine
