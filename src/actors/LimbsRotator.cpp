#include "actors/LimbsRotator.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ConfigurableJoint.h"

using namespace engine;

void LimbsRotator::Start() {
  cj = GetComponent<ConfigurableJoint>();
  wait = WaitSeconds{delay};
  StartCoroutine(Swing(true));
}

// One routine for the joint's whole life, swinging to each end in turn on the one wait: a new
// routine per swing would allocate its frame every swing.
Routine LimbsRotator::Swing(bool toFirst) {
  for (;; toFirst = !toFirst) {
    if (ConfigurableJoint* joint = cj.Get())
      joint->setTargetRotation(toFirst ? Quaternion(1, minRotX, minRotY, minRotZ)
                                       : Quaternion(1, maxRotX, maxRotY, maxRotZ));
    co_await wait;
  }
}
