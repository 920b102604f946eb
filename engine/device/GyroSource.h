#pragma once
#include "engine/core/Math.h"

namespace engine {

// A gyro sensor as a platform provides it (the window layer's SDL sensor, or
// a test's stand-in).
class GyroSource {
 public:
  virtual ~GyroSource() = default;
  virtual bool available() const = 0;
  virtual void SetEnabled(bool /*enabled*/) {}
  // Radians per second about the device's x, y and z axes, drift removed.
  virtual Vector3 rotationRateUnbiased() = 0;
};

}  // namespace engine
