#pragma once
#include <array>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// The named bones procedural poses drive. Characters are built of primitives
// under these child objects (found by name anywhere below the animated
// object):
//   Hips (the body's root; its children turn and move with it)
//     Spine -> Head, ArmL, ArmR
//     LegL, LegR
// and a car has DoorL and DoorR, hinged about their own y axis.
// Arms and legs hang along -y from their joint; +x is the character's right,
// +z its front. A pose's angles are added to the bone's authored rest pose.
enum class Bone { Hips, Spine, Head, ArmL, ArmR, LegL, LegR, DoorL, DoorR, Count };

inline constexpr int kBoneCount = static_cast<int>(Bone::Count);
inline constexpr std::array<std::string_view, kBoneCount> kBoneNames = {"Hips", "Spine", "Head",  "ArmL", "ArmR",
                                                                        "LegL", "LegR",  "DoorL", "DoorR"};

// One bone's offset from its rest pose.
struct BonePose {
  Quaternion rotation{1, 0, 0, 0};
  Vector3 offset{0, 0, 0};
};

// A whole pose: an offset for every bone (rest where a pose says nothing).
struct Pose {
  std::array<BonePose, kBoneCount> bones{};

  static Pose Blend(const Pose& a, const Pose& b, float weight);
};

}  // namespace engine
