#pragma once
#include <string_view>
#include <vector>

#include "engine/anim/Bones.h"
#include "engine/core/Math.h"

namespace engine {

// The procedural poses of the primitive characters and the car, by name.
// Looping poses repeat over each unit of phase; one-shot poses play once as
// phase runs from 0 to 1 and then hold their last frame.
//   Rest        every bone at its rest pose
//   Idle        breathing, arms hanging                      (loops)
//   IdleLook    idle, looking left and right                 (loops)
//   IdleClap    clapping in front of the chest               (loops)
//   IdleWave    waving the right arm overhead                (loops)
//   IdleJump    hopping with both arms up                    (loops)
//   Walk, Run   legs and arms swinging, the run leans in     (loops)
//   Cheer       both arms up and waving, hopping             (loops)
//   Sad         head and shoulders hanging                   (loops)
//   Jump        a jump with tucked legs                      (once)
//   Turn        a quarter turn to the right (TurnLeft: left) (once)
//   Sit         sitting down: thighs forward, hips lowered   (once)
//   Fall        falling over backwards                       (once)
//   DoorsOpen   both car doors open                          (holds)
//   DoorsClose  the car doors swinging shut                  (once)
// Offsets (hips lowered or bobbing) are in world units for a figure about
// 1.8 units tall.
class PoseLibrary {
 public:
  // A pose found by name once, for evaluating every frame without the lookup.
  struct Clip;
  static const Clip* Find(std::string_view name);  // null for an unknown name

  static bool Has(std::string_view name);
  static bool Loops(std::string_view name);
  // The pose at `phase` (seconds of the state divided by its length). False for an unknown name.
  static bool Evaluate(std::string_view name, float phase, Pose& out);
  static void Evaluate(const Clip& clip, float phase, Pose& out);
  static std::vector<std::string_view> Names();
};

}  // namespace engine
