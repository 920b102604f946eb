#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

// Turns its object by a fixed rotation, once or over and over.
class ObjectRotateControl : public engine::Behaviour {
 public:
  bool _isLoop = false;
  engine::Ease _rotateEaseType = engine::Ease::Linear;
  engine::Vector3 _rotateValue{0, 0, 0};  // Euler degrees added to the current rotation
  float _rotateSpeed = 1;                 // seconds of one turn

  void Awake() override;

 private:
  engine::Sequence _rotateSequence;
};
