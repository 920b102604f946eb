/*
 * Keeps a vertex layout and its buffers in GL, and writes the matching GLSL input declarations
 * from the same attribute list. The constructor fixes the layout once; after that the owner binds
 * the stream, uploads vertices and, for quads, makes sure there are enough indices before drawing.
 */
#include "engine/render/GlVertexStream.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

GlVertexStream::GlVertexStream(bool withIndices, size_t stride, std::initializer_list<Attribute> attributes) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  if (withIndices) glGenBuffers(1, &ibo_);
  // The attribute pointers below record whichever array buffer is bound, so binding comes first.
  Bind();
  unsigned index = 0;
  for (const Attribute& a : attributes) {
    bool bytes = a.type == Component::NormalizedByte;
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, a.count, bytes ? GL_UNSIGNED_BYTE : GL_FLOAT, bytes ? GL_TRUE : GL_FALSE,
                          static_cast<GLsizei>(stride), reinterpret_cast<void*>(a.offset));
    std::string type = a.count == 1 ? "float" : "vec" + std::to_string(a.count);
    // A three-float aPosition listed first becomes "layout(location = 0) in vec3 aPosition;".
    shaderInputs_ += "layout(location = " + std::to_string(index) + ") in " + type + " " + a.name + ";\n";
    ++index;
  }
  glBindVertexArray(0);
}

GlVertexStream::~GlVertexStream() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
}

void GlVertexStream::Bind() const {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (ibo_) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
}

void GlVertexStream::Upload(const void* vertices, size_t bytes) const {
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices, GL_STREAM_DRAW);
}

void GlVertexStream::EnsureQuadIndices(size_t quads) {
  if (quads <= indexQuads_) return;
  // Growing from 100 quads to 101 allocates 200, so a slowly rising count rarely rebuilds the
  // buffer.
  indexQuads_ = std::max(quads, indexQuads_ * 2);
  std::vector<uint32_t> indices;
  indices.reserve(indexQuads_ * 6);
  for (uint32_t q = 0; q < indexQuads_; ++q)
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
}

}  // namespace engine
