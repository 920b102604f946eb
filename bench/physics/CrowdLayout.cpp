/*
 * Computes the scene's starting positions from the capsule count alone, so equal counts give equal
 * scenes. Boxes must come first because the capsule grid is tested against them; triggers are not
 * tested. A capsule's position and phase are pushed together and share an index.
 */
#include <algorithm>

#include "CrowdScene.h"

namespace crowd {

Layout MakeLayout(int capsules) {
  Layout layout;
  for (int k = 0; k < kBoxes; ++k) {
    float a = 2.399963f * static_cast<float>(k);
    // Radii run from 6.28 (k = 0) to 33.72 (k = 49), so boxes stand both inside and outside the
    // ring.
    float r = 6 + 28 * (static_cast<float>(k) + 0.5f) / kBoxes;
    Vec3 half{0.5f + 0.5f * static_cast<float>(k % 3), 1.0f, 0.5f + 0.5f * static_cast<float>((k / 3) % 3)};
    layout.boxes.push_back({{r * std::cos(a), half.y, r * std::sin(a)}, half});
  }
  for (int j = 0; j < kTriggers; ++j) {
    float a = 6.28318531f * static_cast<float>(j) / kTriggers + 3.14159265f / kTriggers;
    layout.triggers.push_back({kRing * std::cos(a), kTriggerHeight, kRing * std::sin(a)});
  }
  // A square grid centred on the origin, row by row, leaving out the points against a box.
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(capsules) * 1.25f))) + 2;
  // For 100 capsules side is 14, so 196 points; the scan stops at the hundredth free one, or
  // returns fewer if points run out.
  for (int gz = 0; gz < side && static_cast<int>(layout.capsules.size()) < capsules; ++gz)
    for (int gx = 0; gx < side && static_cast<int>(layout.capsules.size()) < capsules; ++gx) {
      float x = (static_cast<float>(gx) - static_cast<float>(side - 1) * 0.5f) * kGrid;
      float z = (static_cast<float>(gz) - static_cast<float>(side - 1) * 0.5f) * kGrid;
      bool blocked = std::any_of(layout.boxes.begin(), layout.boxes.end(), [&](const Box& b) {
        return std::abs(x - b.center.x) < b.half.x + kSpawnClearance &&
               std::abs(z - b.center.z) < b.half.z + kSpawnClearance;
      });
      if (blocked) continue;
      layout.capsules.push_back({x, kRadius + kCylinder / 2 + 0.05f, z});
      layout.phase.push_back(std::atan2(z, x));
    }
  return layout;
}

}  // namespace crowd
