#pragma once

namespace engine {

class PhysicsWorld;
namespace physics_detail {
class Simulation;
}  // namespace physics_detail

// A physics component (body, collider, joint, rope) that is in its world's simulation while it
// is enabled: it joins on enable and leaves on disable and on destruction. `Record` is what the
// simulation keeps for it; `Base` is the engine class the component is (Component or Behaviour).
template <class Base, class Record>
class SimulatedComponent : public Base {
 public:
  ~SimulatedComponent() override;

 protected:
  SimulatedComponent() = default;
  void OnEnable() override;
  void OnDisable() override;

  // Null while the component is not in a simulation.
  Record* record_ = nullptr;
  PhysicsWorld* world_ = nullptr;

 private:
  void Leave();
  friend class physics_detail::Simulation;
};

}  // namespace engine
