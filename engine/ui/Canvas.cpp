/*
 * Works out how a canvas maps to the screen: its root, its pixels per unit and the place of its
 * Transform. Nested canvases defer to the root for scale and point conversion, so the root's
 * settings decide. PlaceOnScreen turns the scale factor into a Transform whose world units are
 * pixels, which is why WorldToScreenPoint can return screen-space points unchanged.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // Goes on to the top without stopping, so the last canvas found is the outermost.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (auto* canvas = t->gameObject().GetComponent<Canvas>()) root = canvas;
  return root;
}

float Canvas::scaleFactor() const {
  // Recurses one level at most, as the root has no canvas above it.
  if (!isRootCanvas()) return rootCanvas()->scaleFactor();
  if (!isScreenSpace()) return 1;
  if (uiScaleMode == UiScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1;
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Keeps zero sizes out of the divisions and logarithms below.
  if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // A 1440x1920 screen with a 1080x1920 reference gives sx 1.33 and sy 1: Expand picks 1, Shrink
  // 1.33.
  float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      // Blending in log space treats halving and doubling alike.
      float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      // With sx 2, sy 0.5 and match 0.5 this gives 1, where a plain average would give 1.25.
      return std::exp2(std::log2(sx) * (1 - match) + std::log2(sy) * match);
    }
  }
}

Camera* Canvas::eventCamera() const {
  if (Camera* camera = worldCamera.Get()) return camera;
  return Camera::main();
}

Vector2 Canvas::WorldToScreenPoint(const Vector3& world) const {
  Canvas* root = rootCanvas();
  if (root->isScreenSpace()) return {world.x, world.y};
  // The root's camera is used, even if a nested canvas names its own.
  Camera* camera = root->eventCamera();
  if (!camera) return {world.x, world.y};
  Vector3 screen = camera->WorldToScreenPoint(world);
  if (screen.z <= 0) return {-1e9f, -1e9f};  // behind the camera
  return {screen.x, screen.y};
}

RectTransform& Canvas::rectTransform() const { return EnsureRectTransform(gameObject()); }

void Canvas::PlaceOnScreen() const {
  float s = scaleFactor();
  Vector3 centre(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0);
  Transform& t = transform();
  // Writes only what changed, so that the layout does not mark Transforms moved every frame.
  if (t.position() != centre) t.setPosition(centre);
  if (t.rotation() != math::Identity()) t.setRotation(math::Identity());
  Vector3 scale(s, s, s);
  if (Transform* parent = t.parent()) {
    Vector3 ps = parent->lossyScale();
    // Cancels the parent's scale: for s 2 under a parent scaled by 4, the local scale is 0.5. A
    // zero parent scale cannot be cancelled, so s is used as it is.
    scale = {ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, ps.z != 0 ? s / ps.z : s};
  }
  if (t.localScale() != scale) t.setLocalScale(scale);
}

void Canvas::ForceUpdateCanvases() { CanvasRegistry::Current().Rebuild(); }

void Canvas::OnEnable() {
  World& world = World::Current();
  // Kept so that OnDisable leaves the same registry, even if another world is current by then.
  registry_ = &world.Service<CanvasRegistry>();
  registry_->Add(this);
  world.Service<EventSystem>();  // a canvas is only useful with pointer routing running
}

void Canvas::OnDisable() {
  if (registry_) registry_->Remove(this);
}

}  // namespace engine
