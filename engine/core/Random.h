#pragma once
#include <cstdint>

namespace engine {

// The one shared random source of a run; seed it for repeatable runs.
class Random {
 public:
  static void InitState(uint64_t seed);
  // An int in [min, max); min when max <= min.
  static int Range(int min, int max);
  // A float in [min, max], both ends included; the bounds are not reordered.
  static float Range(float min, float max);
  // A float in [0, 1].
  static float Value();
};

}  // namespace engine
