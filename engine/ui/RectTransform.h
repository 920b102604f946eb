#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;

// The rectangle of an interface element, beside the object's Transform.
//
// The rectangle is laid out in the parent's rectangle (or, for a root canvas,
// on the screen): the anchors are fractions of the parent's rectangle, the
// pivot a fraction of this one, sizeDelta the size beyond the anchors' span
// and anchoredPosition the pivot's offset from the anchors' reference point.
//
// Layout writes the x and y of the Transform's local position, so the
// Transform hierarchy gives world positions. On a screen-space canvas world
// units are screen pixels (origin bottom-left), which is how game code reads
// an element's screen position from transform().position().
//
// The RectTransform decides the position: an object's authored transform x, y
// are replaced by the layout. Moving a laid-out element through its Transform
// (setPosition, a tween) is taken over into anchoredPosition at the next layout.
class RectTransform final : public Component {
 public:
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  // Lower-left and upper-right corners relative to their anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;

  void setAnchorMin(Vector2 v);
  void setAnchorMax(Vector2 v);
  // Keeps anchoredPosition: the pivot point stays where it is and the rectangle moves around it.
  void setPivot(Vector2 v);
  void setSizeDelta(Vector2 v);
  void setAnchoredPosition(Vector2 v);
  void setOffsetMin(Vector2 v);
  void setOffsetMax(Vector2 v);
  // Stretches over the whole parent (anchors 0..1, no offsets).
  void StretchToParent();

  // In local space, relative to the pivot.
  Rect rect() const;
  // Bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vector3 corners[4]) const;
  void GetWorldCorners(Vector3 corners[4]) const;
  // The corners in screen pixels (origin bottom-left). World-space canvases
  // go through their camera; corners behind it come out far off screen.
  void GetScreenCorners(Vector2 corners[4]) const;
  // The screen-pixel bounds of the corners.
  Rect screenRect() const;

  // The point of this rectangle's plane under a screen point, in local space.
  // False when the plane is edge-on or behind the camera.
  bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
  bool ContainsScreenPoint(Vector2 screen) const;
  // Moves the pivot onto a screen point (keeps anchors; changes anchoredPosition).
  void SetScreenPosition(Vector2 screen);

  // The rectangle this one is laid out in; null at a root canvas or when the
  // parent carries none.
  RectTransform* parentRectTransform() const;
  // The canvas at the top of this element's hierarchy, or null.
  Canvas* rootCanvas() const;

  // Brings this element and its ancestors' Transforms up to date with the layout.
  void ForceUpdateRectTransforms() const;

  void OnTransformParentChanged() override;

 private:
  friend class Canvas;
  friend class CanvasRegistry;
  // Writes the layout into the Transform, given the parent's rectangle (null: work it out).
  void Apply(const Rect* parentRect) const;
  // The same for an element known not to be a root canvas.
  void ApplyIn(const Rect& parentRect) const;
  Rect RectIn(const Rect& parentRect) const;
  // Takes over a move made through the Transform since the last layout.
  void AdoptTransformMove() const;
  // Changes the layout values, keeping the Transform and laid-out children in step.
  template <class Change>
  void Relayout(Change change);
  void ApplyLaidOutChildren() const;
  Vector2 AnchorReference(const Rect& parentRect) const;
  Rect ParentRect() const;
  Canvas* CanvasIfRoot() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  mutable Vector2 anchoredPosition_{0, 0};
  // What the last layout wrote, to tell our writes from others' moves.
  mutable bool laidOut_ = false;
  mutable Vector2 lastLocal_{0, 0};
  mutable Vector2 lastReference_{0, 0};
};

// The object's RectTransform, added (with the defaults) when it has none.
RectTransform& EnsureRectTransform(GameObject& object);

}  // namespace engine
