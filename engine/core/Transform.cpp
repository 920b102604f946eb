/*
 * Keeps a tree of local poses and derives world values from it on demand. Setters write a local
 * value and call MarkDirty, which flags the subtree; localToWorldMatrix later rebuilds the cached
 * matrix, parents first. Rotation and lossyScale walk the parent chain instead of using that
 * cache. Because subtreeMarked_ makes repeated marking stop early, reading a stale matrix or
 * clearing hasChanged_ has to remove that mark again. Reparenting keeps parent_ and the parent's
 * children_ in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Transform* Transform::Find(std::string_view childName) const {
  for (Transform* child : children_)
    if (child->gameObject().name == childName) return child;
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  // Clamped after the erase, when the list is one shorter: index 5 among three children becomes 2,
  // the last place.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
  parent_->gameObject().ShapeChanged(gameObject().origin_ != nullptr);
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_->gameObject().ShapeChanged(gameObject().origin_ != nullptr);
  // Cleared last, because the steps above reach the sibling list and the old parent's object
  // through it.
  parent_ = nullptr;
}

static void NotifyParentChanged(Transform& t) {
  for (const auto& c : t.gameObject().Components()) {
    Component* component = c.get();
    World::SafeCall(component, "OnTransformParentChanged", [component] { component->OnTransformParentChanged(); });
  }
  // Indexed with the size read again each round, since a callback may reparent objects and change
  // this list.
  for (size_t i = 0; i < t.children().size(); ++i) NotifyParentChanged(*t.children()[i]);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf also counts the transform itself, so this rejects both cases. A cycle would make the
  // walks up parent_ endless.
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Error("SetParent: a transform cannot become a child of itself or of its own descendant", &gameObject());
    return;
  }
  // The world pose must be read while the old parent is still attached; afterwards the same local
  // values mean another place.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  Scene* scene = gameObject().scene();
  DetachFromParent();
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(this);
    newParent->gameObject().ShapeChanged(gameObject().origin_ != nullptr);
  } else {
    // An object that becomes a root needs its own scene_, because World finds the roots of a scene
    // by that field.
    gameObject().scene_ = scene;
  }
  if (worldPositionStays) {
    if (parent_) {
      Vector3 ps = parent_->lossyScale();
      localPosition_ = parent_->InverseTransformPoint(worldPos);
      localRotation_ = glm::inverse(parent_->rotation()) * worldRot;
      // Divides per axis: world scale 6 under a parent scale of 2 gives local 3. An axis the
      // parent flattens to 0 gets 0 instead of a division by zero.
      localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                     ps.z != 0 ? worldScale.z / ps.z : 0};
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  MarkDirty();
  gameObject().RefreshActivation();
  NotifyParentChanged(*this);
}

void Transform::MarkDirty() {
  if (subtreeMarked_) return;
  worldDirty_ = true;
  hasChanged_ = true;
  for (Transform* child : children_) child->MarkDirty();
  subtreeMarked_ = true;
}

// The marks must go too: with one left on this transform or an ancestor, the next MarkDirty would
// return early and hasChanged_ would stay false.
void Transform::ClearChanged() {
  hasChanged_ = false;
  // A marked ancestor has every transform below it marked: the first unmarked one ends the walk.
  for (Transform* t = this; t && t->subtreeMarked_; t = t->parent_) t->subtreeMarked_ = false;
}

void Transform::setLocalPosition(const Vector3& v) {
  localPosition_ = v;
  MarkDirty();
}
void Transform::setLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalPoses(std::span<const LocalPose> poses, const Transform* root) {
  constexpr size_t kMax = 32;
  // The flags below live in a fixed array on the stack, so larger batches use the plain setters,
  // which mark even unchanged transforms.
  if (poses.size() > kMax) {
    for (const LocalPose& p : poses) {
      p.transform->setLocalPosition(p.position);
      p.transform->setLocalRotation(p.rotation);
    }
    return;
  }
  std::array<bool, kMax> changed{};
  for (size_t i = 0; i < poses.size(); ++i) {
    Transform& t = *poses[i].transform;
    Quaternion q = glm::normalize(poses[i].rotation);
    // Compared after normalizing, because the stored rotation is normalized as well; the match
    // must be exact.
    if (t.localPosition_ == poses[i].position && t.localRotation_ == q) continue;
    t.localPosition_ = poses[i].position;
    t.localRotation_ = q;
    changed[i] = true;
  }
  // Marking a transform marks everything below it: skip those under another changed one.
  for (size_t i = 0; i < poses.size(); ++i) {
    if (!changed[i]) continue;
    bool covered = false;
    // The root itself is still tested before the walk ends. If an arm and its hand both changed,
    // the hand finds the arm here and only the arm is marked.
    for (const Transform* p = poses[i].transform->parent_; p && !covered; p = p == root ? nullptr : p->parent_)
      for (size_t j = 0; j < poses.size() && !covered; ++j) covered = changed[j] && poses[j].transform == p;
    if (!covered) poses[i].transform->MarkDirty();
  }
}

void Transform::setLocalScale(const Vector3& v) {
  localScale_ = v;
  MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    // Applied right to left: scale, then rotation, then translation.
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.0f), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
    // No longer dirty, so a later change must be able to mark it again. The recursion above has
    // already done the same for dirty ancestors.
    subtreeMarked_ = false;
  }
  return world_;
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  return Vector3(localToWorldMatrix()[3]);
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  // Each ancestor multiplies from the left, ending with the root. Scale plays no part, unlike in
  // the matrix.
  for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
  return q;
}

// A per-axis product that ignores rotation: 2 under 3 gives 6, but a turned child of an unevenly
// scaled parent gets only an approximation.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
  return s;
}

void Transform::setPosition(const Vector3& v) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(v) : v;
  MarkDirty();
}

void Transform::setRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  setPosition(p);
  setRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1));
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
  // A self-relative delta is turned by the world rotation but not scaled, so its length stays in
  // world units.
  setPosition(position() + (relativeToSelf ? rotation() * delta : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool relativeToSelf) {
  Quaternion r = math::Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world axes.
  setRotation(relativeToSelf ? rotation() * r : r * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  Vector3 dir = worldPosition - position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
  // is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  setRotation(math::LookRotation(dir, worldUp));
}

}  // namespace engine
