#pragma once
#include <array>

#include "engine/anim/Bones.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// The bones of one animated object: found by name below it (itself included,
// nearest first) with their rest poses, and posed as rest + a pose's offsets.
class PoseRig {
 public:
  void Bind(Transform& root);
  void Unbind();
  bool IsBound() const { return bound_; }
  int BoundCount() const;
  Transform* BoneTransform(Bone bone) const { return slots_[static_cast<size_t>(bone)].transform.Get(); }
  // Bones that have been destroyed since binding are skipped.
  void Apply(const Pose& pose) const;

 private:
  struct Slot {
    Ref<Transform> transform;
    Quaternion restRotation{1, 0, 0, 0};
    Vector3 restPosition{0, 0, 0};
  };
  std::array<Slot, kBoneCount> slots_{};
  bool bound_ = false;
};

}  // namespace engine
