#pragma once
#include <cstdint>
#include <unordered_map>

namespace engine {

class Mesh;

// Vertex attribute slots shared by every shader that draws meshes.
enum MeshAttribute : unsigned {
  kAttrPosition = 0,
  kAttrNormal = 1,
  kAttrUv = 2,
  kAttrColor = 3,
  kAttrInstance = 4,  // 4..9: model matrix columns, colour, emission and flags
};

struct GpuMesh {
  unsigned vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;
  uint64_t version = 0;
  uint64_t lastUsed = 0;
};

// Meshes on the GPU, uploaded on first use and again when their version
// changes; entries not drawn for a while are freed.
class GpuMeshCache {
 public:
  GpuMeshCache() = default;
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  const GpuMesh& Get(const Mesh& mesh, uint64_t frame);
  void Evict(uint64_t frame, uint64_t unusedFrames = 600);

 private:
  std::unordered_map<uint64_t, GpuMesh> meshes_;
};

}  // namespace engine
