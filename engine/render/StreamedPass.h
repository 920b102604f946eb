#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/GlVertexStream.h"

namespace engine {

class Camera;

// What every pass that refills its vertices each frame is made of: a vertex stream and the
// program that draws it, whose vertex shader takes its inputs from the stream's layout (the
// source given is what follows the inputs).
class StreamedPass {
 public:
  StreamedPass(const StreamedPass&) = delete;
  StreamedPass& operator=(const StreamedPass&) = delete;

 protected:
  struct Layout {
    bool withIndices = false;
    size_t stride = 0;
    std::initializer_list<GlVertexStream::Attribute> attributes;
  };
  struct Shaders {
    const char* name;
    const char* vertex;
    const char* fragment;
  };
  StreamedPass(const Layout& layout, const Shaders& shaders, bool gles);
  ~StreamedPass();

  enum class Primitive { Lines, Quads };  // quads: four vertices each, drawn through the stream's indices

  // Uses the program with the camera's view-projection in `uViewProj` and binds the stream.
  void BeginWorldDraw(const Camera& camera);
  // Replaces the stream's vertices with these and draws them (the stream must be bound).
  template <class Vertex>
  void Draw(const std::vector<Vertex>& vertices, Primitive primitive) {
    if (!vertices.empty()) DrawBytes(vertices.data(), vertices.size(), sizeof(Vertex), primitive);
  }
  // Unbinds the stream.
  static void EndDraw();

  GlProgram program_;
  GlVertexStream stream_;

 private:
  void DrawBytes(const void* vertices, size_t count, size_t stride, Primitive primitive);
};

}  // namespace engine
