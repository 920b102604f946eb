/*
 * Counts punches and notes the haptic pulses issued before the latest one.
 */
#include "GuardLevelScenario.h"

#include "engine/device/Haptics.h"

void CountingPunchable::OnPunch(engine::Transform* fromWho) {
  ++punches;
  pulsesBeforePunch = engine::Haptics::PulseCount();
  lastHitter = fromWho;
}
