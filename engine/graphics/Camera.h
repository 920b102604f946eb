#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/graphics/RenderTexture.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction;
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

// A view into the scene. Camera space is the camera's own: +x right, +y up,
// +z forward (left-handed, like the game's world axes). Screen points are in
// pixels with the origin at the bottom-left; z is the distance along forward.
class Camera : public Behaviour {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height, in world units
  Color backgroundColor{0.53f, 0.74f, 0.92f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  int depth = 0;         // cameras draw in rising depth
  int cullingMask = -1;  // layers drawn: bit n for layer n
  // Render size when the camera draws into its own target; 0 means the screen.
  int targetWidth = 0;
  int targetHeight = 0;
  // Draw into this target instead of the screen (its size wins over targetWidth/Height).
  std::shared_ptr<RenderTexture> targetTexture;

  // The cameras of the current world (kept by its GraphicsScene), in the order they were enabled.
  // main(): the first enabled camera on an active object tagged "MainCamera"; null when none.
  static Camera* main();
  static const std::vector<Camera*>& allCameras();
  // The camera being drawn right now (set by the renderer while it draws); null otherwise.
  static Camera* current();
  static void SetCurrent(Camera* camera);

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  Matrix4 worldToCameraMatrix() const;
  Matrix4 projectionMatrix() const;  // camera space to GL clip space

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector2& screen) const;
  Ray ViewportPointToRay(const Vector2& viewport) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
