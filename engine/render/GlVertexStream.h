#pragma once
#include <cstddef>

namespace engine {

// A vertex array with its own vertex buffer (and, if asked, index buffer),
// refilled by its owner every frame. Owns the GL objects; needs a current context.
class GlVertexStream {
 public:
  enum class Component { Float, NormalizedByte };

  explicit GlVertexStream(bool withIndices);
  ~GlVertexStream();
  GlVertexStream(const GlVertexStream&) = delete;
  GlVertexStream& operator=(const GlVertexStream&) = delete;

  // Attribute `index`: `count` components at `offset` within a vertex of `stride` bytes.
  // Call between construction and Done().
  void Attribute(unsigned index, int count, Component type, size_t stride, size_t offset);
  void Done();
  // Binds the vertex array and its buffers, ready to upload and draw.
  void Bind() const;
  // Replaces the vertices (the stream must be bound).
  void Upload(const void* vertices, size_t bytes) const;
  // Makes the index buffer hold at least `quads` quads of four vertices each
  // (0-1-2, 0-2-3), growing it by doubling; the stream must be bound.
  void EnsureQuadIndices(size_t quads);

 private:
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t indexQuads_ = 0;
};

}  // namespace engine
