#pragma once
#include <algorithm>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Position, rotation and scale of a game object, relative to its parent.
class Transform final : public Component {
 public:
  Transform() : Component(Kind::Transform) {}
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  // Room for this many children: adding them takes no memory.
  void ReserveChildren(int count) { children_.reserve(static_cast<size_t>(std::max(count, 0))); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  Transform* Find(std::string_view childName) const;  // direct children, by name
  Transform* root();
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);

  // Keeps the world pose when worldPositionStays, else keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void setLocalPosition(const Vector3& v);
  void setLocalRotation(const Quaternion& q);
  void setLocalScale(const Vector3& v);
  Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
  void setLocalEulerAngles(const Vector3& degrees) { setLocalRotation(math::Euler(degrees)); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void setPosition(const Vector3& v);
  void setRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
  void setEulerAngles(const Vector3& degrees) { setRotation(math::Euler(degrees)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  // Local poses of several transforms of one hierarchy, set together (a rig's
  // bones, every frame): what does not change is left alone, and each changed
  // subtree is marked once instead of once per setter and bone. With `root`
  // (the object the transforms were found below), the search for a changed
  // ancestor stops there.
  struct LocalPose {
    Transform* transform;
    Vector3 position;
    Quaternion rotation;
  };
  static void SetLocalPoses(std::span<const LocalPose> poses, const Transform* root = nullptr);

  Vector3 forward() const { return rotation() * math::Forward; }
  Vector3 right() const { return rotation() * math::Right; }
  Vector3 up() const { return rotation() * math::Up; }

  const Matrix4& localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

  void Translate(const Vector3& delta, bool relativeToSelf = true);
  void Rotate(const Vector3& eulerDegrees, bool relativeToSelf = true);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = math::Up);
  void LookAt(const Transform& target, const Vector3& worldUp = math::Up) { LookAt(target.position(), worldUp); }

  // Set whenever the world pose changes (self or an ancestor); whoever syncs
  // with transforms (physics, rendering) clears it.
  bool hasChanged() const { return hasChanged_; }
  void ClearChanged();

 private:
  friend class GameObject;
  friend class World;
  friend class InstanceRecycler;
  void MarkDirty();
  void DetachFromParent();

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  mutable Matrix4 world_{1.0f};
  bool hasChanged_ = true;
  mutable bool worldDirty_ = true;
  // This transform and everything below it are dirty and changed: marking it
  // again has nothing to do (physics moves a figure, then its animator its bones).
  mutable bool subtreeMarked_ = false;
};

}  // namespace engine
