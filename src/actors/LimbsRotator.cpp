#include "actors/LimbsRotator.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ConfigurableJoint.h"

using namespace engine;

void LimbsRotator::Start() {
  cj = GetComponent<ConfigurableJoint>();
  wait = WaitSeconds{delay};
  StartCoroutine(Swing(true));
}

Routine LimbsRotator::Swing(bool toFirst) {
  if (ConfigurableJoint* joint = cj.Get())
    joint->setTargetRotation(toFirst ? Quaternion(1, minRotX, minRotY, minRotZ)
                                     : Quaternion(1, maxRotX, maxRotY, maxRotZ));
  co_await wait;
  StartCoroutine(Swing(!toFirst));
}
