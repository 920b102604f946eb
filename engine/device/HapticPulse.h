#pragma once

namespace engine {

enum class HapticPulse { Light, Medium, Heavy };

}  // namespace engine
