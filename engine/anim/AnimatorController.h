#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode {
  If,        // a bool is true, or a trigger is set
  IfNot,     // a bool is false
  Greater,   // a float or int is above the threshold
  Less,      // below it
  Equals,    // an int equals it
  NotEqual,  // an int differs from it
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

// A way out of a state (or out of any state). It is taken when every
// condition holds and, with an exit time, once the state's normalised time
// has reached it (1 = the end of the first play-through). The triggers its
// conditions use are consumed when it is taken.
struct AnimatorTransition {
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0.25f;  // seconds of blending into the next state
  float offset = 0;        // normalised time the next state starts at
  // Any-state transitions only: may restart the state the animator is in.
  bool canTransitionToSelf = false;
};

// A state plays a procedural pose (see PoseLibrary) over `length` seconds per
// play-through, at `speed`; `bodyTurn` turns the Hips bone on top of the pose
// (a figure that has turned stays turned in the states that follow).
struct AnimatorState {
  std::string name;
  std::string pose;
  float speed = 1;
  float length = 1;
  Vector3 bodyTurn{0, 0, 0};
  std::vector<AnimatorTransition> transitions;
};

// A state graph as content authors it: parameters, states with their
// transitions, transitions from any state, and the state to begin in (the
// first when empty).
struct AnimatorController {
  // Names and numbers only: an animator's copy is assigned over the one it had, in its buffers.
  static constexpr bool kPlainValue = true;

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;
  std::string defaultState;

  const AnimatorState* FindState(const std::string& name) const;
  const AnimatorParameter* FindParameter(const std::string& name) const;
  // Problems of the graph, one line each: unknown states, parameters or poses,
  // conditions that do not fit their parameter's type, transitions that can never fire.
  std::vector<std::string> Validate() const;
};

}  // namespace engine
