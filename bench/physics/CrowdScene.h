#pragma once
// The crowd scene of the physics benchmark: layout and steering, shared by the
// engine run and the bare Bullet run so that both do the same work.
#include <cmath>
#include <vector>

namespace crowd {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSteps = 1200;
constexpr float kRadius = 0.4f;    // capsule
constexpr float kCylinder = 1.0f;  // capsule, between the hemispheres
constexpr float kRing = 20;        // targets and triggers lie on it
constexpr float kTargetSpeed = 1;  // m/s along the ring
constexpr float kPush = 12;        // N towards the target
constexpr float kDrag = 4;         // N·s/m on the horizontal velocity
constexpr float kYawGain = 5;      // rad/s per radian of heading error
constexpr float kYawMax = 8;       // rad/s
constexpr float kBoxHalf[3] = {0.75f, 1.0f, 0.75f};
constexpr float kTriggerHalf[3] = {1.5f, 1.0f, 1.5f};
constexpr int kBoxes = 50;
constexpr int kTriggers = 20;
constexpr float kGrid = 1.5f;

struct Layout {
  std::vector<Vec3> capsules;  // centres, standing on the ground
  std::vector<float> phase;    // of each capsule's target on the ring
  std::vector<Vec3> boxes;     // centres of the static boxes, on a golden-angle spiral
  std::vector<Vec3> triggers;  // centres of the trigger boxes, on the ring
};

Layout MakeLayout(int capsules);

// Where capsule i's target is after `step` physics steps.
inline Vec3 Target(const Layout& layout, int i, long step) {
  float angle = layout.phase[static_cast<size_t>(i)] + static_cast<float>(step) * kDt * kTargetSpeed / kRing;
  return {kRing * std::cos(angle), 0, kRing * std::sin(angle)};
}

// One step of steering: the yaw rate that turns `forward` to face the target,
// and the horizontal push towards it less the drag.
inline void Steer(Vec3 position, Vec3 forward, Vec3 velocity, Vec3 target, float& yawRate, Vec3& force) {
  float dx = target.x - position.x, dz = target.z - position.z;
  float length = std::sqrt(dx * dx + dz * dz);
  if (length > 1e-6f) {
    dx /= length;
    dz /= length;
  }
  // Yaw about +y, with yaw 0 facing +z.
  float error = std::atan2(dx, dz) - std::atan2(forward.x, forward.z);
  while (error > 3.14159265f) error -= 6.28318531f;
  while (error < -3.14159265f) error += 6.28318531f;
  yawRate = std::fmax(-kYawMax, std::fmin(kYawMax, kYawGain * error));
  force = {kPush * dx - kDrag * velocity.x, 0, kPush * dz - kDrag * velocity.z};
}

// Milliseconds per physics frame of one run of kSteps, and the trigger entries counted.
struct RunResult {
  double msPerStep = 0;
  long entries = 0;
};
RunResult RunEngine(const Layout& layout);
RunResult RunBare(const Layout& layout);

}  // namespace crowd
