#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

// Glides an object from the level up to the HUD's coin counter, pulled
// towards a tagged target on the way; switches itself off on arrival.
class CoinMove : public engine::Behaviour {
 public:
  float _distance = 5;
  float _moveSpeed = 5;
  std::string _targetTag;
  engine::Ref<engine::Transform> _targetTransform;
  engine::Ref<engine::Transform> _coinUITransform;
  engine::Vector3 _coinPoint{0, 0, 0};
  engine::Vector3 _targetPosition{0, 0, 0};

  // The counter's screen point, 5 units in front of the main camera.
  void SetUICoordTo3D();

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
};
