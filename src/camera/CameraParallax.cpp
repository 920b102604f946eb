/*
 * Turns the gyro's rate into an angle step each frame and adds it to the angles read back from the
 * transforms, which hold the only running state. The parent may be missing; the pitch then still
 * works.
 */
#include "camera/CameraParallax.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/device/Gyro.h"

using namespace engine;

void CameraParallax::Start() { Gyro::setEnabled(true); }

// An angle read back as 359 becomes -1. Unfolded, it would be clamped to 3 by a range of -3 to 3,
// and the view would jump.
float CameraParallax::FixAngle(float angle) { return angle > 180 ? angle - 360 : angle; }

Vector3 CameraParallax::FixEulerAngles(Vector3 euler) {
  return {FixAngle(euler.x), FixAngle(euler.y), FixAngle(euler.z)};
}

CameraParallax::InputData CameraParallax::GetInputData() const {
  // Radians per second times the gain, added to angles in degrees.
  Vector3 rate = Gyro::rotationRateUnbiased();
  float dt = Time::deltaTime();
  return {-(rate.x * smoothSpeed * dt), -(rate.y * smoothSpeed * dt)};
}

void CameraParallax::Update() {
  InputData d = GetInputData();
  if (Transform* parent = m_CameraParent.Get()) {
    Vector3 e = FixEulerAngles(parent->localEulerAngles());
    parent->setLocalEulerAngles({e.x, std::clamp(e.y + d.horizontal, m_YAngleMinMax.x, m_YAngleMinMax.y), e.z});
  }
  Vector3 e = FixEulerAngles(transform().localEulerAngles());
  transform().setLocalEulerAngles({std::clamp(e.x + d.vertical, m_XAngleMinMax.x, m_XAngleMinMax.y), e.y, e.z});
}
