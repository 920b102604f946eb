/*
 * Holds the first gyro that SDL manages to open and answers with zero rates when there is none or
 * a read fails.
 */
#include "engine/device/SdlGyroSource.h"

#include <SDL.h>

namespace engine {

SdlGyroSource::SdlGyroSource() {
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
  // Kept apart from the sensor, since the subsystem must be quit even when no gyro was opened.
  subsystem_ = true;
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_GYRO) {
      sensor_ = SDL_SensorOpen(i);
      if (sensor_) break;
    }
}

SdlGyroSource::~SdlGyroSource() {
  if (sensor_) SDL_SensorClose(sensor_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

Vector3 SdlGyroSource::rotationRateUnbiased() {
  float data[3] = {0, 0, 0};
  if (!sensor_ || SDL_SensorGetData(sensor_, data, 3) != 0) return {0, 0, 0};
  return {data[0], data[1], data[2]};  // SDL reports calibrated rates in radians per second
}

}  // namespace engine
