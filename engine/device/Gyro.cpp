/*
 * Answers the static gyro calls from one state per world, made on first use; a reading must pass
 * the enabled flag and the source's availability, else it is zero.
 */
#include "engine/device/Gyro.h"

#include "engine/core/World.h"

namespace engine {

namespace {

class InjectedGyro final : public GyroSource {
 public:
  bool available() const override { return true; }
  Vector3 rotationRateUnbiased() override { return rate; }
  Vector3 rate{0, 0, 0};
};

struct GyroState : WorldService {
  explicit GyroState(World&) {}
  std::shared_ptr<GyroSource> source;
  std::shared_ptr<InjectedGyro> injected;  // the source, when it is the injected one
  bool enabled = false;
};

GyroState& State() { return World::Current().Service<GyroState>(); }

}  // namespace

bool Gyro::isSupported() {
  GyroState& s = State();
  return s.source && s.source->available();
}

bool Gyro::enabled() { return State().enabled; }

void Gyro::setEnabled(bool enabled) {
  GyroState& s = State();
  s.enabled = enabled;
  if (s.source) s.source->SetEnabled(enabled);
}

Vector3 Gyro::rotationRateUnbiased() {
  GyroState& s = State();
  // An injected rate also reads zero until setEnabled(true).
  if (!s.enabled || !s.source || !s.source->available()) return {0, 0, 0};
  return s.source->rotationRateUnbiased();
}

void Gyro::SetSource(std::shared_ptr<GyroSource> source) {
  GyroState& s = State();
  s.source = std::move(source);
  // Were it kept, a later injection would set its rate while this source went on being read.
  s.injected.reset();
  // The flag may have been set before there was a source, so it is passed on here.
  if (s.source) s.source->SetEnabled(s.enabled);
}

void Gyro::InjectRotationRate(Vector3 radiansPerSecond) {
  GyroState& s = State();
  if (!s.injected) {
    s.injected = std::make_shared<InjectedGyro>();
    s.source = s.injected;
  }
  s.injected->rate = radiansPerSecond;
}

}  // namespace engine
