/*
 * Generates the built-in shapes as vertex and index arrays. The basic shapes lay down vertices
 * with outward normals, then let AddFacing or StitchGrid choose the winding from those normals,
 * and end with MarkChanged. The composed shapes place and tint basic ones through Append, which
 * updates the bounds itself. In their tints an alpha of 0.5 marks parts that keep their own
 * colour, while white parts take the material's.
 */
#include "engine/graphics/Primitives.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

constexpr float kPi = glm::pi<float>();

// Adds a triangle wound outward for `facing`, whatever order the corners came
// in; a triangle without area (at a pole or a cone's tip) is left out.
void AddFacing(Mesh& m, uint32_t a, uint32_t b, uint32_t c, const Vector3& facing) {
  const Vector3& pa = m.vertices[a];
  // The cross product's length is twice the triangle's area, and its direction is the side the
  // given order faces.
  Vector3 face = glm::cross(m.vertices[b] - pa, m.vertices[c] - pa);
  if (glm::length(face) < 1e-9f) return;
  if (glm::dot(face, facing) < 0)
    m.AddTriangle(a, c, b);
  else
    m.AddTriangle(a, b, c);
}

// Rows of vertices, each `columns` + 1 wide (the seam is duplicated for its uv),
// joined into quads.
void StitchGrid(Mesh& m, uint32_t first, int rows, int columns) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // Rows lie columns + 1 vertices apart. With 16 columns, row 1 and column 2 give i0 = 19, and
      // i2 right across in the next row is 36.
      uint32_t i0 = first + static_cast<uint32_t>(r * (columns + 1) + c);
      uint32_t i1 = i0 + 1, i2 = i0 + static_cast<uint32_t>(columns + 1), i3 = i2 + 1;
      // The four normals are summed as the facing, so normals must be filled in before stitching.
      // A row collapsed to a pole still leaves a usable direction.
      Vector3 n = m.normals[i0] + m.normals[i1] + m.normals[i2] + m.normals[i3];
      AddFacing(m, i0, i1, i3, n);
      AddFacing(m, i0, i3, i2, n);
    }
}

Matrix4 Place(const Vector3& position, const Vector3& eulerDegrees = Vector3(0), const Vector3& scale = Vector3(1)) {
  // Read from the right: scale first, then rotate, then move, so the scale acts along the part's
  // own axes.
  return glm::translate(Matrix4(1), position) * glm::mat4_cast(math::Euler(eulerDegrees)) *
         glm::scale(Matrix4(1), scale);
}

}  // namespace

Mesh Primitives::Box(const Vector3& size, const Vector3& center) {
  Mesh m("cube");
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vector3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {1.0f, -1.0f}) {
      Vector3 n = axes[axis] * sign;
      Vector3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
      // Each face gets four vertices of its own, since a shared corner could hold only one normal
      // and the edges would shade as if rounded.
      uint32_t base = static_cast<uint32_t>(m.vertices.size());
      const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (const Vector2& c : corners) {
        // Corner coordinates 0 and 1 become -1 and 1. On the +x face the first corner is (1, -1,
        // -1), which a unit box scales to (0.5, -0.5, -0.5).
        Vector3 p = n + u * (c.x * 2 - 1) + v * (c.y * 2 - 1);
        m.AddVertex(center + p * h, n, c);
      }
      AddFacing(m, base, base + 1, base + 2, n);
      AddFacing(m, base, base + 2, base + 3, n);
    }
  m.MarkChanged();
  return m;
}

