/*
 * Holds triangle data together with an id, a version and bounds derived from the vertices.
 * AddVertex and AddTriangle only grow the arrays, so a caller that builds by hand must finish with
 * MarkChanged; Append and assignment do so themselves. The id tells meshes apart and the version
 * tells states of one mesh apart.
 */
#include "engine/graphics/Mesh.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace engine {
namespace {
// Counting starts at 1, so 0 is not handed out; the atomic keeps ids distinct when meshes are made
// on several threads.
uint64_t NextMeshId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}
Mesh::Mesh(std::string meshName) : name(std::move(meshName)), id_(NextMeshId()) {}
// A copy takes a fresh id and starts again at version 1. The bounds are copied as they stand, not
// recomputed.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices(other.vertices),
      normals(other.normals),
      uv(other.uv),
      colors(other.colors),
      indices(other.indices),
      id_(NextMeshId()),
      boundsMin_(other.boundsMin_),
      boundsMax_(other.boundsMax_),
      boundingRadius_(other.boundingRadius_) {}

// Unlike the copy constructor this keeps the target's id, and the new contents show as a higher
// version.
Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  name = other.name;
  vertices = other.vertices;
  normals = other.normals;
  uv = other.uv;
  colors = other.colors;
  indices = other.indices;
  MarkChanged();
  return *this;
}

void Mesh::MarkChanged() {
  ++version_;
  if (vertices.empty()) {
    boundsMin_ = boundsMax_ = Vector3(0);
    boundingRadius_ = 0;
    return;
  }
  // Starting from the extremes lets the first vertex set both corners.
  Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Vector3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  boundsMin_ = lo;
  boundsMax_ = hi;
  // boundsCenter() reads the two members just stored, so they must be set first. For a unit cube
  // the corners are at ±0.5 and the radius is sqrt(0.75), about 0.866.
  Vector3 center = boundsCenter();
  float r2 = 0;
  for (const Vector3& v : vertices) r2 = std::max(r2, glm::dot(v - center, v - center));
  boundingRadius_ = std::sqrt(r2);
}

uint32_t Mesh::AddVertex(const Vector3& position, const Vector3& normal, const Vector2& texCoord, const Color& color) {
  vertices.push_back(position);
  normals.push_back(normal);
  uv.push_back(texCoord);
  colors.push_back(color);
  return static_cast<uint32_t>(vertices.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

void Mesh::Append(const Mesh& other, const Matrix4& placement, const Color& tint) {
  uint32_t base = static_cast<uint32_t>(vertices.size());
  // The inverse transpose keeps normals perpendicular to the surface under uneven scale: with a z
  // scale of 0.75 a normal's z grows by 1/0.75 before it is normalized.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
  // A mirroring placement turns the winding inside out; swap two corners to keep it outward.
  bool mirrored = glm::determinant(glm::mat3(placement)) < 0;
  for (size_t i = 0; i < other.vertices.size(); ++i) {
    Vector3 p = Vector3(placement * Vector4(other.vertices[i], 1));
    Vector3 n = i < other.normals.size() ? glm::normalize(normalMatrix * other.normals[i]) : Vector3(0, 1, 0);
    Vector2 t = i < other.uv.size() ? other.uv[i] : Vector2(0);
    Color c = i < other.colors.size() ? other.colors[i] : Color{1, 1, 1, 1};
    AddVertex(p, n, t, {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
  }
  // Written as i + 2 < size because size - 2 would wrap around for an empty array; leftover
  // indices that form no full triangle are skipped.
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    uint32_t a = base + other.indices[i], b = base + other.indices[i + 1], c = base + other.indices[i + 2];
    if (mirrored)
      AddTriangle(a, c, b);
    else
      AddTriangle(a, b, c);
  }
  MarkChanged();
}

}  // namespace engine
