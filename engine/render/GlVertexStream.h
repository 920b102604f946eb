#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>

namespace engine {

// A vertex array with its own vertex buffer (and, if asked, index buffer),
// refilled by its owner every frame. Owns the GL objects; needs a current context.
class GlVertexStream {
 public:
  enum class Component { Float, NormalizedByte };
  // One vertex attribute: `count` components at `offset` bytes into the vertex, the input `name`
  // of the vertex shader.
  struct Attribute {
    const char* name;
    int count;
    Component type;
    size_t offset;
  };
  static Attribute Floats(const char* name, int count, size_t offset) {
    return {name, count, Component::Float, offset};
  }
  // Bytes read as floats in [0, 1] (colours).
  static Attribute Bytes(const char* name, int count, size_t offset) {
    return {name, count, Component::NormalizedByte, offset};
  }

  // Vertices of `stride` bytes with these attributes, numbered 0, 1, ... in the shader.
  GlVertexStream(bool withIndices, size_t stride, std::initializer_list<Attribute> attributes);
  ~GlVertexStream();
  GlVertexStream(const GlVertexStream&) = delete;
  GlVertexStream& operator=(const GlVertexStream&) = delete;

  // Binds the vertex array and its buffers, ready to upload and draw.
  void Bind() const;
  // Replaces the vertices (the stream must be bound).
  void Upload(const void* vertices, size_t bytes) const;
  // Makes the index buffer hold at least `quads` quads of four vertices each
  // (0-1-2, 0-2-3), growing it by doubling; the stream must be bound.
  void EnsureQuadIndices(size_t quads);
  // The vertex shader's declarations of the attributes, in their order (`layout(location = 0) in ...`),
  // so that a shader reads exactly the layout the stream was made with.
  const std::string& shaderInputs() const { return shaderInputs_; }

 private:
  std::string shaderInputs_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t indexQuads_ = 0;
};

}  // namespace engine
