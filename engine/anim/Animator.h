#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/PoseLibrary.h"
#include "engine/anim/PoseRig.h"
#include "engine/core/Behaviour.h"

namespace engine {

// Plays a state graph (`controller`, authored in content) and poses the
// object's bones from its current state. Evaluated once per frame in
// FramePhase::Animators (after tweens, before LateUpdate) while active and
// enabled; a disabled animator freezes the bones where they are.
//
// Each evaluation: the state (and the one being blended into) advances by
// dt × speed × state speed; then, unless a transition is under way, the
// any-state transitions and then the current state's are tested in order and
// the first that holds is taken (its triggers consumed); then the bones are posed.
// A trigger set in Update is therefore taken in the same frame; a transition
// of duration d ends in the first evaluation at which d seconds have passed,
// and only then can the next one be taken. Triggers stay set until a
// transition consumes them or ResetTrigger clears them.
//
// The graph is read on first use (a parameter call or evaluation): call
// Rebind after changing `controller` in code. Deactivating the object resets
// parameters and state to the defaults on its next activation, unless
// keepStateOnDisable; disabling just the component keeps them.
class Animator : public Behaviour {
 public:
  AnimatorController controller;
  float speed = 1;
  bool unscaledTime = false;
  bool keepStateOnDisable = false;

  // Builds its parameters and links to the graph now, as its first use would: for an animator
  // first used mid-play on an object kept hidden until then (a figure shown at the level's end).
  void Prepare() { EnsureBuilt(); }

  // Parameters. Setting an undeclared one declares it with the setter's type
  // (warning once when the graph has states); getting one answers the default.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name);  // set and not yet consumed
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name);
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name);
  bool HasParameter(std::string_view name);

  // Jumps to a state at once, ending any transition.
  void Play(const std::string& stateName, float normalizedTime = 0);
  // Blends into a state over `seconds`.
  void CrossFade(const std::string& stateName, float seconds, float normalizedTime = 0);
  // The state being played (the one being left, during a transition); empty without states.
  const std::string& CurrentStateName();
  // The state a transition is heading to; empty when there is none.
  const std::string& NextStateName();
  // The state the animator is in, or is heading to.
  const std::string& TargetStateName();
  bool IsInTransition() const { return transitioning_; }
  // Play-throughs of the current state so far (0.5 = half way through the first).
  float NormalizedTime() const { return current_.time; }

  // Reads `controller` again: parameters back to their defaults, the default state.
  void Rebind();
  // Runs by the animation system.
  void Evaluate(float dt);
  const PoseRig& rig() const { return rig_; }

  void OnEnable() override;
  void OnDisable() override;
  // Reuse by the instance pool: swaps the linked graph's buffers with `other`'s and empties them.
  void TakeBuffers(Animator& other);

 private:
  struct Value {
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Playing {
    int state = -1;
    float time = 0;  // normalised
  };
  // The graph with its names looked up once, so a frame compares numbers, not strings.
  struct Condition {
    int value = -1;  // index into values_; -1: a parameter nobody has declared (never holds)
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
  };
  struct Transition {
    int to = -1;  // -1: an unknown state (never taken)
    bool hasExitTime = false;
    bool canTransitionToSelf = false;
    float exitTime = 1, duration = 0, offset = 0;
    size_t firstCondition = 0, conditionCount = 0;
  };
  struct StateLinks {
    const PoseLibrary::Clip* pose = nullptr;  // null: no pose, or an unknown one
    float speed = 1, length = 1;
    bool turns = false;  // bodyTurn is not zero
    bool timed = false;  // a way out of it has an exit time, so waiting can open it
    Quaternion bodyTurn{1, 0, 0, 0};
    size_t firstTransition = 0, transitionCount = 0;
  };

  void EnsureBuilt();
  void Link();
  // What reading a graph gives (its parameters declared, its names linked, its problems), kept
  // for the next animator whose graph is equal: a level's figures share a few graphs.
  struct Linked;
  static std::vector<Linked>& LinkedGraphs();
  static const Linked* FindLinked(const AnimatorController& graph);
  const Linked* KeepLinked(std::vector<std::string> problems) const;
  void Adopt(const Linked& linked);
  int Find(std::string_view name) const;  // index into values_, -1 when undeclared
  const Value* Lookup(std::string_view name) const;
  Value* ForWrite(std::string_view name, AnimatorParameterType type);
  void WarnOnce(const std::string& key, const std::string& message);
  int StateIndex(const std::string& name) const;
  const AnimatorState* StateAt(int index) const;
  const StateLinks* LinksAt(int index) const;
  void Advance(Playing& playing, float step) const;
  bool Holds(const Transition& t) const;
  bool TryTransitions();
  void Take(const Transition& t);
  void Begin(int to, float duration, float offset);
  Pose StatePose(const Playing& playing) const;
  void ApplyPose();

  // Declares a parameter at the end of values_, its name in the next of valueNames_.
  void Declare(std::string_view name, const Value& value);

  // Parallel to values_; the names past values_.size() are spares kept for their room (a graph
  // linked again, or a pooled copy, writes its names into them).
  std::vector<std::string> valueNames_;
  std::vector<Value> values_;
  std::vector<StateLinks> stateLinks_;   // parallel to controller.states
  std::vector<Transition> transitions_;  // the any-state ones first, then each state's
  size_t anyStateTransitionCount_ = 0;
  std::vector<Condition> conditions_;
  // Conditions on parameters not declared yet, by name: a setter that declares one links them.
  std::vector<std::pair<std::string, size_t>> unlinked_;
  Playing current_, next_;
  bool transitioning_ = false;
  // The last look at the transitions found none to take, and neither the
  // parameters nor the state have changed since: only an exit time could open one.
  bool settled_ = false;
  float transitionElapsed_ = 0, transitionDuration_ = 0;
  bool built_ = false;
  bool resetOnEnable_ = false;
  std::vector<std::string> warned_;
  PoseRig rig_;
};

}  // namespace engine
