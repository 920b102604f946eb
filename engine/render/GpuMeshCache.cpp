/*
 * Turns meshes into interleaved GPU buffers and keeps them by mesh id. Get returns the cached
 * entry while its version matches the mesh and otherwise refills the same GL objects, stamping the
 * frame number each time. Evict compares those stamps with the current frame to drop stale
 * entries, so callers must pass one steadily rising frame counter to both.
 */
#include "engine/render/GpuMeshCache.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <vector>

#include "engine/graphics/Mesh.h"
#include "engine/render/ColorBytes.h"

namespace engine {
namespace {

// Tightly packed at 36 bytes: position at 0, normal at 12, uv at 24 and colour at 32. The
// attribute pointers in Get rely on this layout.
struct Vertex {
  float position[3]{};
  float normal[3]{};
  float uv[2]{};
  ColorBytes color;
};

void Free(GpuMesh& m) {
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ibo) glDeleteBuffers(1, &m.ibo);
  m = {};
}

}  // namespace

GpuMeshCache::~GpuMeshCache() {
  for (auto& [id, m] : meshes_) Free(m);
}

// The map keeps references valid when it grows, so the result holds until Evict erases the entry.
const GpuMesh& GpuMeshCache::Get(const Mesh& mesh, uint64_t frame) {
  GpuMesh& m = meshes_[mesh.id()];
  m.lastUsed = frame;
  if (m.vao && m.version == mesh.version()) return m;
  if (!m.vao) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
  }
  std::vector<Vertex> vertices(mesh.vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    Vertex& v = vertices[i];
    const Vector3& p = mesh.vertices[i];
    // Meshes may lack normals, uvs or colours, or have fewer than vertices; the gaps become an up
    // normal, a zero uv and white.
    Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
    Vector2 t = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0);
    Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{1, 1, 1, 1};
    v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}, ColorBytes::Of(c)};
  }
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  // The index buffer binding is stored in the vertex array, so that must be bound already.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(kAttrPosition);
  glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kAttrNormal);
  glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kAttrUv);
  glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(kAttrColor);
  glVertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  // Slots 4 to 9 advance once per instance instead of per vertex. Their pointers are not set here,
  // so an instanced draw must supply them.
  for (unsigned i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(kAttrInstance + i);
    glVertexAttribDivisor(kAttrInstance + i, 1);
  }
  glBindVertexArray(0);
  m.indexCount = static_cast<int>(mesh.indices.size());
  m.version = mesh.version();
  return m;
}

void GpuMeshCache::Evict(uint64_t frame, uint64_t unusedFrames) {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // With the default of 600, an entry last used in frame 100 survives frame 700 and can go from
    // 701.
    if (frame > it->second.lastUsed + unusedFrames) {
      Free(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
