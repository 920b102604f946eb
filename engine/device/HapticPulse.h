#pragma once

namespace engine {

enum class HapticPulse { Light, Medium, Heavy };

// How long a pulse vibrates: short, like a phone's impact feedback.
constexpr int PulseMilliseconds(HapticPulse pulse) {
  return pulse == HapticPulse::Light ? 20 : pulse == HapticPulse::Medium ? 35 : 50;
}

}  // namespace engine
