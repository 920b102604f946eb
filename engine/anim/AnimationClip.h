#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class WrapMode {
  Default,       // a clip's: use the Animation's wrap mode
  Once,          // play to the end, hold the last frame and stop
  Loop,          // start again at the end
  PingPong,      // back and forth
  ClampForever,  // hold the last frame, still counted as playing
};

enum class TrackProperty { Position, Rotation, Scale };

struct Keyframe {
  float time = 0;
  Vector3 value{0, 0, 0};  // local position, local Euler angles (degrees) or local scale
};

// Keys for one local property of one object: `bone` names a child anywhere
// below the animated object (empty: the object itself). Values between keys
// interpolate linearly (Euler angles too, so turns beyond 180 degrees work).
struct TransformTrack {
  std::string bone;
  TrackProperty property = TrackProperty::Rotation;
  std::vector<Keyframe> keys;
};

// A clip of the legacy animation player: a procedural pose (see PoseLibrary)
// played over `length` seconds, keyframed tracks, or both.
struct AnimationClip {
  std::string name;
  float length = 1;
  float speed = 1;
  WrapMode wrapMode = WrapMode::Default;
  std::string pose;
  std::vector<TransformTrack> tracks;
};

}  // namespace engine
