/*
 * Builds body parts and garments by placing, stretching and joining simple primitives. The table
 * pairs each name with a function that makes a new mesh when called, so listing the entries builds
 * nothing. Garments repeat the shape of the part beneath at a slightly larger size, so a change to
 * a body part's size must be carried over to what covers it.
 */
#include "engine/graphics/FigureMeshes.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/graphics/Primitives.h"

namespace engine {
namespace {

// Scales first, then rotates, then moves, so the scale applies along the part's own axes before it
// is turned.
Mesh Placed(const Mesh& part, const Vector3& position, const Vector3& scale = Vector3(1),
            const Vector3& eulerDegrees = Vector3(0)) {
  Mesh m(part.name);
  m.Append(part, glm::translate(Matrix4(1), position) * glm::mat4_cast(math::Euler(eulerDegrees)) *
                     glm::scale(Matrix4(1), scale));
  return m;
}

// A limb segment of this radius and length, hanging from the origin.
Mesh Segment(float radius, float length) {
  // Moved down by half its length to bring the joint to the top: a 0.36 forearm is centred at y
  // -0.18.
  return Placed(Primitives::Capsule(radius, length, 10, 3), {0, -length * 0.5f, 0});
}

Mesh Cap(float radius, float heightScale, float lift) {
  return Placed(Primitives::Sphere(radius, 14, 8), {0, lift, -0.01f}, {1, heightScale, 1});
}

const std::vector<FigureMeshes::Entry> kEntries = {
    {"figure.pelvis",
     [] {
       // The quarter turn about z lays the capsule across the hips; the 0.8 then thins it from
       // front to back.
       return Placed(Primitives::Capsule(0.14f, 0.4f, 12, 3), {0, 0, 0}, {1, 1, 0.8f}, {0, 0, 90});
     }},
    {"figure.torso",
     [] {
       return Placed(Primitives::Capsule(0.25f, 0.7f, 14, 4), {0, 0, 0}, {1, 1, 0.75f});
     }},
    {"figure.head", [] { return Primitives::Sphere(0.15f, 12, 8); }},
    {"figure.upperarm", [] { return Segment(0.08f, 0.36f); }},
    {"figure.forearm", [] { return Segment(0.07f, 0.36f); }},
    {"figure.thigh", [] { return Segment(0.11f, 0.47f); }},
    {"figure.shin", [] { return Segment(0.1f, 0.47f); }},
    // Over the head (centre at the origin).
    {"garment.hair.short", [] { return Cap(0.16f, 0.7f, 0.04f); }},
    {"garment.hair.long",
     [] {
       Mesh m = Cap(0.165f, 0.8f, 0.03f);
       m.Append(Primitives::Capsule(0.14f, 0.42f, 12, 3),
                glm::translate(Matrix4(1), Vector3(0, -0.12f, -0.07f)) * glm::scale(Matrix4(1), Vector3(1, 1, 0.6f)));
       return m;
     }},
    {"garment.hair.bun",
     [] {
       Mesh m = Cap(0.16f, 0.65f, 0.04f);
       m.Append(Primitives::Sphere(0.07f, 10, 6), glm::translate(Matrix4(1), Vector3(0, 0.17f, -0.06f)));
       return m;
     }},
    {"garment.hat",
     [] {
       Mesh m = Placed(Primitives::Cylinder(0.24f, 0.24f, 0.02f, 18), {0, 0.08f, 0});
       // The crown starts at 0.08, inside the brim (0.07 to 0.09), so no gap shows between them.
       m.Append(Primitives::Cylinder(0.15f, 0.14f, 0.16f, 18), glm::translate(Matrix4(1), Vector3(0, 0.16f, 0)));
       return m;
     }},
    // Over the torso (centre at the origin).
    {"garment.shirt",
     [] {
       // Layers nest by radius: torso 0.25, shirt 0.26, jacket 0.28. The depth scales rise as
       // well, or the inner layer would show through at front and back.
       return Placed(Primitives::Capsule(0.26f, 0.66f, 14, 4), {0, 0.02f, 0}, {1, 1, 0.77f});
     }},
    {"garment.jacket",
     [] {
       Mesh m = Placed(Primitives::Capsule(0.28f, 0.72f, 14, 4), {0, 0, 0}, {1, 1, 0.8f});
       m.Append(Primitives::Box({0.3f, 0.06f, 0.12f}), glm::translate(Matrix4(1), Vector3(0, 0.3f, -0.2f)));
       return m;
     }},
    // Over the pelvis (centre at the origin).
    {"garment.trousers",
     [] {
       return Placed(Primitives::Capsule(0.15f, 0.42f, 12, 3), {0, 0, 0}, {1, 1, 0.82f}, {0, 0, 90});
     }},
    {"garment.skirt",
     [] {
       return Placed(Primitives::Cylinder(0.2f, 0.33f, 0.42f, 18), {0, -0.12f, 0}, {1, 1, 0.85f});
     }},
};

}  // namespace

const std::vector<FigureMeshes::Entry>& FigureMeshes::Entries() { return kEntries; }

}  // namespace engine