Mesh Primitives::Sphere(float radius, int segments, int rings) {
  Mesh m("sphere");
  for (int r = 0; r <= rings; ++r) {
    float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
    // Exactly on the axis at the poles, so that their collapsed triangles are dropped.
    float ring = (r == 0 || r == rings) ? 0.0f : std::sin(theta);
    // Runs to segments inclusive: the last column repeats the first position but has u = 1 instead
    // of 0, so the texture does not run backwards across the last strip.
    for (int s = 0; s <= segments; ++s) {
      float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vector3 n(ring * std::cos(phi), -std::cos(theta), ring * std::sin(phi));
      m.AddVertex(
          n * radius, n,
          {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  StitchGrid(m, 0, rings, segments);
  m.MarkChanged();
  return m;
}

Mesh Primitives::Cylinder(float bottomRadius, float topRadius, float height, int segments) {
  Mesh m(topRadius <= 0 ? "cone" : "cylinder");
  float half = height * 0.5f;
  // How far the side normals tilt upwards. It is 0 for a straight cylinder; radii 0.2 and 0.03
  // over a height of 0.7 give about 0.243.
  float slope = (bottomRadius - topRadius) / height;
  for (int row = 0; row < 2; ++row) {
    float y = row == 0 ? -half : half;
    float radius = row == 0 ? bottomRadius : topRadius;
    for (int s = 0; s <= segments; ++s) {
      float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vector3 dir(std::cos(phi), 0, std::sin(phi));
      m.AddVertex(dir * radius + Vector3(0, y, 0), glm::normalize(Vector3(dir.x, slope, dir.z)),
                  {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(row)});
    }
  }
  StitchGrid(m, 0, 1, segments);
  for (int cap = 0; cap < 2; ++cap) {
    float radius = cap == 0 ? bottomRadius : topRadius;
    // A cone has no cap at its tip, and the side triangles that collapse there are dropped by
    // AddFacing.
    if (radius <= 0) continue;
    Vector3 n(0, cap == 0 ? -1.0f : 1.0f, 0);
    // Caps repeat the rim with flat normals instead of reusing the side's vertices, which keeps
    // the edge sharp. The centre comes first, so rim vertex s sits at center + 1 + s.
    uint32_t center = m.AddVertex(n * half, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
      float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vector3 dir(std::cos(phi), 0, std::sin(phi));
      m.AddVertex(dir * radius + n * half, n, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
    }
    for (int s = 0; s < segments; ++s)
      AddFacing(m, center, center + 1 + static_cast<uint32_t>(s), center + 2 + static_cast<uint32_t>(s), n);
  }
  m.MarkChanged();
  return m;
}

Mesh Primitives::Capsule(float radius, float height, int segments, int rings) {
  Mesh m("capsule");
  // Half the length of the straight part. A radius of 0.25 and height of 0.75 give 0.125; a height
  // under twice the radius gives 0, leaving a sphere of that radius.
  float straight = std::max(0.0f, height * 0.5f - radius);
  // Rows from the bottom pole to the top pole; the equator row appears twice,
  // once for each hemisphere, which makes the straight middle.
  int rows = 0;
  for (int half = 0; half < 2; ++half) {
    for (int r = 0; r <= rings; ++r) {
      float theta = (kPi * 0.5f) * (static_cast<float>(r) / static_cast<float>(rings) + static_cast<float>(half));
      float offset = half == 0 ? -straight : straight;
      bool pole = (half == 0 && r == 0) || (half == 1 && r == rings);
      float ring = pole ? 0.0f : std::sin(theta);
      for (int s = 0; s <= segments; ++s) {
        float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        Vector3 n(ring * std::cos(phi), -std::cos(theta), ring * std::sin(phi));
        Vector3 p = n * radius + Vector3(0, offset, 0);
        m.AddVertex(p, n, {static_cast<float>(s) / static_cast<float>(segments), (p.y + height * 0.5f) / height});
      }
      ++rows;
    }
  }
  // There is one band fewer than rows: 4 rings make 10 rows and 9 bands, the middle one joining
  // the two equators.
  StitchGrid(m, 0, rows - 1, segments);
  m.MarkChanged();
  return m;
}

Mesh Primitives::Plane(float size, int subdivisions) {
  Mesh m("plane");
  // At least one cell, which also keeps the divisions for u and v away from zero.
  subdivisions = std::max(1, subdivisions);
  for (int r = 0; r <= subdivisions; ++r)
    for (int c = 0; c <= subdivisions; ++c) {
      float u = static_cast<float>(c) / static_cast<float>(subdivisions);
      float v = static_cast<float>(r) / static_cast<float>(subdivisions);
      m.AddVertex({(u - 0.5f) * size, 0, (v - 0.5f) * size}, {0, 1, 0}, {u, v});
    }
  StitchGrid(m, 0, subdivisions, subdivisions);
  m.MarkChanged();
  return m;
}

Mesh Primitives::Quad(float size) {
  Mesh m("quad");
  float h = size * 0.5f;
  // The quad faces -z. Its corners run counterclockwise seen from +z, so AddFacing swaps two of
  // them in both triangles.
  Vector3 n(0, 0, -1);
  m.AddVertex({-h, -h, 0}, n, {0, 0});
  m.AddVertex({h, -h, 0}, n, {1, 0});
  m.AddVertex({h, h, 0}, n, {1, 1});
  m.AddVertex({-h, h, 0}, n, {0, 1});
  AddFacing(m, 0, 1, 2, n);
  AddFacing(m, 0, 2, 3, n);
  m.MarkChanged();
  return m;
}

Mesh Primitives::Character() {
  Mesh m("character");
  const Color trousers{0.35f, 0.35f, 0.4f, 1}, shirt{1, 1, 1, 1}, skin{1.0f, 0.82f, 0.68f, 0.5f};
  // The legs are 0.9 high and centred at 0.45, so the feet rest on y = 0 and the origin lies
  // between them.
  Mesh leg = Capsule(0.11f, 0.9f, 10, 3);
  m.Append(leg, Place({-0.13f, 0.45f, 0}), trousers);
  m.Append(leg, Place({0.13f, 0.45f, 0}), trousers);
  // The torso spans 0.825 to 1.575, overlapping the legs below and the head above so that no gaps
  // show. The z scale makes it flatter than it is wide.
  m.Append(Capsule(0.25f, 0.75f, 14, 4), Place({0, 1.2f, 0}, {0, 0, 0}, {1, 1, 0.75f}), shirt);
  Mesh arm = Capsule(0.08f, 0.7f, 10, 3);
  m.Append(arm, Place({-0.33f, 1.17f, 0}, {0, 0, -8}), shirt);
  m.Append(arm, Place({0.33f, 1.17f, 0}, {0, 0, 8}), shirt);
  m.Append(Sphere(0.15f, 12, 8), Place({0, 1.68f, 0}), skin);
  m.name = "character";
  return m;
}

Mesh Primitives::Car() {
  Mesh m("car");
  const Color glass{0.2f, 0.26f, 0.34f, 0.5f}, tyre{0.1f, 0.1f, 0.11f, 0.5f}, light{1.0f, 0.95f, 0.7f, 0.5f};
  m.Append(Box({1.8f, 0.6f, 4.2f}, {0, 0.55f, 0}), Matrix4(1));
  m.Append(Box({1.6f, 0.55f, 2.2f}, {0, 1.12f, -0.2f}), Matrix4(1), glass);
  // A cylinder stands along y; the 90 degree turn about z lays it along x as an axle. Its centre
  // height equals its radius, so the wheels touch y = 0.
  Mesh wheel = Cylinder(0.34f, 0.34f, 0.26f, 16);
  for (float x : {-0.85f, 0.85f})
    for (float z : {-1.35f, 1.35f}) m.Append(wheel, Place({x, 0.34f, z}, {0, 0, 90}), tyre);
  // Centred on the body's front face at z = 2.1, so half of each lamp's 0.05 depth sticks out.
  for (float x : {-0.6f, 0.6f}) m.Append(Box({0.35f, 0.15f, 0.05f}, {x, 0.65f, 2.1f}), Matrix4(1), light);
  m.name = "car";
  return m;
}

Mesh Primitives::Arch() {
  Mesh m("arch");
  const Color stripe{0.1f, 0.1f, 0.1f, 0.5f};
  for (float x : {-2.8f, 2.8f}) m.Append(Box({0.4f, 4, 0.4f}, {x, 2, 0}), Matrix4(1));
  // The beam spans 3.8 to 4.6 and overlaps the tops of the posts. The squares added next are 0.52
  // deep against its 0.5, so they stand 0.01 proud on both sides and do not flicker against it.
  // They step 0.8 along x from -2.8 to 2.8, alternating between heights 4.0 and 4.4.
  m.Append(Box({6.4f, 0.8f, 0.5f}, {0, 4.2f, 0}), Matrix4(1));
  // A chequered band on the beam reads as a finish line from a distance.
  for (int i = 0; i < 8; ++i)
    m.Append(Box({0.4f, 0.4f, 0.52f}, {-2.8f + 0.8f * static_cast<float>(i), 4.2f + (i % 2 ? 0.2f : -0.2f), 0}),
             Matrix4(1), stripe);
  m.name = "arch";
  return m;
}

Mesh Primitives::TrafficCone() {
  Mesh m("trafficcone");
  const Color band{1, 1, 1, 0.5f}, body{1, 1, 1, 1};
  m.Append(Box({0.5f, 0.06f, 0.5f}, {0, 0.03f, 0}), Matrix4(1), body);
  // Centred at 0.41 with height 0.7, the cone starts at 0.06, exactly on top of the base.
  m.Append(Cylinder(0.2f, 0.03f, 0.7f, 16), Place({0, 0.41f, 0}), body);
  // The band must stay wider than the cone it wraps: at its lower edge, y = 0.39, the cone's
  // radius is about 0.12 and the band's is 0.145 * 1.02, about 0.148.
  m.Append(Cylinder(0.145f, 0.11f, 0.12f, 16), Place({0, 0.45f, 0}, {0, 0, 0}, {1.02f, 1, 1.02f}), band);
  m.name = "trafficcone";
  return m;
}

Mesh Primitives::Coin() {
  Mesh m("coin");
  // Turning the cylinder 90 degrees about x points its flat faces along z, so the coin stands on
  // edge.
  m.Append(Cylinder(0.5f, 0.5f, 0.1f, 24), Place({0, 0, 0}, {90, 0, 0}));
  m.name = "coin";
  return m;
}

}  // namespace engine
