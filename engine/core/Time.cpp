/*
 * Static access to the clock of whichever World is current, so each call throws std::logic_error
 * when there is none. World::Tick advances the clock; this code reads it and changes its settings.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

static Clock& C() { return World::Current().clock(); }

float Time::deltaTime() {
  const Clock& c = C();
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(C().time); }
double Time::timeAsDouble() { return C().time; }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::timeScale() { return C().timeScale; }
// A negative scale becomes 0, which stops scaled time instead of running it backwards.
void Time::setTimeScale(float scale) { C().timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
// The lower bound keeps the step above zero, since RunFixedSteps divides by it.
void Time::setFixedDeltaTime(float seconds) { C().fixedDeltaTime = std::max(1e-4f, seconds); }
float Time::maximumDeltaTime() { return C().maximumDeltaTime; }
uint64_t Time::frameCount() { return C().frameCount; }
int Time::targetFrameRate() { return C().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { C().targetFrameRate = fps; }

}  // namespace engine
