/*
 * Builds a program on top of a vertex stream's layout, then for each draw uploads the vertices and
 * issues them as lines or indexed quads.
 */
#include "engine/render/StreamedPass.h"

#include "engine/render/Gl.h"

#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/graphics/Camera.h"

namespace engine {

StreamedPass::StreamedPass(const Layout& layout, const Shaders& shaders, bool gles)
    : stream_(layout.withIndices, layout.stride, layout.attributes) {
  // Built in the body because stream_ is declared after program_ and must exist to supply the
  // input declarations.
  program_.Build(shaders.name, stream_.shaderInputs() + shaders.vertex, shaders.fragment, gles);
}

StreamedPass::~StreamedPass() = default;

void StreamedPass::BeginWorldDraw(const Camera& camera) {
  Matrix4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  stream_.Bind();
}

void StreamedPass::DrawBytes(const void* vertices, size_t count, size_t stride, Primitive primitive) {
  stream_.Upload(vertices, count * stride);
  if (primitive == Primitive::Lines) {
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(count));
    return;
  }
  // 8 vertices make 2 quads and 12 indices; the integer division drops an incomplete last quad.
  stream_.EnsureQuadIndices(count / 4);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_INT, nullptr);
}

void StreamedPass::EndDraw() { glBindVertexArray(0); }

}  // namespace engine
