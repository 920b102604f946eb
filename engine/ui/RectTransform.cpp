/*
 * Turns anchors, pivot, size and offset into a rectangle and writes the pivot's place into the
 * Transform's local x and y. A parent's rect() feeds ApplyIn for the child, which records the
 * place it wrote and the anchor reference it used. When the Transform later differs from that
 * record, the difference counts as a move from outside and is folded into anchoredPosition_.
 * Screen queries first bring the element and its ancestors up to date, then convert between local,
 * world and screen space.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Vector2 XY(const Vector3& v) { return {v.x, v.y}; }
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

RectTransform& EnsureRectTransform(GameObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return *object.AddComponent<RectTransform>();
}

Canvas* RectTransform::CanvasIfRoot() const {
  Canvas* canvas = gameObject().GetComponent<Canvas>();
  return canvas && canvas->isRootCanvas() ? canvas : nullptr;
}

// Walks to the top without stopping at the first canvas, so the outermost one wins over nested
// ones.
Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* canvas = t->gameObject().GetComponent<Canvas>()) found = canvas;
  return found;
}

// Looks at the direct parent only: a plain object between two elements ends the chain, and the
// lower one is laid out in an empty rectangle.
RectTransform* RectTransform::parentRectTransform() const {
  if (CanvasIfRoot()) return nullptr;
  Transform* parent = transform().parent();
  if (!parent) return nullptr;
  GameObject& p = parent->gameObject();
  if (auto* rt = p.GetComponent<RectTransform>()) return rt;
  // A canvas gets its rectangle on first need, once whatever built it is done.
  return p.GetComponent<Canvas>() ? &EnsureRectTransform(p) : nullptr;
}

Rect RectTransform::ParentRect() const {
  RectTransform* parent = parentRectTransform();
  return parent ? parent->rect() : Rect{};
}

// The pivot picks the point between the anchors. In a parent rectangle of {-400, -300, 800, 600},
// anchors of 0..1 with pivot 0.5 give (0, 0), and both anchors at 1 give (400, 300).
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return parentRect.min() + anchor * parentRect.size();
}

Rect RectTransform::rect() const {
  if (Canvas* canvas = CanvasIfRoot()) {
    if (canvas->isScreenSpace()) {
      // Pixels over the scale give canvas units: 1920 pixels at scale 2 are 960 units, from -480
      // to 480.
      float s = canvas->scaleFactor();
      Vector2 size{static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
      return {-0.5f * size.x, -0.5f * size.y, size.x, size.y};  // placed by its centre
    }
    return {-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
  }
  return RectIn(ParentRect());
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
  // With stretched anchors sizeDelta is a correction: a parent width of 800, anchors 0..1 and
  // sizeDelta -20 give 780, starting at -390 for pivot 0.5.
  Vector2 size = parentRect.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::anchoredPosition() const {
  if (laidOut_) {
    Vector2 local = XY(transform().localPosition());
    // Reports a move not yet adopted without storing it. The reference is the last layout's, since
    // that is what the Transform was placed against.
    if (local != lastLocal_) return local - lastReference_;
  }
  return anchoredPosition_;
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1, 1) - pivot_); }

void RectTransform::AdoptTransformMove() const {
  if (!laidOut_) return;
  Vector2 local = XY(transform().localPosition());
  if (local == lastLocal_) return;
  anchoredPosition_ = local - lastReference_;
  lastLocal_ = local;
}

void RectTransform::Apply(const Rect* parentRect) const {
  if (Canvas* canvas = CanvasIfRoot()) {
    // Only a live canvas takes the screen: one still being read (a prototype, a scene
    // being loaded) may not know its render mode yet, and a world-space one keeps its place.
    if (canvas->isScreenSpace() && gameObject().activeInHierarchy()) canvas->PlaceOnScreen();
    return;
  }
  ApplyIn(parentRect ? *parentRect : ParentRect());
}

void RectTransform::ApplyIn(const Rect& parentRect) const {
  AdoptTransformMove();
  Vector2 reference = AnchorReference(parentRect);
  Vector2 wanted = reference + anchoredPosition_;
  Vector3 local = transform().localPosition();
  if (local.x != wanted.x || local.y != wanted.y) transform().setLocalPosition({wanted.x, wanted.y, local.z});
  laidOut_ = true;
  lastLocal_ = wanted;
  lastReference_ = reference;
}

void RectTransform::ApplyLaidOutChildren() const {
  Rect r = rect();
  for (Transform* child : transform().children()) {
    auto* rt = child->gameObject().GetComponent<RectTransform>();
    // A child never laid out is skipped with its whole subtree and keeps its authored values until
    // its first layout.
    if (!rt || !rt->laidOut_) continue;
    rt->ApplyIn(r);
    rt->ApplyLaidOutChildren();
  }
}

// Laid-out children need no pass here: rect() is relative to the pivot and does not depend on
// anchoredPosition_.
void RectTransform::setAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  if (laidOut_) {
    lastLocal_ = XY(transform().localPosition());  // the new value wins over a pending move
    Apply(nullptr);
  }
}

// The pending move is adopted before the change, because Apply would otherwise adopt it afterwards
// and overwrite an anchoredPosition_ the change has just set. An element never laid out only
// stores the values.
template <class Change>
void RectTransform::Relayout(Change change) {
  AdoptTransformMove();
  change();
  if (laidOut_ || CanvasIfRoot()) {
    Apply(nullptr);
    ApplyLaidOutChildren();
  }
}

void RectTransform::setAnchorMin(Vector2 v) {
  Relayout([&] { anchorMin_ = v; });
}
void RectTransform::setAnchorMax(Vector2 v) {
  Relayout([&] { anchorMax_ = v; });
}
void RectTransform::setPivot(Vector2 v) {
  Relayout([&] { pivot_ = v; });
}
void RectTransform::setSizeDelta(Vector2 v) {
  Relayout([&] { sizeDelta_ = v; });
}

// Moves the lower-left corner and holds the upper-right one. With size 100, pivot 0.5 and position
// 0 the offsets are -50 and 50; setting -30 gives offset 20, size 80 and position 10, so they
// become -30 and 50.
void RectTransform::setOffsetMin(Vector2 v) {
  Relayout([&] {
    Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (Vector2(1, 1) - pivot_);
  });
}

void RectTransform::setOffsetMax(Vector2 v) {
  Relayout([&] {
    Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
  });
}

void RectTransform::StretchToParent() {
  Relayout([&] {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
  });
}

// Works from the top down, because a world position needs the ancestors' Transforms placed too;
// descendants are left alone.
void RectTransform::ForceUpdateRectTransforms() const {
  if (RectTransform* parent = parentRectTransform()) parent->ForceUpdateRectTransforms();
  Apply(nullptr);
}

void RectTransform::OnTransformParentChanged() {
  if (!laidOut_ || CanvasIfRoot()) return;  // never laid out: keep what was authored
  // The Transform kept its world (or local) placement; express it against the new parent.
  Vector2 local = XY(transform().localPosition());
  Vector2 reference = AnchorReference(ParentRect());
  anchoredPosition_ = local - reference;
  lastLocal_ = local;
  lastReference_ = reference;
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
  Rect r = rect();
  corners[0] = {r.xMin(), r.yMin(), 0};
  corners[1] = {r.xMin(), r.yMax(), 0};
  corners[2] = {r.xMax(), r.yMax(), 0};
  corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  ForceUpdateRectTransforms();
  GetLocalCorners(corners);
  const Matrix4& m = transform().localToWorldMatrix();
  for (int i = 0; i < 4; ++i) corners[i] = Vector3(m * Vector4(corners[i], 1));
}

void RectTransform::GetScreenCorners(Vector2 corners[4]) const {
  Vector3 world[4];
  GetWorldCorners(world);
  Canvas* canvas = rootCanvas();
  for (int i = 0; i < 4; ++i) corners[i] = canvas ? canvas->WorldToScreenPoint(world[i]) : XY(world[i]);
}

// The corners of a rotated element are not axis-aligned, so the bounds are taken over all four.
Rect RectTransform::screenRect() const {
  Vector2 c[4];
  GetScreenCorners(c);
  Vector2 lo = c[0], hi = c[0];
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, c[i]);
    hi = glm::max(hi, c[i]);
  }
  return Rect::MinMax(lo, hi);
}

// Without a camera the ray runs along +z from the pixel itself, since world units are pixels
// there. An element at negative z must still be hit, so only a camera ray refuses a negative
// distance.
static bool ScreenPointOnPlane(const RectTransform& rt, Vector2 screen, Vector3& world) {
  Canvas* canvas = rt.rootCanvas();
  Ray ray{{screen.x, screen.y, 0}, {0, 0, 1}};
  bool fromCamera = canvas && !canvas->isScreenSpace();
  if (fromCamera) {
    Camera* camera = canvas->eventCamera();
    if (!camera) return false;
    ray = camera->ScreenPointToRay(screen);
  }
  const Transform& t = rt.transform();
  Vector3 normal = t.forward();
  float facing = glm::dot(ray.direction, normal);
  // Edge-on plane: dividing by a facing near 0 would send the hit point towards infinity.
  if (std::abs(facing) < 1e-6f) return false;
  float distance = glm::dot(t.position() - ray.origin, normal) / facing;
  if (fromCamera && distance < 0) return false;
  world = ray.GetPoint(distance);
  return Finite(world);
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
  ForceUpdateRectTransforms();
  Vector3 world;
  if (!ScreenPointOnPlane(*this, screen, world)) return false;
  Vector3 p = transform().InverseTransformPoint(world);
  if (!Finite(p)) return false;  // scaled to nothing
  local = XY(p);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Vector2 local;
  return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

void RectTransform::SetScreenPosition(Vector2 screen) {
  ForceUpdateRectTransforms();
  Vector3 world;
  if (!ScreenPointOnPlane(*this, screen, world)) return;
  Transform* parent = transform().parent();
  Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  if (!Finite(inParent)) return;
  setAnchoredPosition(XY(inParent) - AnchorReference(ParentRect()));
}

}  // namespace engine
