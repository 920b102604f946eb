#include <algorithm>

#include "CrowdScene.h"

namespace crowd {

Layout MakeLayout(int capsules) {
  Layout layout;
  const float golden = 3.14159265f * (3 - std::sqrt(5.0f));
  for (int i = 0; i < kBoxes; ++i) {
    float r = 6 + 28 * static_cast<float>(i) / (kBoxes - 1);
    float a = golden * static_cast<float>(i);
    layout.boxes.push_back({r * std::cos(a), kBoxHalf[1], r * std::sin(a)});
  }
  for (int i = 0; i < kTriggers; ++i) {
    float a = 6.28318531f * static_cast<float>(i) / kTriggers;
    layout.triggers.push_back({kRing * std::cos(a), kTriggerHalf[1], kRing * std::sin(a)});
  }
  // Grid points nearest the origin first, leaving out those inside or against a box.
  std::vector<Vec3> grid;
  int side = 2 * static_cast<int>(std::ceil(std::sqrt(static_cast<float>(capsules)))) + 8;
  for (int ix = -side; ix <= side; ++ix)
    for (int iz = -side; iz <= side; ++iz) grid.push_back({ix * kGrid, kRadius + kCylinder / 2, iz * kGrid});
  std::stable_sort(grid.begin(), grid.end(),
                   [](const Vec3& a, const Vec3& b) { return a.x * a.x + a.z * a.z < b.x * b.x + b.z * b.z; });
  for (const Vec3& p : grid) {
    if (static_cast<int>(layout.capsules.size()) == capsules) break;
    bool clear = std::none_of(layout.boxes.begin(), layout.boxes.end(), [&](const Vec3& b) {
      return std::abs(p.x - b.x) < kBoxHalf[0] + kRadius + 0.2f && std::abs(p.z - b.z) < kBoxHalf[2] + kRadius + 0.2f;
    });
    if (clear) layout.capsules.push_back(p);
  }
  for (int i = 0; i < capsules; ++i) layout.phase.push_back(6.28318531f * static_cast<float>(i) / capsules);
  return layout;
}

}  // namespace crowd
