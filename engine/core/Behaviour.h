#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;

// A component with an enabled flag that the frame loop calls every frame.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void setEnabled(bool value);

  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}

  // Runs the routine at once up to its first wait, then once per frame after
  // each wait it hands back. Fails (logged, empty handle) on an inactive object.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& coroutine);
  void StopAllCoroutines();
  int RunningCoroutineCount() const { return runningRoutines_; }
  bool HasStarted() const { return started_; }

 protected:
  bool EnabledFlag() const override { return enabled_; }

 private:
  friend class World;
  friend class RoutineScheduler;
  bool enabled_ = true;
  bool started_ = false;
  bool registered_ = false;
  int runningRoutines_ = 0;
};

}  // namespace engine
