#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Triangle mesh data on the CPU. Triangles wind so that cross(b - a, c - a)
// points along the outward normal. The renderer uploads a mesh once per version.
class Mesh {
 public:
  Mesh();
  explicit Mesh(std::string meshName);
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  // Multiplied with the material colour; a vertex alpha below 1 marks a part
  // that keeps its own colour whatever the material (a face, a window, a tyre).
  std::vector<Color> colors;
  std::vector<uint32_t> indices;

  // Unique for the run; copies get their own.
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }
  // Call after editing the arrays: recomputes bounds and asks for a new upload.
  void MarkChanged();

  const Vector3& boundsMin() const { return boundsMin_; }
  const Vector3& boundsMax() const { return boundsMax_; }
  Vector3 boundsCenter() const { return (boundsMin_ + boundsMax_) * 0.5f; }
  // Radius of the sphere around boundsCenter() that holds every vertex.
  float boundingRadius() const { return boundingRadius_; }

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }

  // Adds one vertex (white when no colour is given) and returns its index.
  uint32_t AddVertex(const Vector3& position, const Vector3& normal, const Vector2& texCoord,
                     const Color& color = {1, 1, 1, 1});
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Appends `other` placed by `placement` and tinted, for composed shapes.
  void Append(const Mesh& other, const Matrix4& placement, const Color& tint = {1, 1, 1, 1});

 private:
  uint64_t id_;
  uint64_t version_ = 1;
  Vector3 boundsMin_{0};
  Vector3 boundsMax_{0};
  float boundingRadius_ = 0;
};

}  // namespace engine
