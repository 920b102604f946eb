/*
 * Mixes two poses bone by bone, rotations by slerp and offsets linearly: weight 0 gives a, 1 gives
 * b.
 */
#include "engine/anim/Bones.h"

namespace engine {

Pose Pose::Blend(const Pose& a, const Pose& b, float weight) {
  Pose r;
  for (int i = 0; i < kBoneCount; ++i) {
    r.bones[i].rotation = math::Slerp(a.bones[i].rotation, b.bones[i].rotation, weight);
    r.bones[i].offset = a.bones[i].offset + (b.bones[i].offset - a.bones[i].offset) * weight;
  }
  return r;
}

}  // namespace engine
