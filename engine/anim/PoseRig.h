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
  void Apply(const Pose& pose);
  // Starts loading the bones' transforms, for an Apply soon after (a rig's bones
  // lie all over memory: waiting for them one by one is most of posing them).
  void Prefetch();

 private:
  struct Slot {
    Ref<Transform> transform;
    Quaternion restRotation{1, 0, 0, 0};
    Vector3 restPosition{0, 0, 0};
  };
  void Recount();

  std::array<Slot, kBoneCount> slots_{};
  bool bound_ = false;
  // The bones alive when deaths were last counted, in bone order: a frame in
  // which nothing has died poses them without looking at each one's lifeline.
  struct Live {
    Transform* transform;
    Quaternion restRotation;
    Vector3 restPosition;
    size_t bone;
  };
  std::array<Live, kBoneCount> live_{};
  const Transform* root_ = nullptr;
  size_t liveCount_ = 0;
  uint64_t deathsSeen_ = 0;
};

}  // namespace engine
