#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Tilts the camera a few degrees as the phone turns: the gyro's rate yaws the
// parent and pitches the camera itself, each within its range. The angles
// stay where the turns leave them; a phone held still holds the view.
class CameraParallax : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> m_CameraParent;
  float smoothSpeed = 5;
  engine::Vector2 m_XAngleMinMax{-3, 3};
  engine::Vector2 m_YAngleMinMax{-3, 3};

  // The angle changes of one frame, in degrees.
  struct InputData {
    float vertical = 0;
    float horizontal = 0;
  };

  void Start() override;
  void Update() override;

 private:
  InputData GetInputData() const;
  static float FixAngle(float angle);
  static engine::Vector3 FixEulerAngles(engine::Vector3 euler);
};
