#pragma once
// The crowd scene of the physics benchmark: layout and steering, shared by the
// engine run and the bare Bullet run so that both do the same work. It is the
// scene of the peer engine's benchmark (tools/bench-peer.sh), point by point.
#include <cmath>
#include <vector>

namespace crowd {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSteps = 1200;
constexpr float kGravity = 9.8f;
constexpr float kRadius = 0.4f;    // capsule
constexpr float kCylinder = 1.0f;  // capsule, between the hemispheres
constexpr float kRing = 20;        // targets and triggers lie on it
constexpr float kTargetSpeed = 1;  // m/s along the ring
constexpr float kPush = 12;        // N towards the target
constexpr float kDrag = 4;         // N·s/m on the horizontal velocity
constexpr float kYawGain = 5;      // rad/s per radian of heading error
constexpr float kYawMax = 8;       // rad/s
constexpr float kTriggerHalf[3] = {1.5f, 1.0f, 1.5f};
constexpr float kTriggerHeight = 1.1f;  // of the trigger boxes' centres
constexpr int kBoxes = 50;
constexpr int kTriggers = 20;
constexpr float kGrid = 1.5f;
constexpr float kSpawnClearance = 0.6f;  // between a spawn point and a box's side

struct Box {
  Vec3 center;  // resting on the ground
  Vec3 half;
};

struct Layout {
  std::vector<Vec3> capsules;  // centres, just above the ground
  std::vector<float> phase;    // of each capsule's target on the ring: its own start direction
  std::vector<Box> boxes;      // static, on a golden-angle spiral
  std::vector<Vec3> triggers;  // centres of the trigger boxes, on the ring
};

Layout MakeLayout(int capsules);

// Where capsule i's target is during physics step `step` (counted from 1).
inline Vec3 Target(const Layout& layout, int i, long step) {
  float angle = static_cast<float>(step) * kDt * kTargetSpeed / kRing + layout.phase[static_cast<size_t>(i)];
  return {kRing * std::cos(angle), 0, kRing * std::sin(angle)};
}

// One step of steering: the yaw rate that turns `forward` to face the target,
// and the horizontal push towards it less the drag. Within a centimetre of the
// target there is only the drag.
inline void Steer(Vec3 position, Vec3 forward, Vec3 velocity, Vec3 target, float& yawRate, Vec3& force) {
  float dx = target.x - position.x, dz = target.z - position.z;
  float length = std::sqrt(dx * dx + dz * dz);
  force = {-kDrag * velocity.x, 0, -kDrag * velocity.z};
  yawRate = 0;
  if (length <= 0.01f) return;
  dx /= length;
  dz /= length;
  force.x += kPush * dx;
  force.z += kPush * dz;
  // Yaw about +y turns +z towards +x: the signed angle from forward to the target direction.
  float error = std::atan2(forward.z * dx - forward.x * dz, forward.x * dx + forward.z * dz);
  yawRate = std::fmax(-kYawMax, std::fmin(kYawMax, kYawGain * error));
}

// Milliseconds per physics frame of one run of kSteps, and the trigger entries counted.
struct RunResult {
  double msPerStep = 0;
  long entries = 0;
};
// How the scene is built: the ground as an infinite plane (as the peer has it) or as a big box.
struct Options {
  bool boxGround = false;
};
RunResult RunEngine(const Layout& layout, const Options& options);
RunResult RunBare(const Layout& layout, const Options& options);

}  // namespace crowd
