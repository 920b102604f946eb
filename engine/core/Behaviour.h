#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;

// A component with an enabled flag that the frame loop calls every frame.
class Behaviour : public Component {
 public:
  Behaviour() : Component(Kind::Behaviour) {}
  bool enabled() const { return enabled_; }
  void setEnabled(bool value);

  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}

  // Runs the routine at once up to its first wait, then once per frame after
  // each wait it hands back. Fails (logged, empty handle) on an inactive object.
  Coroutine StartCoroutine(const Routine& routine);
  void StopCoroutine(const Coroutine& coroutine);
  void StopAllCoroutines();
  int RunningCoroutineCount() const { return runningRoutines_; }
  bool HasStarted() const { return started_; }

 private:
  friend class World;
  friend class RoutineScheduler;
  static constexpr size_t kNoSlot = static_cast<size_t>(-1);
  bool enabled_ = true;
  bool started_ = false;
  bool registered_ = false;
  size_t slot_ = kNoSlot;         // index in the world's behaviour list
  size_t pendingSlot_ = kNoSlot;  // index in the list waiting for Start
  int runningRoutines_ = 0;
};

Behaviour* Component::AsBehaviour() { return kind_ == Kind::Behaviour ? static_cast<Behaviour*>(this) : nullptr; }
bool Component::EnabledFlag() const {
  return kind_ != Kind::Behaviour || static_cast<const Behaviour*>(this)->enabled();
}
const Behaviour* Component::AsBehaviour() const {
  return kind_ == Kind::Behaviour ? static_cast<const Behaviour*>(this) : nullptr;
}

}  // namespace engine
