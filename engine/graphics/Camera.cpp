/*
 * Turns a camera's fields and transform into matrices, and converts points between world, viewport
 * (0 to 1 across the view) and screen pixels. The screen methods only scale by the pixel size and
 * hand over to the viewport ones, where the geometry is done. Enabling and disabling enters and
 * removes the camera in the world's GraphicsScene, which the static lookups read.
 */
#include "engine/graphics/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/graphics/GraphicsScene.h"

namespace engine {
namespace {
// The graphics scene of the current world; null between worlds.
GraphicsScene* CurrentScene() {
  World* world = World::CurrentOrNull();
  return world ? &world->Service<GraphicsScene>() : nullptr;
}
}  // namespace

Camera* Camera::current() {
  GraphicsScene* scene = CurrentScene();
  return scene ? scene->renderingCamera() : nullptr;
}
void Camera::SetCurrent(Camera* camera) { GraphicsScene::Current().SetRenderingCamera(camera); }

void Camera::OnEnable() { GraphicsScene::Current().Add(this); }
void Camera::OnDisable() { GraphicsScene::Current().Remove(this); }

Camera* Camera::main() {
  for (Camera* c : allCameras())
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
  // A lasting empty list, so that the returned reference stays valid when there is no world.
  static const std::vector<Camera*> none;
  GraphicsScene* scene = CurrentScene();
  return scene ? scene->cameras() : none;
}

int Camera::pixelWidth() const {
  if (targetTexture) return targetTexture->width();
  return targetWidth > 0 ? targetWidth : Screen::width();
}
int Camera::pixelHeight() const {
  if (targetTexture) return targetTexture->height();
  return targetHeight > 0 ? targetHeight : Screen::height();
}
float Camera::aspect() const {
  // The height is held to at least 1, so a zero height does not divide by zero.
  return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight()));
}

Matrix4 Camera::worldToCameraMatrix() const {
  // The object's scale is left out, so scaling it or a parent does not stretch the view.
  Matrix4 camToWorld = glm::translate(Matrix4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(camToWorld);
}

Matrix4 Camera::projectionMatrix() const {
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
  Vector4 clip = projectionMatrix() * view;
  // Under perspective w is the depth, which is zero for points level with the camera; a tiny value
  // replaces it to keep the division finite.
  float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  // Clip x and y run from -1 to 1 and are mapped to 0 to 1. z is the depth in camera space, not
  // the projected one, which is what ViewportToWorldPoint needs to reverse this.
  return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  // A point at distance v.z along the camera's forward axis.
  Vector3 local;
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    local = {(v.x * 2 - 1) * w, (v.y * 2 - 1) * h, v.z};
  } else {
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The half height of the view at depth z is t * z. With a field of view of 60, t is about
    // 0.577, so at aspect 1 and depth 10 the right edge (x = 1) lies 5.77 to the side.
    local = {(v.x * 2 - 1) * t * aspect() * v.z, (v.y * 2 - 1) * t * v.z, v.z};
  }
  return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}
Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}
Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector2& v) const {
  Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  Vector3 farPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane + 1});
  if (orthographic) return {nearPoint, transform().forward()};
  // All perspective rays pass through the camera's position, so any point deeper than the near
  // plane gives the direction; orthographic rays are parallel instead.
  return {nearPoint, glm::normalize(farPoint - transform().position())};
}
Ray Camera::ScreenPointToRay(const Vector2& s) const {
  Vector3 v = ScreenToViewportPoint({s.x, s.y, 0});
  return ViewportPointToRay({v.x, v.y});
}

}  // namespace engine
