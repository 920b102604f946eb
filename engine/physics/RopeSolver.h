#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/physics/RopeTypes.h"

namespace engine {

namespace physics_detail {
class Simulation;
}

// Collects the contacts of the ropes on its object and below, and raises
// OnCollision with them once per physics step (the list may be empty).
class RopeSolver final : public Behaviour {
 public:
  CallbackList<const std::vector<RopeContact>&> OnCollision;
  const std::vector<RopeContact>& contacts() const { return contacts_; }

 private:
  friend class physics_detail::Simulation;
  std::vector<RopeContact> contacts_;
  uint64_t step_ = 0;
};

}  // namespace engine
