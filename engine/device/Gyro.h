#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/device/GyroSource.h"

namespace engine {

// The device's gyro sensor, for the current world. A desktop has none: then
// it is not supported and reads zero. Readings are zero while it is disabled.
class Gyro {
 public:
  static bool isSupported();
  static bool enabled();
  static void setEnabled(bool enabled);
  static Vector3 rotationRateUnbiased();

  // The sensor to read (null: none).
  static void SetSource(std::shared_ptr<GyroSource> source);
  // For tests and bots: a sensor that reports this rate from now on.
  static void InjectRotationRate(Vector3 radiansPerSecond);
};

}  // namespace engine
