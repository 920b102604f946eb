#pragma once
#include "engine/device/GyroSource.h"

struct _SDL_Sensor;  // NOLINT(bugprone-reserved-identifier): SDL's own name, declared ahead

namespace engine {

// The first gyro SDL knows of (phones have one; SDL has no desktop sensors).
// Made by the window layer after SDL is up; reads the values SDL keeps
// current while it pumps events.
class SdlGyroSource final : public GyroSource {
 public:
  SdlGyroSource();
  ~SdlGyroSource() override;
  SdlGyroSource(const SdlGyroSource&) = delete;
  SdlGyroSource& operator=(const SdlGyroSource&) = delete;

  bool available() const override { return sensor_ != nullptr; }
  Vector3 rotationRateUnbiased() override;

 private:
  _SDL_Sensor* sensor_ = nullptr;
  bool subsystem_ = false;
};

}  // namespace engine
