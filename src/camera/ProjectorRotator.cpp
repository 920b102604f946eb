/*
 * Starts an endless yoyo tween of the x angle, holding y and z at their starting values.
 */
#include "camera/ProjectorRotator.h"

#include "engine/tween/Tweens.h"

using namespace engine;

void ProjectorRotator::Start() {
  Vector3 e = transform().localEulerAngles();
  Tweens::LocalRotate(transform(), Vector3(EndAndle, e.y, e.z), DeltaTime, RotateMode::Fast)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Yoyo);
}
