/*
 * Moves the main camera by making it a child of an anchor and bringing its local pose to zero,
 * which is the anchor's own pose. A glide is a coroutine of this object, so StopScene also ends
 * it, and its callback is then not called.
 */
#include "camera/MiniSceneHelper.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"

using namespace engine;

void MiniSceneHelper::Start() { gameObject().SetActive(false); }

void MiniSceneHelper::StartScene() { gameObject().SetActive(true); }

void MiniSceneHelper::StopScene() { gameObject().SetActive(false); }

void MiniSceneHelper::SetCamera(int position, float time, std::function<void()> callback) {
  Transform& camera = Camera::main()->transform();
  // Keeps the world pose, so a glide starts from where the camera is now. An index out of range
  // makes at() throw.
  camera.SetParent(CameraPositions.at(static_cast<size_t>(position)).Get(), true);
  if (time > 0) {
    StartCoroutine(Glide(&camera, time, std::move(callback)));
    return;
  }
  camera.setLocalPosition(Vector3(0));
  camera.setLocalRotation(Quaternion(1, 0, 0, 0));
  if (callback) callback();
}

Routine MiniSceneHelper::Glide(Ref<Transform> camera, float time, std::function<void()> callback) {
  const Vector3 startPosition = camera->localPosition(), endPosition(0);
  const Quaternion startRotation = camera->localRotation(), endRotation(1, 0, 0, 0);
  float t = 0;
  // t is the finished share: 0.2 s into a glide of 0.8 s it is 0.25. The exact end pose is set
  // after the loop.
  do {
    float k = std::clamp(t, 0.0f, 1.0f);
    camera->setLocalPosition(glm::mix(startPosition, endPosition, k));
    camera->setLocalRotation(glm::slerp(startRotation, endRotation, k));
    co_await NextFrame{};
    t += Time::deltaTime() / time;
  } while (t < 1);
  camera->setLocalPosition(endPosition);
  camera->setLocalRotation(endRotation);
  if (callback) callback();
}
