/*
 * Checks the geometry of the built-in meshes and of meshes joined with Append. One helper tests
 * any mesh for matching array sizes, valid indices, unit normals and outward winding; the library
 * tests run it over each built-in name and then compare sizes with a table. The last test covers
 * mirrored parts and the id and version that tell one mesh state from another.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/graphics/MeshLibrary.h"
#include "engine/graphics/Primitives.h"

using namespace engine;

namespace {

// Every triangle has area and turns outward: its corners' normals agree with its winding.
void ExpectWellFormed(const Mesh& m, const std::string& name) {
  ASSERT_FALSE(m.indices.empty()) << name;
  ASSERT_EQ(m.indices.size() % 3, 0u) << name;
  ASSERT_EQ(m.normals.size(), m.vertices.size()) << name;
  ASSERT_EQ(m.uv.size(), m.vertices.size()) << name;
  // This has to come before the triangle loop, which uses the indices without a check. A failed
  // ASSERT leaves this helper but not the test that called it.
  for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << name;
  for (const Vector3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f) << name;
  int inward = 0, degenerate = 0;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    // The cross product of two edges points to the side the winding faces, and its length is twice
    // the triangle's area.
    Vector3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (glm::length(face) < 1e-9f) ++degenerate;
    // The sum of the corner normals needs no scaling because just the sign matters. A triangle
    // with no area gives 0 and so is counted here as well.
    if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) {
      ++inward;
      ADD_FAILURE() << name << ": triangle " << t / 3 << " turns inward at " << math::ToString(m.vertices[a]);
    }
  }
  EXPECT_EQ(degenerate, 0) << name;
  EXPECT_EQ(inward, 0) << name;
}

TEST(MeshLibraryTest, EveryBuiltInMeshIsWellFormed) {
  for (const std::string& name : MeshLibrary::Names()) {
    const Mesh* m = MeshLibrary::Get(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(m->name, name);
    ExpectWellFormed(*m, name);
    // The same pointer has to come back, not an equal mesh.
    EXPECT_EQ(MeshLibrary::Get(name), m) << "built once";
  }
  EXPECT_EQ(MeshLibrary::Get("teapot"), nullptr);
}

TEST(MeshLibraryTest, PrimitivesHaveTheUsualSizesAndOutwardNormals) {
  struct Case {
    const char* name;
    Vector3 min, max;
    bool convex;
  };
  const Case cases[] = {
      {"cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
      {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
      {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
      {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
      {"plane", {-5, 0, -5}, {5, 0, 5}, false},
      {"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
      {"character", {-0.5f, 0, -0.3f}, {0.5f, 1.9f, 0.3f}, false},
  };
  for (const Case& c : cases) {
    const Mesh& m = *MeshLibrary::Get(c.name);
    // The character gets looser limits, with its feet within 0.02 of y = 0 and its top between 1.7
    // and 1.9, and skips the exact checks below.
    if (std::string(c.name) == "character") {
      // Stands on the origin and is about a person's height.
      EXPECT_NEAR(m.boundsMin().y, 0, 0.02f);
      EXPECT_GT(m.boundsMax().y, 1.7f);
      EXPECT_LT(m.boundsMax().y, 1.9f);
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(m.boundsMin()[k], c.min[k], 1e-4f) << c.name << " axis " << k;
      EXPECT_NEAR(m.boundsMax()[k], c.max[k], 1e-4f) << c.name << " axis " << k;
    }
    // In a convex solid each outward normal points away from the centre. The flat shapes are left
    // out because their vertices lie in one plane with the centre, which makes the product 0.
    if (c.convex) {
      for (size_t i = 0; i < m.vertices.size(); ++i)
        ASSERT_GT(glm::dot(m.normals[i], m.vertices[i] - m.boundsCenter()), 0) << c.name << " vertex " << i;
    }
  }
  EXPECT_EQ(MeshLibrary::Get("plane")->normals[0], Vector3(0, 1, 0));
  EXPECT_EQ(MeshLibrary::Get("quad")->normals[0], Vector3(0, 0, -1)) << "faces a camera looking along +z";
}

TEST(MeshTest, AppendingAMirroredPartKeepsItsFacesOutward) {
  Mesh combined;
  // A scale of -1 on one axis reverses the winding of each triangle, so Append has to turn the
  // faces back for the check below to pass.
  combined.Append(Primitives::Box(Vector3(1)), glm::scale(Matrix4(1), Vector3(-1, 1, 1)));
  combined.Append(Primitives::Sphere(), glm::translate(Matrix4(1), Vector3(3, 0, 0)), {1, 0, 0, 1});
  ExpectWellFormed(combined, "mirrored box + sphere");
  EXPECT_EQ(combined.vertexCount(), Primitives::Box(Vector3(1)).vertexCount() + Primitives::Sphere().vertexCount());
  // The sphere has radius 0.5 and sits at x = 3, so it reaches 3.5.
  EXPECT_NEAR(combined.boundsMax().x, 3.5f, 1e-4f);
  EXPECT_EQ(combined.colors.back(), (Color{1, 0, 0, 1}));
  uint64_t version = combined.version();
  Mesh copy = combined;
  EXPECT_NE(copy.id(), combined.id()) << "a copy is uploaded on its own";
  combined.MarkChanged();
  EXPECT_GT(combined.version(), version);
}

}  // namespace
