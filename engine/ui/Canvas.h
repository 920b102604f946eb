#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class CanvasRegistry;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
// How a reference resolution meets a screen of another shape.
enum class ScreenMatchMode {
  MatchWidthOrHeight,  // blend between width and height by matchWidthOrHeight (0 width, 1 height)
  Expand,              // the whole reference fits the screen: the smaller of the two ratios
  Shrink,              // the reference covers the screen: the larger of the two ratios
};
enum class UiScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of an interface hierarchy.
//
// Screen-space canvases (overlay; camera mode draws the same way) cover the
// screen: their RectTransform is laid out as screen size / scaleFactor()
// reference units, and their Transform is placed so that world units are
// screen pixels. With the defaults a 1080x1920 portrait reference scales to
// any screen so that all of it stays visible (Expand): on phones taller than
// 9:16 that is matching the width, on wider screens matching the height.
//
// World-space canvases keep their own Transform and their RectTransform's
// sizeDelta; they are drawn in the scene through `worldCamera` (or the main
// camera) and take no pointer events.
//
// Canvases draw in rising sortingOrder (ties: the one enabled first below);
// within a canvas, in hierarchy order, later siblings on top. A canvas inside
// another canvas is part of its parent's hierarchy and draw order.
class Canvas : public Behaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  int sortingOrder = 0;

  UiScaleMode uiScaleMode = UiScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0;
  float constantScaleFactor = 1;  // for ConstantPixelSize

  // Screen pixels per reference unit (1 for world-space canvases).
  float scaleFactor() const;
  bool isRootCanvas() const;
  bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
  // The camera a world-space canvas is seen through: worldCamera, else the main camera.
  Camera* eventCamera() const;
  // Screen pixels of a world point of this canvas.
  Vector2 WorldToScreenPoint(const Vector3& world) const;
  RectTransform& rectTransform() const;
  // The canvas at the top of the hierarchy this one belongs to (itself when root).
  Canvas* rootCanvas() const;
  // Order in which root canvases were enabled; breaks sorting-order ties.
  uint64_t enableOrder() const { return enableOrder_; }

  // Lays out every canvas of the current world now.
  static void ForceUpdateCanvases();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RectTransform;
  friend class CanvasRegistry;
  // Root screen-space canvases: the Transform that makes world units screen pixels.
  void PlaceOnScreen() const;
  CanvasRegistry* registry_ = nullptr;
  uint64_t enableOrder_ = 0;
};

}  // namespace engine
