#pragma once
#include "engine/graphics/Mesh.h"

namespace engine {

// Builders of the primitive meshes, sized like the usual engine primitives:
// a unit cube, a sphere of diameter 1, a capsule and a cylinder 2 high with
// radius 0.5 along y, a 10 x 10 plane facing up and a unit quad facing -z.
class Primitives {
 public:
  static Mesh Box(const Vector3& size, const Vector3& center = Vector3(0));
  static Mesh Sphere(float radius = 0.5f, int segments = 20, int rings = 12);
  // A cylinder along y; a top radius of 0 gives a cone.
  static Mesh Cylinder(float bottomRadius = 0.5f, float topRadius = 0.5f, float height = 2, int segments = 20);
  static Mesh Capsule(float radius = 0.5f, float height = 2, int segments = 20, int rings = 6);
  static Mesh Plane(float size = 10, int subdivisions = 10);
  static Mesh Quad(float size = 1);

  // Composed shapes, standing on the origin and facing +z.
  static Mesh Character();  // a 1.8 m figure: legs, torso, arms, head
  static Mesh Car();        // a 4.2 m saloon with a darker cabin and wheels
  static Mesh Arch();       // the finish gate: two pillars and a beam, 6 m wide
  static Mesh TrafficCone();
  static Mesh Coin();  // a disc of diameter 1 facing -z
};

}  // namespace engine
