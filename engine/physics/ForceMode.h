#pragma once

namespace engine {

// How AddForce and AddTorque treat their argument.
enum class ForceMode {
  Force,           // continuous, applied over the next step, divided by mass
  Acceleration,    // continuous, applied over the next step, independent of mass
  Impulse,         // an instant change of momentum, divided by mass
  VelocityChange,  // an instant change of velocity, independent of mass
};

}  // namespace engine
