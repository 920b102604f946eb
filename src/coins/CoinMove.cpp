/*
 * Draws the object towards the world point behind the coin counter, and also towards the tagged
 * target while that is within _distance. The counter's point is worked out on waking, not in each
 * frame. Coming within _distance of it switches the object off, while touching a collider with the
 * target's tag destroys it.
 */
#include "coins/CoinMove.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"

using namespace engine;

void CoinMove::Awake() {
  if (GameObject* target = GameObject::FindWithTag(_targetTag)) _targetTransform = &target->transform();
  SetUICoordTo3D();
}

void CoinMove::SetUICoordTo3D() {
  GameObject* counter = GameObject::FindWithTag("CoinUI");
  if (!counter) return;
  _coinUITransform = &counter->transform();
  _coinPoint = counter->transform().position() + Vector3(0, 0, 5);
  if (Camera* camera = Camera::main()) _targetPosition = camera->ScreenToWorldPoint(_coinPoint);
}

void CoinMove::Update() {
  Transform* target = _targetTransform.Get();
  // Without a target nothing moves, not even towards the counter.
  if (!target) return;
  Vector3 position = transform().position();
  float dt = Time::deltaTime();
  Vector3 toTarget = target->position() - position;
  if (glm::dot(toTarget, toTarget) < _distance * _distance)
    position = glm::mix(position, target->position(), std::clamp(dt * _moveSpeed, 0.0f, 1.0f));
  // At 60 frames a second this covers 5/60, about 8%, of the remaining way; the clamp keeps a long
  // frame from overshooting.
  position = glm::mix(position, _targetPosition, std::clamp(dt * 5.0f, 0.0f, 1.0f));
  transform().setPosition(position);
  Vector3 toPoint = _targetPosition - position;
  if (glm::dot(toPoint, toPoint) < _distance * _distance) gameObject().SetActive(false);
}

void CoinMove::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag(_targetTag)) Destroy(&gameObject());
}
