/*
 * Draws a scene's debug lines as coloured GL line segments. Render sorts them into two reused
 * lists by their depth test flag, then draws both within one world pass for the given camera.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/Gl.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsScene.h"

namespace engine {
namespace {

// The inputs aPosition and aColor are named by the layout in the constructor, so the names must
// agree.
const char* kVertex = R"(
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
    : StreamedPass({false,
                    sizeof(Vertex),
                    {GlVertexStream::Floats("aPosition", 3, offsetof(Vertex, position)),
                     GlVertexStream::Bytes("aColor", 4, offsetof(Vertex, color))}},
                   {"lines", kVertex, kFragment}, gles) {}

void LineRenderer::Render(const Camera& camera, GraphicsScene& scene) {
  if (scene.debugLines().empty()) return;
  tested_.clear();
  overlay_.clear();
  for (const DebugLine& l : scene.debugLines()) {
    auto& out = l.depthTest ? tested_ : overlay_;
    ColorBytes c = ColorBytes::Of(l.color);
    // Each line gives two vertices of the same colour, as line primitives take vertices in pairs.
    out.push_back({{l.from.x, l.from.y, l.from.z}, c});
    out.push_back({{l.to.x, l.to.y, l.to.z}, c});
  }
  BeginWorldDraw(camera);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  Draw(tested_, Primitive::Lines);
  // The overlay lines come last and ignore depth, so scene geometry and tested lines cannot cover
  // them.
  glDisable(GL_DEPTH_TEST);
  Draw(overlay_, Primitive::Lines);
  glDisable(GL_BLEND);
  EndDraw();
}

}  // namespace engine
