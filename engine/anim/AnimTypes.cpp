/*
 * Describes the animation data to a type registry, pairing text names with enumerators and with
 * pointers to members. Enums come first, then the records from the inside out: conditions before
 * transitions, transitions before states, states before the controller, and each component after
 * the records of its group. It is a single pass that keeps no state of its own; everything goes
 * into the registry passed in.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/assets/TypeRegistry.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry& reg) {
  // The strings are independent of the C++ identifiers: renaming an enumerator leaves its
  // registered name as it was, and a new enumerator has no name here until it is added to the
  // list.
  reg.Enum<AnimatorParameterType>("AnimatorParameterType", {{"Float", AnimatorParameterType::Float},
                                                            {"Int", AnimatorParameterType::Int},
                                                            {"Bool", AnimatorParameterType::Bool},
                                                            {"Trigger", AnimatorParameterType::Trigger}});
  reg.Enum<AnimatorConditionMode>("AnimatorConditionMode", {{"If", AnimatorConditionMode::If},
                                                            {"IfNot", AnimatorConditionMode::IfNot},
                                                            {"Greater", AnimatorConditionMode::Greater},
                                                            {"Less", AnimatorConditionMode::Less},
                                                            {"Equals", AnimatorConditionMode::Equals},
                                                            {"NotEqual", AnimatorConditionMode::NotEqual}});
  // Used at two levels, by a clip and by the Animation that plays it. Default on a clip defers to
  // the component; Default on both plays like Once.
  reg.Enum<WrapMode>("WrapMode", {{"Default", WrapMode::Default},
                                  {"Once", WrapMode::Once},
                                  {"Loop", WrapMode::Loop},
                                  {"PingPong", WrapMode::PingPong},
                                  {"ClampForever", WrapMode::ClampForever}});
  // Animation::Sample switches over these same three values, so a new property needs a case there
  // as well as a name here.
  reg.Enum<TrackProperty>(
      "TrackProperty",
      {{"Position", TrackProperty::Position}, {"Rotation", TrackProperty::Rotation}, {"Scale", TrackProperty::Scale}});

  reg.Record<AnimatorParameter>("AnimatorParameter")
      .Field("name", &AnimatorParameter::name)
      .Field("type", &AnimatorParameter::type)
      .Field("defaultFloat", &AnimatorParameter::defaultFloat)
      .Field("defaultInt", &AnimatorParameter::defaultInt)
      .Field("defaultBool", &AnimatorParameter::defaultBool);
  reg.Record<AnimatorCondition>("AnimatorCondition")
      .Field("parameter", &AnimatorCondition::parameter)
      .Field("mode", &AnimatorCondition::mode)
      .Field("threshold", &AnimatorCondition::threshold);
  reg.Record<AnimatorTransition>("AnimatorTransition")
      .Field("to", &AnimatorTransition::to)
      .Field("conditions", &AnimatorTransition::conditions)
      .Field("hasExitTime", &AnimatorTransition::hasExitTime)
      .Field("exitTime", &AnimatorTransition::exitTime)
      .Field("duration", &AnimatorTransition::duration)
      .Field("offset", &AnimatorTransition::offset)
      .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
  reg.Record<AnimatorState>("AnimatorState")
      .Field("name", &AnimatorState::name)
      .Field("pose", &AnimatorState::pose)
      .Field("speed", &AnimatorState::speed)
      .Field("length", &AnimatorState::length)
      .Field("bodyTurn", &AnimatorState::bodyTurn)
      .Field("transitions", &AnimatorState::transitions);
  // Transitions are held in two places, in each state and in the controller's anyStateTransitions.
  reg.Record<AnimatorController>("AnimatorController")
      .Field("parameters", &AnimatorController::parameters)
      .Field("states", &AnimatorController::states)
      .Field("anyStateTransitions", &AnimatorController::anyStateTransitions)
      .Field("defaultState", &AnimatorController::defaultState);
  reg.Component<Animator>("Animator")
      .Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Field("unscaledTime", &Animator::unscaledTime)
      .Field("keepStateOnDisable", &Animator::keepStateOnDisable);

  // One vector type serves all properties, so what a key's value means depends on the property of
  // the track that holds it.
  reg.Record<Keyframe>("Keyframe").Field("time", &Keyframe::time).Field("value", &Keyframe::value);
  // The bone is stored as a name and looked up when the clip is first sampled after Play. Keys
  // must be in ascending order of time, since sampling does a binary search and does not sort
  // them.
  reg.Record<TransformTrack>("TransformTrack")
      .Field("bone", &TransformTrack::bone)
      .Field("property", &TransformTrack::property)
      .Field("keys", &TransformTrack::keys);
  // A clip may have both a pose and tracks: the pose is applied first, so a track wins where both
  // set the same property of a bone.
  reg.Record<AnimationClip>("AnimationClip")
      .Field("name", &AnimationClip::name)
      .Field("length", &AnimationClip::length)
      .Field("speed", &AnimationClip::speed)
      .Field("wrapMode", &AnimationClip::wrapMode)
      .Field("pose", &AnimationClip::pose)
      .Field("tracks", &AnimationClip::tracks);
  // Only the public settings are registered; the clock, the playing flag and the track bindings
  // are private playback state.
  reg.Component<Animation>("Animation")
      .Field("clips", &Animation::clips)
      .Field("clip", &Animation::clip)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Field("wrapMode", &Animation::wrapMode);
}

}  // namespace engine
