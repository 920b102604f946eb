#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rope;

// A structural element of a rope: the link between two neighbouring particles.
struct RopeElement {
  int particle1 = 0;
  int particle2 = 0;
  float restLength = 0;
  bool torn = false;
};

// A rope particle touching a collider during a step.
struct RopeContact {
  float distance = 0;  // signed distance of the particle from the collider's surface
  int particle = 0;    // index of the particle in its rope
  Rope* rope = nullptr;
  Collider* other = nullptr;  // good for the step's callbacks only
  Vector3 normal{0, 0, 0};    // out of the collider
};

}  // namespace engine
