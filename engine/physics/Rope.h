#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RopeTypes.h"
#include "engine/physics/SimulatedComponent.h"

namespace engine {

class Rigidbody;
class RopeSolver;
namespace physics_detail {
struct RopeRecord;
class Simulation;
}  // namespace physics_detail

// A simulated rope: a chain of particles joined by elements (Bullet soft body).
// It is laid out from startPoint to endPoint (local to this object) when it is
// enabled; its ends can be pinned in place or hung on bodies. Its particles
// collide with the colliders around it (not with triggers); each step's contacts
// go to the RopeSolver on this object or its nearest ancestor.
class Rope final : public SimulatedComponent<Behaviour, physics_detail::RopeRecord> {
 public:
  // Read when the rope is made.
  Vector3 startPoint{0, 0, 0};
  Vector3 endPoint{0, 0, 5};
  int particles = 20;       // at least 2
  float mass = 1;           // whole rope, kg
  float stiffness = 1;      // of the elements, 0..1
  float thickness = 0.05f;  // collision radius of a particle
  int solverIterations = 8;
  bool pinStart = true;  // fixed in space when no start body is given
  bool pinEnd = false;
  Ref<Rigidbody> startBody;  // the start hangs on this body, if given
  Ref<Rigidbody> endBody;

  bool IsSimulated() const;
  int particleCount() const;
  Vector3 particlePosition(int index) const;
  // The elements in rope order; tearing leaves an element in the list, marked torn.
  const std::vector<RopeElement>& elements() const { return elements_; }
  int elementCount() const { return static_cast<int>(elements_.size()); }
  // Cuts the element (false if out of range or already torn).
  bool Tear(int element);
  // Makes the simulated links match the element list again (rest lengths included).
  void RebuildConstraintsFromElements();

 private:
  friend class physics_detail::Simulation;
  std::vector<RopeElement> elements_;
};

extern template class SimulatedComponent<Behaviour, physics_detail::RopeRecord>;

}  // namespace engine
