/*
 * Keeps the switch, the counts and the backend in a service looked up from the current world on
 * each call, so they belong to that world.
 */
#include "engine/device/Haptics.h"

#include "engine/core/World.h"

namespace engine {

namespace {

struct HapticsState : WorldService {
  explicit HapticsState(World&) {}
  std::shared_ptr<HapticsBackend> backend;
  bool enabled = true;
  // The enum's order picks the slot: Light 0, Medium 1, Heavy 2. A further kind of pulse needs a
  // longer array and sum.
  int counts[3] = {0, 0, 0};
};

HapticsState& State() { return World::Current().Service<HapticsState>(); }

}  // namespace

bool Haptics::enabled() { return State().enabled; }
void Haptics::setEnabled(bool enabled) { State().enabled = enabled; }

void Haptics::Play(HapticPulse pulse) {
  HapticsState& s = State();
  if (!s.enabled) return;
  s.counts[static_cast<int>(pulse)]++;
  if (s.backend) s.backend->Play(pulse);
}

int Haptics::PulseCount() {
  HapticsState& s = State();
  return s.counts[0] + s.counts[1] + s.counts[2];
}

int Haptics::PulseCount(HapticPulse pulse) { return State().counts[static_cast<int>(pulse)]; }

void Haptics::SetBackend(std::shared_ptr<HapticsBackend> backend) { State().backend = std::move(backend); }

}  // namespace engine
